#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package of orbivex: the browser version's single page
# (scripts/build-web.sh into BUILD_DIR/web), a Release build of the program
# in build-deb/ (or the folder given), compiled with Debian's hardening flags,
# then `cpack -G DEB`. Prints the path of the .deb as its last line.
# Usage: scripts/build-deb.sh [BUILD_DIR]     (JOBS=N limits the parallel jobs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-deb}")
jobs=${JOBS:-$(nproc)}

for tool in cmake ninja cpack dpkg-buildflags dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "build-deb: $tool is missing (scripts/install-deps.sh test installs it)" >&2; exit 1; }
done

# The flags a Debian package build uses, with every hardening feature on
# (stack protector, fortified libc calls, read-only relocations bound at load).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

# The page in one file that the package installs for use in a browser.
WEB_JOBS=$jobs "$root/scripts/build-web.sh" "$build/web" >/dev/null
page=$build/web/orbivex.html
[ -s "$page" ] || { echo "build-deb: scripts/build-web.sh wrote no $page" >&2; exit 1; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBIVEX_WEB_PAGE="$page" \
  -DORBIVEX_TESTS=OFF -DORBIVEX_BENCH=OFF -DORBIVEX_FUZZ=OFF -DORBIVEX_SANITIZE=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j"$jobs"
log=$(cd "$build" && cpack -G DEB 2>&1) || { echo "$log" >&2; exit 1; }
deb=$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' <<<"$log")
[ -n "$deb" ] && [ -f "$deb" ] || { echo "$log" >&2; echo "build-deb: cpack made no .deb" >&2; exit 1; }
echo "$deb"
