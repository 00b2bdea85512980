# The case log under Xvfb: three cases typed into the calculator, then Esc,
# leave a header and three rows, which voran-series reads back to the same
# readings and results, text for text (the shortest texts that read back as
# the same single-precision values, so bit for bit). A log that cannot be
# written (a folder at its path) is told once, in a box and on standard
# error, the report stays, the next case is tried again, and a second
# failure is not told again.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.sh"
source "$VORAN_SOURCE_DIR/scripts/windows_folder.sh"
source "$(dirname "${BASH_SOURCE[0]}")/calculator_lib.sh"

voran=$VORAN_BUILD_DIR/voran
series=$VORAN_BUILD_DIR/voran-series
expected=$VORAN_SOURCE_DIR/tests/e2e/expected
out=$E2E_OUT/case_log
[ -x "$voran" ] || fail "no $voran: build first"
[ -x "$series" ] || fail "no $series: build first"
rm -rf "$out"
mkdir -p "$out"
make_windows_folder "$out/windows"

start_xvfb 1280x1024x24
trap stop_all EXIT

# The worked example; axes beyond 180 and a wound beyond 360; equal pre-op Ks
# (their axis is logged as 0).
cases=($'42.5\n10\n43.5\n43.0\n15\n43.25\n120'
       $'41.75\n190\n44.1\n42\n95\n43.37\n400'
       $'45\n33\n45\n44.5\n170\n45.25\n270')

# lines_in FILE: the number of lines of FILE, 0 when there is none.
lines_in() { if [ -f "$1" ]; then wc -l <"$1"; else echo 0; fi; }

# wait_for_lines FILE COUNT: waits up to 10 s until FILE has COUNT lines.
wait_for_lines() {
  local deadline=$((SECONDS + 10))
  until [ "$(lines_in "$1")" -eq "$2" ]; do
    [ $SECONDS -lt $deadline ] || fail "$1 has $(lines_in "$1") lines, expected $2"
    sleep 0.1
  done
}

# --- Three cases, then Esc: three rows, read back the same. ---
log=$out/cases.csv
VORAN_ARGS=(--case-log "$log")
start_voran SYSTEMROOT="$out/windows"
wait_for_page "$expected/calculator_form.png" 0 20 || fail "the form did not appear"
for i in 0 1 2; do
  [ "$i" -eq 0 ] || press_until_form
  type_keys "${cases[$i]}"
  wait_for_lines "$log" $((i + 2))
done
press_escape_until_end
# Other libraries may write to stderr (the sound library without a card); the log may not.
grep -q "case log" "$out/voran.err" && fail "the case log failed: $(cat "$out/voran.err")"

header=$(head -n 1 "$log")
[ "$header" = "time,pre_k1,pre_axis1,pre_k2,post_k1,post_axis1,post_k2,wound,pre_sph,pre_cyl,pre_axis,pre_se,post_sph,post_cyl,post_axis,post_se,induced_sph,induced_cyl,induced_axis,wtw,atw" ] ||
  fail "log header: $header"
tail -n +2 "$log" | cut -d, -f1 | grep -Evq '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2}$' &&
  fail "a time not in ISO 8601 with its offset: $(cut -d, -f1 "$log" | tr '\n' ' ')"
# The readings as the computation used them: reduced axes and wound, equal Ks at 0.
[ "$(sed -n 2p "$log" | cut -d, -f2-8)" = "42.5,10,43.5,43,15,43.25,120" ] || fail "first row: $(sed -n 2p "$log")"
[ "$(sed -n 3p "$log" | cut -d, -f2-8)" = "41.75,10,44.1,42,95,43.37,40" ] || fail "second row: $(sed -n 3p "$log")"
[ "$(sed -n 4p "$log" | cut -d, -f2-8)" = "45,0,45,44.5,170,45.25,270" ] || fail "third row: $(sed -n 4p "$log")"
# The worked example's results, rounded as the report prints them.
worked=$(awk -F, 'NR == 2 { printf "%.5f %.5f %d %.5f %.5f", $17, $18, $19, $20, $21 }' "$log")
[ "$worked" = "-0.25252 0.75505 98 -0.14657 0.39657" ] || fail "first row's results: $worked"

"$series" --cases "$out/back.csv" "$log" >"$out/series.out" 2>"$out/series.err" ||
  fail "voran-series failed: $(cat "$out/series.err")"
[ "$(lines_in "$out/back.csv")" -eq 4 ] || fail "voran-series gave $(lines_in "$out/back.csv") lines"
diff <(head -n 1 "$log" | cut -d, -f2-21) <(head -n 1 "$out/back.csv" | cut -d, -f3-22) >/dev/null ||
  fail "the per-case columns are not the log's"
diff <(tail -n +2 "$log" | cut -d, -f2-21) <(tail -n +2 "$out/back.csv" | cut -d, -f3-22) >"$out/back.diff" ||
  fail "voran-series reads the log back differently: $(cat "$out/back.diff")"
[ "$(tail -n +2 "$out/back.csv" | cut -d, -f2 | tr '\n' ' ')" = "2 3 4 " ] || fail "source lines: $(cat "$out/back.csv")"

# --- A folder at the log's path: told once, the calculator goes on. ---
log=$out/log_is_folder
mkdir "$log"
VORAN_ARGS=(--case-log "$log")
start_voran SYSTEMROOT="$out/windows"
wait_for_page "$expected/calculator_form.png" 0 20 || fail "the form did not appear"
type_keys "${cases[0]}"
box=""
deadline=$((SECONDS + 15))
while [ -z "$box" ]; do
  [ $SECONDS -lt $deadline ] || fail "no box for the unwritable log"
  box=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -vx "$WIN" | head -n 1 || true)
  sleep 0.1
done
wait_for_focus "$box" "the case log's box"
grep -Fqx "voran: case log $log: Is a directory" "$out/voran.err" || fail "stderr: $(cat "$out/voran.err")"
xdotool key Return
deadline=$((SECONDS + 10))
while xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -qx "$box"; do
  [ $SECONDS -lt $deadline ] || fail "the box did not close on Return"
  sleep 0.1
done
wait_for_page "$expected/calculator_report.png" || fail "the report did not stay on the screen"

# The folder gone, the next case is written.
rmdir "$log"
press_until_form
type_keys "${cases[1]}"
wait_for_lines "$log" 2
[ "$(sed -n 2p "$log" | cut -d, -f2-8)" = "41.75,10,44.1,42,95,43.37,40" ] || fail "retried row: $(sed -n 2p "$log")"

# A folder again: the failure is not told a second time.
rm "$log"
mkdir "$log"
press_until_form
type_keys "${cases[2]}"
press_escape_until_end
[ "$(grep -c "case log" "$out/voran.err")" -eq 1 ] || fail "the failure was told more than once: $(cat "$out/voran.err")"

echo "case log e2e: all passed"
