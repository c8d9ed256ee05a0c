#!/usr/bin/env bash
# The web page's tests: the page built with emscripten (scripts/web.sh --build) and driven in
# Debian's headless chromium (tests/web/browser_test.py), then its core in the native build:
# alone (web_core_test) and held against the desktop window (web_desktop_test, which reads the
# same case tables). The browser test's last line is "N passed, N failed".
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/web.sh --build
./scripts/install-deps.sh

# axe-core, the accessibility check, from npm into the build folder: the version and the
# digest tests/web/package-lock.json pins, which npm checks before anything is unpacked; no
# package's scripts run. Installed again whenever the pinned files change.
mkdir -p build-web/npm
if ! cmp -s tests/web/package-lock.json build-web/npm/package-lock.json ||
   ! cmp -s tests/web/package.json build-web/npm/package.json ||
   [ ! -f build-web/npm/node_modules/axe-core/axe.min.js ]; then
  cp tests/web/package.json tests/web/package-lock.json build-web/npm/
  (cd build-web/npm && npm ci --ignore-scripts --no-audit --no-fund --silent)
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLOCKCALC_WERROR=ON >/dev/null
cmake --build build --target web_desktop_test web_core_test
(cd build && ctest --output-on-failure -R "^web_" -j "$(nproc)")
build/tests/web/web_core_test --gtest_brief=1

/usr/bin/python3 tests/web/browser_test.py build-web/site \
  --axe build-web/npm/node_modules/axe-core/axe.min.js
