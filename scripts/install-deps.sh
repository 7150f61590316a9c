#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages a build needs that this machine lacks.
# Usage: scripts/install-deps.sh [run|test|web|webtest]
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libpng-dev nlohmann-json3-dev libsdl2-dev libnova-dev)
case "${1:-run}" in
  # The browser build; its tests drive Debian's Chromium and Firefox ESR from node.
  # npm installs the page's pinned Moon ephemeris into the build tree.
  web) packages=(cmake ninja-build emscripten nodejs python3 nlohmann-json3-dev)
    command -v npm >/dev/null || packages+=(npm) ;;
  webtest) packages=(cmake ninja-build emscripten nodejs chromium firefox-esr nlohmann-json3-dev)
    # A node from elsewhere (NodeSource's nodejs) brings its own npm.
    command -v npm >/dev/null || packages+=(npm) ;;
esac
if [ "${1:-run}" = test ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev python3 clang clang-format libclang-rt-14-dev
             xvfb xauth xdotool x11-apps imagemagick
             lintian appstream desktop-file-utils file python3-ephem espeak-ng)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
