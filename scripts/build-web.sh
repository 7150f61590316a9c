#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the browser version of orbivex into build-web/site/: index.html,
# its style sheet and script, orbivex.js and orbivex.wasm. The folder is
# self-contained; any static web server can serve it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh web
# Debian installs the JavaScript modules emscripten's optimiser needs
# (acorn) where node does not look by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B build-web/cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DORBIVEX_SITE_DIR="$PWD/build-web/site" >/dev/null
cmake --build build-web/cmake -j"${WEB_JOBS:-6}"
echo "site: $PWD/build-web/site"
