#!/usr/bin/env bash
# The calculator as a web page: installs what it needs, builds the page with Debian's
# emscripten into build-web/site/ (the folder to copy to any web host) and
# build-web/blockcalc-<version>-web.zip, and serves it on http://127.0.0.1:8080/ until Ctrl+C.
#
#   scripts/web.sh            build and serve
#   scripts/web.sh --build    build only
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh web
# Debian's emscripten finds acorn, which its optimiser needs, only on node's own path.
export NODE_PATH=/usr/share/nodejs
if [ ! -f build-web/build.ninja ]; then
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DBLOCKCALC_GUI=OFF \
    -DBLOCKCALC_TESTS=OFF -DBLOCKCALC_BENCHMARKS=OFF -DBLOCKCALC_WERROR=ON >/dev/null
fi
cmake --build build-web
echo "The page: build-web/site/; to copy as one file: $(ls build-web/blockcalc-*-web.zip)"
[ "${1:-}" = --build ] && exit 0

echo "Serving http://127.0.0.1:8080/ (Ctrl+C stops it)"
exec /usr/bin/python3 -m http.server 8080 --bind 127.0.0.1 --directory build-web/site
