#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs the browser tests: puppeteer-core at the version pinned in
# package-lock.json goes into the build tree (build-web/node, never a global
# install) and drives Debian's Chromium, and for the pictures and a set of
# stations Debian's Firefox ESR too, against build-web/site, comparing with
# the native build-test/orbivex, typing keys from the key table the native
# build writes (build-test/tests/web/key_table.json). Both must have been built.
# ORBIVEX_BROWSERS=chromium (or firefox) limits those tests to one browser.
set -euo pipefail
cd "$(dirname "$0")/../.."
node_dir=build-web/node
if [ ! -d "$node_dir/node_modules" ] || ! cmp -s tests/web/package-lock.json "$node_dir/package-lock.json"; then
  mkdir -p "$node_dir"
  cp tests/web/package.json tests/web/package-lock.json "$node_dir/"
  (cd "$node_dir" && npm ci --no-audit --no-fund --loglevel=error)
fi
NODE_PATH="$PWD/$node_dir/node_modules" node --test --test-concurrency=1 tests/web/*.test.js
