#!/usr/bin/python3
"""Expected values of statistics_test.cpp from an independent working:
Debian's SciPy and NumPy (apt-get install python3-scipy python3-numpy; run
with the system's /usr/bin/python3). SciPy's own tests where it has them
(ttest_ind, ttest_rel, mannwhitneyu, wilcoxon, fisher_exact, binomtest's
Wilson interval, t.interval); Hotelling's T², Holm's correction and
Newcombe's interval written out here in NumPy; the centroid intervals as the
range over a densely sampled ellipse boundary, each extreme refined with
SciPy's bounded minimiser.

Prints the C++ block between the markers in statistics_test.cpp: the data
of every case and the numbers expected of it. Run it and paste the block
over the old one when a case is added or changed. With --worked it prints
instead the steps of the worked examples in docs/statistics.md.
"""
import fractions
import math
import re
import sys

import numpy as np
from scipy import optimize, stats

# Double-angle SIA vectors (dioptres) of three groups, e.g. three incisions.
GROUP_A = [(0.29, -0.01), (0.44, 0.27), (0.51, 0.22), (0.17, -0.26), (0.55, 0.25), (0.44, -0.01),
           (0.55, 0.06), (0.44, -0.01), (0.64, 0.03), (0.17, 0.14), (0.77, 0.14), (0.64, -0.22)]
GROUP_B = [(-0.02, 0.01), (-0.29, -0.22), (-0.27, -0.05), (-0.04, -0.14), (0.26, 0.16), (0.21, -0.72),
           (-0.1, -0.75), (-0.13, -0.27), (-0.16, -0.06), (0.09, -0.32)]
GROUP_C = [(0.39, 0.02), (0.07, -0.2), (0.05, 0.01), (0.16, -0.13), (0.47, 0.01), (0.44, -0.11),
           (0.16, -0.14), (0.34, 0.04), (0.17, -0.05)]
# Vectors on one line (no spread across it): a singular covariance.
LINE_A = [(0.1, 0.0), (0.4, 0.0), (0.25, 0.0), (0.6, 0.0)]
LINE_B = [(-0.2, 0.0), (0.05, 0.0), (0.3, 0.0)]

# Magnitudes read to 0.25 D (many ties) of three groups.
SCALAR_A = [0.75, 0.5, 1.0, 0.5, 1.0, 1.25, 0.5, 1.25, 1.5, 0.75, 0.25, 0.25]
SCALAR_B = [0.25, 1.0, 0.5, 0.5, 0.25, 0.25, 0.5, 0.0, 0.25, 0.5]
SCALAR_C = [0.5, 0.75, 0.5, 0.75, 0.75, 0.0, 0.25, 0.5, 0.75]
EQUAL = [0.5, 0.5, 0.5, 0.5]
# Without ties: the exact U, a small pair of groups and one of 8 against 40.
SMALL_A = [0.62, 1.13, 0.87, 1.41, 0.95]
SMALL_B = [0.31, 0.58, 0.74, 0.49, 1.02, 0.27, 0.66]
EIGHT = [0.38, 0.899, 1.042, 0.24, 0.407, 1.499, 0.299, 0.383]
FORTY = [1.238, 0.846, 0.543, 0.714, 0.895, 0.43, 0.266, 1.046, 0.904, 0.715, 1.08, 0.759, 1.277, 0.345,
         0.764, 0.68, 0.524, 0.81, 0.382, 1.063, 1.141, 0.255, 0.66, 0.433, 0.2, 1.175, 0.616, 0.277,
         0.908, 0.343, 1.182, 0.361, 0.14, 0.341, 0.515, 0.663, 1.187, 0.937, 0.507, 0.12]

# A pre-op and post-op series of 15 eyes (double-angle vectors).
PRE = [(0.75, 0.77), (0.74, 0.4), (0.69, 0.43), (0.92, 0.09), (1.07, 0.33), (0.32, 0.1), (-0.2, 0.03),
       (0.93, 0.4), (0.5, 1.15), (0.62, -0.64), (0.51, 0.6), (0.04, 0.64), (-0.16, -0.31), (1.08, 0.46),
       (1.15, 0.35)]
POST = [(0.34, 0.39), (0.29, 0.05), (0.24, 0.04), (0.42, 0.24), (0.41, 0.06), (0.22, 0.1), (-0.07, -0.13),
        (0.41, 0.28), (0.02, 0.45), (-0.01, -0.48), (-0.05, 0.23), (-0.17, 0.33), (-0.05, -0.17),
        (0.11, 0.13), (0.51, 0.17)]
# After = before moved along x only: differences on one line.
POST_ALONG_X = [(x + 0.125 * (i % 3 + 1), y) for i, (x, y) in enumerate(PRE)]
# Paired magnitudes: no tie among the sizes of the differences (the exact
# signed-rank p), the same with tied sizes, with zero differences, and 60
# pairs.
BEFORE = [1.25, 0.87, 0.52, 0.79, 1.54, 0.8, 1.05, 0.51, 1.75, 0.73, 0.9, 1.82, 1.26, 1.77]
AFTER = [0.87, 0.88, 0.0, 0.65, 1.18, 0.21, 1.25, 0.34, 0.99, 0.38, 0.67, 1.36, 1.05, 1.35]
AFTER_TIED = [0.87, 0.88, 0.0, 0.65, 1.18, 0.21, 1.25, 0.34, 0.99, 0.35, 0.67, 1.36, 1.06, 1.35]
AFTER_ZEROS = [1.25, 0.88, 0.0, 0.79, 1.18, 0.21, 1.25, 0.34, 0.99, 0.38, 0.67, 1.36, 1.05, 1.35]
BEFORE_60 = [2.45, 1.58, 1.61, 1.69, 1.77, 0.59, 1.24, 0.79, 1.16, 0.47, 2.43, 0.73, 1.76, 0.93, 2.22, 1.74,
             0.55, 2.15, 2.38, 2.28, 1.53, 0.58, 0.68, 2.34, 1.49, 0.66, 2.24, 1.69, 1.53, 1.1, 1.17, 0.79,
             0.34, 2.22, 1.3, 1.48, 0.97, 1.94, 0.31, 1.09, 0.32, 0.53, 2.43, 1.73, 1.21, 1.43, 2.21, 1.02,
             1.58, 1.79, 1.05, 1.42, 1.97, 2.3, 0.59, 2.35, 0.26, 1.94, 2.07, 0.56]
AFTER_60 = [1.95, 1.72, 1.48, 1.52, 1.36, 0.35, 0.34, 0.19, 1.09, 0.0, 2.53, 0.0, 1.82, 0.43, 2.29, 1.59, 0.0,
            2.39, 2.68, 2.06, 1.23, 0.32, 0.14, 2.52, 1.1, 0.44, 1.76, 1.27, 0.88, 1.34, 0.92, 0.93, 0.14,
            1.78, 0.99, 1.08, 0.77, 1.61, 0.01, 0.41, 0.0, 0.91, 2.0, 1.16, 1.13, 1.72, 1.5, 0.75, 1.16, 0.97,
            1.11, 1.21, 1.8, 1.84, 0.55, 1.96, 0.01, 1.35, 1.44, 0.83]

# Shares within a limit: (within, n) of two groups.
SHARES = [((9, 12), (3, 10)), ((2, 12), (8, 10)), ((5, 10), (5, 10)), ((12, 12), (10, 10)),
          ((1234, 3000), (1100, 2900)), ((0, 10), (10, 10))]

# Ellipses given directly: centroid, semi-major, semi-minor, angle (degrees).
ELLIPSES = [
    ("tilted", (0.5, 0.2), 0.3, 0.1, 30.0),
    ("centroid on the minor axis", (0.0, 0.6), 0.9, 0.2, 0.0),
    ("centroid on the major axis", (0.6, 0.0), 0.5, 0.45, 0.0),
    ("holds zero", (0.15, 0.0), 0.5, 0.3, 0.0),
    ("thin, wide in angle", (0.1, 0.05), 1.0, 0.02, 120.0),
    ("circle", (0.3, 0.4), 0.2, 0.2, 0.0),
    ("segment", (0.3, -0.2), 0.25, 0.0, 45.0),
    ("point", (-0.3, 0.1), 0.0, 0.0, 0.0),
]

TOO_FEW = "too_few_cases"


def data(expr):
    """An input by its name in the test: "group_a", "group_b[:2]" (the first
    two) or "scalar_a + 0.25" (each value plus a constant); gives the C++
    expression for it and the values."""
    m = re.fullmatch(r"(\w+)(?:\[:(\d+)\]| \+ ([\d.]+))?", expr)
    name, first, plus = m.groups()
    values = globals()[name.upper()]
    if first:
        return "first(%s, %s)" % (name, first), values[:int(first)]
    if plus:
        return "plus(%s, %s)" % (name, plus), [v + float(plus) for v in values]
    return name, values


def fmt(x):
    return repr(float(x))


def vectors(points):
    return "{" + ", ".join("{%s, %s}" % (fmt(x), fmt(y)) for x, y in points) + "}"


def scalars(values):
    return "{" + ", ".join(fmt(v) for v in values) + "}"


def not_computed(reason):
    return "NotComputed::" + reason


# --- Hotelling's T², written out ---

def hotelling_two_sample(a, b):
    a, b = np.array(a, float), np.array(b, float)
    n1, n2 = len(a), len(b)
    if n1 < 3 or n2 < 3:
        return TOO_FEW
    pooled = ((n1 - 1) * np.cov(a.T) + (n2 - 1) * np.cov(b.T)) / (n1 + n2 - 2)
    if np.linalg.matrix_rank(pooled) < 2:
        return "singular_covariance"
    d = a.mean(axis=0) - b.mean(axis=0)
    t2 = n1 * n2 / (n1 + n2) * d @ np.linalg.solve(pooled, d)
    df2 = n1 + n2 - 3
    f = df2 / (2 * (n1 + n2 - 2)) * t2
    return (t2, f, 2, df2, stats.f.sf(f, 2, df2))


def paired_hotelling(before, after):
    d = np.array(after, float) - np.array(before, float)
    n = len(d)
    if n < 3:
        return TOO_FEW
    s = np.cov(d.T)
    if np.linalg.matrix_rank(s) < 2:
        return "singular_covariance"
    m = d.mean(axis=0)
    t2 = n * m @ np.linalg.solve(s, m)
    f = (n - 2) / (2 * (n - 1)) * t2
    return (t2, f, 2, n - 2, stats.f.sf(f, 2, n - 2))


def case_line(a, b, result, make):
    """One case: the C++ expressions of its two inputs and what is expected."""
    expected = not_computed(result) if isinstance(result, str) else make(result)
    return "    {%s, %s, %s}," % (a, b, expected)


def hotelling(result):
    return "HotellingTest{%s}" % ", ".join(fmt(v) for v in result)


# --- t-tests ---

def welch(a, b):
    a, b = np.array(a, float), np.array(b, float)
    if len(a) < 3 or len(b) < 3:
        return TOO_FEW
    if a.var() == 0 and b.var() == 0:
        return "no_spread"
    res = stats.ttest_ind(a, b, equal_var=False)
    wa, wb = a.var(ddof=1) / len(a), b.var(ddof=1) / len(b)
    df = (wa + wb) ** 2 / (wa ** 2 / (len(a) - 1) + wb ** 2 / (len(b) - 1))
    return (a.mean() - b.mean(), res.statistic, df, res.pvalue)


def paired_t(before, after):
    d = np.array(after, float) - np.array(before, float)
    if len(d) < 3:
        return TOO_FEW
    if d.var() == 0:
        return "no_spread"
    res = stats.ttest_rel(after, before)
    return (d.mean(), res.statistic, len(d) - 1, res.pvalue)


def ttest(result):
    return "TTest{%s}" % ", ".join(fmt(v) for v in result)


# --- rank tests ---

def mann_whitney(a, b):
    if len(a) < 3 or len(b) < 3:
        return TOO_FEW
    if len(set(a) | set(b)) == 1:
        return "no_spread"
    res = stats.mannwhitneyu(a, b)  # two-sided, continuity correction, method 'auto'
    exact = min(len(a), len(b)) <= 8 and len(set(a) | set(b)) == len(a) + len(b)
    return (res.statistic, res.pvalue, exact)


def wilcoxon(before, after, method="auto"):
    d = np.array(after, float) - np.array(before, float)
    if len(d) < 3:
        return TOO_FEW
    if np.all(d == 0):
        return "no_differences"
    nonzero = np.abs(d[d != 0])
    exact = len(d) <= 50 and len(nonzero) == len(d) and len(set(nonzero)) == len(nonzero)
    res = stats.wilcoxon(after, before, method=method)  # zero_method 'wilcox', no continuity correction
    return (res.statistic, res.pvalue, exact)


def exact_mann_whitney_p(u, m, n):
    """P(U <= u) + P(U >= mn - u) from the counts of the Gaussian binomial
    [m + n choose m], exactly; checked against SciPy's exact U for small
    groups (mann_whitney_cases)."""
    u = min(u, m * n - u)
    c = [1] + [0] * u
    for i in range(1, m + 1):
        for k in range(i, u + 1):
            c[k] += c[k - i]
        for k in range(u, n + i - 1, -1):
            c[k] -= c[k - n - i]
    return min(1.0, float(fractions.Fraction(2 * sum(c), math.comb(m + n, m))))


def rank(result):
    u, p, exact = result
    return "RankTest{%s, %s, %s}" % (fmt(u), fmt(p), "true" if exact else "false")


# --- shares ---

def fisher(a, b):
    if a[1] < 3 or b[1] < 3:
        return TOO_FEW
    return stats.fisher_exact([[a[0], a[1] - a[0]], [b[0], b[1] - b[0]]])[1]


def wilson(k, n):
    ci = stats.binomtest(k, n).proportion_ci(0.95, method="wilson")
    return ci.low, ci.high


def newcombe(a, b):
    """Newcombe's hybrid score interval (his method 10) of pa - pb."""
    pa, pb = a[0] / a[1], b[0] / b[1]
    la, ua = wilson(*a)
    lb, ub = wilson(*b)
    d = pa - pb
    return d, d - math.sqrt((pa - la) ** 2 + (ub - pb) ** 2), d + math.sqrt((ua - pa) ** 2 + (pb - lb) ** 2)


# --- Holm, written out ---

def holm(p):
    p = np.asarray(p, float)
    m = len(p)
    order = np.argsort(p, kind="stable")
    adjusted = np.empty(m)
    running = 0.0
    for rank, i in enumerate(order):
        running = max(running, min(1.0, (m - rank) * p[i]))
        adjusted[i] = running
    return adjusted


# --- centroid intervals: ranges over a sampled ellipse ---

def ellipse_matrix(a, b, angle):
    t = math.radians(angle)
    rot = np.array([[math.cos(t), -math.sin(t)], [math.sin(t), math.cos(t)]])
    return rot @ np.diag([a, b])  # boundary: c + L (cos phi, sin phi)


def extreme(fun, lowest):
    """The smallest (or largest) value of fun over [0, 2 pi), refined."""
    phis = np.linspace(0, 2 * math.pi, 20001)
    values = np.array([fun(p) for p in phis])
    k = int(np.argmin(values) if lowest else np.argmax(values))
    sign = 1 if lowest else -1
    h = phis[1] - phis[0]
    res = optimize.minimize_scalar(lambda p: sign * fun(p), bounds=(phis[k] - h, phis[k] + h), method="bounded",
                                   options={"xatol": 1e-14})
    return min(values[k], res.fun * sign) if lowest else max(values[k], res.fun * sign)


def holds_zero(c, a, b, angle):
    if a == 0:
        return c[0] == 0 and c[1] == 0
    t = math.radians(angle)
    u = c[0] * math.cos(t) + c[1] * math.sin(t)
    v = -c[0] * math.sin(t) + c[1] * math.cos(t)
    if b == 0:
        return v == 0 and abs(u) <= a
    return (u / a) ** 2 + (v / b) ** 2 <= 1


def centroid_interval(c, a, b, angle):
    c = np.array(c, float)
    lm = ellipse_matrix(a, b, angle)

    def point(phi):
        return c + lm @ np.array([math.cos(phi), math.sin(phi)])

    def size(phi):
        return float(np.hypot(*point(phi)))

    def turn(phi):  # angle of the point counter-clockwise from the centroid's direction
        x = point(phi)
        return math.atan2(c[0] * x[1] - c[1] * x[0], c[0] * x[0] + c[1] * x[1])

    inside = holds_zero(c, a, b, angle)
    lower = 0.0 if inside else extreme(size, True)
    upper = extreme(size, False)
    if inside:
        return lower, upper, None
    direction = math.atan2(c[1], c[0])
    merid = [math.degrees(direction + extreme(turn, lowest)) / 2 % 180 for lowest in (True, False)]
    return lower, upper, merid


def summary_ellipse(points):
    """The 95 % confidence ellipse of a centroid: k S, k = 2 (n - 1) / (n (n - 2)) F(0.95; 2, n - 2)."""
    p = np.array(points, float)
    n = len(p)
    k = 2 * (n - 1) / (n * (n - 2)) * stats.f.ppf(0.95, 2, n - 2)
    values, vecs = np.linalg.eigh(k * np.cov(p.T))
    major = vecs[:, 1]
    angle = math.degrees(math.atan2(major[1], major[0])) % 180
    return tuple(p.mean(axis=0)), math.sqrt(values[1]), math.sqrt(max(values[0], 0.0)), angle


def interval_line(given, result):
    lower, upper, merid = result
    m = "NotComputed::ellipse_holds_origin" if merid is None else "MeridianRange{%s, %s}" % (fmt(merid[0]),
                                                                                             fmt(merid[1]))
    return "    {%s, Interval{%s, %s}, %s}," % (given, fmt(lower), fmt(upper), m)


def cases(out, title, table, test, make, pairs):
    """A table of cases, each of two inputs named as data() reads them."""
    out.append("\n// " + title)
    out.append("const %s = {" % table)
    results = []
    for a, b in pairs:
        (a_cpp, a_values), (b_cpp, b_values) = data(a), data(b)
        results.append(test(a_values, b_values))
        out.append(case_line(a_cpp, b_cpp, results[-1], make))
    out.append("};")
    return results


def main():
    assert len(set(SMALL_A) | set(SMALL_B)) == len(SMALL_A) + len(SMALL_B)
    assert len(set(EIGHT) | set(FORTY)) == len(EIGHT) + len(FORTY)
    no_tie = np.abs(np.array(AFTER) - np.array(BEFORE))
    assert len(set(no_tie)) == len(no_tie) and np.all(no_tie > 0)

    out = ["// --- printed by tests/series/core/statistics_reference.py ---"]
    for name in ["group_a", "group_b", "group_c", "line_a", "line_b", "pre", "post", "post_along_x"]:
        out.append("const std::vector<Vec2> %s%s;" % (name, vectors(globals()[name.upper()])))
    for name in ["scalar_a", "scalar_b", "scalar_c", "equal", "small_a", "small_b", "eight", "forty", "before",
                 "after", "after_tied", "after_zeros", "before_60", "after_60"]:
        out.append("const std::vector<double> %s%s;" % (name, scalars(globals()[name.upper()])))

    three = [("group_a", "group_b"), ("group_a", "group_c"), ("group_b", "group_c")]
    hotelling_p = [r[4] for r in cases(
        out, "Hotelling's two-sample T² (numpy): T², F, df1, df2, p.", "TwoSampleCase<Vec2, HotellingTest> hotelling_cases[]",
        hotelling_two_sample, hotelling,
        three + [("group_a", "group_a"), ("line_a", "line_b"), ("group_a", "group_b[:2]")])[:3]]
    cases(out, "Paired Hotelling's T² of after - before (numpy).",
          "TwoSampleCase<Vec2, HotellingTest> paired_hotelling_cases[]", paired_hotelling, hotelling,
          [("pre", "post"), ("pre", "post_along_x"), ("pre[:2]", "post[:2]")])
    scalar_three = [("scalar_a", "scalar_b"), ("scalar_a", "scalar_c"), ("scalar_b", "scalar_c")]
    welch_p = [r[3] for r in cases(
        out, "Welch's t: scipy.stats.ttest_ind(equal_var=False); mean difference, t, df, p.",
        "TwoSampleCase<double, TTest> welch_cases[]", welch, ttest,
        scalar_three + [("scalar_a", "scalar_a"), ("equal", "equal"), ("scalar_a", "scalar_b[:2]")])[:3]]
    cases(out, "Paired t: scipy.stats.ttest_rel(after, before); mean difference, t, df, p.",
          "TwoSampleCase<double, TTest> paired_t_cases[]", paired_t, ttest,
          [("before", "after"), ("before_60", "after_60"), ("scalar_a", "scalar_a + 0.25"),
           ("before[:2]", "after[:2]")])
    cases(out, "Mann-Whitney U: scipy.stats.mannwhitneyu (two-sided, method 'auto'); U of the first, p, exact.",
          "TwoSampleCase<double, RankTest> mann_whitney_cases[]", mann_whitney, rank,
          [("scalar_a", "scalar_b"), ("scalar_a", "scalar_a"), ("small_a", "small_b"), ("small_b", "small_a"),
           ("eight", "forty"), ("forty", "eight"), ("equal", "equal"), ("scalar_a", "scalar_b[:2]")])
    cases(out, "Wilcoxon signed-rank: scipy.stats.wilcoxon(after, before) (zero_method 'wilcox', no continuity\n"
          "// correction, method 'auto'); smaller rank sum, p, exact.",
          "TwoSampleCase<double, RankTest> wilcoxon_cases[]", wilcoxon, rank,
          [("before", "after"), ("before", "after_zeros"), ("before_60", "after_60"), ("before", "before"),
           ("before[:2]", "after[:2]")])
    cases(out, "With tied sizes and no zero SciPy's default counts the exact distribution on truncated\n"
          "// mid-ranks; the normal approximation with the tie correction is used instead: method='approx'.",
          "TwoSampleCase<double, RankTest> wilcoxon_tied_cases[]",
          lambda b, a: wilcoxon(b, a, "approx"), rank, [("before", "after_tied")])

    out.append("\n// At scale (the inputs made by formula, here and in the test): U of 600,000 against 400,000")
    out.append("// quarter dioptres, the signed rank of 1,000,000 differences; scipy.stats as above.")
    i = np.arange(600000)
    j = np.arange(400000)
    big_a = 0.25 * (i % 9)
    big_b = 0.25 * (j % 9) + 0.25 * (j % 997 == 0)
    r = stats.mannwhitneyu(big_a, big_b)
    out.append("const RankTest mann_whitney_at_scale{%s, %s, false};" % (fmt(r.statistic), fmt(r.pvalue)))
    k = np.arange(1000000)
    d = 0.25 * (k % 7) - 0.75 + 0.25 * (k % 1009 == 0)
    r = stats.wilcoxon(d)
    out.append("const RankTest signed_rank_at_scale{%s, %s, false};" % (fmt(r.statistic), fmt(r.pvalue)))
    out.append("// The exact U of 8 against 3,000 values past 2^64 arrangements: the same generating function")
    out.append("// in Python's exact integers (SciPy's own exact U takes minutes here); p for U = 0, 1000, 6000, 11000.")
    out.append("const double exact_u_8_3000[] = {%s};" % ", ".join(fmt(exact_mann_whitney_p(u, 8, 3000))
                                                                   for u in (0, 1000, 6000, 11000)))

    out.append("\n// Fisher's exact test: scipy.stats.fisher_exact, two-sided p.")
    out.append("const FisherCase fisher_cases[] = {")
    for a, b in SHARES + [((1, 2), (3, 10))]:
        r = fisher(a, b)
        value = not_computed(r) if isinstance(r, str) else fmt(r)
        out.append("    {{%d, %d}, {%d, %d}, %s}," % (a[0], a[1], b[0], b[1], value))
    out.append("};")

    out.append("\n// Holm's correction (numpy): raw and adjusted p.")
    out.append("const HolmCase holm_cases[] = {")
    for p in [hotelling_p, welch_p, [0.04, 0.01, 0.04, 0.3, 0.01], [0.2]]:
        out.append("    {%s, %s}," % (scalars(p), scalars(holm(p))))
    out.append("};")

    out.append("\n// Mean intervals: scipy.stats.t.interval(0.95, n - 1, mean, sem).")
    out.append("const MeanIntervalCase mean_interval_cases[] = {")
    for name in ["scalar_a", "scalar_b", "equal"]:
        v = np.array(data(name)[1], float)
        lo, hi = stats.t.interval(0.95, len(v) - 1, loc=v.mean(), scale=stats.sem(v)) if v.var() > 0 else (v[0], v[0])
        out.append("    {%s, Interval{%s, %s}}," % (name, fmt(lo), fmt(hi)))
    out.append("};")

    out.append("\n// Wilson intervals: scipy.stats.binomtest(k, n).proportion_ci(method='wilson'); and")
    out.append("// Newcombe's interval of the difference, written out from them.")
    out.append("const WilsonCase wilson_cases[] = {")
    for k, n in [(9, 12), (3, 10), (0, 10), (10, 10), (1234, 3000)]:
        lo, hi = wilson(k, n)
        out.append("    {{%d, %d}, Interval{%s, %s}}," % (k, n, fmt(lo), fmt(hi)))
    out.append("};")
    out.append("const ShareDifferenceCase share_difference_cases[] = {")
    for a, b in SHARES:
        d, lo, hi = newcombe(a, b)
        out.append("    {{%d, %d}, {%d, %d}, ShareDifference{%s, {%s, %s}}}," % (a[0], a[1], b[0], b[1], fmt(d),
                                                                                 fmt(lo), fmt(hi)))
    out.append("};")

    out.append("\n// Centroid intervals: magnitude and meridian ranges over the ellipse, sampled and refined.")
    out.append("const EllipseCase ellipse_cases[] = {")
    for name, c, a, b, angle in ELLIPSES:
        out.append(interval_line('"%s", {%s, %s}, Ellipse{%s, %s, %s}' % (name, fmt(c[0]), fmt(c[1]), fmt(a), fmt(b),
                                                                          fmt(angle)),
                                 centroid_interval(c, a, b, angle)))
    out.append("};")
    out.append("// From a group's own confidence ellipse (numpy's eigenvalues of k S).")
    out.append("const SummaryIntervalCase summary_interval_cases[] = {")
    for name in ["group_a", "group_b", "group_c"]:
        c, a, b, angle = summary_ellipse(data(name)[1])
        out.append(interval_line(name, centroid_interval(c, a, b, angle)))
    out.append("};")
    out.append("// --- end ---")
    print("\n".join(out))


def worked():
    """The steps of docs/statistics.md's examples."""
    a, b = np.array(GROUP_A), np.array(GROUP_B)
    n1, n2 = len(a), len(b)
    pooled = ((n1 - 1) * np.cov(a.T) + (n2 - 1) * np.cov(b.T)) / (n1 + n2 - 2)
    print("Hotelling A, B: centroids", a.mean(axis=0), b.mean(axis=0), "d", a.mean(axis=0) - b.mean(axis=0))
    print("  pooled covariance", pooled.tolist(), "->", hotelling_two_sample(GROUP_A, GROUP_B))
    d = np.array(POST) - np.array(PRE)
    print("Paired Hotelling: mean difference", d.mean(axis=0), "covariance", np.cov(d.T).tolist(), "->",
          paired_hotelling(PRE, POST))
    for name, v in [("A", SCALAR_A), ("B", SCALAR_B)]:
        print("Welch: group", name, "n", len(v), "mean", np.mean(v), "sd", np.std(v, ddof=1))
    print("  ->", welch(SCALAR_A, SCALAR_B))
    ranks = stats.rankdata(SCALAR_A + SCALAR_B)
    _, t = np.unique(SCALAR_A + SCALAR_B, return_counts=True)
    print("Mann-Whitney: rank sum of A", ranks[:len(SCALAR_A)].sum(), "ties", t.tolist(),
          "tie term", int((t ** 3 - t).sum()), "->", mann_whitney(SCALAR_A, SCALAR_B))
    n1, n2 = len(SCALAR_A), len(SCALAR_B)
    var = n1 * n2 / 12 * ((n1 + n2 + 1) - (t ** 3 - t).sum() / ((n1 + n2) * (n1 + n2 - 1)))
    u = mann_whitney(SCALAR_A, SCALAR_B)[0]
    print("  z", (max(u, n1 * n2 - u) - n1 * n2 / 2 - 0.5) / math.sqrt(var))
    print("  exact: small A, B ->", mann_whitney(SMALL_A, SMALL_B))
    dd = np.array(AFTER) - np.array(BEFORE)
    print("Paired t: mean d", dd.mean(), "sd", dd.std(ddof=1), "->", paired_t(BEFORE, AFTER))
    r = stats.rankdata(np.abs(dd))
    print("Wilcoxon: differences", dd.round(2).tolist(), "ranks", r.tolist())
    print("  W+", r[dd > 0].sum(), "W-", r[dd < 0].sum(), "->", wilcoxon(BEFORE, AFTER))
    print("Fisher 9/12 against 3/10 ->", fisher((9, 12), (3, 10)), "difference", newcombe((9, 12), (3, 10)))
    print("Wilson 9/12", wilson(9, 12), "3/10", wilson(3, 10))
    p = [welch(SCALAR_A, SCALAR_B)[3], welch(SCALAR_A, SCALAR_C)[3], welch(SCALAR_B, SCALAR_C)[3]]
    print("Holm of Welch A-B, A-C, B-C", p, "->", holm(p).tolist())
    v = np.array(SCALAR_A)
    print("Mean interval A: t", stats.t.ppf(0.975, len(v) - 1), "sem", stats.sem(v),
          stats.t.interval(0.95, len(v) - 1, loc=v.mean(), scale=stats.sem(v)))
    c, sa, sb, angle = summary_ellipse(GROUP_A)
    print("Centroid A:", c, "magnitude", math.hypot(*c), "meridian", math.degrees(math.atan2(c[1], c[0])) / 2 % 180,
          "ellipse", sa, sb, angle, "->", centroid_interval(c, sa, sb, angle))


if __name__ == "__main__":
    if "--worked" in sys.argv:
        worked()
    else:
        main()
