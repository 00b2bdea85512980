# The desktop files: the committed icons are exactly what tools/gen_icons.py
# draws; the menu entries pass desktop-file-validate and the AppStream file
# appstreamcli; both manual pages render with man, without a groff warning.
set -euo pipefail
VORAN_SOURCE_DIR=${VORAN_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
VORAN_BUILD_DIR=${VORAN_BUILD_DIR:-$VORAN_SOURCE_DIR/build}
data=$VORAN_SOURCE_DIR/data
out=$VORAN_BUILD_DIR/tests/data/out
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"

# --- Icons: no drift between the generator and the committed files. ---
# Debian's own Python, which has python3-cairo.
/usr/bin/python3 "$VORAN_SOURCE_DIR/tools/gen_icons.py" "$out/icons" || fail "the icon generator failed"
diff -r "$out/icons" "$data/icons" >/dev/null ||
  fail "data/icons differ from what tools/gen_icons.py draws: edited by hand, or regenerate them"
for size in 32 48 128 256; do
  [ "$(identify -format '%wx%h' "$data/icons/${size}x$size/voran.png")" = "${size}x$size" ] ||
    fail "icon ${size}x$size has the wrong size"
done

# --- Menu entries and AppStream description. ---
for entry in voran voran-series; do
  desktop-file-validate "$data/$entry.desktop" >"$out/desktop.txt" 2>&1 ||
    fail "desktop-file-validate $entry.desktop: $(cat "$out/desktop.txt")"
  [ ! -s "$out/desktop.txt" ] || fail "desktop-file-validate has remarks on $entry.desktop: $(cat "$out/desktop.txt")"
done
appstreamcli validate --no-net "$data/invalid.voran.voran.metainfo.xml" >"$out/appstream.txt" 2>&1 ||
  fail "appstreamcli validate: $(cat "$out/appstream.txt")"
# The entry the metainfo launches is the one installed.
grep -q '<launchable type="desktop-id">voran.desktop</launchable>' "$data/invalid.voran.voran.metainfo.xml" ||
  fail "the metainfo does not launch voran.desktop"

# --- Manual pages. ---
for page in voran voran-series; do
  MANWIDTH=80 man --warnings -l "$data/man/$page.1" >"$out/$page.txt" 2>"$out/$page.err" || fail "man -l $page.1 failed"
  [ ! -s "$out/$page.err" ] || fail "$page.1: $(cat "$out/$page.err")"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" "SEE ALSO"; do
    grep -q "^$section\$" "$out/$page.txt" || fail "$page.1 has no $section section"
  done
done
# Every option the programs accept is in their page.
for program in voran voran-series; do
  help=$("$VORAN_BUILD_DIR/$program" --help) || fail "$program --help failed"
  for option in $(grep -o -- '--[a-z-]*' <<<"$help" | sort -u); do
    grep -q -- "$option" "$out/$program.txt" || fail "$program.1 does not describe $option"
  done
done

echo "data files: all passed"
