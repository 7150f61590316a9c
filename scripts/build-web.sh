#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the browser version of orbivex into build-web/ (or the folder
# given): site/ with index.html, its style sheets and scripts, orbivex.js,
# orbivex.wasm, the web-app manifest and the service worker, a folder any
# static web server can serve; and orbivex.html, the same page in one
# self-contained file to open from disk.
# Usage: scripts/build-web.sh [OUT_DIR]     (WEB_JOBS=N limits the parallel jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build-web}")
scripts/install-deps.sh web
# Debian installs the JavaScript modules emscripten's optimiser needs
# (acorn) where node does not look by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DORBIVEX_SITE_DIR="$out/site" -DORBIVEX_SINGLE_FILE="$out/orbivex.html" >/dev/null
cmake --build "$out/cmake" -j"${WEB_JOBS:-6}"
echo "site: $out/site"
echo "single file: $out/orbivex.html"
