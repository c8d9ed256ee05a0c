#!/usr/bin/env bash
# The web page's tests: the page built with emscripten (scripts/web.sh --build) and driven in
# Debian's headless chromium (tests/web/browser_test.py), then its core held against the
# desktop window in the native build (web_desktop_test, which reads the same case tables).
# The browser test's last line is "N passed, N failed".
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/web.sh --build
./scripts/install-deps.sh

# axe-core, the accessibility check, from npm into the build folder.
if [ ! -f build-web/npm/node_modules/axe-core/axe.min.js ]; then
  mkdir -p build-web/npm
  (cd build-web/npm && npm install --no-audit --no-fund --silent axe-core@4.14.1)
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLOCKCALC_WERROR=ON >/dev/null
cmake --build build --target web_desktop_test
(cd build && ctest --output-on-failure -R "^web_" -j "$(nproc)")

/usr/bin/python3 tests/web/browser_test.py build-web/site \
  --axe build-web/npm/node_modules/axe-core/axe.min.js
