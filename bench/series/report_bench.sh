#!/usr/bin/env bash
# Time of voran-series --report on generated series: 1,000 cases in two
# groups (every case a dot), and 1,000,000 cases (drawn as a density). Each
# report is made RUNS times; the best wall time counts. Run after a build:
#
#   bench/series/report_bench.sh [RUNS]
#
# Prints, for each, the cases, the groups, the pages and size of the PDF,
# the best wall time with the processor time of that run (user and system:
# steadier than the wall time when other processes share the machine), the
# largest resident size, and the load average.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-3}
series=$root/build/voran-series
[ -x "$series" ] || { echo "no $series: build first" >&2; exit 1; }
python=/usr/bin/python3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# report CASES GROUPS: a table of CASES with its surgeon column cut to GROUPS
# values, reported RUNS times.
report() {
  local cases=$1 groups=$2 best="" start end run cpu="" kb=""
  "$python" "$root/bench/series/make_series.py" "$work/series.csv" "$cases"
  awk -F, -v OFS=, -v g="$groups" 'NR > 1 { $8 = substr("ABCDEFGHIJ", (NR - 2) % g + 1, 1) } { print }' \
    "$work/series.csv" >"$work/grouped.csv"
  for ((run = 0; run < runs; ++run)); do
    start=$(date +%s%N)
    /usr/bin/time -f '%M %U %S' -o "$work/usage" "$series" --group-by surgeon --report "$work/report.pdf" "$work/grouped.csv" >/dev/null
    end=$(date +%s%N)
    if [ -z "$best" ] || [ $((end - start)) -lt "$best" ]; then
      best=$((end - start))
      cpu=$(awk '{ printf "%.2f", $2 + $3 }' "$work/usage")
      kb=$(awk '{ print $1 }' "$work/usage")
    fi
  done
  local pages
  pages=$(pdfinfo "$work/report.pdf" | awk '/^Pages:/ { print $2 }')
  awk -v n="$cases" -v g="$groups" -v p="$pages" -v ns="$best" -v kb="$kb" -v cpu="$cpu" \
      -v size="$(du -k "$work/report.pdf" | cut -f1)" \
    'BEGIN { printf "%9d cases in %d groups: %2d pages, %.1f MB of PDF, best %.2f s (%.2f s of processor), %.1f MB resident\n",
             n, g, p, size / 1024, ns / 1e9, cpu, kb / 1024 }'
}

report 1000 2
report 1000000 2
echo "best of $runs runs; cores: $(nproc); load average after the last run: $(cut -d' ' -f1-3 /proc/loadavg)"
