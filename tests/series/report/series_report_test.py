#!/usr/bin/env python3
"""The PDF report of the committed sample series, read back with poppler's
tools as a reader's viewer would: the paper and the page count (pdfinfo),
the fonts embedded (pdffonts), the summary's figures equal to the JSON's of
the same run, rounded as the readable summary rounds them, and every
rejected row listed with its line, the table's header on each of its pages
(pdftotext), every page rendering (pdftoppm). Also: an unwritable report
path is one line and status 2 with nothing left behind, and a file name
that is not UTF-8 comes out with a replacement character. With a target,
the outcome sample gets the outcome pages of each group (its figures equal
to the JSON's) and the outcome pictures of the pictured ones; a table
without outcome columns gets none."""
import json
import math
import os
import re
import shutil
import subprocess
import sys

SOURCE = os.environ.get("VORAN_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "../../.."))
BUILD = os.environ.get("VORAN_BUILD_DIR", os.path.join(SOURCE, "build"))
PROGRAM = os.path.join(BUILD, "voran-series")
OUT = os.path.join(BUILD, "tests", "series_report")
SAMPLE = os.path.join(SOURCE, "docs", "sample_series.csv")
OUTCOMES = os.path.join(SOURCE, "docs", "sample_outcomes.csv")
HEADER = "pre_k1,pre_axis1,pre_k2,post_k1,post_axis1,post_k2,wound,incision\n"
GOOD = "43.25,10,44.00,43.50,15,43.75,180,"
FAILURES = []
PASSED = []


def check(condition, what):
    if condition:
        PASSED.append(what)
    else:
        FAILURES.append(what)
        print("FAIL: " + what, file=sys.stderr)


def run(*arguments):
    return subprocess.run([PROGRAM, *arguments], capture_output=True)


def pdftotext(pdf, page):
    return subprocess.run(["pdftotext", "-layout", "-f", str(page), "-l", str(page), pdf, "-"],
                          capture_output=True, check=True).stdout.decode()


def pages_of(pdf):
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, check=True).stdout.decode()
    return int(re.search(r"^Pages:\s+(\d+)$", info, re.M).group(1)), re.search(r"^Page size:\s+(.*)$", info, re.M).group(1)


def centroid(v):
    """As the report prints it: magnitude to 0.01 D, meridian to the degree, 180 as 0."""
    degrees = math.floor(v["centroid"]["meridian"] + 0.5)
    return "%.2f D @ %d\u00b0" % (v["centroid"]["magnitude"], degrees - 180 if degrees >= 180 else degrees)


def plus_minus(sd, unit=""):
    return "\u00b1 \u2013" if sd is None else "\u00b1 %.2f%s" % (sd, unit)


def summary_lines(s):
    """The texts of a summary row's first and second line, left to right."""
    first = ["{:,}".format(s["n"]), centroid(s["sia"]), "%.2f" % s["sia"]["mean_absolute"],
             centroid(s["wound_sia"]), centroid(s["pre_op"]), centroid(s["post_op"]),
             "%.2f" % s["wtw"]["mean"], "%.2f" % s["atw"]["mean"]]
    first += ["%.1f" % c["percent"] for c in s["sia"]["cumulative"][:4]]
    second = [plus_minus(s["sia"]["sd_combined"], " D"), plus_minus(s["sia"]["sd_absolute"]),
              plus_minus(s["wound_sia"]["sd_combined"], " D"), plus_minus(s["pre_op"]["sd_combined"], " D"),
              plus_minus(s["post_op"]["sd_combined"], " D"), plus_minus(s["wtw"]["sd"]), plus_minus(s["atw"]["sd"])]
    return first, second


def in_order(line, texts):
    """The texts stand in the line in this order, each on its own (not part of a longer figure)."""
    at = 0
    for text in texts:
        found = re.compile(r"(?<![\d.])" + re.escape(text) + r"(?![\d.])").search(line, at)
        if not found:
            return False
        at = found.end()
    return True


def mean_sd(m, pattern, unit=""):
    """An index as the readable summary prints it."""
    return (pattern % m["mean"]) + " \u00b1 " + (pattern.replace("+", "") % m["sd"]) + unit


def check_outcome_pages():
    pdf = os.path.join(OUT, "outcomes.pdf")
    js = os.path.join(OUT, "outcomes.json")
    # One group pictured: the larger eye, OS.
    result = run("--target", "0@0", "--group-by", "eye", "--plot-groups", "1", "--report", pdf, "--json", js, OUTCOMES)
    check(result.returncode == 0, "outcome report run ended with %d: %s" % (result.returncode, result.stderr.decode()))
    data = json.loads(open(js).read())
    pages, _ = pages_of(pdf)
    texts = [pdftotext(pdf, p) for p in range(1, pages + 1)]
    headed = {t.split("\n", 1)[0].strip(): p for p, t in enumerate(texts, 1) if t.startswith("Outcome: ")}
    check(sorted(headed) == ["Outcome: all cases", "Outcome: eye = OD", "Outcome: eye = OS"],
          "outcome pages headed %s" % sorted(headed))

    for s in data["summaries"]:
        name = "all cases" if s["group"] is None else "eye = " + s["group"]
        text = texts[headed.get("Outcome: " + name, 1) - 1]
        lines = text.splitlines()
        o = s["outcome"]

        def row(label):
            found = [l for l in lines if l.startswith(label + " ")]
            return found[0] if len(found) == 1 else ""

        for label, v in (("Corneal SIA", o["corneal"]["sia"]), ("Refractive TIA", o["refractive"]["tia"]),
                         ("Prediction error", o["prediction_error"])):
            figures = ["{:,}".format(v["n"]), centroid(v), "%.2f" % v["mean_absolute"]]
            figures += ["%.1f" % c["percent"] for c in v["cumulative"][:4]]
            check(in_order(row(label), figures), "%s, %s: %s not in %r" % (name, label, figures, row(label)))
        for label, key, pattern, unit in (("Correction index (CI), mean", "correction_index", "%.2f", ""),
                                          ("Angle of error (AE)", "angle_of_error", "%+.1f", "\u00b0"),
                                          ("Torque", "torque", "%.2f", " D")):
            figures = [mean_sd(o[b]["indices"][key], pattern, unit) for b in ("corneal", "refractive")]
            check(in_order(row(label), figures), "%s, %s: %s not in %r" % (name, label, figures, row(label)))
        shares = ["%.1f %%" % w["percent"] for w in o["refractive"]["indices"]["angle_of_error_within"]]
        check(all(in_order(row("|AE| \u2264 %d\u00b0" % d), [x]) for d, x in zip((5, 10, 15), shares)),
              "%s: |AE| shares %s" % (name, shares))

    # The outcome pictures: every kind for all cases and OS, none for OD.
    titles = ["Pre-op refractive astigmatism at the corneal plane", "Post-op refractive astigmatism at the corneal plane",
              "Prediction error of the refractive astigmatism", "Cumulative prediction error magnitude",
              "TIA against SIA magnitude, corneal basis", "TIA against SIA magnitude, refractive basis",
              "Angle of error, corneal basis", "Angle of error, refractive basis"]
    for group, n, wanted in (("all cases", 80, True), ("eye = OS", 41, True), ("eye = OD", 39, False)):
        for title in titles:
            on = [p for p, t in enumerate(texts, 1) if title in t and (group + " \u00b7 n = ") in t]
            check(len(on) == (1 if wanted else 0), "%s: %r on pages %s" % (group, title, on))
    histogram = [t for t in texts if "Angle of error, corneal basis" in t and "all cases \u00b7 n = 80" in t]
    check(histogram and "left out: 0 cases with a zero TIA" in histogram[0], "the histogram's cases left out")


def main():
    shutil.rmtree(OUT, ignore_errors=True)
    os.makedirs(OUT)
    # A second table, whose name is not UTF-8: rows the run rejects, enough
    # for their table to run over a page, and a small third group.
    bad = os.path.join(OUT.encode(), b"bad rows \xff.csv")
    rejected_lines = []
    with open(bad, "wb") as f:
        f.write(HEADER.encode())
        line = 1
        for i in range(90):
            line += 1
            if i % 30 == 29:
                f.write((GOOD + "Miller\n").encode())
            else:
                f.write(("29.%d,10,44,43.5,15,43.75,180,temporal\n" % (i % 10)).encode())
                rejected_lines.append(line)

    pdf = os.path.join(OUT, "report.pdf")
    js = os.path.join(OUT, "report.json")
    # Pictures for the two largest groups: Miller's three cases have none.
    result = run("--group-by", "incision", "--plot-groups", "2", "--report", pdf, "--json", js, SAMPLE, bad)
    check(result.returncode == 0, "report run ended with %d: %s" % (result.returncode, result.stderr.decode()))
    data = json.loads(open(js, "rb").read().decode("utf-8", errors="replace"))

    # --- pdfinfo: A4, and the footers count the pages. ---
    pages, size = pages_of(pdf)
    check(size.startswith("595.276 x 841.89"), "page size " + size)
    texts = [pdftotext(pdf, p) for p in range(1, pages + 1)]
    for p, text in enumerate(texts, 1):
        check(re.search(r"Surgically induced astigmatism \u2014 series report\s+%d of %d\s*$" % (p, pages), text),
              "page %d has no footer '%d of %d'" % (p, p, pages))
    # One page of title and summary, three of pictures for all cases and for
    # each of the two pictured groups, the rejected rows over more than one.
    picture_pages = [p for p, t in enumerate(texts, 1) if "Surgically induced astigmatism (SIA)" in t]
    check(len(picture_pages) == 3, "SIA plots on pages %s" % picture_pages)
    check(pages == 1 + 3 * 3 + 2, "%d pages" % pages)
    check(not any("Miller" in t for t in texts[1:]), "pictures of the group left out")
    check(not any("Outcome" in t or "TIA" in t for t in texts), "outcome pages in a report without outcome columns")
    check("bad rows \ufffd.csv" in texts[0], "the file name that is not UTF-8")
    check(result.stdout.decode("utf-8", errors="replace").endswith(
        "No pictures for 1 of 3 groups of incision (at most 2 a grouping, --plot-groups): Miller\n"),
        "the readable summary does not name the group left out")

    # --- pdffonts: every font embedded, DejaVu Sans among them. ---
    fonts = subprocess.run(["pdffonts", pdf], capture_output=True, check=True).stdout.decode().splitlines()[2:]
    check(fonts and all(row.split()[-5] == "yes" for row in fonts), "fonts not all embedded:\n" + "\n".join(fonts))
    check(any("DejaVuSans" in row for row in fonts), "no DejaVu Sans")

    # --- The title block: the files with their counts and digests. ---
    first = texts[0]
    check("Rows: %d read, %d used, %d rejected." % (data["rows"]["read"], data["rows"]["used"],
                                                     data["rows"]["rejected"]) in first, "row counts")
    check("Grouped by: incision." in first, "grouping")
    digest = subprocess.run(["sha256sum", SAMPLE], capture_output=True, check=True).stdout.decode().split()[0]
    check("SHA-256 " + digest in first, "the sample's digest")
    for f in data["files"]:
        check(in_order(first, [str(f["read"]), str(f["used"]), str(f["rejected"])]), "counts of " + f["file"])

    # --- The summary: each row's figures, as the JSON has them, rounded. ---
    lines = first.splitlines()
    for s in data["summaries"]:
        name = "All cases" if s["group"] is None else "incision = " + s["group"]
        row = [i for i, l in enumerate(lines) if l.startswith(name + " ")]
        check(len(row) == 1, "no summary row for " + name)
        if row:
            one, two = summary_lines(s)
            check(in_order(lines[row[0]], one), "%s: %s not in %r" % (name, one, lines[row[0]]))
            check(in_order(lines[row[0] + 1], two), "%s: %s not in %r" % (name, two, lines[row[0] + 1]))
    check("incision = Miller *" in first, "the group without pictures is not marked")
    check("* No pictures: at most 2 groups of each grouping are pictured" in " ".join(first.split()),
          "no note on the groups without pictures")

    # --- Rejected rows: each with its line; the header on every page of them. ---
    rejected_pages = [t for t in texts if "Rejected rows" in t or re.search(r"^File\s+Line\s+Column\s+Reason", t, re.M)]
    check(len(rejected_pages) == 2, "rejected rows on %d pages" % len(rejected_pages))
    for t in rejected_pages:
        check(re.search(r"^\s*File\s+Line\s+Column\s+Reason\s*$", t, re.M), "a page of rejected rows without its header")
    listed = {}
    for t in rejected_pages:
        for m in re.finditer(r"bad rows \ufffd\.csv\s+(\d+)\s+(\S+)\s+(.+?)\s*$", t, re.M):
            listed[int(m.group(1))] = (m.group(2), m.group(3))
    check(sorted(listed) == rejected_lines, "rejected lines listed: %s" % sorted(listed))
    for r in data["rejected_rows"]:
        check(listed.get(r["line"]) == (r["column"], r["reason"]), "line %d listed as %s" % (r["line"], listed.get(r["line"])))

    # --- pdftoppm at 100 dpi: every page renders to a whole A4 picture (poppler rounds up). ---
    rendered = subprocess.run(["pdftoppm", "-r", "100", "-png", pdf, os.path.join(OUT, "page")], capture_output=True)
    check(rendered.returncode == 0 and not rendered.stderr, "pdftoppm: " + rendered.stderr.decode())
    pngs = sorted(n for n in os.listdir(OUT) if n.startswith("page-") and n.endswith(".png"))
    check(len(pngs) == pages, "%d pages rendered" % len(pngs))
    for name in pngs:
        with open(os.path.join(OUT, name), "rb") as f:
            head = f.read(24)
        width, height = int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")
        check((width, height) == (827, 1170), "%s is %dx%d pixels, not A4 at 100 dpi" % (name, width, height))

    check_outcome_pages()

    # --- US Letter. ---
    letter = os.path.join(OUT, "letter.pdf")
    check(run("--paper", "letter", "--report", letter, SAMPLE).returncode == 0, "letter run")
    check(pages_of(letter)[1].startswith("612 x 792"), "letter size " + pages_of(letter)[1])
    check(pages_of(letter)[0] == 1 + 3 + 1, "letter pages %d" % pages_of(letter)[0])

    # --- A report that cannot be written: one line, status 2, nothing left. ---
    folder = os.path.join(OUT, "unwritable")
    os.makedirs(os.path.join(folder, "taken.pdf"))
    for path, reason in ((os.path.join(folder, "absent", "r.pdf"), "No such file or directory"),
                         (os.path.join(folder, "taken.pdf"), "Is a directory")):
        failed = run("--report", path, SAMPLE)
        check(failed.returncode == 2, "%s: status %d" % (path, failed.returncode))
        check(failed.stderr.decode() == "voran-series: %s: %s\n" % (path, reason), "stderr %r" % failed.stderr)
    check(os.listdir(folder) == ["taken.pdf"] and not os.listdir(os.path.join(folder, "taken.pdf")),
          "left behind: %s" % os.listdir(folder))

    print("%d passed, %d failed" % (len(PASSED), len(FAILURES)))
    return 1 if FAILURES else 0


sys.exit(main())
