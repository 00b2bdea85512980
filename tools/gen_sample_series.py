#!/usr/bin/env python3
"""Writes docs/sample_series.csv: a made-up series of 60 cataract cases for
the README's pictures, 36 operated through a temporal incision and 24 through
a superior one.

Each case: pre-op Ks about 43.5 D with a corneal astigmatism of 0.3 to 2 D at
any meridian; the incision flattens the cornea along the wound meridian, so
the induced astigmatism stands at right angles to the wound, about 0.45 D for
a temporal and 0.7 D for a superior incision, with a spread of magnitude and
meridian. The post-op Ks are the pre-op astigmatism plus the induced one as
double-angle vectors, rounded to 0.01 D and whole degrees as a keratometer
prints them. No person is described: the numbers come from a seeded
generator.

Run from the repository root: python3 tools/gen_sample_series.py [OUTPUT]
(OUTPUT defaults to docs/sample_series.csv.)
"""
import math
import os
import random
import sys

CASES = [("temporal", 36), ("superior", 24)]


def vector(magnitude, meridian):
    a = math.radians(2 * meridian)
    return magnitude * math.cos(a), magnitude * math.sin(a)


def readings(mean_k, x, y):
    """K1 at the flat meridian, its axis, K2 at the steep one."""
    magnitude = math.hypot(x, y)
    steep = (math.degrees(math.atan2(y, x)) / 2) % 180
    flat = round(steep + 90) % 180
    return round(mean_k - magnitude / 2, 2), flat, round(mean_k + magnitude / 2, 2)


def main():
    rng = random.Random(20261215)
    rows = ["pre_k1,pre_axis1,pre_k2,post_k1,post_axis1,post_k2,wound,incision"]
    for incision, count in CASES:
        for _ in range(count):
            if incision == "temporal":
                wound = rng.choice([0, 180]) + rng.randint(-10, 10)
                sia_size = max(0.05, rng.gauss(0.45, 0.18))
            else:
                wound = 90 + rng.randint(-10, 10)
                sia_size = max(0.05, rng.gauss(0.7, 0.22))
            wound %= 360
            mean_k = rng.gauss(43.5, 1.2)
            pre = vector(rng.uniform(0.3, 2.0), rng.uniform(0, 180))
            sia = vector(sia_size, wound % 180 + 90 + rng.gauss(0, 15))
            pre_k = readings(mean_k, *pre)
            post_k = readings(mean_k + rng.gauss(0, 0.05), pre[0] + sia[0], pre[1] + sia[1])
            if pre_k[0] == pre_k[2] or post_k[0] == post_k[2]:
                continue
            rows.append("%.2f,%d,%.2f,%.2f,%d,%.2f,%d,%s" % (*pre_k, *post_k, wound, incision))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join("docs", "sample_series.csv")
    with open(path, "w", newline="\n") as out:
        out.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
