# A real X input method drives the calculator: an input-method server from
# Debian (uim's XIM bridge with its Japanese engine) runs beside the window,
# with a home of its own in the test's output (an engine learns from what is
# typed: nothing of the machine's history may reach the test). A conversion
# shows in the overlay at the window's top right corner as the server sent it
# (the calculator's trace tells what that was): the target clause dark, the
# rest light, the caret's bar where the server put it; committing it leaves
# the bar alone. The worked example typed as full-width digits and points
# through the input method gives the expected report. A server that goes away
# in the middle of a composition ends it and leaves the keyboard working;
# named but not running, the input method changes nothing.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/ime_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/ime_form_lib.sh"
source "$VORAN_SOURCE_DIR/scripts/windows_folder.sh"

voran=$VORAN_BUILD_DIR/voran
expected=$VORAN_SOURCE_DIR/tests/e2e/expected
out=$E2E_OUT/ime_xim
[ -x "$voran" ] || fail "no $voran: build first"
command -v uim-xim >/dev/null || fail "no uim-xim: install uim-xim and uim-anthy (./scripts/test does)"
rm -rf "$out/windows" "$out/voran-home" "$out"/expected_*.png "$out"/trace*.txt
mkdir -p "$out/windows" "$out/voran-home"
own_home "$out/home"
trace=$out/trace.txt
make_windows_folder "$out/windows"
# The composition font: a face with Japanese glyphs under the first name tried.
vlgothic=/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf
[ -f "$vlgothic" ] || fail "no $vlgothic: install fonts-vlgothic"
ln -sfn "$vlgothic" "$out/windows/fonts/cyberbit.ttf"
title="Voranetics \\(VORAN\\)"
LANG_OF_TEST=ja_JP.UTF-8

# The server and the calculator share a Japanese UTF-8 locale, compiled into
# the test's own folder (the machine's locales are left alone).
export LOCPATH=$E2E_OUT/locale
compile_locale ja_JP

start_xvfb 1280x1024x24

SERVER_PID=""
VORAN_PID=""
stop_all() {
  for pid in $VORAN_PID $SERVER_PID; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  stop_xvfb
}
trap stop_all EXIT

# start_server: the server, with a home of its own (no user settings, no
# learnt conversions) and its Japanese engine; fails when it does not come up.
start_server() {
  env "${OWN_HOME_ENV[@]}" LANG=ja_JP.UTF-8 uim-xim --engine=anthy-utf8 >"$out/server.out" 2>&1 &
  SERVER_PID=$!
  wait_until 15 server_listed || fail "the input-method server did not start: $(cat "$out/server.out")"
}
server_listed() {
  kill -0 "$SERVER_PID" 2>/dev/null || fail "the input-method server ended: $(cat "$out/server.out")"
  xprop -root XIM_SERVERS 2>/dev/null | grep -q '@server=uim'
}
# stop_server: ends it; its name stays listed (a dead server's does), so the
# list goes too, and the next server's listing says it is up.
stop_server() {
  kill "$SERVER_PID" 2>/dev/null || true
  wait "$SERVER_PID" 2>/dev/null || true
  SERVER_PID=""
  xprop -root -remove XIM_SERVERS
}

# --- A conversion in the overlay, then committed. ---
start_server
start_voran XMODIFIERS=@im=uim VORAN_IME_TRACE="$trace"
xdotool key shift+space  # the engine's switch: on
xdotool type --delay 80 kyouhaiitenki
# Typed, not converted: light all along, the caret's bar at the end.
wait_until 10 overlay_is '^w:[0-9]+$' || fail "the typed text was not shown: $ROW"
cp "$out/top.png" "$out/typed.png"
xdotool key space
# converted: the server's pre-edit (its last in the trace) has a target
# clause, and the overlay shows that pre-edit: its full-width characters all
# as wide as the target's, the bar where the caret is.
converted() {
  overlay_is '^(w:[0-9]+ )?b:[0-9]+( w:[0-9]+)*$' || return 1
  STATE=$(last_preedit "$trace")
  read -r caret feedback _ <<<"$STATE"
  [[ $feedback =~ [134567] ]] || { ROW="$ROW, no target in the pre-edit [$STATE]"; return 1; }
  local targets=${feedback//[02]/} dark=0 total=0 run
  for run in $ROW; do
    total=$((total + ${run#*:}))
    [[ $run == b:* ]] && dark=$((dark + ${run#b:}))
  done
  UNIT=$(((dark + ${#targets} / 2) / ${#targets}))
  BAR=$((total - ${#feedback} * UNIT))
  [ "$BAR" -gt 3 ] && [ "$BAR" -lt "$UNIT" ] || { ROW="$ROW, not the pre-edit [$STATE]"; return 1; }
  EXPECTED=$(expected_runs "$caret" "$feedback" "$UNIT" "$BAR")
  runs_near "$ROW" "$EXPECTED" || { ROW="$ROW, expected $EXPECTED for [$STATE]"; return 1; }
}
wait_until 10 converted || fail "the conversion was not shown as the server sent it: $ROW"
cp "$out/top.png" "$out/composing.png"
composing=$ROW
[ "$UNIT" -gt 20 ] || fail "the characters are too narrow for the composition font: $ROW"
# The target's own text: light glyph pixels on its dark ground. The overlay
# ends at the window's right edge.
target_x=870 target_width=0
for run in $ROW; do target_x=$((target_x - ${run#*:})); done
for run in $ROW; do
  [[ $run == b:* ]] && { target_width=${run#b:}; break; }
  target_x=$((target_x + ${run#*:}))
done
glyphs=$(convert "$out/composing.png" -crop "${target_width}x28+${target_x}+2" +repage -colorspace gray \
         -threshold 50% -format '%[fx:mean>0.05?1:0]' info:)
[ "$glyphs" = 1 ] || fail "no text in the target clause"
# The overlay is 32 rows high: the row below it is the page again.
[ "$(convert "$out/composing.png" -crop "x1+0+32" +repage -colorspace gray -format '%[fx:maxima]' info:)" = 0 ] ||
  fail "the overlay is taller than 32 rows"

xdotool key Return  # commits the sentence: the line editor takes none of it
wait_until 10 overlay_is '^w:1?[0-9]$' || fail "the composition was not cleared: $ROW"
[ $((${ROW#w:} - BAR)) -ge -1 ] && [ $((${ROW#w:} - BAR)) -le 1 ] ||
  fail "the bar alone ($ROW) is not the bar in the conversion ($BAR pixels)"
wait_until 20 page_matches "$expected/calculator_form.png" || fail "the committed sentence changed the form"

# --- The worked example, typed as full-width text through the input method. ---
type_through_the_input_method "through the input method"
cp "$out/shot.png" "$out/report.png"
end_voran "through the input method"

# --- Focus leaves in the middle of a composition and comes back. ---
# The server keeps the composition or commits it, as it decides; either
# way the reading is typed once: the worked example comes out exact.
start_voran XMODIFIERS=@im=uim VORAN_IME_TRACE="$out/trace_focus.txt"
xdotool key shift+space
xdotool type --delay 80 42.5
xdotool key F9
wait_until 10 overlay_is '^b:[0-9]+ w:1?[0-9]$' || fail "focus: 42.5 not made full width: $ROW"
before=$(lit_pixels)
root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
xdotool windowfocus --sync "$root" 2>/dev/null || xdotool windowfocus "$root"
xdotool windowfocus --sync "$WIN" 2>/dev/null || xdotool windowfocus "$WIN"
# Still composing: Enter commits it.
if overlay_is '^b:'; then xdotool key Return; fi
wait_until 10 lit_more_than $((before + 40)) || fail "focus: the reading was not typed after the focus came back"
xdotool key Return
xdotool key shift+space  # the engine's switch: off, for plain typing
full_example=("${worked_example[@]}")
worked_example=("${full_example[@]:1}")
type_plainly "after the focus came back"
worked_example=("${full_example[@]}")
end_voran "after the focus came back"

# --- Without a window manager: focus follows the pointer, no focus is set. ---
launch_voran XMODIFIERS=@im=uim
xdotool mousemove --window "$WIN" 400 300
wait_until 20 page_matches "$expected/calculator_form.png" || fail "pointer focus: the form did not appear"
xdotool key shift+space
xdotool type --delay 80 kyou
wait_until 10 overlay_is '^w:([6-9][0-9]|[1-9][0-9]{2,})$' || fail "pointer focus: the keys did not reach the input method: $ROW"
xdotool key Return
wait_until 10 overlay_is '^w:1?[0-9]$' || fail "pointer focus: the composition was not committed: $ROW"
# (Esc does not end the calculator while no window has the focus.)
kill_voran

# --- The server goes away in the middle of a composition, and comes back. ---
trace=$out/trace_gone.txt
start_voran XMODIFIERS=@im=uim VORAN_IME_TRACE="$trace"
xdotool key shift+space
xdotool type --delay 80 kyou
# Three kana and the bar: wider than two kana.
wait_until 10 overlay_is '^w:([6-9][0-9]|[1-9][0-9]{2,})$' || fail "the composition before the server ended was not shown: $ROW"
stop_server
wait_until 10 overlay_is '^w:1?[0-9]$' || fail "the composition did not end with its server: $ROW"
type_plainly "after the server ended"
# compose_and_commit WHAT UPS: the server, newly started, is taken up
# without a restart (the trace says so for the UPS-th time): digits compose
# in the overlay and are committed.
ups_are() { [ "$(grep -c '^server up' "$trace")" = "$1" ]; }
compose_and_commit() {
  wait_until 10 ups_are "$2" || fail "$1: the calculator did not take up the server"
  xdotool key shift+space
  xdotool type --delay 80 12
  # Two digits and the bar. (On the report page the page's own top row may
  # come first.)
  wait_until 10 overlay_is '^(b:[0-9]+ )?w:([3-9][0-9]|[1-9][0-9]{2,})$' || fail "$1: no composition: $ROW"
  xdotool key Return
  wait_until 10 overlay_is '^(b:[0-9]+ )?w:1?[0-9]$' || fail "$1: the composition was not committed: $ROW"
  grep -q '^commit ' "$trace" || fail "$1: no commit"
}
grep -q '^server gone' "$trace" || fail "the calculator did not see its server go"
start_server
compose_and_commit "the server back" 2
kill_voran

# --- A server started after the calculator. ---
stop_server
trace=$out/trace_late.txt
start_voran XMODIFIERS=@im=uim VORAN_IME_TRACE="$trace"
start_server
compose_and_commit "a late server" 1
kill_voran

# --- An input method named but not served: the keyboard as without one. ---
start_voran XMODIFIERS=@im=absent
type_plainly "without a server"
end_voran "without a server"

grep -v '^ALSA' "$out/voran.err" >"$out/stderr_other.txt" || true
[ ! -s "$out/stderr_other.txt" ] || fail "the calculator wrote to stderr: $(cat "$out/stderr_other.txt")"
echo "ok: composing [$composing] for the pre-edit [$STATE]"
