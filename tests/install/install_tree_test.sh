# `cmake --install` into a fresh prefix: the tree holds exactly the expected
# files; the installed programs run from the prefix alone (the calculator finds
# the input-method library beside it, not in the build folder); another program
# builds against the library through its pkg-config file; the launcher makes
# the stand-in Windows folder from the face that fontconfig finds when it
# starts, and leaves a SYSTEMROOT set by the user alone.
set -euo pipefail
VORAN_BUILD_DIR=${VORAN_BUILD_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../build" && pwd)}
out=$VORAN_BUILD_DIR/tests/install/out
prefix=$out/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
cmake --install "$VORAN_BUILD_DIR" --prefix "$prefix" >"$out/install.log" || fail "install failed: $(cat "$out/install.log")"

# --- The tree: type and path of every entry. ---
expected_tree='d bin
f bin/voran
f bin/voran-series
d include
d include/voran
d include/voran/console
d include/voran/console/ime
f include/voran/console/ime/input_method.h
d lib
l lib/libvoran_ime.so
l lib/libvoran_ime.so.1
f lib/libvoran_ime.so.1.0
d lib/pkgconfig
f lib/pkgconfig/voran-ime.pc
d libexec
d libexec/voran
f libexec/voran/voran
d share
d share/applications
f share/applications/voran-series.desktop
f share/applications/voran.desktop
d share/doc
d share/doc/voran
f share/doc/voran/changelog.gz
f share/doc/voran/copyright
d share/icons
d share/icons/hicolor
d share/icons/hicolor/128x128
d share/icons/hicolor/128x128/apps
f share/icons/hicolor/128x128/apps/voran.png
d share/icons/hicolor/256x256
d share/icons/hicolor/256x256/apps
f share/icons/hicolor/256x256/apps/voran.png
d share/icons/hicolor/32x32
d share/icons/hicolor/32x32/apps
f share/icons/hicolor/32x32/apps/voran.png
d share/icons/hicolor/48x48
d share/icons/hicolor/48x48/apps
f share/icons/hicolor/48x48/apps/voran.png
d share/icons/hicolor/scalable
d share/icons/hicolor/scalable/apps
f share/icons/hicolor/scalable/apps/voran.svg
d share/lintian
d share/lintian/overrides
f share/lintian/overrides/voran
d share/man
d share/man/man1
f share/man/man1/voran-series.1.gz
f share/man/man1/voran.1.gz
d share/metainfo
f share/metainfo/invalid.voran.voran.metainfo.xml
d share/voran
f share/voran/windows_folder.sh'
tree=$(cd "$prefix" && find . -mindepth 1 -printf '%y %P\n' | LC_ALL=C sort -k2)
[ "$tree" = "$expected_tree" ] || fail "installed tree differs:
$(diff <(echo "$expected_tree") <(echo "$tree"))"
for program in bin/voran bin/voran-series libexec/voran/voran; do
  [ -x "$prefix/$program" ] || fail "$program is not executable"
done

# --- The programs run from the prefix. ---
[ "$("$prefix/bin/voran-series" --version)" = "voran-series 1.0" ] || fail "voran-series --version"
ime=$(ldd "$prefix/libexec/voran/voran" | awk '$1 == "libvoran_ime.so.1" {print $3}')
[ -n "$ime" ] && [ "$(readlink -f "$ime")" = "$(readlink -f "$prefix/lib/libvoran_ime.so.1")" ] ||
  fail "the calculator loads the input-method library from '$ime', not from the prefix"
! readelf -d "$prefix/libexec/voran/voran" | grep -F "$VORAN_BUILD_DIR" || fail "the calculator's run path names the build folder"

# --- Another program builds against the library with pkg-config alone. ---
cat >"$out/user.cpp" <<'PROGRAM'
#include <console/ime/input_method.h>
#include <cstdio>
int main() {
  // Without Init, the queue reports that the library is not started.
  std::printf("%d\n", InputMethod_Validate());
  return 0;
}
PROGRAM
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
[ "$(pkg-config --modversion voran-ime)" = 1.0 ] || fail "pkg-config version: $(pkg-config --modversion voran-ime)"
# shellcheck disable=SC2046
c++ -o "$out/user" "$out/user.cpp" $(pkg-config --cflags --libs voran-ime) -Wl,-rpath,"$prefix/lib" ||
  fail "a program does not build against the installed library"
[ "$("$out/user")" = 6 ] || fail "the installed library answered '$("$out/user")', expected 6 (not started)"

# --- The launcher's stand-in Windows folder follows fontconfig at run time. ---
# fontconfig_with FILE FOLDER...: a fontconfig set-up that knows only FOLDERs.
fontconfig_with() {
  local file=$1 folder
  shift
  {
    echo '<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig>'
    for folder in "$@"; do echo "<dir>$folder</dir>"; done
    echo "<cachedir>$out/fontconfig-cache</cachedir></fontconfig>"
  } >"$file"
}
run_launcher() {  # run_launcher RUNTIME_DIR [env assignments...]
  local runtime=$1
  shift
  mkdir -p "$runtime"
  env -u SYSTEMROOT XDG_RUNTIME_DIR="$runtime" "$@" "$prefix/bin/voran" --help >"$out/launcher.out" 2>"$out/launcher.err" ||
    fail "the launcher failed: $(cat "$out/launcher.err")"
  grep -q '^Usage: voran' "$out/launcher.out" || fail "the launcher did not start the calculator: $(cat "$out/launcher.out")"
}

run_launcher "$out/run-system"
face=$(readlink "$out/run-system/voran/windows/fonts/lucon.ttf") || fail "no stand-in font with the system's fonts"
[ "$face" = "$(fc-match -f '%{file}' 'DejaVu Sans Mono')" ] || fail "stand-in font is $face"

free=$(fc-match -f '%{file}' 'FreeMono')
[ "$(basename "$free")" = FreeMono.ttf ] || fail "FreeMono not found (install fonts-freefont-ttf)"
fontconfig_with "$out/free.conf" "$(dirname "$free")"
run_launcher "$out/run-free" FONTCONFIG_FILE="$out/free.conf"
[ "$(readlink "$out/run-free/voran/windows/fonts/lucon.ttf")" = "$free" ] ||
  fail "with only the FreeFont faces the stand-in font is $(readlink "$out/run-free/voran/windows/fonts/lucon.ttf")"

# The same folder again, now with the system's fonts: the link follows.
run_launcher "$out/run-free"
[ "$(readlink "$out/run-free/voran/windows/fonts/lucon.ttf")" = "$face" ] || fail "the stand-in font did not follow fontconfig"

fontconfig_with "$out/none.conf"
run_launcher "$out/run-none" FONTCONFIG_FILE="$out/none.conf"
[ ! -e "$out/run-none/voran/windows/fonts/lucon.ttf" ] || fail "a stand-in font without any face"
grep -q 'No monospaced TrueType face' "$out/launcher.err" || fail "no word of the missing face: $(cat "$out/launcher.err")"

# SYSTEMROOT set by the user wins: no stand-in folder is made.
mkdir -p "$out/run-own"
SYSTEMROOT=/nowhere XDG_RUNTIME_DIR="$out/run-own" "$prefix/bin/voran" --help >/dev/null || fail "launcher with SYSTEMROOT"
[ -z "$(ls -A "$out/run-own")" ] || fail "a stand-in folder was made although SYSTEMROOT was set"

echo "install tree: all passed"
