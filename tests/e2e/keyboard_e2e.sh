#!/usr/bin/env bash
# Keys typed into the running frame reach its program thread as PC
# keystrokes: digits and Enter, Left, Escape; Caps Lock shows in flag byte
# 0x417; Pause holds the program thread until the next key, which types
# nothing; Break ends the process with status 0, as does Ctrl+Scroll Lock.
source "$(dirname "$0")/xvfb_lib.sh"

start_xvfb 1024x768x24
# The server resets whenever its last client leaves and refuses connections
# meanwhile; SDL connects once to see that X is there and leaves again. A
# client that stays connected for the whole test keeps the server up.
xev -root >/dev/null 2>&1 &
KEEPER=$!
trap 'kill $KEEPER 2>/dev/null || true; stop_xvfb' EXIT
for _ in $(seq 50); do ls -l /proc/$KEEPER/fd 2>/dev/null | grep -q socket && break; sleep 0.1; done

OUT="$E2E_OUT/key_echo.out"
ERR="$E2E_OUT/key_echo.err"

# start_echo: runs key_echo and waits until its window has the focus.
start_echo() {
  : >"$OUT"
  : >"$ERR"
  SEEN=0
  SDL_VIDEODRIVER=x11 "$VORAN_BUILD_DIR/tests/e2e/key_echo" >"$OUT" 2>"$ERR" &
  ECHO=$!
  for _ in $(seq 100); do grep -q ready "$OUT" && break; sleep 0.1; done
  grep -q ready "$OUT" || fail "key_echo did not start: $(cat "$ERR")"
  WINDOW=$(wait_for_window "Untitled") || fail "no key_echo window"
  xdotool windowfocus --sync "$WINDOW"
  wait_for_focus "$WINDOW" "key_echo"
  SEEN=1
}


# expect_exit STATUS: key_echo ends within 5 s with this status.
expect_exit() {
  local deadline=$((SECONDS + 5))
  while kill -0 "$ECHO" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
  kill -0 "$ECHO" 2>/dev/null && fail "key_echo still runs"
  local status=0
  wait "$ECHO" || status=$?
  [ "$status" = "$1" ] || fail "key_echo ended with status $status"
}

start_echo
xdotool type --delay 50 "43.25"
xdotool key Return
expect_lines 52 51 46 50 53 13
xdotool key Left
expect_lines "0 75"
xdotool key Escape
expect_lines 27

xdotool key F12
expect_lines "flags 00"
xdotool key Caps_Lock F12
expect_lines "flags 40"
xdotool key Caps_Lock F12
expect_lines "flags 00"

# Pause: the program thread stops at its next statement check...
xdotool key Pause
expect_lines held
grep -q resumed "$OUT" && fail "the program thread ran on during the pause"
# ... and the next key lets it go on without typing anything.
xdotool key a
expect_lines resumed
xdotool key b
expect_lines 98

# Break (Ctrl+Pause on this keyboard) ends the process with status 0.
xdotool key ctrl+Pause
expect_exit 0

# So does Ctrl+Scroll Lock.
start_echo
xdotool key x
expect_lines 120
xdotool key ctrl+Scroll_Lock
expect_exit 0
echo "keyboard: all checks passed"
