#!/usr/bin/env bash
# The keyboard hook on a real X event stream: keys typed with xdotool into a
# probe window come out as PC keystrokes, and a held key repeats; Pause, Break
# (Ctrl+Pause), a media key and dead keys are taken by the hook before SDL
# sees them; Caps Lock shows in flag byte 0x417 (F12 asks the probe for it).
source "$(dirname "$0")/xvfb_lib.sh"

start_xvfb 1024x768x24
OUT="$E2E_OUT/keyboard_hook_probe.out"
: >"$OUT"
# The server resets whenever its last client leaves, and refuses connections
# meanwhile; SDL itself connects once to see that X is there and leaves again.
# A client that stays connected for the whole test keeps the server up.
xev -root >/dev/null 2>&1 &
KEEPER=$!
trap 'kill $KEEPER 2>/dev/null || true; stop_xvfb' EXIT
for _ in $(seq 50); do ls -l /proc/$KEEPER/fd 2>/dev/null | grep -q socket && break; sleep 0.1; done
SDL_VIDEODRIVER=x11 "$VORAN_BUILD_DIR/tests/e2e/keyboard_hook_probe" >"$OUT" 2>"$E2E_OUT/keyboard_hook_probe.err" &
PROBE=$!
for _ in $(seq 100); do grep -q ready "$OUT" && break; sleep 0.1; done
grep -q ready "$OUT" || fail "probe did not start: $(cat "$E2E_OUT/keyboard_hook_probe.err")"
WINDOW=$(wait_for_window "keyboard hook probe") || fail "no probe window"
xdotool windowfocus --sync "$WINDOW"
sleep 0.3

SEEN=0
# no_more_lines: nothing further arrives within half a second.
no_more_lines() {
  sleep 0.5
  local extra
  extra=$(tail -n +"$((SEEN + 1))" "$OUT")
  [ -z "$extra" ] || fail "unexpected output: $(echo "$extra" | tr '\n' '|')"
}

expect_lines ready
xdotool key F12
expect_lines "flags 00"

xdotool type --delay 50 "43.25"
xdotool key Return
expect_lines "52 5" "51 4" "46 52" "50 3" "53 6" "13 28"

xdotool key Left Escape shift+Tab F1
expect_lines "0 75" "27 1" "0 15" "0 59"

# A held key repeats (500 ms, then every 30 ms) while the window has the focus.
xdotool keydown x
sleep 1.2
xdotool keyup x
sleep 0.3
REPEATS=$(tail -n +"$((SEEN + 1))" "$OUT" | grep -c '^120 45$' || true)
[ "$(tail -n +"$((SEEN + 1))" "$OUT" | grep -vc '^120 45$' || true)" = 0 ] || fail "more than x while x was held"
[ "$REPEATS" -ge 10 ] || fail "held x typed $REPEATS times"
SEEN=$((SEEN + REPEATS))

# A media key: the hook turns it into a key code of its own.
xdotool key XF86AudioNext
expect_lines "0 25"

xdotool key Caps_Lock F12
expect_lines "flags 40"
xdotool key a
expect_lines "65 30"
xdotool key Caps_Lock F12
expect_lines "flags 00"

# Pause: the next key ends it and types nothing.
xdotool key Pause
expect_lines pause
xdotool key b
expect_lines resume
xdotool key c
expect_lines "99 46"

# Dead keys of the international layout, composed by the hook.
setxkbmap -layout us -variant intl
sleep 0.3
xdotool key dead_grave a
expect_lines "133 0"
xdotool key dead_grave space
expect_lines "96 41"
xdotool key dead_grave b
expect_lines "96 41" "98 48"
xdotool key dead_acute e
expect_lines "130 0"
setxkbmap -layout us
sleep 0.3
no_more_lines

# Break: Ctrl+Pause ends the probe through the stop request, status 0.
xdotool key ctrl+Pause
expect_lines stop
wait "$PROBE" || fail "probe ended with status $?"
echo "keyboard hook: all checks passed"
