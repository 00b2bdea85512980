# The series report's menu entry, run as the desktop runs it: its Exec line
# with the files a file manager passes for %F (or none, from the menu), and a
# stand-in xdg-open on PATH that records what it was asked to open. With a
# case log the report of the log is written to the cache and opened; with
# chosen files, theirs; without a log, or with a file that cannot be read,
# nothing is opened and a message box says why.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.sh"

series=$VORAN_BUILD_DIR/voran-series
[ -x "$series" ] || fail "no $series: build first"
out=$E2E_OUT/series_desktop
rm -rf "$out"
mkdir -p "$out/bin" "$out/home"
export HOME=$out/home XDG_DATA_HOME=$out/data XDG_CACHE_HOME=$out/cache
opened=$out/opened.txt
cat >"$out/bin/xdg-open" <<STANDIN
#!/bin/sh
printf '%s\n' "\$*" >>'$opened'
STANDIN
chmod +x "$out/bin/xdg-open"
ln -s "$series" "$out/bin/voran-series"
export PATH=$out/bin:$PATH

exec_line=$(sed -n 's/^Exec=//p' "$VORAN_SOURCE_DIR/data/voran-series.desktop")
[ "$exec_line" = "voran-series --open %F" ] || fail "Exec line: $exec_line"
# launch FILE...: the Exec line with %F expanded as a desktop does, run in
# the background with its status in $out/status.
launch() {
  local command=${exec_line% %F}
  rm -f "$out/status"
  # shellcheck disable=SC2086
  ( status=0; $command "$@" >"$out/stdout" 2>"$out/stderr" || status=$?; echo $status >"$out/status" ) &
}
wait_for_end() {
  local deadline=$((SECONDS + 60))
  until [ -s "$out/status" ]; do
    [ $SECONDS -lt $deadline ] || fail "voran-series did not end"
    sleep 0.1
  done
  cat "$out/status"
}

start_xvfb 1024x768x24
report=$XDG_CACHE_HOME/voran/series-report.pdf

# --- From the menu, with a case log: the log's report, opened. ---
mkdir -p "$XDG_DATA_HOME/voran"
cp "$VORAN_SOURCE_DIR/docs/sample_series.csv" "$XDG_DATA_HOME/voran/cases.csv"
launch
[ "$(wait_for_end)" = 0 ] || fail "menu launch: $(cat "$out/stderr")"
[ "$(cat "$opened")" = "$report" ] || fail "opened: $(cat "$opened")"
pdftotext "$report" - | grep -q "$XDG_DATA_HOME/voran/cases.csv" || fail "the report does not name the case log"
pdftotext -f 1 -l 1 "$report" - | grep -q "Rows: 60 read, 60 used, 0 rejected." || fail "the report is not of the log"

# --- "Open with" on two chosen files: their report. ---
: >"$opened"
cp "$VORAN_SOURCE_DIR/docs/sample_series.csv" "$out/first.csv"
cp "$VORAN_SOURCE_DIR/docs/sample_series.csv" "$out/second.csv"
launch "$out/first.csv" "$out/second.csv"
[ "$(wait_for_end)" = 0 ] || fail "open with: $(cat "$out/stderr")"
[ "$(cat "$opened")" = "$report" ] || fail "opened: $(cat "$opened")"
text=$(pdftotext -f 1 -l 1 "$report" -)
grep -q "Rows: 120 read, 120 used, 0 rejected." <<<"$text" || fail "the report is not of the chosen files"
grep -q "$out/second.csv" <<<"$text" || fail "the report does not name the second file"

# expect_box WHAT STDERR_LINE: a failure: a message box that holds the line
# standard error got, nothing opened, status 2 once the box is answered.
expect_box() {
  local box
  box=$(wait_for_window "VORAN series report" 20) || fail "$1: no message box"
  wait_for_focus "$box" "the message box"
  # The box shows text: dark lettering in its upper half. It draws when it
  # is exposed, a moment after it took the focus: captured until it shows.
  box_shows_text() {
    import -window "$box" "$out/box.png" 2>/dev/null &&
      [ "$(convert "$out/box.png" -crop 100%x50%+0+0 +repage -colorspace gray -threshold 50% -negate \
            -format '%[fx:mean>0?1:0]' info:)" = 1 ]
  }
  wait_until 10 box_shows_text || fail "$1: the box shows no text"
  xdotool key Return
  [ "$(wait_for_end)" = 2 ] || fail "$1: status $(cat "$out/status")"
  [ "$(cat "$out/stderr")" = "$2" ] || fail "$1: stderr $(cat "$out/stderr")"
  [ ! -s "$opened" ] || fail "$1: opened $(cat "$opened")"
}

# --- From the menu without a case log. ---
: >"$opened"
rm "$XDG_DATA_HOME/voran/cases.csv"
launch
expect_box "no case log" "voran-series: no case log at $XDG_DATA_HOME/voran/cases.csv: report cases in the calculator (voran) to start one, or name CSV files"

# --- A chosen file that cannot be read. ---
launch "$out/absent.csv"
expect_box "unreadable file" "voran-series: $out/absent.csv: No such file or directory"

echo "series desktop entry: all cases passed"
