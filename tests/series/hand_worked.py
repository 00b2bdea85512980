#!/usr/bin/env python3
"""The hand-worked series of summary_test.cpp, worked out independently of
the C++ code: plain Python, the definitions written out from first
principles (corneal astigmatism |K2 - K1| at the steeper meridian, the
double-angle plane, sample moments, eigenvalues of a 2 x 2 matrix, F from its
closed form for 2 numerator degrees of freedom, a gift-wrapping hull).
Prints every figure the test checks; run it to see where they come from."""
import math

# pre K1, pre axis1, pre K2, post K1, post axis1, post K2, wound
CASES = [
    (42.5, 10, 43.5, 43.0, 15, 43.25, 120),
    (44.0, 90, 43.0, 43.5, 90, 43.0, 180),
    (42.0, 180, 42.75, 42.25, 0, 42.25, 90),
    (45.0, 45, 44.5, 45.25, 30, 44.5, 300),
]


def astigmatism(k1, axis1, k2):
    """Magnitude and meridian of the steeper K."""
    axis1 %= 180
    if k1 == k2:
        return 0.0, 0.0
    if k2 > k1:
        return k2 - k1, (axis1 + 90) % 180
    return k1 - k2, axis1


def vector(c, a):
    return (c * math.cos(math.radians(2 * a)), c * math.sin(math.radians(2 * a)))


def meridian(v):
    if v == (0.0, 0.0):
        return 0.0
    return math.degrees(math.atan2(v[1], v[0])) / 2 % 180


def moments(points):
    n = len(points)
    mx = sum(p[0] for p in points) / n
    my = sum(p[1] for p in points) / n
    sxx = sum((p[0] - mx) ** 2 for p in points) / (n - 1)
    syy = sum((p[1] - my) ** 2 for p in points) / (n - 1)
    sxy = sum((p[0] - mx) * (p[1] - my) for p in points) / (n - 1)
    return mx, my, sxx, syy, sxy


def ellipse(sxx, syy, sxy, k):
    # Eigenvalues from the characteristic polynomial l^2 - tr l + det = 0.
    tr, det = sxx + syy, sxx * syy - sxy * sxy
    disc = math.sqrt(tr * tr / 4 - det)
    l1, l2 = tr / 2 + disc, tr / 2 - disc
    # The eigenvector of l1: (sxy, l1 - sxx), or an axis when sxy is 0.
    if sxy != 0:
        angle = math.degrees(math.atan2(l1 - sxx, sxy)) % 180
    else:
        angle = 0.0 if sxx >= syy else 90.0
    return math.sqrt(l1 * k), math.sqrt(max(l2, 0) * k), angle


def hull(points):
    """Gift wrapping, counter-clockwise from the lowest (then leftmost) point."""
    pts = sorted(set(points), key=lambda p: (p[1], p[0]))
    start = pts[0]
    out = [start]
    while True:
        cur = out[-1]
        cand = None
        for p in pts:
            if p == cur:
                continue
            if cand is None:
                cand = p
                continue
            cross = (cand[0] - cur[0]) * (p[1] - cur[1]) - (cand[1] - cur[1]) * (p[0] - cur[0])
            farther = math.dist(cur, p) > math.dist(cur, cand)
            if cross < 0 or (cross == 0 and farther):
                cand = p
        if cand == start:
            return out
        out.append(cand)


def summary(name, points):
    n = len(points)
    mags = [math.hypot(*p) for p in points]
    mean_abs = sum(mags) / n
    sd_abs = math.sqrt(sum((m - mean_abs) ** 2 for m in mags) / (n - 1))
    mx, my, sxx, syy, sxy = moments(points)
    f = (n - 2) / 2 * (0.05 ** (-2 / (n - 2)) - 1)
    kc = 2 * (n - 1) / (n * (n - 2)) * f
    kp = 2 * (n - 1) * (n + 1) / (n * (n - 2)) * f
    print(f"{name}: n={n}")
    print(f"  mean_absolute={mean_abs!r} sd_absolute={sd_abs!r}")
    print(f"  centroid=({mx!r}, {my!r}) magnitude={math.hypot(mx, my)!r} meridian={meridian((mx, my))!r}")
    print(f"  sd_x={math.sqrt(sxx)!r} sd_y={math.sqrt(syy)!r} covariance={sxy!r}")
    print(f"  F={f!r}")
    print(f"  confidence={ellipse(sxx, syy, sxy, kc)!r}")
    print(f"  prediction={ellipse(sxx, syy, sxy, kp)!r}")
    print(f"  polygon={hull(points)!r}")  # round(0.05 * 4) = 0 cases dropped
    limits = [0.25 * i for i in range(1, 9)]
    # Within a limit means at most 1e-9 D above it: a magnitude on a limit
    # may come out a hair above it from its vector.
    print(f"  cumulative={[100 * sum(m <= l + 1e-9 for m in mags) / n for l in limits]!r}")


pre, post, sia, wound_sia = [], [], [], []
for k1, a1, k2, pk1, pa1, pk2, w in CASES:
    p = vector(*astigmatism(k1, a1, k2))
    q = vector(*astigmatism(pk1, pa1, pk2))
    s = (q[0] - p[0], q[1] - p[1])
    # The SIA's meridian minus the wound meridian, same magnitude.
    ws = vector(math.hypot(*s), meridian(s) - (w % 180))
    pre.append(p)
    post.append(q)
    sia.append(s)
    wound_sia.append(ws)

summary("pre", pre)
summary("sia", sia)
summary("wound_sia", wound_sia)
summary("post", post)
