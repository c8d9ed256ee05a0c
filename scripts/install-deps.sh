#!/usr/bin/env bash
# Installs, through apt-get, whatever of the build and test tools a Debian 12 machine lacks.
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
)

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
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
  "${missing[@]}"
