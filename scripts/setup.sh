#!/usr/bin/env bash
# Installs the Debian packages Vardel needs, and nothing that is there.
#   setup.sh game   what building and running the game needs (scripts/play.sh)
#   setup.sh web    what building and serving the web page needs (scripts/web.sh)
#   setup.sh        all of it: the game, the page, their tests, benchmarks, fuzzing and checks
# For the page (web, all) also the npm packages of web/package-lock.json, by `npm ci`: Workbox's
# build step (the offline worker) and the checks' drivers (playwright-core on Debian's chromium,
# puppeteer-core on firefox-esr, selenium-webdriver on WebKitWebDriver), axe-core, pngjs.
set -euo pipefail

game=(
  cmake make g++
  python3                           # the build turns the translations (po/*.po) into a C++ table
  qt6-base-dev libgl-dev            # Qt 6 Widgets and the OpenGL headers its CMake files ask for
  qt6-wayland                       # Qt's Wayland platform: native windows on a Wayland session
  libqt6svg6                        # Qt's SVG image plugin: the window icon is an SVG
  fonts-ipafont-gothic              # Japanese Gothic face for the captions and messages
  fonts-wine                        # Tahoma-metric faces for the form's font
  fonts-dejavu-core                 # fallback sans
)
web=(
  cmake make
  emscripten                        # the core and the page in WebAssembly (with node)
  python3                           # a static web server (scripts/web.sh); the translations' table; the page's panel (Form1.ui)
  librsvg2-bin                      # rsvg-convert: the page's PNG icons from the desktop's SVG
)
tests=(
  pkg-config
  libgtest-dev libgmock-dev         # unit tests
  libbenchmark-dev                  # benchmarks
  clang libclang-rt-14-dev          # fuzz targets: clang and libFuzzer's runtime (fuzz/run.sh)
  valgrind                          # leak check of the form's start and close
  xvfb xauth                        # xvfb-run: an X server for the X11 tests and bench/run.sh
  libxcb1-dev                       # the X11 tests read the screen back through xcb
  xdotool                           # the X11 held-key test types on the keyboard through XTEST
  orca speech-dispatcher speech-dispatcher-audio-plugins espeak-ng  # a real screen reader listens
  at-spi2-core                      # the accessibility bus Orca and the program meet on
  openbox wmctrl x11-utils          # a window manager, its requests, xwininfo (the openbox tests)
  sway grim wtype                   # a headless Wayland compositor, its screen read back, a keyboard
  libwayland-dev                    # the Wayland test's pointer (a client of the compositor's own)
  locales                           # locale sources: the comma-locale test generates de_DE.UTF-8
  dbus-daemon                       # a session bus for the start-up measurement, as on a desktop
  g++-aarch64-linux-gnu g++-arm-linux-gnueabihf qemu-user  # cross check (scripts/cross-check.sh)
  g++-mingw-w64-x86-64 wine64       # the Windows build (MinGW-w64) and Wine to run its tests
  googletest                        # GoogleTest's sources, built for each cross target
  chromium                          # the page's checks in Chromium (playwright-core), headless
  firefox-esr                       # the page's checks in Firefox (its own WebDriver BiDi, puppeteer-core), and under Orca
  webkit2gtk-driver                 # the page's checks in WebKit: WebKitWebDriver and its MiniBrowser
  gettext                           # msgfmt --check on the translations (po/*.po)
  desktop-file-utils                # desktop-file-validate on the desktop entry
)
case "${1:-all}" in
  game) packages=("${game[@]}") ;;
  web) packages=("${web[@]}") ;;
  all) packages=("${game[@]}" "${web[@]}" "${tests[@]}") ;;
  *) echo "usage: $0 [game|web|all]" >&2; exit 2 ;;
esac
if [ "${VARDEL_SETUP_EXTRA:-}" != "" ]; then
  read -r -a extra <<<"$VARDEL_SETUP_EXTRA"
  packages+=("${extra[@]}")
fi

# npm comes with some builds of node; Debian's node needs its own package.
if [ "${1:-all}" != game ] && ! command -v npm >/dev/null; then
  packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" = "installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  # Another install may hold dpkg's lock for a while: wait for it.
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    "${sudo[@]}" apt-get update -q && break
    sleep 15
  done
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
      -o DPkg::Lock::Timeout=300 "${missing[@]}" && break
    [ "$attempt" -eq 10 ] && exit 1
    sleep 15
  done
fi

# The page's npm packages, exactly as locked; again only when the lock file changed.
if [ "${1:-all}" != game ]; then
  web="$(cd "$(dirname "$0")/../web" && pwd)"
  if ! cmp -s "$web/package-lock.json" "$web/node_modules/.installed-lock.json" 2>/dev/null; then
    (cd "$web" && npm ci --no-audit --no-fund --loglevel=error &&
       cp package-lock.json node_modules/.installed-lock.json)
  fi
fi
