# An input-method composition under Xvfb: the fake input context of the test
# program composes "ab" + target "cd"; the window shows it at its top right
# corner (plain part white, target clause black, the cursor bar on white).
# Committing it types 1 and 2 into the KeyBuffer and leaves the bar alone.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.sh"

program=$VORAN_BUILD_DIR/tests/e2e/ime_composition
[ -x "$program" ] || fail "no $program: build first"
out=$E2E_OUT/ime_overlay
rm -rf "$out"
mkdir -p "$out/windows/fonts"
# The composition font is found through WinDir.
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$out/windows/fonts/cyberbit.ttf"
export WinDir=$out/windows

start_xvfb 1024x768x24
"$program" "$out/commit" >"$out/keys.txt" 2>"$out/stderr.txt" &
pid=$!
stop_all() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  stop_xvfb
}
trap stop_all EXIT

id=$(wait_for_window Untitled) || fail "no window: $(cat "$out/stderr.txt")"

# runs PNG ROW: the colour runs of one pixel row, left to right, as
# "colour:length" words with colour b (dark), w (light) or m (between).
runs() {
  convert "$1" -crop "x1+0+$2" +repage -colorspace gray -depth 8 txt:- |
    awk -F'[ ,:()]+' 'NR > 1 { v = $4 + 0; c = v < 64 ? "b" : (v > 192 ? "w" : "m");
                                if (c == last) n++; else { if (n) printf "%s:%d ", last, n; last = c; n = 1 } }
                       END { printf "%s:%d\n", last, n }'
}

# capture_until PATTERN NAME: captures the window until the runs of its top
# row match the extended regular expression PATTERN; prints the runs.
capture_until() {
  local deadline=$((SECONDS + 15)) row=""
  while [ $SECONDS -lt $deadline ]; do
    import -window "$id" "$out/$2.png" 2>/dev/null || { sleep 0.2; continue; }
    row=$(runs "$out/$2.png" 0)
    if [[ $row =~ $1 ]]; then
      echo "$row"
      return 0
    fi
    sleep 0.2
  done
  echo "last top row: $row" >&2
  return 1
}

# The blank text screen, then "ab" (white), "cd" (black), the bar on white
# reaching the right edge.
composing=$(capture_until '^b:[0-9]+ w:[0-9]+ b:[0-9]+ w:[0-9]+$' composing) || fail "composition not shown"
read -r page plain target bar <<<"$composing"
eval "$(xdotool getwindowgeometry --shell "$id")"
[ "$WIDTH" = 640 ] || fail "window width $WIDTH, expected the 640 of the text screen"
[ "${plain#w:}" -gt 20 ] || fail "plain part too narrow: $composing"
[ "${target#b:}" -gt 20 ] || fail "target clause too narrow: $composing"
[ "${bar#w:}" -lt 20 ] || fail "bar part too wide: $composing"
# The overlay is 32 rows high: the row below it is the page again.
[ "$(runs "$out/composing.png" 32)" = "b:640" ] || fail "overlay taller than 32 rows"
# The bar itself: a dark stroke within the last columns.
bar_x=$((WIDTH - ${bar#w:}))
stroke=$(convert "$out/composing.png" -crop "${bar#w:}x20+${bar_x}+6" +repage -colorspace gray \
         -threshold 50% -negate -format '%[fx:mean>0?1:0]' info:)
[ "$stroke" = 1 ] || fail "no cursor bar"

touch "$out/commit"
deadline=$((SECONDS + 10))
until [ "$(wc -l <"$out/keys.txt")" -ge 2 ]; do
  [ $SECONDS -lt $deadline ] || fail "committed text did not reach the KeyBuffer: $(cat "$out/keys.txt")"
  sleep 0.1
done
[ "$(cat "$out/keys.txt")" = $'1\n2' ] || fail "keys: $(cat "$out/keys.txt")"

# The committed composition leaves the bar alone at the corner. The frame
# between the commit and the empty change shows the old width blank, so wait
# for a narrow white part.
ended=$(capture_until '^b:[0-9]+ w:1?[0-9]$' ended) || fail "composition not cleared"
read -r page bar <<<"$ended"
[ "${bar#w:}" -lt 20 ] || fail "more than the bar left: $ended"
# (The sound library complains of the missing sound card; nothing else may.)
grep -v '^ALSA' "$out/stderr.txt" >"$out/stderr_other.txt" || true
[ ! -s "$out/stderr_other.txt" ] || fail "program wrote to stderr: $(cat "$out/stderr_other.txt")"
echo "ok: composing [$composing], ended [$ended]"
