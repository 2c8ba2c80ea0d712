#!/usr/bin/env bash
# Builds the web page with Debian's emscripten (the workflow preset `web`, in build-web/) and serves it
# on this machine only (127.0.0.1), printing the address. The page is plain static files
# (build-web/web/site/) that any static web server can serve.
#
#   bash scripts/web.sh [port=8000]
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}
bash scripts/setup.sh web
CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)} cmake --workflow --preset web
echo "Vardel in the browser: http://127.0.0.1:$port/  (Ctrl+C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/web/site
