# An input-method server that answers keys late (uim's XIM bridge in its
# on-demand synchronous mode, which hands keys back after the filter has
# returned) drives the calculator: the worked example typed as full-width
# text through it four times, twenty-eight compositions committed in a row,
# the report exact each time, so no reading, pre-edit or commit was lost or
# reordered. The first time each Enter waits for the committed text; then, as
# a fast typist types, Enter follows the key that commits within 10 ms, and
# every line still ends with its committed text in it.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/ime_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/ime_form_lib.sh"
source "$VORAN_SOURCE_DIR/scripts/windows_folder.sh"

voran=$VORAN_BUILD_DIR/voran
expected=$VORAN_SOURCE_DIR/tests/e2e/expected
out=$E2E_OUT/ime_async
[ -x "$voran" ] || fail "no $voran: build first"
command -v uim-xim >/dev/null || fail "no uim-xim: install uim-xim and uim-anthy (./scripts/test does)"
rm -rf "$out"
mkdir -p "$out/windows" "$out/voran-home"
make_windows_folder "$out/windows"
vlgothic=/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf
[ -f "$vlgothic" ] || fail "no $vlgothic: install fonts-vlgothic"
ln -sfn "$vlgothic" "$out/windows/fonts/cyberbit.ttf"
own_home "$out/home"
title="Voranetics \\(VORAN\\)"
LANG_OF_TEST=ja_JP.UTF-8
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

env "${OWN_HOME_ENV[@]}" LANG=ja_JP.UTF-8 uim-xim --async --engine=anthy-utf8 >"$out/server.out" 2>&1 &
SERVER_PID=$!
server_listed() {
  kill -0 "$SERVER_PID" 2>/dev/null || fail "the input-method server ended: $(cat "$out/server.out")"
  xprop -root XIM_SERVERS 2>/dev/null | grep -q '@server=uim'
}
wait_until 15 server_listed || fail "the input-method server did not start: $(cat "$out/server.out")"

for round in 1 2 3 4; do
  pace=fast
  [ $round = 1 ] && pace=waiting
  IME_TRACE=$out/trace_$round.txt
  start_voran XMODIFIERS=@im=uim VORAN_IME_TRACE="$IME_TRACE"
  xdotool key shift+space  # the engine's switch: on
  type_through_the_input_method "round $round ($pace)" $pace
  cp "$out/shot.png" "$out/report_$round.png"
  end_voran "round $round ($pace)"
  commits=$(grep -c '^commit ' "$out/trace_$round.txt")
  [ "$commits" = 7 ] || fail "round $round: $commits commits for 7 readings"
  # The keys the server passed on came back after the filter returned.
  grep -q '^key press [0-9]* late ' "$out/trace_$round.txt" || fail "round $round: the server answered no key late"
done
echo "ok: 28 compositions committed through a late-answering server, 21 with Enter within 10 ms of the commit"
