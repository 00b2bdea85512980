#!/usr/bin/env bash
# Processor use of a program on the console frame while it idles at a key
# wait: percent of one core over ten seconds (user + system time of all its
# threads, from /proc/PID/stat), under a private Xvfb.
#
#   bench/idle_cpu.sh [voran]   the calculator at its first reading (the line
#                               editor's wait), then with the worked example's
#                               report on the page (the end-of-case wait):
#                               the two figures side by side
#   bench/idle_cpu.sh page      frame_probe at its page's key wait, polling
#                               every 10 ms
#   bench/idle_cpu.sh spin      frame_probe polling without sleeping (a busy
#                               wait, for comparison)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/xvfb_lib.sh"
what=${1:-voran}
seconds=${SECONDS_TO_MEASURE:-10}
start_xvfb 1920x1080x24
# Keeps the server from resetting when SDL's first probe connection leaves.
xev -root >/dev/null 2>&1 &
keeper=$!
trap 'kill $keeper 2>/dev/null || true; stop_xvfb' EXIT
sleep 0.5

# user + system clock ticks of the process, and of each thread (in the order
# they were made: the main thread, SDL's timer thread, the program thread, the
# timer thread).
ticks() { awk '{print $14 + $15}' "$1/stat"; }
thread_ticks() { for task in /proc/$pid/task/*; do echo "$(basename "$task") $(ticks "$task")"; done | sort -n; }
hertz=$(getconf CLK_TCK)

# measure NAME: the process's use over the next $seconds seconds.
measure() {
  local before after threads_before threads_after start end elapsed
  sleep 1
  before=$(ticks /proc/$pid)
  threads_before=$(thread_ticks)
  start=$(date +%s%N)
  sleep "$seconds"
  after=$(ticks /proc/$pid)
  threads_after=$(thread_ticks)
  end=$(date +%s%N)
  elapsed=$(awk -v ns=$((end - start)) 'BEGIN { print ns / 1e9 }')
  awk -v t=$((after - before)) -v hz="$hertz" -v s="$elapsed" -v name="$1" \
    'BEGIN { printf "%-22s %6.2f %% of one core over %.1f s\n", name ":", 100 * t / hz / s, s }'
  join <(echo "$threads_before") <(echo "$threads_after") |
    awk -v hz="$hertz" -v s="$elapsed" '{ printf "  thread %s: %.2f %%\n", $1, 100 * ($3 - $2) / hz / s }'
}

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
    measure "$what"
    ;;
  voran)
    source "$VORAN_SOURCE_DIR/scripts/windows_folder.sh"
    make_windows_folder "$VORAN_BUILD_DIR/windows"
    SYSTEMROOT="$VORAN_BUILD_DIR/windows" "$VORAN_BUILD_DIR/voran" \
      >/dev/null 2>&1 &
    pid=$!
    id=$(wait_for_window "Voranetics \\(VORAN\\)" 15) || fail "no calculator window"
    measure "line editor wait"
    xdotool windowfocus "$id"
    xdotool type --delay 30 $'42.5\n10\n43.5\n43.0\n15\n43.25\n120\n'
    measure "report wait"
    ;;
  *) fail "unknown program $what" ;;
esac
kill "$pid"
wait "$pid" 2>/dev/null || true
