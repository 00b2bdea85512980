# Shared by the input-method tests that type into the calculator's form:
# start it, end it, compare its page, type the worked example plainly or
# through the input method. Source after xvfb_lib.sh and ime_lib.sh; the
# test sets voran, out, expected, title and LANG_OF_TEST (the calculator's
# locale).

# launch_voran [env assignments...]: starts the calculator, finds its window.
launch_voran() {
  env HOME="$out/voran-home" SYSTEMROOT="$out/windows" WinDir="$out/windows" LANG="$LANG_OF_TEST" "$@" \
    "$voran" >"$out/voran.out" 2>"$out/voran.err" &
  VORAN_PID=$!
  WIN=$(wait_for_window "$title" 15) || fail "no window titled '$title'"
}

# start_voran [env assignments...]: starts the calculator, gives it the
# focus, waits for the form.
start_voran() {
  launch_voran "$@"
  xdotool windowfocus --sync "$WIN" 2>/dev/null || xdotool windowfocus "$WIN"
  wait_until 20 page_matches "$expected/calculator_form.png" || fail "the form did not appear ($*): see $out/shot.png"
}

# page_matches PICTURE: the window, captured into $out/shot.png, is PICTURE
# but for the overlay's corner (the bar that a finished composition leaves).
corner="rectangle 806,0 869,31"
page_matches() {
  import -window "$WIN" "$out/shot.png" 2>/dev/null || return 1
  local masked
  masked=$out/expected_$(basename "$1")
  [ -e "$masked" ] || convert "$1" -fill black -draw "$corner" "$masked" || return 1
  local differing
  differing=$(convert "$out/shot.png" -fill black -draw "$corner" png:- |
              compare -metric AE - "$masked" null: 2>&1 >/dev/null) || true
  [ "$differing" = 0 ]
}

# end_voran: Esc ends the calculator with status 0.
end_voran() {
  xdotool key Escape
  wait_until 5 bash -c "! kill -0 $VORAN_PID 2>/dev/null" || fail "$1: Esc did not end the calculator"
  local status=0
  wait "$VORAN_PID" || status=$?
  VORAN_PID=""
  [ "$status" = 0 ] || fail "$1: exit status $status"
}

# kill_voran: ends the calculator where Esc is not the point.
kill_voran() {
  kill "$VORAN_PID"
  wait "$VORAN_PID" 2>/dev/null || true
  VORAN_PID=""
}

worked_example=(42.5 10 43.5 43.0 15 43.25 120)

# lit_pixels: how many light pixels the page has below the overlay (the
# editor's blinking bar is 20 of them).
lit_pixels() {
  import -window "$WIN" "$out/lit.png" 2>/dev/null || return 1
  convert "$out/lit.png" -crop 870x568+0+32 +repage -colorspace gray -threshold 50% -format '%[fx:round(mean*w*h)]' info:
}
lit_more_than() {
  local lit
  lit=$(lit_pixels) || return 1
  [ "$lit" -gt "$1" ]
}

# type_through_the_input_method WHAT [fast]: the worked example, each
# reading typed, made full width (F9), committed, then Enter for the line;
# the report. fast: Enter follows the key that commits within 10 ms, as a
# fast typist's does, without waiting for the commit; the calculator's trace
# is $IME_TRACE, fresh for this worked example.
commits_are() { [ "$(grep -c '^commit ' "$IME_TRACE")" = "$1" ]; }
type_through_the_input_method() {
  local reading committed=0
  for reading in "${worked_example[@]}"; do
    xdotool type --delay 80 "$reading"
    xdotool key F9
    # The whole reading is the target, the caret's bar after it.
    wait_until 10 overlay_is '^b:[0-9]+ w:1?[0-9]$' || fail "$1, $reading: not made full width: $ROW"
    if [ "${2:-}" = fast ]; then
      xdotool key --delay 10 Return Return
      # The trace ($IME_TRACE) tells the commit; after the last reading the
      # report has taken the overlay's place.
      committed=$((committed + 1))
      wait_until 10 commits_are "$committed" || fail "$1, $reading: not committed"
      continue
    fi
    local before
    before=$(lit_pixels)
    xdotool key Return
    wait_until 10 overlay_is '^w:1?[0-9]$' || fail "$1, $reading: not committed: $ROW"
    # The committed text is typed a little later than the overlay clears:
    # the line editor shows it before Enter ends the line.
    wait_until 10 lit_more_than $((before + 40)) || fail "$1, $reading: the committed text was not typed"
    xdotool key Return
  done
  wait_until 20 page_matches "$expected/calculator_report.png" || fail "$1: the report differs from the expected page"
}

# type_plainly: the worked example typed as plain keys; the report.
type_plainly() {
  local reading
  for reading in "${worked_example[@]}"; do
    xdotool type --delay 60 "$reading"
    xdotool key Return
  done
  wait_until 20 page_matches "$expected/calculator_report.png" || fail "$1: the report differs from the expected page"
}
