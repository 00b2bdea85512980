#!/usr/bin/env bash
# Speed of voran-series on a generated series (1,000,000 cases unless told
# otherwise), CSV to JSON with a grouping column, beside a pandas + numpy
# script that computes the same summary from the same file in the same run.
# Each program runs RUNS times; the best wall time counts. Run after a build:
#
#   bench/series/speed.sh [CASES] [RUNS]
#
# Prints the cases per second of each, their ratio, both centroid SIAs as a
# check that they computed the same thing, and the load average (other
# processes on the machine slow both).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/ensure_packages.sh"
# Debian's Python with Debian's pandas and numpy, whatever python3 is first on PATH.
ensure_packages python3-pandas python3-numpy
python=/usr/bin/python3
cases=${1:-1000000}
runs=${2:-3}
series=$root/build/voran-series
[ -x "$series" ] || { echo "no $series: build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$python" "$root/bench/series/make_series.py" "$work/series.csv" "$cases"

# best_seconds COMMAND...: the shortest wall time of $runs runs, in seconds.
best_seconds() {
  local best="" start end run
  for ((run = 0; run < runs; ++run)); do
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    if [ -z "$best" ] || [ $((end - start)) -lt "$best" ]; then best=$((end - start)); fi
  done
  awk -v ns="$best" 'BEGIN { printf "%.3f", ns / 1e9 }'
}

voran_s=$(best_seconds "$series" --group-by surgeon --json "$work/voran.json" "$work/series.csv")
pandas_s=$(best_seconds "$python" "$root/bench/series/pandas_summary.py" "$work/series.csv" "$work/pandas.json" surgeon)

centroid() {
  "$python" -c 'import json, sys
s = json.load(open(sys.argv[1]))["summaries"][0]["sia"]["centroid"]
print("%.4f D @ %.2f" % (s["magnitude"], s["meridian"]))' "$1"
}
echo "cases:            $cases ($(du -h "$work/series.csv" | cut -f1) of CSV), best of $runs runs"
awk -v n="$cases" -v s="$voran_s" 'BEGIN { printf "voran-series:     %.3f s, %.0f cases/s\n", s, n / s }'
awk -v n="$cases" -v s="$pandas_s" 'BEGIN { printf "pandas + numpy:   %.3f s, %.0f cases/s\n", s, n / s }'
awk -v a="$voran_s" -v b="$pandas_s" 'BEGIN { printf "ratio:            voran-series %.1f times as fast\n", b / a }'
echo "centroid SIA:     voran-series $(centroid "$work/voran.json"), pandas $(centroid "$work/pandas.json")"
echo "cores: $(nproc); load average before the last run: $(cut -d' ' -f1-3 /proc/loadavg)"
