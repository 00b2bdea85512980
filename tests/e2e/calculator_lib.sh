# Shared by the calculator's end-to-end tests: start the calculator, type
# into its form, compare its window with a picture, wait for its end. Source
# it after xvfb_lib.sh, with $voran (the program) and $out (the test's output
# folder) set; VORAN_ARGS holds the calculator's command-line options. Call
# `trap stop_all EXIT` after start_xvfb.

title="Voranetics \\(VORAN\\)"  # the window's title as a regular expression for xdotool
VORAN_ARGS=()
VORAN_PID=""
stop_all() {
  if [ -n "$VORAN_PID" ]; then
    kill "$VORAN_PID" 2>/dev/null || true
    wait "$VORAN_PID" 2>/dev/null || true
    VORAN_PID=""
  fi
  stop_xvfb
}

# start_voran [env assignments...]: starts the calculator with VORAN_ARGS and
# finds its window.
start_voran() {
  env "$@" "$voran" "${VORAN_ARGS[@]}" >"$out/voran.out" 2>"$out/voran.err" &
  VORAN_PID=$!
  WIN=$(wait_for_window "$title" 15) || fail "no window titled '$title'"
}

# type_keys TEXT: types into the calculator's window, Enter for each newline.
type_keys() {
  xdotool windowfocus --sync "$WIN" 2>/dev/null || xdotool windowfocus "$WIN"
  local line
  while IFS= read -r line; do
    [ -n "$line" ] && xdotool type --delay 60 "$line"
    xdotool key --delay 60 Return
  done <<<"$1"
}

# page_matches PICTURE ALLOWED: captures the window into $out/shot.png and
# tells whether at most ALLOWED pixels differ from PICTURE.
page_matches() {
  import -window "$WIN" "$out/shot.png" 2>/dev/null || return 1
  local differing
  differing=$(compare -metric AE "$out/shot.png" "$1" null: 2>&1 >/dev/null) || true
  [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le "$2" ]
}

# wait_for_page PICTURE [ALLOWED] [SECONDS]
wait_for_page() {
  local deadline=$((SECONDS + ${3:-20}))
  until page_matches "$1" "${2:-0}"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.2
  done
}

# ends_within MILLISECONDS: whether the calculator ends within that time.
ends_within() {
  local start
  start=$(date +%s%N)
  while kill -0 "$VORAN_PID" 2>/dev/null; do
    [ $((($(date +%s%N) - start) / 1000000)) -le "$1" ] || return 1
    sleep 0.01
  done
}

# expect_exit MILLISECONDS: the calculator ends within that time, status 0.
expect_exit() {
  ends_within "$1" || fail "still running after $1 ms"
  local rc=0
  wait "$VORAN_PID" || rc=$?
  VORAN_PID=""
  [ $rc -eq 0 ] || fail "exit status $rc, expected 0"
}

# Keys at the report: the calculator drains the keys typed before its exit
# prompt right after printing it, so a key typed once the report shows is
# lost only when the program thread was held up between the two (a loaded
# machine). These type the key again until it shows its effect.

# press_until_form: a key for the next case, again until the form is back.
press_until_form() {
  local try
  for try in 1 2 3; do
    xdotool key space
    wait_for_page "$expected/calculator_form.png" 0 15 && return 0
  done
  fail "the form did not come back"
}

# press_escape_until_end [MILLISECONDS]: Esc, again while the calculator still
# runs that long after it (1000 unless given); it ends with status 0.
press_escape_until_end() {
  local try
  for try in 1 2 3; do
    xdotool windowfocus "$WIN" 2>/dev/null || true
    xdotool key Escape
    if ends_within "${1:-1000}"; then
      expect_exit 0
      return 0
    fi
  done
  fail "Esc, three times, did not end the calculator within ${1:-1000} ms"
}
