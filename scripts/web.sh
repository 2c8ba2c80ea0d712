#!/usr/bin/env bash
# Builds the web page with Debian's emscripten (CMake preset `web`, in build-web/) and serves it
# on this machine only (127.0.0.1), printing the address. The page is plain static files
# (build-web/web/site/) that any static web server can serve.
#
#   bash scripts/web.sh [port=8000]
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}
bash scripts/setup.sh web
# -U: the toolchain's compiler and linker flags, also in a tree configured before they changed.
cmake --preset web -UCMAKE_CXX_FLAGS -UCMAKE_EXE_LINKER_FLAGS >/dev/null
cmake --build --preset web -j"$(nproc)"
echo "Vardel in the browser: http://127.0.0.1:$port/  (Ctrl+C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/web/site
