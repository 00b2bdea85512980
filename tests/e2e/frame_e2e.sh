# The process frame and its window under Xvfb: start-up failure, the window's
# size, title, place and pixels, the ways the process ends, the error report
# and the arithmetic trap. Drives tests/e2e/programs/frame_probe.cpp.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.sh"

probe=$VORAN_BUILD_DIR/tests/e2e/frame_probe
close_window=$VORAN_BUILD_DIR/tests/e2e/send_window_close
[ -x "$probe" ] && [ -x "$close_window" ] || fail "build first: no $probe or $close_window"
out=$E2E_OUT/frame
mkdir -p "$out"

# expect_exit PID SECONDS WHAT: the process must end with status 0 within the
# time (it is killed otherwise).
expect_exit() {
  local pid=$1 deadline
  deadline=$(($(date +%s%N) + $2 * 1000000000))
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$(date +%s%N)" -gt $deadline ]; then
      kill "$pid" 2>/dev/null
      fail "$3: still running after $2 s"
    fi
    sleep 0.02
  done
  local rc=0
  wait "$pid" || rc=$?
  [ $rc -eq 0 ] || fail "$3: status $rc, expected 0"
}

# --- SDL cannot start: status 100 and the reason on standard error. ---
rc=0
SDL_VIDEODRIVER=no_such_driver "$probe" end >/dev/null 2>"$out/no_sdl.err" || rc=$?
[ $rc -eq 100 ] || fail "status $rc without a video driver, expected 100"
grep -q '^Unable to init SDL: ' "$out/no_sdl.err" || fail "stderr: $(cat "$out/no_sdl.err")"

# --- No X display and no video driver chosen: the X11 driver alone, so the
# start fails at once with the reason (no picture drawn into the terminal,
# no sound library messages). ---
rc=0
env -u DISPLAY -u SDL_VIDEODRIVER timeout 10 "$probe" end >"$out/no_display.out" 2>"$out/no_display.err" || rc=$?
[ $rc -eq 100 ] || fail "status $rc without a display, expected 100"
[ "$(wc -l <"$out/no_display.err")" = 1 ] && grep -q '^Unable to init SDL: ' "$out/no_display.err" ||
  fail "stderr without a display: $(cat "$out/no_display.err")"
[ ! -s "$out/no_display.out" ] || fail "output without a display: $(head -c 200 "$out/no_display.out")"

# --- Without a display the error report goes to standard error and the
# script goes on as after Yes; the first error of the statement is reported. ---
rc=0
answer=$(env -u DISPLAY SDL_VIDEODRIVER=dummy timeout 20 "$probe" error 2>"$out/headless.err") || rc=$?
[ $rc -eq 0 ] || fail "headless error run ended with $rc"
[ "$answer" = continued ] || fail "headless error run printed '$answer'"
# Standard error holds the report alone: the sound library says nothing.
[ "$(cat "$out/headless.err")" = $'Unhandled Error #258\nLine:35\nInvalid handle\nContinue?' ] ||
  fail "headless report: $(cat "$out/headless.err")"

rc=0
env -u DISPLAY SDL_VIDEODRIVER=dummy timeout 20 "$probe" divide >/dev/null 2>"$out/divide.err" || rc=$?
[ $rc -eq 0 ] || fail "division by zero ended with $rc, expected 0"
[ "$(cat "$out/divide.err")" = $'Critical Error\nDivision by zero' ] || fail "trap report: $(cat "$out/divide.err")"

start_xvfb 1920x1080x24
# The server resets whenever its last client leaves and refuses connections
# meanwhile (SDL connects once just to see that X is there): a client that
# stays for the whole test keeps it up between the runs.
xev -root >/dev/null 2>&1 &
keeper=$!
trap 'kill $keeper 2>/dev/null || true; stop_xvfb' EXIT
for _ in $(seq 50); do ls -l /proc/$keeper/fd 2>/dev/null | grep -q socket && break; sleep 0.1; done

# --- The window: 640 x 400 for the start-up text screen, then the page. ---
"$probe" page "$out/page.ppm" >"$out/page.out" 2>"$out/page.err" &
pid=$!
id=$(wait_for_window Untitled) || fail "no window titled Untitled"
eval "$(xdotool getwindowgeometry --shell "$id")"
[ "$WIDTH" = 640 ] && [ "$HEIGHT" = 400 ] || fail "start-up window ${WIDTH}x$HEIGHT, expected 640x400"
xprop -id "$id" WM_HINTS | grep -q 'bitmap id # to use for icon' || fail "no window icon: $(xprop -id "$id" WM_HINTS)"
xdotool windowfocus "$id"
xdotool key space
id=$(wait_for_window "Frame Probe") || fail "the title never became Frame Probe"
# The page size, and the drawing area centred on the 1920 x 1080 screen.
deadline=$((SECONDS + 5))
until info=$(xwininfo -id "$id") && grep -q 'Width: 870' <<<"$info" && grep -q 'Absolute upper-left X:  525' <<<"$info"; do
  [ $SECONDS -lt $deadline ] || fail "window not 870 wide at x 525: $info"
  sleep 0.05
done
grep -q 'Height: 600' <<<"$info" || fail "window height: $info"
grep -q 'Absolute upper-left Y:  240' <<<"$info" || fail "window not centred down: $info"
# The window shows the page one pixel for one pixel (once the next frame has
# been presented).
tail -c $((870 * 600 * 3)) "$out/page.ppm" >"$out/page.rgb"
deadline=$((SECONDS + 5))
until import -window "$id" "$out/window.png" && convert "$out/window.png" -depth 8 rgb:"$out/window.rgb" &&
      cmp -s "$out/window.rgb" "$out/page.rgb"; do
  [ $SECONDS -lt $deadline ] || fail "window pixels differ from the page ($(cmp "$out/window.rgb" "$out/page.rgb"))"
  sleep 0.1
done
# Alt+Enter: full screen in the screen's only mode, 1920 x 1080, the page
# centred on black; that mode is not 4:3, so the second press goes back to
# the window.
xdotool key alt+Return
deadline=$((SECONDS + 5))
until xwininfo -root -tree | grep -q '"Frame Probe".* 1920x1080+'; do
  [ $SECONDS -lt $deadline ] || fail "Alt+Enter did not go full screen: $(xwininfo -root -tree | grep -A2 Frame)"
  sleep 0.05
done
deadline=$((SECONDS + 5))
until import -window root "$out/full_screen.png" &&
      convert "$out/full_screen.png" -crop 870x600+525+240 +repage -depth 8 rgb:"$out/full_screen.rgb" &&
      cmp -s "$out/full_screen.rgb" "$out/page.rgb"; do
  [ $SECONDS -lt $deadline ] || fail "full screen: the page is not centred pixel for pixel"
  sleep 0.1
done
[ "$(convert "$out/full_screen.png" -crop 525x1080+0+0 +repage -unique-colors -depth 8 txt:- | grep -c '^[0-9]')" = 1 ] &&
  convert "$out/full_screen.png" -crop 1x1+0+0 -depth 8 txt:- | grep -q '#000000' || fail "full screen: the border is not black"
xdotool key alt+Return
deadline=$((SECONDS + 5))
until info=$(xwininfo -id "$id") && grep -q 'Width: 870' <<<"$info" && grep -q 'IsViewable' <<<"$info"; do
  [ $SECONDS -lt $deadline ] || fail "the second Alt+Enter did not return to the window: $info"
  sleep 0.05
done
# Closing the window ends the process with status 0 within a second.
"$close_window" "$id"
expect_exit $pid 1 "closing the window"

# --- Esc at the key wait ends the program: status 0. ---
"$probe" page "$out/page2.ppm" >/dev/null 2>&1 &
pid=$!
id=$(wait_for_window Untitled) || fail "no window for the Esc run"
xdotool windowfocus "$id"
xdotool key space
id=$(wait_for_window "Frame Probe") || fail "no page for the Esc run"
# The title comes before the page's mode change, which can take the keyboard
# focus from the window: once the page is shown, focus it again, then Esc.
deadline=$((SECONDS + 5))
until info=$(xwininfo -id "$id") && grep -q 'Width: 870' <<<"$info" && grep -q 'IsViewable' <<<"$info"; do
  [ $SECONDS -lt $deadline ] || fail "no page for the Esc run: $info"
  sleep 0.05
done
xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
xdotool key Escape
expect_exit $pid 2 "Esc at the key wait"

# --- end_program right after the page: status 0. ---
"$probe" end >/dev/null 2>&1 &
pid=$!
expect_exit $pid 10 "end_program"

# --- The error report: Yes goes on with the next statement, No ends. ---
for answer in y n; do
  "$probe" error >"$out/error_$answer.out" 2>"$out/error_$answer.err" &
  pid=$!
  box=$(wait_for_window "Unhandled Error #258") || fail "no error box ($answer)"
  wait_for_focus "$box" "the error box"
  kill -0 $pid 2>/dev/null || fail "the program ended while its error box was open"
  xdotool key "$answer"
  expect_exit $pid 5 "answer $answer to the error box"
  printed=$(cat "$out/error_$answer.out")
  if [ "$answer" = y ]; then
    [ "$printed" = continued ] || fail "Yes did not continue the script: '$printed'"
  else
    [ -z "$printed" ] || fail "No let the script go on: '$printed'"
  fi
done

# --- Closing the window while the error box is open: the process ends only
# once the box is answered (the program thread waits in it). ---
"$probe" error >"$out/error_close.out" 2>/dev/null &
pid=$!
page=$(wait_for_window "Frame Probe") || fail "no page for the close during the box"
box=$(wait_for_window "Unhandled Error #258") || fail "no error box for the close during the box"
"$close_window" "$page"
sleep 0.5
kill -0 $pid 2>/dev/null || fail "the process ended while its error box was still open"
wait_for_focus "$box" "the error box"
xdotool key y
expect_exit $pid 3 "the answer after the window was closed"

# --- An arithmetic trap: the critical box, then status 0. ---
"$probe" divide >/dev/null 2>&1 &
pid=$!
box=$(wait_for_window "Critical Error") || fail "no critical box for the division by zero"
wait_for_focus "$box" "the critical box"
xdotool key Return
expect_exit $pid 5 "the division by zero"

# --- A script that returns: the closing prompt on the last row waits for a key. ---
"$probe" return "$out/return.ppm" >/dev/null 2>&1 &
pid=$!
id=$(wait_for_window "Frame Probe") || fail "no page for the closing prompt"
# "Press any key to continue" in the built-in 8 x 16 font on row 37 (y 576):
# white on black where the page had its many-coloured pattern, which shows
# in the row until the last cell is printed.
colours=""
prompt_shown() {
  import -window "$id" "$out/prompt.png" 2>/dev/null || return 1
  colours=$(convert "$out/prompt.png" -crop 200x16+0+576 +repage -unique-colors -depth 8 txt:- | grep -c '^[0-9]')
  [ "$colours" = 2 ]
}
wait_until 10 prompt_shown || fail "the prompt row has $colours colours, expected white text on black"
# It stays: the program waits at the prompt.
sleep 0.5
kill -0 $pid 2>/dev/null || fail "the program ended without waiting at the closing prompt"
xdotool windowfocus "$id"
xdotool key space
expect_exit $pid 3 "a key at the closing prompt"

echo "frame: all cases passed"
