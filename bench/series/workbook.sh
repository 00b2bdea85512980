#!/usr/bin/env bash
# Speed and peak memory of the workbook reader on a generated series
# (1,000,000 cases unless told otherwise) saved as .xlsx, beside the same
# table read as CSV by the CSV reader, and the same .xlsx read by
# python3-openpyxl's read-only mode (Debian's; this script installs it).
# Ours streams every cell of each (build/bench/workbook_cells, built with
# the benchmarks); each reader runs RUNS times in turn (openpyxl, much the
# slowest, PEER_RUNS times) and its best wall time counts. Run after a build:
#
#   bench/series/workbook.sh [CASES] [RUNS] [PEER_RUNS]
#
# Prints each reader's time and peak resident memory (GNU time's %M), the
# workbook's share of the CSV's time (goal: at most 5) and of openpyxl's
# (goal: at most 0.25), and the load average (other processes slow all).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/ensure_packages.sh"
ensure_packages python3-openpyxl time
python=/usr/bin/python3
cases=${1:-1000000}
runs=${2:-3}
peer_runs=${3:-1}
cells=$root/build/bench/workbook_cells
[ -x "$cells" ] || { echo "no $cells: build the benchmarks first (cmake --build build --target workbook_cells)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$python" "$root/bench/series/make_series.py" "$work/series.csv" "$cases"
"$python" "$root/bench/series/make_workbook.py" "$work/series.csv" "$work/series.xlsx"

# run_timed NAME COMMAND...: one run; keeps NAME's shortest wall time (ns) in
# best[NAME] and its largest peak memory (kB) in peak[NAME].
declare -A best peak
run_timed() {
  local name=$1 start end kb
  shift
  start=$(date +%s%N)
  /usr/bin/time -o "$work/time" -f %M "$@" >"$work/out"
  end=$(date +%s%N)
  kb=$(tail -n 1 "$work/time")
  if [ -z "${best[$name]:-}" ] || [ $((end - start)) -lt "${best[$name]}" ]; then best[$name]=$((end - start)); fi
  if [ -z "${peak[$name]:-}" ] || [ "$kb" -gt "${peak[$name]}" ]; then peak[$name]=$kb; fi
  cp "$work/out" "$work/$name.out"
}
for ((i = 0; i < runs; i++)); do
  run_timed csv "$cells" "$work/series.csv"
  run_timed xlsx "$cells" "$work/series.xlsx"
  if [ "$i" -lt "$peer_runs" ]; then run_timed openpyxl "$python" "$root/bench/series/openpyxl_cells.py" "$work/series.xlsx"; fi
done

printf '%s rows; CSV %.1f MB, .xlsx %.1f MB\n' "$cases" "$(stat -c %s "$work/series.csv" | awk '{print $1 / 1e6}')" \
  "$(stat -c %s "$work/series.xlsx" | awk '{print $1 / 1e6}')"
for name in csv xlsx openpyxl; do
  printf '%-9s %8.3f s %8.1f MB peak   %s\n' "$name" "$(awk -v ns="${best[$name]}" 'BEGIN { print ns / 1e9 }')" \
    "$(awk -v kb="${peak[$name]}" 'BEGIN { print kb / 1e3 }')" "$(cat "$work/$name.out")"
done
awk -v x="${best[xlsx]}" -v c="${best[csv]}" -v o="${best[openpyxl]}" 'BEGIN {
  printf ".xlsx / CSV:      %.2f (goal: at most 5)\n", x / c
  printf ".xlsx / openpyxl: %.3f (goal: at most 0.25)\n", x / o }'
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
