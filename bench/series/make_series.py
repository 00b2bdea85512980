#!/usr/bin/env python3
"""Writes a made-up series of N cases (default 1,000,000) as a CSV table for
the speed measurement: Ks between 38 and 50 D to the hundredth (a mean K of
39 to 49 D with up to 3 D of corneal astigmatism before and after), axes 0 to
179 and wounds 0 to 359 in whole degrees, as a keratometer prints them, and a
surgeon column for grouping. The numbers come from a seeded generator.

    /usr/bin/python3 bench/series/make_series.py OUT.csv [N]
"""
import random
import sys


def main():
    path = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    rng = random.Random(1215)
    with open(path, "w", newline="\n") as out:
        out.write("pre_k1,pre_axis1,pre_k2,post_k1,post_axis1,post_k2,wound,surgeon\n")
        rows = []
        for i in range(count):
            mean_k = rng.uniform(39, 49)
            pre = rng.uniform(0, 3)
            post_k = mean_k + rng.gauss(0, 0.3)
            post = rng.uniform(0, 3)
            rows.append("%.2f,%d,%.2f,%.2f,%d,%.2f,%d,%s\n" % (
                mean_k - pre / 2, rng.randrange(180), mean_k + pre / 2,
                post_k - post / 2, rng.randrange(180), post_k + post / 2,
                rng.randrange(360), "ABC"[i % 3]))
            if len(rows) == 65536:
                out.write("".join(rows))
                rows.clear()
        out.write("".join(rows))


if __name__ == "__main__":
    main()
