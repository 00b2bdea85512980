#!/usr/bin/env python3
"""Every output of the two committed samples against what they gave when the
expectation was written: the readable summary, the JSON, the case table, the
pictures' names and sizes, and the report's page count. Any change to
reading, computing, summing, rendering or drawing that moves a byte shows
here. With --update the expectation is written anew: do that only with a
reason that explains each changed figure."""
import os
import re
import shutil
import subprocess
import sys

SOURCE = os.environ.get("VORAN_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "../.."))
BUILD = os.environ.get("VORAN_BUILD_DIR", os.path.join(SOURCE, "build"))
PROGRAM = os.path.join(BUILD, "voran-series")
EXPECTED = os.path.join(SOURCE, "tests", "series", "golden")
OUT = os.path.join(BUILD, "tests", "golden_outputs")

# name: (arguments before the outputs, table)
RUNS = {
    "sample_series": (["--group-by", "incision", "--polygon"], "docs/sample_series.csv"),
    "sample_outcomes": (["--target", "0@0", "--group-by", "eye"], "docs/sample_outcomes.csv"),
}


def outputs_of(name, arguments, table):
    folder = os.path.join(OUT, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    json_path = os.path.join(folder, "summary.json")
    cases_path = os.path.join(folder, "cases.csv")
    plot_path = os.path.join(folder, "pictures")
    report_path = os.path.join(folder, "report.pdf")
    # From the source folder, so that the file names in the outputs are the
    # relative ones the expectation holds.
    run = subprocess.run([PROGRAM, *arguments, "--json", json_path, "--cases", cases_path, "--plot", plot_path,
                          "--report", report_path, table], cwd=SOURCE, capture_output=True)
    if run.returncode != 0:
        sys.exit("%s: status %d: %s" % (name, run.returncode, run.stderr.decode(errors="replace")))
    pictures = "".join("%s %d\n" % (entry, os.path.getsize(os.path.join(plot_path, entry)))
                       for entry in sorted(os.listdir(plot_path)))
    info = subprocess.run(["pdfinfo", report_path], capture_output=True, check=True).stdout.decode()
    pages = re.search(r"^Pages:\s+(\d+)$", info, re.M).group(1)
    with open(json_path, "rb") as f:
        json_bytes = f.read()
    with open(cases_path, "rb") as f:
        cases_bytes = f.read()
    return {
        "text.txt": run.stdout,
        "stderr.txt": run.stderr,
        "summary.json": json_bytes,
        "cases.csv": cases_bytes,
        "pictures.txt": pictures.encode(),
        "report_pages.txt": (pages + "\n").encode(),
    }


def main():
    update = "--update" in sys.argv
    failures = 0
    for name, (arguments, table) in RUNS.items():
        for file, got in outputs_of(name, arguments, table).items():
            path = os.path.join(EXPECTED, name, file)
            if update:
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "wb") as f:
                    f.write(got)
                continue
            with open(path, "rb") as f:
                expected = f.read()
            if got != expected:
                failures += 1
                print("FAIL: %s/%s differs from the committed one (run's copy in %s)" % (name, file, OUT),
                      file=sys.stderr)
                got_lines, expected_lines = got.splitlines(), expected.splitlines()
                for i, (a, b) in enumerate(zip(got_lines, expected_lines)):
                    if a != b:
                        print("  line %d: got      %r\n  line %d: expected %r" % (i + 1, a, i + 1, b), file=sys.stderr)
                        break
                else:
                    print("  %d lines, expected %d" % (len(got_lines), len(expected_lines)), file=sys.stderr)
    if failures:
        sys.exit(1)
    print("every output of %d samples as committed" % len(RUNS))


main()
