# Soak: two hundred cases typed into the calculator's window, one after the
# other. After case 5 and after case 200, at the next case's empty form, the
# process must hold the same: image slots in use, TrueType fonts open, file
# descriptors, threads, and resident memory within 256 KiB. The program is the
# calculator with a listener that reports its tables (soak_probe).
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.sh"
source "$VORAN_SOURCE_DIR/scripts/windows_folder.sh"
source "$(dirname "${BASH_SOURCE[0]}")/calculator_lib.sh"

probe=$VORAN_BUILD_DIR/tests/e2e/soak_probe
expected=$VORAN_SOURCE_DIR/tests/e2e/expected
out=$E2E_OUT/soak
cases_to_type=${SOAK_CASES:-200}
[ -x "$probe" ] || fail "no $probe: build first"
rm -rf "$out"
mkdir -p "$out"
make_windows_folder "$out/windows"

start_xvfb 1280x1024x24
trap stop_all EXIT

# The worked example, axes beyond 180 with a wound beyond 360, equal pre-op Ks.
cases=($'42.5\n10\n43.5\n43.0\n15\n43.25\n120'
       $'41.75\n190\n44.1\n42\n95\n43.37\n400'
       $'45\n33\n45\n44.5\n170\n45.25\n270')

lines_in() { if [ -f "$1" ]; then wc -l <"$1"; else echo 0; fi; }

wait_for_lines() {
  local deadline=$((SECONDS + 20))
  until [ "$(lines_in "$1")" -ge "$2" ]; do
    [ $SECONDS -lt $deadline ] || fail "$1 has $(lines_in "$1") lines, expected $2"
    sleep 0.05
  done
}

# type_fast TEXT: as type_keys, at a fast typist's pace.
type_fast() {
  local line
  while IFS= read -r line; do
    [ -n "$line" ] && xdotool type --delay 12 "$line"
    xdotool key Return
  done <<<"$1"
}

# next_form: a key for the next case, again if the calculator took it before
# its key wait began, until the empty form is back.
next_form() {
  local try
  local deadline
  for try in 1 2 3; do
    xdotool key space
    deadline=$((SECONDS + 15))
    until page_matches "$expected/calculator_form.png" 0; do
      [ $SECONDS -lt $deadline ] || continue 2
      sleep 0.05
    done
    return 0
  done
  fail "the form did not come back"
}

# measure: one line of figures for the running calculator.
measure() {
  local tables rss
  echo ask >&"${PROBE[1]}"
  read -r -t 10 tables <&"${PROBE[0]}" || fail "the probe did not answer"
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$VORAN_PID/status")
  echo "$tables fds $(ls "/proc/$VORAN_PID/fd" | wc -l) threads $(ls "/proc/$VORAN_PID/task" | wc -l) rss_kib $rss"
}

log=$out/cases.csv
coproc PROBE { exec env SYSTEMROOT="$out/windows" "$probe" --case-log "$log" 2>"$out/probe.err"; }
VORAN_PID=$PROBE_PID
WIN=$(wait_for_window "$title" 15) || fail "no window titled '$title'"
wait_for_page "$expected/calculator_form.png" 0 20 || fail "the form did not appear"
xdotool windowfocus --sync "$WIN" 2>/dev/null || xdotool windowfocus "$WIN"

started=$SECONDS
for ((n = 1; n <= cases_to_type; n++)); do
  type_fast "${cases[$(((n - 1) % 3))]}"
  wait_for_lines "$log" $((n + 1))
  next_form
  if [ "$n" -eq 5 ]; then early=$(measure); fi
done
late=$(measure)
echo "after case 5:   $early"
echo "after case $cases_to_type: $late"
echo "$cases_to_type cases in $((SECONDS - started)) s"

# Every case was logged once, with the readings typed.
[ "$(lines_in "$log")" -eq $((cases_to_type + 1)) ] || fail "$(lines_in "$log") lines in the case log"
[ "$(sed -n "$((cases_to_type + 1))p" "$log" | cut -d, -f2-8)" = "$(
  case $(((cases_to_type - 1) % 3)) in
    0) echo 42.5,10,43.5,43,15,43.25,120 ;;
    1) echo 41.75,10,44.1,42,95,43.37,40 ;;
    2) echo 45,0,45,44.5,170,45.25,270 ;;
  esac)" ] || fail "last row: $(tail -n 1 "$log")"

# field NAME LINE: the number after NAME.
field() { awk -v name="$1" '{for (i = 1; i < NF; i++) if ($i == name) print $(i + 1)}' <<<"$2"; }
for name in images fonts fds threads; do
  [ "$(field $name "$early")" = "$(field $name "$late")" ] ||
    fail "$name: $(field $name "$early") after case 5, $(field $name "$late") after case $cases_to_type"
done
growth=$(($(field rss_kib "$late") - $(field rss_kib "$early")))
[ "${growth#-}" -le 256 ] || fail "resident memory moved by $growth KiB"

# One more case, then Esc at its report (again if the calculator took the
# key before its key wait began): the calculator ends.
type_fast "${cases[0]}"
wait_for_lines "$log" $((cases_to_type + 2))
deadline=$((SECONDS + 10))
while kill -0 "$VORAN_PID" 2>/dev/null; do
  [ $SECONDS -lt $deadline ] || fail "Esc did not end the calculator"
  xdotool key Escape
  sleep 0.5
done
expect_exit 1000
echo "soak: passed"
