#!/usr/bin/env bash
# tools/fuzz.sh TARGET MINUTES [FOLDER]: runs one fuzz target (number_reader,
# picture_format, keyboard_translation, input_method, csv_source, workbook) for MINUTES
# minutes of wall time. FOLDER (default build-asan/fuzzruns/TARGET) gets a copy
# of the seed corpus that grows with the new inputs (corpus/), the inputs that
# fail (crash-*, leak-*, timeout-*) and the log (log). A failing input belongs
# in fuzz/corpus/TARGET once its fault is fixed. An input that runs for two
# minutes counts as a hang.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 TARGET MINUTES [FOLDER]" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
target=$1 minutes=$2
folder=${3:-$root/build-asan/fuzzruns/$target}
[ -d "$root/fuzz/corpus/$target" ] || { echo "no fuzz target $target" >&2; exit 2; }

source "$root/scripts/ensure_packages.sh"
if [ ! -x "$root/build-asan/fuzz/${target}_fuzz" ]; then
  configure_sanitized address
  cmake --build "$root/build-asan" -j 2 --target "${target}_fuzz"
fi

mkdir -p "$folder/corpus"
cp -n "$root/fuzz/corpus/$target/"* "$folder/corpus/"
cd "$folder"
echo "fuzzing $target for $minutes minutes in $folder"
SDL_VIDEODRIVER=dummy "$root/build-asan/fuzz/${target}_fuzz" -max_total_time=$((minutes * 60)) -timeout=120 \
  -print_final_stats=1 -artifact_prefix="$folder/" "$folder/corpus" >"$folder/log" 2>&1 && status=0 || status=$?
tail -n 20 "$folder/log"
exit $status
