#!/usr/bin/env bash
# Peak resident memory of voran-series on a generated series (1,430,000
# cases, about 52 MB, unless told otherwise) in the forms that once made it
# grow with the file: every row rejected (the Ks written as radii in mm),
# bare CR line ends, and an LF header over CR rows; the plain file beside
# them. Run after a build:
#
#   bench/series/memory.sh [CASES] [PROGRAM]
#
# Prints, for each form, the file's size and the largest resident size of
# the whole process (GNU time's %M).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cases=${1:-1430000}
series=${2:-$root/build/voran-series}
[ -x "$series" ] || { echo "no $series: build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$root/bench/series/make_series.py" "$work/lf.csv" "$cases"
# Radii in mm instead of Ks in D: 337.5 / K, every row out of range.
awk -F, 'BEGIN { OFS = "," } NR > 1 { $1 = sprintf("%.2f", 337.5 / $1); $3 = sprintf("%.2f", 337.5 / $3);
  $4 = sprintf("%.2f", 337.5 / $4); $6 = sprintf("%.2f", 337.5 / $6) } 1' "$work/lf.csv" >"$work/radii.csv"
tr '\n' '\r' <"$work/lf.csv" >"$work/cr.csv"
{ head -n 1 "$work/lf.csv"; tail -n +2 "$work/lf.csv" | tr '\n' '\r'; } >"$work/lf-header-cr-rows.csv"

printf '%-20s %8s %8s\n' form "file MB" "peak MB"
for form in lf radii cr lf-header-cr-rows; do
  file=$work/$form.csv
  # Every rejected row goes to standard error as it is found.
  /usr/bin/time -o "$work/peak" -f %M "$series" --json /dev/null "$file" >/dev/null 2>/dev/null || true
  awk -v form="$form" -v bytes="$(stat -c %s "$file")" -v kb="$(tail -n 1 "$work/peak")" \
    'BEGIN { printf "%-20s %8.1f %8.1f\n", form, bytes / 1e6, kb / 1e3 }'
done
