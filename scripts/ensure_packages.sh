# ensure_packages PKG...: installs the Debian packages that are missing.
# As root it runs apt-get (updating the lists first when they are empty or the
# install fails); otherwise it names the exact command and fails.
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local line="apt-get install -y ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them as root with:" >&2
    echo "  apt-get update && $line" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if [ -z "$(ls -A /var/lib/apt/lists 2>/dev/null | grep -v -e lock -e partial)" ]; then
    apt-get update -qq
  fi
  if ! apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# Packages the program needs to build and run.
RUN_PACKAGES=(build-essential cmake pkg-config libsdl1.2-dev libsdl-ttf2.0-dev libx11-dev libcli11-dev libcsv-dev libzip-dev
              libfreexl-dev libxml2-dev fontconfig fonts-dejavu-core libcairo2-dev libfontconfig-dev nettle-dev
              libboost-math-dev rapidjson-dev)
# Further packages for the tests, benchmarks, generators and end-to-end runs.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev python3 xvfb xauth xdotool imagemagick
               x11-utils x11-xkb-utils libxtst-dev fonts-freefont-ttf zlib1g-dev libxml2-dev
               uim-xim uim-anthy anthy fonts-vlgothic locales console-data libnss-wrapper
               ibus ibus-hangul dbus-x11 fonts-nanum
               python3-cairo desktop-file-utils appstream man-db groff-base poppler-utils
               clang libclang-rt-14-dev llvm python3-scipy python3-numpy)
# Further packages for building the Debian package and checking it.
PACKAGE_PACKAGES=(dpkg-dev file lintian)

# configure_and_build program|all: configures build/ and builds the program
# alone (without the test and benchmark packages) or everything.
configure_and_build() {
  local root what=${1:-all} with
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  if [ "$what" = program ]; then with=OFF; else with=ON; fi
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVORAN_TESTS=$with -DVORAN_BENCH=$with >/dev/null
  if [ "$what" = program ]; then
    cmake --build "$root/build" -j "$(nproc)" --target voran
  else
    cmake --build "$root/build" -j "$(nproc)"
  fi
}

# configure_sanitized address|thread: configures the clang build with
# sanitizers beside build/: build-asan (AddressSanitizer and
# UndefinedBehaviorSanitizer, with the fuzz targets) or build-tsan
# (ThreadSanitizer). The caller builds what it needs.
configure_sanitized() {
  local root kind=$1 dir sanitize fuzz=OFF
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  if [ "$kind" = thread ]; then
    dir=build-tsan sanitize=thread
  else
    dir=build-asan sanitize=address,undefined fuzz=ON
  fi
  # -O1 and line tables only: these builds are for finding faults, the
  # sanitizers' reports need no more than file and line, and the compiler and
  # linker spend far less time on the test programs.
  cmake -S "$root" -B "$root/$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DVORAN_SANITIZE=$sanitize -DVORAN_FUZZ=$fuzz -DVORAN_TESTS=ON -DVORAN_BENCH=OFF >/dev/null
}
