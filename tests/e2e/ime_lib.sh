# Shared by the input-method end-to-end tests: servers that keep all their
# state in the test's output, and the reading of the calculator's overlay.
# Source after xvfb_lib.sh.

# own_home DIR: makes DIR a home of its own for the servers a test starts and
# sets OWN_HOME_ENV to the environment that points every way of finding a
# home at it: HOME and the XDG folders, and the password database, which some
# engines ask instead of HOME (getpwuid); nss_wrapper answers that from a
# file of the test's own.
own_home() {
  local home=$1 wrapper=/usr/lib/x86_64-linux-gnu/libnss_wrapper.so
  [ -e "$wrapper" ] || wrapper=$(ldconfig -p | awk '/libnss_wrapper\.so / { print $NF; exit }')
  [ -n "$wrapper" ] && [ -e "$wrapper" ] || fail "no libnss_wrapper.so: install libnss-wrapper"
  rm -rf "$home"
  mkdir -p "$home/.config" "$home/.cache" "$home/.local/share" "$home/runtime"
  chmod 700 "$home/runtime"
  printf '%s:x:%s:%s::%s:/bin/sh\n' "$(id -un)" "$(id -u)" "$(id -g)" "$home" >"$home.passwd"
  printf '%s:x:%s:\n' "$(id -gn)" "$(id -g)" >"$home.group"
  OWN_HOME_ENV=(HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache"
                XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/runtime"
                NSS_WRAPPER_PASSWD="$home.passwd" NSS_WRAPPER_GROUP="$home.group" LD_PRELOAD="$wrapper")
}
# Run a server as: env "${OWN_HOME_ENV[@]}" SERVER... & (env execs it: $! is
# the server's own process).

# compile_locale ko_KR|ja_JP: the UTF-8 locale compiled into $LOCPATH (the
# test's own folder; the machine's locales are left alone).
compile_locale() {
  [ -e "$LOCPATH/$1.UTF-8/LC_CTYPE" ] && return 0
  mkdir -p "$LOCPATH"
  localedef -i "$1" -f UTF-8 "$LOCPATH/$1.UTF-8" 2>"$LOCPATH/$1.err" ||
    [ -e "$LOCPATH/$1.UTF-8/LC_CTYPE" ] || fail "cannot compile the $1.UTF-8 locale: $(cat "$LOCPATH/$1.err")"
}

# runs PNG ROW [X]: the colour runs of one pixel row from column X on, left to
# right, as "colour:length" words, colour b (dark), w (light) or m (between).
runs() {
  convert "$1" -crop "x1+${3:-0}+$2" +repage -colorspace gray -depth 8 txt:- |
    awk -F'[ ,:()]+' 'NR > 1 { v = $4 + 0; c = v < 64 ? "b" : (v > 192 ? "w" : "m");
                                if (c == last) n++; else { if (n) printf "%s:%d ", last, n; last = c; n = 1 } }
                       END { printf "%s:%d\n", last, n }'
}

# overlay_is PATTERN: captures window $WIN into $OVERLAY_SHOT (default
# $out/top.png); the overlay's top row matches the extended regular
# expression PATTERN. Below its text the overlay is light where the page is
# dark, so the first light pixel of its bottom row is where it starts; ROW
# gets the runs.
overlay_is() {
  local shot=${OVERLAY_SHOT:-$out/top.png}
  import -window "$WIN" "$shot" 2>/dev/null || return 1
  local bottom page
  bottom=$(runs "$shot" 31)
  page=${bottom%% *}
  [[ $page =~ ^b:[0-9]+$ && $bottom != "$page" ]] || { ROW="no overlay"; return 1; }
  ROW=$(runs "$shot" 0 "${page#b:}")
  [[ $ROW =~ $1 ]]
}

# last_preedit TRACE: the last pre-edit the calculator's trace recorded, as
# "CARET FEEDBACK TEXT" (see platform/ime_trace.h); empty when none.
last_preedit() {
  local line
  line=$(grep -E '^(preedit|done)( |$)' "$1" 2>/dev/null | tail -n 1) || true
  [[ $line == preedit\ * ]] && echo "${line#preedit }"
  return 0
}

# expected_runs CARET FEEDBACK UNIT BAR: the overlay's top row as the
# calculator draws a pre-edit of full-width characters UNIT pixels wide: the
# first target clause (feedback reverse or highlight) dark, the rest light,
# and the caret's bar (BAR pixels, light) inside the part that holds the
# caret; in the words of runs.
expected_runs() {
  local caret=$1 feedback=$2 unit=$3 bar=$4
  local n=${#feedback} before=${feedback%%[134567]*}
  local s=${#before} tail=${feedback:${#before}}
  local target=${tail%%[02]*}
  local t=${#target}
  # Pieces in order: colour and width; the bar goes at the caret.
  local pieces=() k=$caret
  [ "$k" -le "$n" ] || k=$n
  if [ "$t" = 0 ]; then
    pieces=("w:$((k * unit))" "w:$bar" "w:$(((n - k) * unit))")
  elif [ "$s" -gt 0 ] && [ "$k" -le "$s" ]; then
    pieces=("w:$((k * unit))" "w:$bar" "w:$(((s - k) * unit))" "b:$((t * unit))" "w:$(((n - s - t) * unit))")
  elif [ "$k" -le $((s + t)) ]; then
    pieces=("w:$((s * unit))" "b:$(((k - s) * unit))" "w:$bar" "b:$(((s + t - k) * unit))" "w:$(((n - s - t) * unit))")
  else
    pieces=("w:$((s * unit))" "b:$((t * unit))" "w:$(((k - s - t) * unit))" "w:$bar" "w:$(((n - k) * unit))")
  fi
  local out="" colour="" width=0 piece
  for piece in "${pieces[@]}"; do
    [ "${piece#*:}" = 0 ] && continue
    if [ "${piece%%:*}" = "$colour" ]; then
      width=$((width + ${piece#*:}))
    else
      [ -n "$colour" ] && out+="$colour:$width "
      colour=${piece%%:*} width=${piece#*:}
    fi
  done
  echo "$out$colour:$width"
}

# runs_near ACTUAL EXPECTED: the same colours in the same order, each run
# within 2 pixels of its expected width (glyph edges blend).
runs_near() {
  local actual=($1) expected=($2) i a e
  [ ${#actual[@]} = ${#expected[@]} ] || return 1
  for i in "${!actual[@]}"; do
    a=${actual[i]} e=${expected[i]}
    [ "${a%%:*}" = "${e%%:*}" ] || return 1
    local d=$((${a#*:} - ${e#*:}))
    [ ${d#-} -le 2 ] || return 1
  done
}
