# The calculator under Xvfb, driven as a person would: the worked example typed
# into the form gives the expected report page; a key brings the form back;
# Esc ends the process with status 0 at once; closing the window while the
# editor waits ends it with status 0; without SYSTEMROOT the font error 258 is
# reported in a box, Yes goes on in the built-in font and No ends the program.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.sh"
source "$VORAN_SOURCE_DIR/scripts/windows_folder.sh"
source "$(dirname "${BASH_SOURCE[0]}")/calculator_lib.sh"

voran=$VORAN_BUILD_DIR/voran
closer=$VORAN_BUILD_DIR/tests/e2e/send_window_close
expected=$VORAN_SOURCE_DIR/tests/e2e/expected
out=$E2E_OUT/calculator
[ -x "$voran" ] || fail "no $voran: build first"
[ -x "$closer" ] || fail "no $closer: build first"
mkdir -p "$out"
make_windows_folder "$out/windows"

start_xvfb 1280x1024x24
trap stop_all EXIT

# answer_box KEY: waits for the error box of the missing font, for its focus,
# and answers it with KEY.
answer_box() {
  local box
  box=$(wait_for_window "Unhandled Error #258" 15) || fail "no error box for the missing font"
  wait_for_focus "$box" "the error box"
  xdotool key "$1"
}

worked_example=$'42.5\n10\n43.5\n43.0\n15\n43.25\n120'

# --- The worked example, a new case, Esc. ---
start_voran SYSTEMROOT="$out/windows"
wait_for_page "$expected/calculator_form.png" 20 || fail "the form did not appear"
type_keys "$worked_example"
wait_for_page "$expected/calculator_report.png" || fail "the report differs from the expected page"
cp "$out/shot.png" "$out/report.png"
press_until_form
type_keys "$worked_example"
wait_for_page "$expected/calculator_report.png" || fail "the second report differs"
press_escape_until_end 500

# --- Closing the window while the line editor waits. ---
start_voran SYSTEMROOT="$out/windows"
wait_for_page "$expected/calculator_form.png" 20 || fail "the form did not appear"
xdotool windowfocus --sync "$WIN" 2>/dev/null || xdotool windowfocus "$WIN"
xdotool type --delay 60 "43"
sleep 0.3
"$closer" "$WIN" || fail "could not ask the window to close"
expect_exit 5000

# --- No font: error 258 at step 35; Yes goes on in the built-in font. ---
start_voran -u SYSTEMROOT
answer_box y
deadline=$((SECONDS + 10))
while xdotool search --onlyvisible --name "^Unhandled Error #258\$" >/dev/null 2>&1; do
  [ $SECONDS -lt $deadline ] || fail "the error box did not close on y"
  sleep 0.1
done
type_keys "$worked_example"
wait_for_page "$expected/calculator_report_builtin.png" || fail "the built-in font report differs"
cp "$out/shot.png" "$out/report_builtin.png"
xdotool key Escape
expect_exit 5000

# --- No font, No: the program ends. ---
start_voran -u SYSTEMROOT
answer_box n
expect_exit 5000

echo "calculator e2e: all passed"
