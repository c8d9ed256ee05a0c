#!/usr/bin/env bash
# Installs, through apt-get, whatever of the build and test tools a Debian 12 machine lacks.
# With the argument `windows`, those of the Windows cross-build instead; with `portable`, those
# of the builds without the x87; with `qt-windows`, those that build the Windows Qt
# (scripts/build-qt-windows.sh); with `web`, those of the web page and its browser tests.
# Runs apt-get only when something is missing, with sudo when not root.
set -euo pipefail

packages=(
  # compiler and build
  g++ cmake ninja-build pkg-config
  # the sanitizer build and the fuzzers: Clang, its sanitizer and libFuzzer runtimes, and
  # llvm-symbolizer for readable reports
  clang libclang-rt-dev llvm
  # tests and benchmarks
  libgtest-dev googletest libbenchmark-dev
  # the window: Qt 6 Widgets, Qt's own texts in Russian, and a sans face close to the designed
  # Tahoma in width
  qt6-base-dev qt6-translations-l10n fonts-liberation2
  # the estimate file's reader (header-only)
  nlohmann-json3-dev
  # the user's guide as the site's page makes it, to hold against the program's guide window
  cmark-gfm
  # printing: Qt PrintSupport with its CUPS plugin, and CUPS's own answer to a job
  libqt6printsupport6 libcups2-dev
  # printing tests: a private print spooler, reading its PDFs back, the fonts they name
  cups-daemon cups-client poppler-utils fonts-dejavu-core
  # the .deb and its test: dependencies from the binary, unpacking, desktop metadata checks,
  # and the desktop's file types (xdg-mime reads them through mimetype, in the last package)
  dpkg-dev file binutils desktop-file-utils appstream shared-mime-info xdg-utils
  libfile-mimeinfo-perl
)
# `install-deps.sh windows`: the Windows cross-build's list instead (scripts/test-windows.sh);
# `portable`: the builds without the x87 (scripts/test-portable.sh).
if [ "${1:-}" = windows ]; then
  packages=(
    cmake ninja-build
    # MinGW-w64 compiler and resource compiler; GoogleTest is built from its sources
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest
    # Qt's Russian texts, compiled into the program (the .qm files are the same everywhere)
    qt6-translations-l10n
    # the estimate file's reader: one header, the same for every target
    nlohmann-json3-dev
    # runs the Windows programs, with Wine's own Tahoma, the window's font
    wine64 fonts-wine
    # a display for them, driven and read from outside: keys, the clipboard, screenshots, and
    # what the report box draws read back by OCR
    xvfb x11-utils xdotool xclip imagemagick tesseract-ocr tesseract-ocr-rus python3
    # the installer
    nsis
    # printing from the Windows program to a private spooler, its PostScript read back
    cups-daemon cups-client ghostscript
  )
elif [ "${1:-}" = portable ]; then
  packages=(
    g++ cmake ninja-build libgtest-dev googletest
    # a processor without an x87: the 64-bit ARM cross compiler, and qemu to run what it builds
    g++-aarch64-linux-gnu qemu-user
  )
elif [ "${1:-}" = web ]; then
  packages=(
    cmake ninja-build
    # the page's core in WebAssembly: Debian's emscripten, its optimiser's acorn, and node to
    # run what it builds at build time
    emscripten node-acorn nodejs
    # the user's guide as a page of the site, from its Markdown
    cmark-gfm
    # the browser tests: Debian's chromium, driven through its driver; the printed page read
    # back; the compressed sizes of the page's files
    chromium chromium-driver python3-selenium poppler-utils brotli
  )
  # npm fetches axe-core for the accessibility check; a node that brings its own npm
  # (NodeSource's) conflicts with Debian's package of it.
  command -v npm >/dev/null 2>&1 || packages+=(npm)
elif [ "${1:-}" = qt-windows ]; then
  packages=(
    cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    # the host's Qt tools (moc, rcc, uic), which must be the version the source is
    qt6-base-dev qt6-base-dev-tools
    # apt-get source unpacks with dpkg-source; the tarballs are xz
    dpkg-dev xz-utils
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
# On a machine others use too, another apt may hold the lock: wait for it rather than fail.
lock=(-o DPkg::Lock::Timeout=1200)
"${sudo[@]}" apt-get "${lock[@]}" update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${lock[@]}" install -y -qq \
  --no-install-recommends "${missing[@]}"
