# Shared by the end-to-end tests: start a private Xvfb on a free display and
# stop it when the test ends. Source it, then call start_xvfb [WxHxD].
set -euo pipefail

VORAN_BUILD_DIR=${VORAN_BUILD_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../build" && pwd)}
VORAN_SOURCE_DIR=${VORAN_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
E2E_OUT=${E2E_OUT:-$VORAN_BUILD_DIR/tests/e2e/out}
mkdir -p "$E2E_OUT"
# The calculator keeps its cases under XDG_DATA_HOME: a test's cases stay in its output.
export XDG_DATA_HOME=$E2E_OUT/data
# Whatever else the programs under test or their libraries keep in a home (the
# sound library's settings, say) stays in the test's output too, never in the
# home of whoever runs the tests.
export HOME=$E2E_OUT/home XDG_CONFIG_HOME=$E2E_OUT/home/.config XDG_CACHE_HOME=$E2E_OUT/home/.cache
mkdir -p "$HOME"

XVFB_PID=""
stop_xvfb() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  fi
}

start_xvfb() {
  local screen=${1:-1920x1080x24}
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  # -noreset: without it the server resets whenever its last client leaves,
  # and a program that connects right then (SDL probes the display once before
  # it opens its window) is refused.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  local number
  read -r number <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$number"
  # The X11 driver only: a failure must show, not fall back to a text-mode driver.
  export SDL_VIDEODRIVER=x11
  trap stop_xvfb EXIT
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# wait_until SECONDS COMMAND...: runs COMMAND until it succeeds.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

# wait_for_window NAME [SECONDS]: prints the id of the first visible window whose title is NAME.
wait_for_window() {
  local name=$1 seconds=${2:-10} id=""
  local deadline=$((SECONDS + seconds))
  while [ $SECONDS -lt $deadline ]; do
    id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# wait_for_focus ID WHAT: waits up to 10 s until window ID has the keyboard
# focus (a message box takes it itself, so that typed keys reach it).
wait_for_focus() {
  local deadline=$((SECONDS + 10))
  until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; do
    [ $SECONDS -lt $deadline ] || fail "$2 never took the keyboard focus"
    sleep 0.05
  done
}

# expect_lines LINE...: the next lines a program writes to the file $OUT, after
# the $SEEN lines already taken, are exactly these (waits up to 5 s).
expect_lines() {
  local want=("$@") deadline=$((SECONDS + 5)) got
  while [ $SECONDS -lt $deadline ]; do
    got=$(tail -n +"$((SEEN + 1))" "$OUT" | head -n "${#want[@]}")
    [ "$(printf '%s\n' "${want[@]}")" = "$got" ] && { SEEN=$((SEEN + ${#want[@]})); return 0; }
    sleep 0.1
  done
  echo "--- $(basename "$OUT"):" >&2; cat "$OUT" >&2
  fail "expected: ${want[*]}; got: $(tail -n +"$((SEEN + 1))" "$OUT" | tr '\n' '|')"
}
