#!/usr/bin/env python3
"""Writes docs/sample_outcomes.csv: a made-up series of 80 toric-lens
cataract cases, both eyes, with every outcome column, for the outcome
section of the docs and its pictures.

Each case: pre-op Ks about 43.5 D with 0.75 to 3 D of corneal astigmatism,
mostly with the rule; a temporal incision (180 degrees in a right eye, 0 in a
left one) that flattens its meridian by about 0.4 D; a target, the planner's
predicted residual astigmatism of 0 to 0.4 D, written in minus-cylinder
notation in one row in four and left out in one in ten (the command line's
target stands in for it); a pre-op manifest refraction whose cylinder is
the corneal astigmatism with a little lenticular astigmatism added; and a
post-op manifest refraction whose astigmatism is the target's plus a miss
of about 0.3 D, in a direction that leans the same way in every eye of a
side (a lens turned a little off its mark). One case in ten has no post-op
refraction (not yet seen), one in eight no vertex distance (12 mm then).
Refractions are rounded to 0.25 D and whole degrees, Ks to 0.01 D, as
instruments print them. No person is described: the numbers come from a
seeded generator.

Run from the repository root: python3 tools/gen_sample_outcomes.py [OUTPUT]
(OUTPUT defaults to docs/sample_outcomes.csv.)
"""
import math
import os
import random
import sys

COLUMNS = ["pre_k1", "pre_axis1", "pre_k2", "post_k1", "post_axis1", "post_k2", "wound", "eye",
           "target_cyl", "target_axis", "pre_mr_sphere", "pre_mr_cylinder", "pre_mr_axis",
           "post_mr_sphere", "post_mr_cylinder", "post_mr_axis", "vertex"]


def vector(magnitude, meridian):
    a = math.radians(2 * meridian)
    return magnitude * math.cos(a), magnitude * math.sin(a)


def polar(x, y):
    return math.hypot(x, y), (math.degrees(math.atan2(y, x)) / 2) % 180


def readings(mean_k, x, y):
    """K1 at the flat meridian, its axis, K2 at the steep one."""
    magnitude, steep = polar(x, y)
    flat = round(steep + 90) % 180
    return "%.2f" % (mean_k - magnitude / 2), "%d" % flat, "%.2f" % (mean_k + magnitude / 2)


def quarter(value):
    return round(value * 4) / 4


def minus_refraction(sphere, x, y):
    """A refraction in minus-cylinder form whose plus-cylinder astigmatism is (x, y)."""
    magnitude, axis = polar(x, y)
    cyl = quarter(magnitude)
    plus_axis = round(axis) % 180
    # Plus form (S, C, A) is (S + C, -C, A + 90) in minus form.
    return "%+.2f" % quarter(sphere + cyl), "%.2f" % -cyl if cyl else "0.00", "%d" % ((plus_axis + 90) % 180 or 180)


def main():
    rng = random.Random(20261216)
    rows = [",".join(COLUMNS)]
    for case in range(80):
        eye = rng.choice(["OD", "OS"])
        right = eye == "OD"
        wound = (180 if right else 0) + rng.randint(-8, 8)
        wound %= 360
        mean_k = rng.gauss(43.5, 1.2)
        pre = vector(rng.uniform(0.75, 3.0), rng.gauss(90, 20))
        sia = vector(max(0.1, rng.gauss(0.4, 0.12)), wound % 180 + 90 + rng.gauss(0, 12))
        post = (pre[0] + sia[0], pre[1] + sia[1])
        pre_k = readings(mean_k, *pre)
        post_k = readings(mean_k + rng.gauss(0, 0.05), *post)
        if pre_k[0] == pre_k[2] or post_k[0] == post_k[2]:
            continue

        target_size = round(rng.uniform(0.0, 0.4), 2)
        target_axis = round(rng.uniform(0, 180)) % 180
        target = vector(target_size, target_axis)
        if case % 10 == 4:
            target_cells = ("", "")
            target = (0.0, 0.0)
        elif case % 4 == 3 and target_size > 0:
            target_cells = ("%.2f" % -target_size, "%d" % ((target_axis + 90) % 180))
        else:
            target_cells = ("%.2f" % target_size, "%d" % target_axis)

        lens = vector(abs(rng.gauss(0, 0.25)), rng.uniform(0, 180))
        pre_mr = minus_refraction(rng.uniform(-3, 2), pre[0] + lens[0], pre[1] + lens[1])
        # The miss leans counter-clockwise in right eyes, clockwise in left ones.
        lean = 10 if right else -10
        miss_size, miss_at = polar(*vector(abs(rng.gauss(0.3, 0.15)), rng.gauss(target_axis + 45 + lean, 30)))
        miss = vector(miss_size, miss_at)
        if case % 10 == 9:
            post_mr = ("", "", "")
        else:
            post_mr = minus_refraction(rng.gauss(-0.25, 0.35), target[0] + miss[0], target[1] + miss[1])
        vertex = "" if case % 8 == 5 else rng.choice(["12", "12", "13", "14"])
        rows.append(",".join([*pre_k, *post_k, "%d" % wound, eye, *target_cells, *pre_mr, *post_mr, vertex]))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join("docs", "sample_outcomes.csv")
    with open(path, "w", newline="\n") as out:
        out.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
