# The installed calculator under Xvfb, started as the desktop menu starts it:
# from a fresh `cmake --install` prefix, without SYSTEMROOT, it shows the form
# in the TrueType font (the launcher found the face through fontconfig), not
# the font error box, and closing the window ends it. With no face at all,
# the error box for the missing font still comes, and No ends the program.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_lib.sh"

expected=$VORAN_SOURCE_DIR/tests/e2e/expected
out=$E2E_OUT/installed
prefix=$out/prefix
title="Voranetics \\(VORAN\\)"
closer=$VORAN_BUILD_DIR/tests/e2e/send_window_close
[ -x "$closer" ] || fail "no $closer: build first"
rm -rf "$out"
mkdir -p "$out/runtime"
cmake --install "$VORAN_BUILD_DIR" --prefix "$prefix" >"$out/install.log" || fail "install failed: $(cat "$out/install.log")"

start_xvfb 1280x1024x24
VORAN_PID=""
stop_all() {
  if [ -n "$VORAN_PID" ]; then
    kill "$VORAN_PID" 2>/dev/null || true
    wait "$VORAN_PID" 2>/dev/null || true
  fi
  stop_xvfb
}
trap stop_all EXIT

# start_installed [env assignments...]: the installed launcher, from another
# working folder, without SYSTEMROOT.
start_installed() {
  (cd / && env -u SYSTEMROOT XDG_RUNTIME_DIR="$out/runtime" "$@" "$prefix/bin/voran" --no-case-log \
     >"$out/voran.out" 2>"$out/voran.err") &
  VORAN_PID=$!
}

# expect_exit: the calculator ends within 5 s with status 0.
expect_exit() {
  local deadline=$((SECONDS + 5)) rc=0
  while kill -0 "$VORAN_PID" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "still running 5 s later"
    sleep 0.05
  done
  wait "$VORAN_PID" || rc=$?
  VORAN_PID=""
  [ $rc -eq 0 ] || fail "exit status $rc, expected 0"
}

# --- The form in the TrueType font, no error box. ---
start_installed
win=$(wait_for_window "$title" 15) || fail "no window titled '$title': $(cat "$out/voran.err")"
deadline=$((SECONDS + 20))
while :; do
  if xdotool search --onlyvisible --name "^Unhandled Error #258\$" >/dev/null 2>&1; then
    fail "the installed calculator reported its font missing"
  fi
  import -window "$win" "$out/shot.png" 2>/dev/null &&
    [ "$(compare -metric AE "$out/shot.png" "$expected/calculator_form.png" null: 2>&1 >/dev/null)" = 0 ] && break
  [ $SECONDS -lt $deadline ] || fail "the form did not appear in the TrueType font (see $out/shot.png)"
  sleep 0.2
done
"$closer" "$win" || fail "could not ask the window to close"
expect_exit

# --- No monospaced face at all: the error box, and No ends the program. ---
cat >"$out/none.conf" <<CONF
<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><cachedir>$out/fontconfig-cache</cachedir></fontconfig>
CONF
start_installed FONTCONFIG_FILE="$out/none.conf"
box=$(wait_for_window "Unhandled Error #258" 15) || fail "no error box without any face"
wait_for_focus "$box" "the error box"
xdotool key n
expect_exit

echo "installed e2e: all passed"
