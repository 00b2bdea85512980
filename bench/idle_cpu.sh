#!/usr/bin/env bash
# Processor use of a program on the console frame while it idles at a key
# wait: percent of one core over ten seconds (user + system time of all its
# threads, from /proc/PID/stat), under a private Xvfb.
#
#   bench/idle_cpu.sh [page|spin]   frame_probe at the page's key wait:
#                                   page polls every 10 ms (as the line editor
#                                   does), spin polls without sleeping (as the
#                                   calculator's end-of-case wait does)
#   bench/idle_cpu.sh voran         the calculator at its first reading
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/xvfb_lib.sh"
what=${1:-page}
seconds=${SECONDS_TO_MEASURE:-10}
start_xvfb 1920x1080x24
# Keeps the server from resetting when SDL's first probe connection leaves.
xev -root >/dev/null 2>&1 &
keeper=$!
trap 'kill $keeper 2>/dev/null || true; stop_xvfb' EXIT
sleep 0.5

case $what in
  page | spin)
    "$VORAN_BUILD_DIR/tests/e2e/frame_probe" "$what" >/dev/null 2>&1 &
    pid=$!
    if [ "$what" = page ]; then
      id=$(wait_for_window Untitled) || fail "no window"
      xdotool windowfocus "$id"
      xdotool key space
    fi
    wait_for_window "Frame Probe" >/dev/null || fail "no page"
    ;;
  voran)
    source "$VORAN_SOURCE_DIR/scripts/windows_folder.sh"
    make_windows_folder "$VORAN_BUILD_DIR/windows"
    SYSTEMROOT="$VORAN_BUILD_DIR/windows" "$VORAN_BUILD_DIR/voran" >/dev/null 2>&1 &
    pid=$!
    wait_for_window "Voranetics \\(VORAN\\)" 15 >/dev/null || fail "no calculator window"
    ;;
  *) fail "unknown program $what" ;;
esac
sleep 1

# user + system clock ticks of the process, and of each thread (in the order
# they were made: the main thread, SDL's timer thread, the program thread, the
# timer thread).
ticks() { awk '{print $14 + $15}' "$1/stat"; }
thread_ticks() { for task in /proc/$pid/task/*; do echo "$(basename "$task") $(ticks "$task")"; done | sort -n; }
hertz=$(getconf CLK_TCK)
before=$(ticks /proc/$pid)
threads_before=$(thread_ticks)
start=$(date +%s%N)
sleep "$seconds"
after=$(ticks /proc/$pid)
threads_after=$(thread_ticks)
end=$(date +%s%N)
kill "$pid"
wait "$pid" 2>/dev/null || true
elapsed=$(awk -v ns=$((end - start)) 'BEGIN { print ns / 1e9 }')
awk -v t=$((after - before)) -v hz="$hertz" -v s="$elapsed" \
  'BEGIN { printf "%s: %.2f %% of one core over %.1f s\n", "'"$what"'", 100 * t / hz / s, s }'
join <(echo "$threads_before") <(echo "$threads_after") |
  awk -v hz="$hertz" -v s="$elapsed" '{ printf "  thread %s: %.2f %%\n", $1, 100 * ($3 - $2) / hz / s }'
