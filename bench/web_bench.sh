#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the browser version and measures it in headless Chromium (see
# bench/web_bench.js for what and how).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh webtest
scripts/build-web.sh >/dev/null
node_dir=build-web/node
if [ ! -d "$node_dir/node_modules" ] || ! cmp -s tests/web/package-lock.json "$node_dir/package-lock.json"; then
  mkdir -p "$node_dir"
  cp tests/web/package.json tests/web/package-lock.json "$node_dir/"
  (cd "$node_dir" && npm ci --no-audit --no-fund --loglevel=error)
fi
NODE_PATH="$PWD/$node_dir/node_modules" node bench/web_bench.js
