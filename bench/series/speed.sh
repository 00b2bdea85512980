#!/usr/bin/env bash
# Speed of voran-series on a generated series (1,000,000 cases unless told
# otherwise), CSV to JSON with a grouping column, beside two peers that
# compute the same summary from the same file in the same run: DuckDB (its
# vectorised CSV reader and query engine, two threads, through the pinned
# @duckdb/node-api, which this script installs with npm into
# build/duckdb-peer) and a pandas + numpy script. Each program runs RUNS
# times, in turn; the best wall time of each counts. Run after a build:
#
#   bench/series/speed.sh [CASES] [RUNS]
#
# Prints the time and cases per second of each, voran-series' share of each
# peer's time, the three centroid SIAs as a check that they computed the
# same thing, and the load average (other processes on the machine slow all).
# SERIES_CSV=FILE measures an existing table instead of a generated one.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/ensure_packages.sh"
# Debian's Python with Debian's pandas and numpy, whatever python3 is first on PATH.
ensure_packages python3-pandas python3-numpy
python=/usr/bin/python3
command -v node >/dev/null && command -v npm >/dev/null || ensure_packages nodejs npm
cases=${1:-1000000}
runs=${2:-3}
series=$root/build/voran-series
[ -x "$series" ] || { echo "no $series: build first" >&2; exit 1; }

# The DuckDB peer in a folder of its own, installed again when the pin moves.
peer=$root/build/duckdb-peer
if ! cmp -s "$root/bench/series/duckdb/package.json" "$peer/package.json" || [ ! -d "$peer/node_modules" ]; then
  rm -rf "$peer"
  mkdir -p "$peer"
  cp "$root/bench/series/duckdb/package.json" "$peer/"
  (cd "$peer" && npm install --no-audit --no-fund --loglevel=error >/dev/null)
fi
# Beside its node_modules, so that node finds the package.
cp "$root/bench/series/duckdb/duckdb_summary.mjs" "$peer/"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
table=${SERIES_CSV:-}
if [ -z "$table" ]; then
  table=$work/series.csv
  "$python" "$root/bench/series/make_series.py" "$table" "$cases"
else
  cases=$(($(wc -l <"$table") - 1))
fi

# run_timed NAME COMMAND...: one run; keeps the shortest wall time of NAME in
# best_NAME, in nanoseconds.
declare -A best
run_timed() {
  local name=$1 start end
  shift
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  if [ -z "${best[$name]:-}" ] || [ $((end - start)) -lt "${best[$name]}" ]; then best[$name]=$((end - start)); fi
}
# The three in turn, so that a change in the machine's load falls on all.
for ((run = 0; run < runs; ++run)); do
  run_timed voran "$series" --group-by surgeon --json "$work/voran.json" "$table"
  run_timed duckdb node "$peer/duckdb_summary.mjs" "$table" "$work/duckdb.json" surgeon
  run_timed pandas "$python" "$root/bench/series/pandas_summary.py" "$table" "$work/pandas.json" surgeon
done

centroid() {
  "$python" -c 'import json, sys
s = json.load(open(sys.argv[1]))["summaries"][0]["sia"]["centroid"]
print("%.4f D @ %.2f" % (s["magnitude"], s["meridian"]))' "$1"
}
line() {  # line LABEL NANOSECONDS
  awk -v label="$1" -v n="$cases" -v ns="$2" 'BEGIN { printf "%-19s %.3f s, %.0f cases/s\n", label ":", ns / 1e9, n / (ns / 1e9) }'
}
echo "cases:              $cases ($(du -h "$table" | cut -f1) of CSV), best of $runs runs"
line voran-series "${best[voran]}"
line "DuckDB, 2 threads" "${best[duckdb]}"
line "pandas + numpy" "${best[pandas]}"
awk -v v="${best[voran]}" -v d="${best[duckdb]}" -v p="${best[pandas]}" \
  'BEGIN { printf "time of voran-series: %.2f of DuckDB, %.2f of pandas\n", v / d, v / p }'
echo "centroid SIA:       voran-series $(centroid "$work/voran.json"), DuckDB $(centroid "$work/duckdb.json"), pandas $(centroid "$work/pandas.json")"
echo "cores: $(nproc); load average after the last run: $(cut -d' ' -f1-3 /proc/loadavg)"
