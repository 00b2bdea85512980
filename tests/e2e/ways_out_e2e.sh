# Every way out works at every moment: closing the window and Break
# (Ctrl+Pause), sent at moments spread over the first half second of the
# calculator's window (start-up, the first screen changes, the video mode
# changes) and at random moments of a typed case (the line editor, the report
# as it prints, the end-of-case wait), each end the process with status 0
# within one second of being sent. Prints the tries and their outcomes.
#
# EARLY_TRIES and TYPED_TRIES (per way out; 60 and 40, so 100 closes and 100
# Breaks) change the number of tries.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.sh"
source "$VORAN_SOURCE_DIR/scripts/windows_folder.sh"

voran=$VORAN_BUILD_DIR/voran
sender=$VORAN_BUILD_DIR/tests/e2e/send_way_out
[ -x "$voran" ] && [ -x "$sender" ] || fail "build first: no $voran or $sender"
out=$E2E_OUT/ways_out
mkdir -p "$out"
make_windows_folder "$out/windows"
early_tries=${EARLY_TRIES:-60}
typed_tries=${TYPED_TRIES:-40}
worked_example=$'42.5\n10\n43.5\n43.0\n15\n43.25\n120\n'

start_xvfb 1280x1024x24

PID=""
TYPER=""
stop_all() {
  [ -n "$TYPER" ] && kill "$TYPER" 2>/dev/null
  [ -n "$PID" ] && kill -9 "$PID" 2>/dev/null
  stop_xvfb
}
trap stop_all EXIT

now_ms() { echo $(($(date +%s%N) / 1000000)); }

failures=()
slowest=0
declare -A passed

# try WAY KIND DELAY_MS: one run of the calculator; WAY is close or break, KIND
# early (DELAY_MS after its first window appears) or typed (DELAY_MS after the
# window appears while a case is being typed into it).
try() {
  local way=$1 kind=$2 delay=$3 sent rc=0 took
  SYSTEMROOT="$out/windows" "$voran" >/dev/null 2>"$out/last.err" &
  PID=$!
  if [ "$kind" = early ]; then
    "$sender" "$way" "$delay" Untitled "Voranetics (VORAN)" >/dev/null &
  else
    "$sender" "$way" "$delay" "Voranetics (VORAN)" >/dev/null &
  fi
  local sender_pid=$!
  if [ "$kind" = typed ]; then
    # The typing starts once the form's window is there (a way out sent
    # earlier may have ended the program by then).
    local win
    if win=$(wait_for_window "Voranetics \\(VORAN\\)" 15); then
      { xdotool windowfocus "$win" type --delay 15 "$worked_example" 2>/dev/null || true; } &
      TYPER=$!
    fi
  fi
  wait "$sender_pid" || fail "$way $kind at $delay ms: could not send it"
  sent=$(now_ms)
  while kill -0 "$PID" 2>/dev/null && [ $(($(now_ms) - sent)) -le 1000 ]; do sleep 0.005; done
  took=$(($(now_ms) - sent))
  if kill -0 "$PID" 2>/dev/null; then
    kill -9 "$PID" 2>/dev/null
    wait "$PID" 2>/dev/null || true
    failures+=("$way $kind at $delay ms: still running after 1 s")
  else
    wait "$PID" || rc=$?
    if [ $rc -ne 0 ]; then
      failures+=("$way $kind at $delay ms: status $rc")
    else
      passed[$way $kind]=$((${passed[$way $kind]:-0} + 1))
      [ $took -gt $slowest ] && slowest=$took
    fi
  fi
  PID=""
  if [ -n "$TYPER" ]; then
    kill "$TYPER" 2>/dev/null || true
    wait "$TYPER" 2>/dev/null || true
    TYPER=""
  fi
}

for way in close break; do
  # Moments spread evenly over the first half second.
  for ((i = 0; i < early_tries; ++i)); do try "$way" early $((i * 500 / early_tries)); done
  # Random moments over the second and a half a fast typist takes for a case
  # and its report.
  for ((i = 0; i < typed_tries; ++i)); do try "$way" typed $((RANDOM % 1500)); done
done

for way in close break; do
  echo "$way: early ${passed[$way early]:-0}/$early_tries, typed ${passed[$way typed]:-0}/$typed_tries ended with status 0 within 1 s"
done
echo "slowest end after the request: $slowest ms"
if [ ${#failures[@]} -gt 0 ]; then
  printf '  %s\n' "${failures[@]}" >&2
  fail "${#failures[@]} of $((2 * (early_tries + typed_tries))) tries did not end as they should"
fi
echo "ways out: all passed"
