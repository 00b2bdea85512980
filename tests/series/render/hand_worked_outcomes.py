#!/usr/bin/env python3
"""The worked outcome cases of outcome_test.cpp and outcome_series_test.cpp,
worked out independently of the C++ code: plain Python from the definitions
(refraction to the corneal plane meridian by meridian, the double-angle
plane, TIA = T - P, SIA = A - P, DV = T - A and the indices; means and
sample SDs written out). Prints every figure the tests check; run it to see
where they come from."""
import math


def vec(c, a):
    return (c * math.cos(math.radians(2 * a)), c * math.sin(math.radians(2 * a)))


def mag(v):
    return math.hypot(*v)


def meridian(v):
    return 0.0 if v == (0.0, 0.0) else math.degrees(math.atan2(v[1], v[0])) / 2 % 180


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def plus_form(s, c, a):
    return (s + c, -c, (a + 90) % 180) if c < 0 else (s, c, a % 180)


def corneal_plane(s, c, a, vertex_mm):
    s, c, a = plus_form(s, c, a)
    d = vertex_mm / 1000
    f1 = s / (1 - d * s)                # along the axis
    f2 = (s + c) / (1 - d * (s + c))    # across it
    return f1, f2 - f1, a


def analysis(p, a, t):
    tia, sia, dv = sub(t, p), sub(a, p), sub(t, a)
    out = {"tia": tia, "sia": sia, "dv": dv, "me": mag(sia) - mag(tia)}
    if mag(tia) == 0:
        out.update(ci=None, ae=None, fe=None, fi=None, torque=None, ios=None)
        return out
    # Signed angle TIA -> SIA in the double-angle plane, from the two angles.
    turn = math.degrees(math.atan2(sia[1], sia[0]) - math.atan2(tia[1], tia[0]))
    while turn <= -180:
        turn += 360
    while turn > 180:
        turn -= 360
    ae = turn / 2
    fe = mag(sia) * math.cos(math.radians(2 * ae))
    out.update(ci=mag(sia) / mag(tia), ae=ae, fe=fe, fi=fe / mag(tia),
               torque=mag(sia) * math.sin(math.radians(2 * ae)), ios=mag(dv) / mag(tia))
    return out


print("vertex example: -2.00 -1.50 x 180 at 12 mm ->", corneal_plane(-2.0, -1.5, 180, 12))

print("\nvector analysis table (P, A, T as magnitude @ meridian):")
TABLE = [
    ("worked", (2.0, 90), (0.5, 80), (0.0, 0)),
    ("perfect", (1.5, 30), (0.25, 120), (0.25, 120)),
    ("zero TIA", (1.0, 45), (0.5, 100), (1.0, 45)),
    ("90 degree miss", (1.0, 90), (1.5, 90), (0.0, 0)),
    ("clockwise miss", (2.0, 90), (0.5, 100), (0.0, 0)),
]
for name, p, a, t in TABLE:
    r = analysis(vec(*p), vec(*a), vec(*t))
    print(f"  {name}: |TIA|={mag(r['tia'])!r} @ {meridian(r['tia'])!r} |SIA|={mag(r['sia'])!r} "
          f"|DV|={mag(r['dv'])!r} ci={r['ci']!r} me={r['me']!r} ae={r['ae']!r} fe={r['fe']!r} "
          f"fi={r['fi']!r} torque={r['torque']!r} ios={r['ios']!r}")


def steep(k1, a1, k2):
    """Corneal astigmatism of a pair of Ks: |K2 - K1| at the steeper meridian."""
    if k1 == k2:
        return 0.0, 0.0
    return (k2 - k1, (a1 + 90) % 180) if k2 > k1 else (k1 - k2, a1 % 180)


def number(text):
    return float(text) if text != "" else None


SERIES = """pre_k1,pre_axis1,pre_k2,post_k1,post_axis1,post_k2,wound,eye,target_cyl,target_axis,pre_mr_sphere,pre_mr_cylinder,pre_mr_axis,post_mr_sphere,post_mr_cylinder,post_mr_axis,vertex
43,0,45,43.75,170,44.25,180,OD,,,-1.00,-2.00,180,-0.25,-0.50,170,12
42,90,43.5,42.5,90,43,90,OS,0.25,90,+0.50,-1.25,85,0.00,-0.50,80,
44,10,45,44.25,20,44.5,0,right,-0.5,0,-2.00,-1.00,10,-1.50,-0.25,100,14
43.5,45,44.5,43.75,40,44,120,L,,,,,,,,,
41,100,42.25,41.5,110,41.75,60,OD,0,,-3.00,,,-2.50,-0.75,45,10"""


def mean(xs):
    return sum(xs) / len(xs)


def sd(xs):
    m = mean(xs)
    return math.sqrt(sum((x - m) ** 2 for x in xs) / (len(xs) - 1))


def series(mirror):
    """The series with --target 0@0 for rows without target cells."""
    lines = SERIES.splitlines()
    names = lines[0].split(",")
    corneal, refractive, pe, pre_r, post_r = [], [], [], [], []
    for line in lines[1:]:
        row = dict(zip(names, line.split(",")))
        left = row["eye"].lower() in ("os", "l", "left")
        flip = (lambda m: (180 - m) % 180) if (mirror and left) else (lambda m: m)
        k = [float(row[c]) for c in names[:7]]
        p = vec(*(lambda c, m: (c, flip(m)))(*steep(k[0], k[1], k[2])))
        a = vec(*(lambda c, m: (c, flip(m)))(*steep(k[3], k[4], k[5])))
        tc, ta = number(row["target_cyl"]), number(row["target_axis"])
        if tc is None and ta is None:
            t = vec(0, 0)
        else:
            c, m = (-tc, (ta or 0) + 90) if tc < 0 else (tc, ta or 0)
            t = vec(c, flip(m))
        corneal.append(analysis(p, a, t))
        vertex = number(row["vertex"]) or 12

        def refraction(prefix):
            s = number(row[prefix + "sphere"])
            if s is None:
                return None
            c = number(row[prefix + "cylinder"]) or 0.0
            axis = number(row[prefix + "axis"]) or 0.0
            _, cp, ap = corneal_plane(s, c, flip(axis) if c != 0 else axis, vertex)
            return vec(cp, ap)
        rp, ra = refraction("pre_mr_"), refraction("post_mr_")
        if rp is not None:
            pre_r.append(rp)
        if ra is not None:
            post_r.append(ra)
            pe.append(sub(ra, t))
        if rp is not None and ra is not None:
            refractive.append(analysis(rp, ra, t))
    return corneal, refractive, pe, pre_r, post_r


def centroid(vs):
    return mean([v[0] for v in vs]), mean([v[1] for v in vs])


for mirror in (False, True):
    corneal, refractive, pe, pre_r, post_r = series(mirror)
    print(f"\nsmall series, --target 0@0{' --mirror-left' if mirror else ''}:")
    for name, cases in (("corneal", corneal), ("refractive", refractive)):
        defined = [c for c in cases if c["ci"] is not None]
        aes = [c["ae"] for c in defined]
        print(f"  {name}: n={len(cases)} tia={centroid([c['tia'] for c in cases])!r} "
              f"sia={centroid([c['sia'] for c in cases])!r} dv={centroid([c['dv'] for c in cases])!r}")
        print(f"    ci mean={mean([c['ci'] for c in defined])!r} n={len(defined)} "
              f"ae mean={mean(aes)!r} sd={sd(aes)!r} |ae| mean={mean([abs(x) for x in aes])!r} "
              f"me mean={mean([c['me'] for c in cases])!r}")
        print(f"    geometric ci={math.exp(mean([math.log(c['ci']) for c in defined if c['ci'] > 0]))!r} "
              f"summated={mag(centroid([c['sia'] for c in cases])) / mag(centroid([c['tia'] for c in cases]))!r} "
              f"within 5/10/15={[100 * sum(abs(x) <= l for x in aes) / len(aes) for l in (5, 10, 15)]!r}")
    print(f"  prediction error: n={len(pe)} centroid={centroid(pe)!r} mean abs={mean([mag(v) for v in pe])!r}")
    print(f"  refractive pre: n={len(pre_r)} centroid={centroid(pre_r)!r}; post: n={len(post_r)} centroid={centroid(post_r)!r}")
