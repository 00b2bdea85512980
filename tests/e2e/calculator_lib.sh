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

# expect_exit MILLISECONDS: the calculator ends within that time, status 0.
expect_exit() {
  local start
  start=$(date +%s%N)
  while kill -0 "$VORAN_PID" 2>/dev/null; do
    [ $((($(date +%s%N) - start) / 1000000)) -le "$1" ] || fail "still running after $1 ms"
    sleep 0.01
  done
  local rc=0
  wait "$VORAN_PID" || rc=$?
  VORAN_PID=""
  [ $rc -eq 0 ] || fail "exit status $rc, expected 0"
}
