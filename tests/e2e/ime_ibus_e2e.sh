# The calculator under IBus as a Korean user's desktop runs it: the daemon's
# XIM front end (which answers keys late, after a trip to the daemon) with
# its Hangul engine, in a D-Bus session and a home of the test's own. Jamo
# compose a syllable in the overlay as the server draws it, and the syllable
# is committed. Then, twenty times, a fresh calculator takes "42", half a
# second later Ctrl+Space, Shift+Space and "gks" at typing speed, half of the
# runs with the X server held for a moment between the steps (as a screenshot
# of the screen holds it): the line holds exactly "42" every time, no key the
# server took and no digit more or less.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/ime_lib.sh"
source "$VORAN_SOURCE_DIR/scripts/windows_folder.sh"

voran=$VORAN_BUILD_DIR/voran
out=$E2E_OUT/ime_ibus
[ -x "$voran" ] || fail "no $voran: build first"
for tool in ibus-daemon ibus dbus-launch gsettings; do
  command -v $tool >/dev/null || fail "no $tool: install ibus, ibus-hangul and dbus-x11 (./scripts/test does)"
done
[ -e /usr/share/ibus/component/hangul.xml ] || fail "no Hangul engine: install ibus-hangul"
rm -rf "$out"
mkdir -p "$out/windows" "$out/voran-home"
make_windows_folder "$out/windows"
nanum=/usr/share/fonts/truetype/nanum/NanumGothic.ttf
[ -f "$nanum" ] || fail "no $nanum: install fonts-nanum"
ln -sfn "$nanum" "$out/windows/fonts/cyberbit.ttf"
own_home "$out/home"
title="Voranetics \\(VORAN\\)"
export LOCPATH=$E2E_OUT/locale
compile_locale ko_KR

start_xvfb 1280x1024x24

DAEMON_PID=""
VORAN_PID=""
DBUS_SESSION_BUS_PID=""
stop_all() {
  for pid in $VORAN_PID $DAEMON_PID $DBUS_SESSION_BUS_PID; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  stop_xvfb
}
trap stop_all EXIT

# The server's world: its own D-Bus session (the daemon and its settings
# live there), the Hangul engine starting in Hangul mode on every input
# context.
export "${OWN_HOME_ENV[@]}"
eval "$(dbus-launch --sh-syntax)" || fail "dbus-launch did not start a session"
gsettings set org.freedesktop.ibus.engine.hangul initial-input-mode hangul || fail "cannot set the Hangul engine's mode"
gsettings set org.freedesktop.ibus.general enable-by-default true
gsettings set org.freedesktop.ibus.general preload-engines "['hangul']"
gsettings set org.freedesktop.ibus.general use-global-engine true
ibus-daemon --xim --replace --panel=disable >"$out/daemon.out" 2>&1 &
DAEMON_PID=$!
server_listed() {
  kill -0 "$DAEMON_PID" 2>/dev/null || fail "ibus-daemon ended: $(cat "$out/daemon.out")"
  xprop -root XIM_SERVERS 2>/dev/null | grep -q '@server=ibus'
}
wait_until 20 server_listed || fail "ibus-daemon's XIM front end was not listed: $(cat "$out/daemon.out")"
engine_is_hangul() { ibus engine hangul 2>/dev/null && [ "$(ibus engine 2>/dev/null)" = hangul ]; }
wait_until 20 engine_is_hangul || fail "the Hangul engine could not be chosen"
# The calculator's own environment: no server settings, the user's locale.
unset LD_PRELOAD NSS_WRAPPER_PASSWD NSS_WRAPPER_GROUP

# start_voran [env assignments...]: starts the calculator and gives it the focus.
start_voran() {
  env HOME="$out/voran-home" SYSTEMROOT="$out/windows" WinDir="$out/windows" LANG=ko_KR.UTF-8 "$@" \
    "$voran" >"$out/voran.out" 2>"$out/voran.err" &
  VORAN_PID=$!
  WIN=$(wait_for_window "$title" 15) || fail "no window titled '$title'"
  xdotool windowfocus --sync "$WIN" 2>/dev/null || xdotool windowfocus "$WIN"
  wait_until 20 line_is "$prompt" || fail "the form did not appear: see $out/line.png"
}
end_voran() {
  kill "$VORAN_PID" 2>/dev/null || true
  wait "$VORAN_PID" 2>/dev/null || true
  VORAN_PID=""
}

# The first line of the form, where the typed reading shows, as the count of
# light pixels in each column; the editor's blinking bar (the only column
# lit 18 rows or more) counts as dark, so the line reads the same whether
# the bar is shown or not.
line_profile() {
  import -window "$WIN" -crop 870x40+0+50 +repage "$out/line.png" 2>/dev/null || return 1
  convert "$out/line.png" -colorspace gray -threshold 50% -scale 870x1! -depth 16 txt:- |
    awk -F'[(),]+' 'NR > 1 { n = int($3 / 65535 * 40 + 0.5); if (n >= 18) n = 0; if (n) printf "%d:%d ", NR - 2, n }'
}
LINE=""
line_is() { LINE=$(line_profile) && [ -n "$LINE" ] && [ "$LINE" = "$1" ]; }
line_is_not() { LINE=$(line_profile) && [ -n "$LINE" ] && [ "$LINE" != "$1" ]; }

# --- The line as plain typing leaves it: the prompt, then "4", then "42". ---
env HOME="$out/voran-home" SYSTEMROOT="$out/windows" LANG=ko_KR.UTF-8 "$voran" >/dev/null 2>&1 &
VORAN_PID=$!
WIN=$(wait_for_window "$title" 15) || fail "no window titled '$title'"
xdotool windowfocus --sync "$WIN" 2>/dev/null || xdotool windowfocus "$WIN"
wait_until 20 line_is_not "" || fail "the form did not appear"
# settled_from OLD: the line differs from OLD and reads the same twice in a
# row. A capture may catch a glyph while it is drawn (the page is presented
# while the program writes it); the next frame shows it whole.
prompt=""
settled_from() { local before=$LINE; line_is_not "$1" && [ "$LINE" = "$before" ]; }
wait_until 10 settled_from "" || fail "the form's first line did not settle"
prompt=$LINE
xdotool key 4
wait_until 10 settled_from "$prompt" || fail "a plain 4 was not typed"
line_4=$LINE
xdotool key 2
wait_until 10 settled_from "$line_4" || fail "a plain 2 was not typed"
line_42=$LINE
end_voran

# --- Jamo compose a syllable in the overlay, then it is committed. ---
trace=$out/compose_trace.txt
start_voran XMODIFIERS=@im=ibus VORAN_IME_TRACE="$trace"
# composed TEXT: the server's pre-edit is TEXT, one syllable, and the overlay
# shows a new glyph for it: light strokes on the dark of a target clause,
# right before the caret's bar at the window's edge.
GLYPH=""
composed() {
  local state
  state=$(last_preedit "$trace")
  read -r _ feedback text <<<"$state"
  [ "$text" = "$1" ] && [ "$feedback" = 1 ] || { ROW="the server's pre-edit is [$state]"; return 1; }
  # The dark clause meets the page at the overlay's foot: the bar is the
  # overlay's first light part there.
  overlay_is '^w:1?[0-9]$' || return 1
  local bar=${ROW#w:} glyph lit
  glyph=$(convert "$out/top.png" -crop "36x28+$((870 - bar - 36))+2" +repage -colorspace gray -threshold 50% txt:- | md5sum)
  lit=$(convert "$out/top.png" -crop "36x28+$((870 - bar - 36))+2" +repage -colorspace gray -threshold 50% \
        -format '%[fx:mean>0.05?1:0]' info:)
  [ "$lit" = 1 ] && [ "$glyph" != "$GLYPH" ] || { ROW="$ROW, no new glyph before the bar"; return 1; }
  GLYPH=$glyph
}
for step in g:ㅎ k:하 s:한; do
  xdotool key "${step%%:*}"
  wait_until 10 composed "${step#*:}" || fail "typing ${step%%:*} did not show ${step#*:} in the overlay: $ROW"
done
cp "$out/top.png" "$out/composing.png"
xdotool key space
committed() { grep -qx 'commit 한' "$trace" && overlay_is '^w:1?[0-9]$'; }
wait_until 10 committed || fail "the syllable was not committed: $ROW; trace: $(tail -n 3 "$trace" | tr '\n' '|')"
# The line is a number's: a syllable committed into it is refused, and the
# space the engine passed on with it types nothing there.
wait_until 5 line_is "$prompt" || fail "the committed syllable changed the line: see $out/line.png"
end_voran

# --- Twenty times the Korean user's sequence, half with the server held. ---
# Half the runs in a locale the machine does not have (the calculator cannot
# open the input method then and takes the keys directly), as on a desktop
# where the user's language was never installed.
hold_server() { [[ $1 == held* ]] && import -window root "$out/held.png" 2>/dev/null; return 0; }
for run in $(seq 1 20); do
  mode=free locale=$LOCPATH
  [ $((run % 2)) = 0 ] && mode=held
  [ $((run / 2 % 2)) = 1 ] && locale=$out/no-locales mode="$mode, no locale"
  trace=$out/trace_$run.txt
  start_voran XMODIFIERS=@im=ibus VORAN_IME_TRACE="$trace" LOCPATH="$locale"
  xdotool type --delay 80 42
  hold_server "$mode"
  sleep 0.5
  xdotool key ctrl+space
  hold_server "$mode"
  sleep 0.3
  xdotool key shift+space
  hold_server "$mode"
  sleep 0.3
  xdotool type --delay 120 gks
  hold_server "$mode"
  # Every key has been through the filter (the last release is traced), or
  # without the input method the line has taken its last key.
  if [ "$locale" = "$LOCPATH" ]; then
    wait_until 10 grep -q '^key release 39 ' "$trace" || fail "run $run ($mode): the keys did not all arrive"
  fi
  wait_until 5 line_is "$line_42" || {
    cp "$out/line.png" "$out/line_$run.png"
    fail "run $run ($mode): the line is not \"42\": see $out/line_$run.png and $trace"
  }
  end_voran
done

grep -v '^ALSA' "$out/voran.err" >"$out/stderr_other.txt" || true
[ ! -s "$out/stderr_other.txt" ] || fail "the calculator wrote to stderr: $(cat "$out/stderr_other.txt")"
echo "ok: composed 한; 20 of 20 runs (10 with the server held, 10 without the locale) left exactly 42"
