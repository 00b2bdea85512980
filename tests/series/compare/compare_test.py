#!/usr/bin/python3
"""voran-series --compare on small tables, its JSON's every test and interval
against an independent working in SciPy and NumPy (the functions of
tests/series/core/statistics_reference.py) on the case vectors the same run
writes with --cases: two groups that differ, identical groups (p 1), groups
with no spread or too few cases (not computed), and three groups (Holm).
Statistics agree to 1e-9 relative, p-values to 1e-6."""
import csv
import importlib.util
import io
import json
import math
import os
import subprocess
import sys

import numpy as np
from scipy import stats

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.environ.get("VORAN_SOURCE_DIR", os.path.join(HERE, "../../.."))
BUILD = os.environ.get("VORAN_BUILD_DIR", os.path.join(SOURCE, "build"))
PROGRAM = os.path.join(BUILD, "voran-series")

found = importlib.util.spec_from_file_location("reference", os.path.join(SOURCE, "tests/series/core/statistics_reference.py"))
ref = importlib.util.module_from_spec(found)
found.loader.exec_module(ref)

failures = []


def close(what, got, expected, rel):
    if got is None or not math.isclose(got, expected, rel_tol=rel, abs_tol=rel * 1e-3):
        failures.append("%s: %r, expected %r" % (what, got, expected))


def check(what, condition):
    if not condition:
        failures.append(what)


def run(table):
    path = os.path.join(HERE, table)
    out = subprocess.run([PROGRAM, "--compare", "incision", "--json", "-", path], capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit("%s: status %d: %s" % (table, out.returncode, out.stderr))
    cases = subprocess.run([PROGRAM, "--cases", "-", path], capture_output=True, text=True, check=True).stdout
    with open(path, newline="") as f:
        group_of_line = {i + 2: row["incision"] for i, row in enumerate(csv.DictReader(f))}
    groups = {}
    for row in csv.DictReader(io.StringIO(cases)):
        vec = {q: (float(row[q + "_x"]), float(row[q + "_y"])) for q in ("pre", "post", "sia", "wound_sia")}
        groups.setdefault(group_of_line[int(row["line"])], []).append(vec)
    return json.loads(out.stdout), groups


KEYS = {"pre_op": "pre", "post_op": "post", "sia": "sia", "wound_sia": "wound_sia"}


def magnitudes(cases, q):
    return [math.hypot(*c[q]) for c in cases]


def expect_test(name, t, result, statistic_of):
    if isinstance(result, str):
        check("%s: not computed (%s), got %s" % (name, result, t.get("not_computed")), t.get("not_computed") == result)
        return
    check("%s: computed, got %s" % (name, t.get("not_computed")), "not_computed" not in t)
    if "not_computed" in t:
        return
    statistic, p = statistic_of(result)
    close(name + " statistic", t.get("statistic", t.get("share_difference")), statistic, 1e-9)
    close(name + " p", t["p"], p, 1e-6)


def expected_between(a, b, q, test, within):
    if test == "hotelling_t2":
        return ref.hotelling_two_sample([c[q] for c in a], [c[q] for c in b]), lambda r: (r[0], r[4])
    ma, mb = magnitudes(a, q), magnitudes(b, q)
    if test == "welch_t":
        return ref.welch(ma, mb), lambda r: (r[1], r[3])
    if test == "mann_whitney_u":
        return ref.mann_whitney(ma, mb), lambda r: (r[0], r[1])
    sa = (sum(m <= within + 1e-9 for m in ma), len(ma))
    sb = (sum(m <= within + 1e-9 for m in mb), len(mb))
    p = ref.fisher(sa, sb)
    return p, lambda p: ((sa[0] / sa[1] - sb[0] / sb[1]), p)


def check_table(table, expect_computed=None):
    doc, groups = run(table)
    check(table + ": compared column", doc.get("compared_column") == "incision")
    between = [t for t in doc["comparisons"] if t["quantity"] != "pre_to_post"]
    pairs = len(groups) * (len(groups) - 1) // 2
    check("%s: %d tests between groups" % (table, len(between)), len(between) == 4 * 5 * pairs)
    families = {}
    for t in between:
        a, b = (groups[g] for g in t["groups"])
        check("%s: n of each side" % table, t["n"] == [len(a), len(b)])
        result, statistic_of = expected_between(a, b, KEYS[t["quantity"]], t["test"], t.get("within"))
        name = "%s %s %s %s %s" % (table, t["quantity"], t["test"], t.get("within", ""), t["groups"])
        expect_test(name, t, result, statistic_of)
        if t["test"] == "fisher_exact" and "not_computed" not in t:
            q = KEYS[t["quantity"]]
            ma, mb = magnitudes(a, q), magnitudes(b, q)
            sa = (sum(m <= t["within"] + 1e-9 for m in ma), len(ma))
            sb = (sum(m <= t["within"] + 1e-9 for m in mb), len(mb))
            d, lo, hi = ref.newcombe(sa, sb)
            close(name + " interval lower", t["share_difference_interval"][0], lo, 1e-9)
            close(name + " interval upper", t["share_difference_interval"][1], hi, 1e-9)
        if "not_computed" not in t:
            families.setdefault((t["quantity"], t["test"], t.get("within")), []).append(t)
        else:
            check(name + ": no adjusted p when not computed", t.get("adjusted_p") is None)
    for family, tests in families.items():
        if len(groups) > 2:
            adjusted = ref.holm([t["p"] for t in tests])
            for t, expected in zip(tests, adjusted):
                close("%s %s Holm" % (table, family), t["adjusted_p"], expected, 1e-9)
        else:
            check("%s %s: no Holm with two groups" % (table, family), all(t["adjusted_p"] is None for t in tests))
    paired = [t for t in doc["comparisons"] if t["quantity"] == "pre_to_post"]
    check(table + ": paired tests of all cases and each group", len(paired) == 3 * (1 + len(groups)))
    everyone = [c for g in sorted(groups) for c in groups[g]]
    for t in paired:
        cases = everyone if t["groups"] == [None] else groups[t["groups"][0]]
        check(table + ": paired n", t["n"] == [len(cases)])
        pre, post = [c["pre"] for c in cases], [c["post"] for c in cases]
        name = "%s paired %s %s" % (table, t["test"], t["groups"])
        if t["test"] == "paired_hotelling_t2":
            expect_test(name, t, ref.paired_hotelling(pre, post), lambda r: (r[0], r[4]))
        elif t["test"] == "paired_t":
            expect_test(name, t, ref.paired_t(magnitudes(cases, "pre"), magnitudes(cases, "post")),
                        lambda r: (r[1], r[3]))
        else:
            before, after = magnitudes(cases, "pre"), magnitudes(cases, "post")
            d = np.abs(np.array(after) - np.array(before))
            # The program's rule: exact only without zero or tied differences.
            exact = len(d) <= 50 and np.all(d != 0) and len(set(d)) == len(d)
            expect_test(name, t, ref.wilcoxon(before, after, "exact" if exact else "approx"),
                        lambda r: (r[0], r[1]))
    for g in doc["comparison_intervals"]:
        cases = everyone if g["group"] is None else groups[g["group"]]
        for key, q in KEYS.items():
            f = g[key]
            name = "%s intervals %s %s" % (table, g["group"], key)
            m = magnitudes(cases, q)
            if len(m) >= 2 and np.std(m) > 0:
                lo, hi = stats.t.interval(0.95, len(m) - 1, loc=np.mean(m), scale=stats.sem(m))
                close(name + " mean lower", f["mean_absolute_interval"][0], lo, 1e-9)
                close(name + " mean upper", f["mean_absolute_interval"][1], hi, 1e-9)
            for limit in ("0.50", "1.00"):
                k = sum(x <= float(limit) + 1e-9 for x in m)
                lo, hi = ref.wilson(k, len(m))
                close(name + " share " + limit, f["share_within_%s_interval" % limit][0], lo, 1e-9)
                close(name + " share " + limit, f["share_within_%s_interval" % limit][1], hi, 1e-9)
            if len(m) >= 3 and isinstance(f["centroid_magnitude_interval"], list):
                c, a, b, angle = ref.summary_ellipse([x[q] for x in cases])
                lo, hi, merid = ref.centroid_interval(c, a, b, angle)
                close(name + " centroid lower", f["centroid_magnitude_interval"][0], lo, 1e-6)
                close(name + " centroid upper", f["centroid_magnitude_interval"][1], hi, 1e-6)
                if merid is None:
                    check(name + " meridian: any", f["centroid_meridian_interval"] == {"not_computed": "ellipse_holds_origin"})
                else:
                    got = f["centroid_meridian_interval"]
                    for x, y in zip(got, merid):
                        check(name + " meridian %r against %r" % (got, merid), abs((x - y + 90) % 180 - 90) < 1e-4)
    return doc


doc = check_table("two_groups.csv")
# The temporal incisions leave less cylinder: the post-op centroids differ.
hot = [t for t in doc["comparisons"] if t["quantity"] == "post_op" and t["test"] == "hotelling_t2"][0]
check("two groups: the post-op centroids differ (p %r)" % hot.get("p"), hot.get("p", 1) < 0.001)
doc = check_table("identical_groups.csv")
for t in doc["comparisons"]:
    if t["quantity"] != "pre_to_post" and "p" in t:
        close("identical groups: p of %s %s" % (t["quantity"], t["test"]), t["p"], 1.0, 1e-9)
doc = check_table("singular.csv")
reasons = {(t["quantity"], t["test"], tuple(t["groups"])): t.get("not_computed") for t in doc["comparisons"]}
check("singular: Hotelling on one point", reasons[("sia", "hotelling_t2", ("other", "same"))] == "singular_covariance")
check("singular: Welch without spread", reasons[("sia", "welch_t", ("other", "same"))] == "no_spread")
check("singular: a group of two", reasons[("sia", "hotelling_t2", ("other", "two"))] == "too_few_cases")
check_table("three_groups.csv")

# The report's comparison page: read back with poppler, each quantity's
# table, and the post-op centroids' difference marked.
import tempfile
with tempfile.TemporaryDirectory() as folder:
    pdf = os.path.join(folder, "report.pdf")
    subprocess.run([PROGRAM, "--compare", "incision", "--report", pdf, os.path.join(HERE, "two_groups.csv")],
                   capture_output=True, check=True)
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, check=True, text=True).stdout
    pages = [page for page in text.split("\f") if "Comparisons of the groups of incision" in page]
    check("report: a comparison page", len(pages) >= 1)
    page = "".join(pages)
    for label in ("Pre-op astigmatism", "Post-op astigmatism", "SIA", "Wound-referenced SIA",
                  "Pre-op against post-op astigmatism"):
        check("report: the table of " + label, label in page)
    hot = [t for t in json.loads(subprocess.run([PROGRAM, "--compare", "incision", "--json", "-",
                                                  os.path.join(HERE, "two_groups.csv")],
                                                 capture_output=True, text=True, check=True).stdout)["comparisons"]
           if t["quantity"] == "post_op" and t["test"] == "hotelling_t2"][0]
    post = page[page.index("Post-op astigmatism"):]
    row = [line for line in post.splitlines() if "Hotelling" in line][0]
    check("report: post-op Hotelling row %r shows T\u00b2 and the mark" % row,
          "%.3f" % hot["statistic"] in row and row.rstrip().endswith("*"))

# Without --compare nothing of it is written.
plain = subprocess.run([PROGRAM, "--group-by", "incision", "--json", "-", os.path.join(HERE, "two_groups.csv")],
                       capture_output=True, text=True, check=True).stdout
check("no comparisons without --compare", "comparisons" not in json.loads(plain))

if failures:
    print("\n".join(failures[:60]))
    print("%d failures" % len(failures))
    sys.exit(1)
print("all comparisons agree")
