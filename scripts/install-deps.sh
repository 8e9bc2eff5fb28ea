#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, only when something is missing.
set -euo pipefail
packages=(build-essential cmake pkg-config clang libclang-rt-14-dev clang-format clang-tidy
  libsdl2-dev libpng-dev fonts-dejavu-core
  libsqlite3-dev xvfb xauth imagemagick libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libstb-dev libnotify4)
# The web build and its browser test: the emscripten toolchain, a browser, Node.js with npm
# (some Node.js packages carry npm themselves; Debian's does not).
packages+=(emscripten binaryen chromium nodejs python3)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}"
fi
