# make_windows_folder DIR: makes DIR a stand-in for the Windows folder, whose
# fonts\lucon.ttf the calculator loads: fonts/lucon.ttf links to the
# monospaced face that fontconfig finds, DejaVu Sans Mono preferred.
make_windows_folder() {
  local dir=$1 face=""
  mkdir -p "$dir/fonts"
  if [ "$(fc-match -f '%{family}' 'DejaVu Sans Mono' 2>/dev/null)" = "DejaVu Sans Mono" ]; then
    face=$(fc-match -f '%{file}' 'DejaVu Sans Mono')
  else
    face=$(fc-match -f '%{file}' 'monospace:spacing=mono')
  fi
  if [ -z "$face" ] || [ ! -f "$face" ]; then
    echo "No monospaced TrueType face found (install fonts-dejavu-core)" >&2
    return 1
  fi
  # A new link takes the old one's place in one step: a calculator starting at
  # the same moment never finds the folder without its font.
  ln -sfn "$face" "$dir/fonts/lucon.ttf.$$" && mv -fT "$dir/fonts/lucon.ttf.$$" "$dir/fonts/lucon.ttf"
}
