#!/usr/bin/env python3
"""The series summary computed with pandas and numpy, for the speed
comparison only: reads the same CSV table, takes the rows whose Ks lie
strictly between 30 and 60, and writes as JSON, for all cases and for each
group of the grouping column, the figures voran-series gives without a
polygon: for pre-op, SIA, wound-referenced SIA and post-op astigmatism the
mean and SD of the magnitudes, the centroid with its magnitude and meridian,
the SDs and covariance of x and y, both 95 % ellipses and the cumulative
shares; and the mean and SD of WTW and ATW. Plain float64 throughout (not
the calculator's arithmetic), so its figures agree with voran-series' to a
few hundredths of a dioptre, not digit for digit.

    /usr/bin/python3 bench/series/pandas_summary.py IN.csv OUT.json [GROUP_COLUMN]
"""
import json
import sys

import numpy as np
import pandas as pd

LIMITS = [0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0]


def astigmatism(k1, axis1, k2):
    """Magnitude and steep meridian (degrees) of a pair of Ks."""
    steep = np.where(k2 > k1, (axis1 + 90) % 180, axis1)
    return (k2 - k1).abs().to_numpy(), np.asarray(steep, dtype=float)


def vectors(magnitude, meridian):
    a = np.radians(2 * meridian)
    return magnitude * np.cos(a), magnitude * np.sin(a)


def power(k1, axis1, k2, meridian):
    """Power of the cornea in a meridian: K1 along axis1, K2 across it."""
    c = np.cos(np.radians(meridian - axis1)) ** 2
    return k1 * c + k2 * (1 - c)


def ellipse(var_x, var_y, cov, k):
    half_trace = (var_x + var_y) / 2
    root = np.hypot((var_x - var_y) / 2, cov)
    angle = np.degrees(np.arctan2(2 * cov, var_x - var_y) / 2) % 180
    return {"semi_major": float(np.sqrt((half_trace + root) * k)),
            "semi_minor": float(np.sqrt(max(half_trace - root, 0) * k)), "angle": float(angle)}


def vector_summary(x, y):
    n = len(x)
    r = np.hypot(x, y)
    mx, my = x.mean(), y.mean()
    s = {"n": n, "mean_absolute": float(r.mean()), "sd_absolute": float(r.std(ddof=1)),
         "centroid": {"x": float(mx), "y": float(my), "magnitude": float(np.hypot(mx, my)),
                      "meridian": float(np.degrees(np.arctan2(my, mx) / 2) % 180)}}
    cov = np.cov(x, y, ddof=1)
    s.update(sd_x=float(np.sqrt(cov[0, 0])), sd_y=float(np.sqrt(cov[1, 1])), covariance=float(cov[0, 1]),
             sd_combined=float(np.sqrt(cov[0, 0] + cov[1, 1])))
    f = (n - 2) / 2 * (0.05 ** (-2 / (n - 2)) - 1)
    s["confidence_ellipse"] = ellipse(cov[0, 0], cov[1, 1], cov[0, 1], 2 * (n - 1) / (n * (n - 2)) * f)
    s["prediction_ellipse"] = ellipse(cov[0, 0], cov[1, 1], cov[0, 1], 2 * (n - 1) * (n + 1) / (n * (n - 2)) * f)
    s["cumulative"] = [{"up_to": limit, "percent": float(100 * (r <= limit).mean())} for limit in LIMITS]
    return s


def summary(frame):
    out = {"n": len(frame)}
    for name in ("pre_op", "sia", "wound_sia", "post_op"):
        out[name] = vector_summary(frame[name + "_x"].to_numpy(), frame[name + "_y"].to_numpy())
    for name in ("wtw", "atw"):
        out[name] = {"n": len(frame), "mean": float(frame[name].mean()), "sd": float(frame[name].std(ddof=1))}
    return out


def main():
    source, target = sys.argv[1], sys.argv[2]
    group = sys.argv[3] if len(sys.argv) > 3 else None
    frame = pd.read_csv(source, dtype={group: str} if group else None)
    frame.columns = [c.strip().lower() for c in frame.columns]
    ks = ["pre_k1", "pre_k2", "post_k1", "post_k2"]
    frame = frame[((frame[ks] > 30) & (frame[ks] < 60)).all(axis=1)].copy()
    for axis in ("pre_axis1", "post_axis1"):
        frame[axis] = frame[axis].round() % 180
    frame["wound"] = frame["wound"].round() % 360

    pre_c, pre_a = astigmatism(frame.pre_k1, frame.pre_axis1, frame.pre_k2)
    post_c, post_a = astigmatism(frame.post_k1, frame.post_axis1, frame.post_k2)
    frame["pre_op_x"], frame["pre_op_y"] = vectors(pre_c, pre_a)
    frame["post_op_x"], frame["post_op_y"] = vectors(post_c, post_a)
    frame["sia_x"] = frame.post_op_x - frame.pre_op_x
    frame["sia_y"] = frame.post_op_y - frame.pre_op_y
    turn = np.radians(-2 * (frame.wound % 180))
    frame["wound_sia_x"] = np.cos(turn) * frame.sia_x - np.sin(turn) * frame.sia_y
    frame["wound_sia_y"] = np.sin(turn) * frame.sia_x + np.cos(turn) * frame.sia_y
    for name, meridian in (("wtw", frame.wound), ("atw", frame.wound + 90)):
        frame[name] = (power(frame.post_k1, frame.post_axis1, frame.post_k2, meridian) -
                       power(frame.pre_k1, frame.pre_axis1, frame.pre_k2, meridian))

    summaries = [dict(group_by=None, group=None, **summary(frame))]
    if group:
        for value, part in frame.groupby(group, sort=True):
            summaries.append(dict(group_by=group, group=value, **summary(part)))
    with open(target, "w") as out:
        json.dump({"rows": {"used": len(frame)}, "summaries": summaries}, out, indent=1)


if __name__ == "__main__":
    main()
