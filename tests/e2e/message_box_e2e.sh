# The message box under Xvfb: found by its title, answered by key and by mouse;
# without a display the title and text go to standard error.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.sh"

probe=$VORAN_BUILD_DIR/tests/e2e/message_box_probe
[ -x "$probe" ] || fail "no $probe: build first"
out=$E2E_OUT/message_box
mkdir -p "$out"

# --- No display: headless fallback. ---
answer=$(env -u DISPLAY "$probe" yes_no "Unhandled Error #258" $'Line:35\nInvalid handle\nContinue?' \
  2>"$out/headless.err") || fail "headless probe failed"
[ "$answer" = failed ] || fail "headless answer: '$answer', expected failed"
expected=$'Unhandled Error #258\nLine:35\nInvalid handle\nContinue?'
[ "$(cat "$out/headless.err")" = "$expected" ] || fail "headless stderr: $(cat "$out/headless.err")"

start_xvfb 1024x768x24

# start_box BUTTONS TITLE TEXT [system_modal]: shows a box in the background and
# prints its window id once it has the keyboard focus.
start_box() {
  local title=$2
  "$probe" "$@" >"$out/answer.txt" 2>"$out/answer.err" &
  box_pid=$!
  box_id=$(wait_for_window "$title") || fail "no window titled '$title'"
  wait_for_focus "$box_id" "'$title'"
}

# expect_answer WORD: waits for the probe to end and checks what it printed.
expect_answer() {
  local rc=0
  local deadline=$((SECONDS + 10))
  while kill -0 "$box_pid" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || { kill "$box_pid"; fail "box did not close (expected $1)"; }
    sleep 0.05
  done
  wait "$box_pid" || rc=$?
  [ $rc -eq 0 ] || fail "probe ended with status $rc"
  [ "$(cat "$out/answer.txt")" = "$1" ] || fail "answer '$(cat "$out/answer.txt")', expected '$1'"
  [ ! -s "$out/answer.err" ] || fail "box wrote to stderr: $(cat "$out/answer.err")"
}

# --- Window properties, placement and drawing of a system-modal Yes/No box. ---
start_box yes_no "Unhandled Error #258" $'Line:35\nInvalid handle\nContinue?' system_modal
props=$(xprop -id "$box_id")
grep -q '^_NET_WM_NAME(UTF8_STRING) = "Unhandled Error #258"$' <<<"$props" || fail "_NET_WM_NAME: $props"
grep -q '^WM_NAME(STRING) = "Unhandled Error #258"$' <<<"$props" || fail "WM_NAME: $props"
grep -q '^_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG$' <<<"$props" || fail "window type: $props"
grep -q '_NET_WM_STATE(ATOM) = .*_NET_WM_STATE_ABOVE' <<<"$props" || fail "not kept above: $props"
grep -q '_NET_WM_STATE(ATOM) = .*_NET_WM_STATE_MODAL' <<<"$props" || fail "not modal: $props"
eval "$(xdotool getwindowgeometry --shell "$box_id")"
[ $((X * 2 + WIDTH)) -ge 1023 ] && [ $((X * 2 + WIDTH)) -le 1025 ] || fail "not centred across: x=$X width=$WIDTH"
[ $((Y * 2 + HEIGHT)) -ge 767 ] && [ $((Y * 2 + HEIGHT)) -le 769 ] || fail "not centred down: y=$Y height=$HEIGHT"
# Each of the three text lines leaves ink in its own band; the band below the
# last line, above the buttons, stays blank. The box takes the focus when it
# is mapped and draws when it is exposed, a moment later: the capture is
# taken again until all three lines are there.
ink() { convert "$out/yes_no.png" -crop "$((WIDTH - 32))x12+16+$1" +repage -colorspace gray -threshold 50% -negate \
          -format '%[fx:mean>0?1:0]' info:; }
LINES=""
lines_drawn() {
  import -window "$box_id" "$out/yes_no.png" 2>/dev/null || return 1
  LINES="$(ink 18)$(ink 33)$(ink 48)"
  [ "$LINES" = 111 ]
}
wait_until 10 lines_drawn || fail "not every line drawn (ink in the bands of lines 1 to 3: $LINES)"
[ "$(ink 64)" = 0 ] || fail "ink below the last line"
xdotool key y
expect_answer yes

# --- Keys: Y and N, Enter on the default button, Escape, Tab to No. ---
for case in "n:no" "Return:yes" "Escape:no" "Tab Return:no" "N:no" "Y:yes"; do
  keys=${case%%:*}
  start_box yes_no "Key $keys" $'Line:7\nOverflow\nContinue?'
  # shellcheck disable=SC2086
  xdotool key $keys
  expect_answer "${case##*:}"
done

start_box ok "Critical Error #2" "Out of memory" system_modal
xdotool key Return
expect_answer ok

# --- Mouse: a click on the button. ---
click_button() {  # click_button OFFSET_FROM_CENTRE: the row of buttons sits 16 px above the bottom
  eval "$(xdotool getwindowgeometry --shell "$box_id")"
  xdotool mousemove --window "$box_id" $((WIDTH / 2 + $1)) $((HEIGHT - 28)) click 1
}
start_box ok "Critical Error" "Division by zero"
click_button 0
expect_answer ok

start_box yes_no "Click No" $'Line:12\nDevice fault\nContinue?'
click_button 42  # Yes and No are 75 px wide with 10 px between them
expect_answer no

start_box yes_no "Click Yes" $'Line:12\nDevice fault\nContinue?'
click_button -42
expect_answer yes

# A click beside the buttons answers nothing.
start_box ok "Beside" "Out of paper"
eval "$(xdotool getwindowgeometry --shell "$box_id")"
xdotool mousemove --window "$box_id" 4 4 click 1
sleep 0.3
kill -0 "$box_pid" 2>/dev/null || fail "a click beside the buttons closed the box"
xdotool key Escape
expect_answer ok

echo "message box: all cases passed"
