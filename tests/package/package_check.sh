#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package with scripts/build-deb.sh into BUILD_DIR and
# checks what a user would install from it: the stripped program answers
# --version with the project's version, the manual page and changelog are
# compressed the Debian way, the desktop entry and the AppStream metainfo
# validate, the browser version is there as one self-contained page that the
# manual page names, the dependencies were found from the binary, and lintian reports
# no errors. Exits 77 (skipped) when the Debian tools are missing.
# Usage: package_check.sh SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
src=$1
build=$2
version=$3

for tool in dpkg-deb dpkg-shlibdeps lintian appstreamcli file gzip; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if ! "$src/scripts/build-deb.sh" "$build" >"$scratch/build.log" 2>&1; then
  cat "$scratch/build.log"
  echo "FAIL: scripts/build-deb.sh $build"
  exit 1
fi
deb=$(tail -n 1 "$scratch/build.log")
root=$scratch/root
dpkg-deb -x "$deb" "$root"

failures=0
fail() {
  echo "FAIL: $1"
  echo "  expected: $2"
  echo "  got:      $3"
  failures=$((failures + 1))
}

arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "orbivex_${version}_${arch}.deb" ] ||
  fail "package file name" "orbivex_${version}_${arch}.deb" "$(basename "$deb")"

# The program: stripped, and its version is the project's.
bin=$root/usr/bin/orbivex
if [ -x "$bin" ]; then
  kind=$(file -b "$bin")
  [[ $kind == *", stripped"* ]] || fail "usr/bin/orbivex is stripped" "file says ..., stripped" "$kind"
  got=$("$bin" --version 2>&1) || true
  [ "$got" = "orbivex $version" ] || fail "orbivex --version" "orbivex $version" "$got"
else
  fail "the program is installed" "an executable usr/bin/orbivex" "$(ls -l "$root/usr/bin" 2>&1)"
fi

# Compressed documents: gzip without a stored name or time stamp (gzip -n), so
# a rebuild gives the same bytes; the text inside names this version.
gz_check() {
  local path=$1 first_line_pattern=$2 file=$root/$1
  if [ ! -f "$file" ]; then
    fail "$path is installed" "a file" "none"
    return
  fi
  gzip -t "$file" 2>/dev/null || { fail "$path is gzip data" "gzip -t passes" "$(file -b "$file")"; return; }
  # Header bytes 3..7: flags (08h = a file name follows) and the time stamp.
  local header
  header=$(od -An -tx1 -j3 -N5 "$file" | tr -d ' \n')
  [ "$header" = 0000000000 ] || fail "$path has no name or time stamp in its gzip header" "flags 00, mtime 0" "$header"
  local first
  first=$(gzip -dc "$file" | head -n 1)
  [[ $first == *$first_line_pattern* ]] || fail "$path names version $version" "a first line with '$first_line_pattern'" "$first"
}
gz_check usr/share/man/man1/orbivex.1.gz "\"orbivex $version\""
gz_check usr/share/doc/orbivex/changelog.gz "orbivex ($version)"
copyright=$root/usr/share/doc/orbivex/copyright
if [ -s "$copyright" ]; then
  # Machine-readable: the program under GPL-2+, the font under GPL-2, and
  # every licence named has its paragraph with the text or its pointer.
  grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' "$copyright" ||
    fail "the copyright file is machine-readable" "a Format: line of copyright-format 1.0" "$(head -n 1 "$copyright")"
  got=$(awk '/^Files:/ { files = $2 } /^License:/ && files != "" { print files "=" $2; files = "" }' "$copyright" | tr '\n' ' ')
  [ "$got" = "*=GPL-2+ assets/vga8x16.bin=GPL-2 " ] ||
    fail "the licences of the copyright file" "*=GPL-2+ assets/vga8x16.bin=GPL-2" "$got"
  for licence in GPL-2+ GPL-2; do
    grep -A12 "^License: $licence\$" "$copyright" | grep -q '/usr/share/common-licenses/GPL-2' ||
      fail "the copyright file's $licence paragraph" "a pointer to /usr/share/common-licenses/GPL-2" \
        "$(grep -A3 "^License: $licence\$" "$copyright")"
  done
else
  fail "usr/share/doc/orbivex/copyright is installed" "a file" "none"
fi

# The browser version in one file: the page with its scripts, style sheets
# and WebAssembly inside, loading nothing from beside it; the manual page
# tells where it is.
page=$root/usr/share/orbivex/orbivex.html
if [ -s "$page" ]; then
  head=$(head -c 15 "$page")
  [ "$head" = "<!doctype html>" ] || fail "usr/share/orbivex/orbivex.html is a page" "<!doctype html>" "$head"
  outside=$(grep -oiE '<(script|link)[^>]*(src|href)="[^"#:]+"' "$page" | grep -viE 'href="data:' || true)
  [ -z "$outside" ] || fail "the page loads no file beside it" "no <script src> or <link href> to a file" "$outside"
  grep -q 'data:application/octet-stream;base64,AGFzbQ' "$page" ||
    fail "the page holds its WebAssembly" "a base64 module (\\0asm) in the page" "none"
  grep -q 'orbivex-station' "$page" || fail "the page keeps the station" "the storage key orbivex-station" "none"
else
  fail "usr/share/orbivex/orbivex.html is installed" "a file" "none"
fi
if [ -f "$root/usr/share/man/man1/orbivex.1.gz" ]; then
  gzip -dc "$root/usr/share/man/man1/orbivex.1.gz" | grep -q '/usr/share/orbivex/orbivex.html' ||
    fail "the manual page names the browser page" "/usr/share/orbivex/orbivex.html" "not in orbivex.1"
fi

# The desktop entry, and the icon it names.
desktop=$root/usr/share/applications/orbivex.desktop
if [ -f "$desktop" ]; then
  if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate orbivex.desktop" "no errors" "$out"
  else
    echo "note: desktop-file-validate is missing (desktop-file-utils); the desktop entry is not validated"
  fi
  categories=$(sed -n 's/^Categories=//p' "$desktop")
  [[ ";$categories" == *";HamRadio;"* ]] || fail "the desktop entry's categories" "HamRadio among them" "$categories"
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
    fail "the desktop entry's icon is installed" "usr/share/icons/hicolor/scalable/apps/$icon.svg" \
      "$(find "$root/usr/share/icons" -type f 2>/dev/null | sed "s|$root/||")"
else
  fail "usr/share/applications/orbivex.desktop is installed" "a file" "none"
fi

# The AppStream metainfo: valid, for this release, launching that entry.
mapfile -t metainfo < <(find "$root/usr/share/metainfo" -name '*.metainfo.xml' 2>/dev/null)
if [ ${#metainfo[@]} -eq 1 ]; then
  out=$(appstreamcli validate --no-net "${metainfo[0]}" 2>&1) ||
    fail "appstreamcli validate --no-net $(basename "${metainfo[0]}")" "validation passes" "$out"
  echo "$out"
  grep -q "<release version=\"$version\"" "${metainfo[0]}" ||
    fail "the metainfo's release" "version=\"$version\"" "$(grep '<release ' "${metainfo[0]}")"
  grep -q '<project_license>GPL-2.0-or-later</project_license>' "${metainfo[0]}" ||
    fail "the metainfo's licence" "GPL-2.0-or-later" "$(grep '<project_license' "${metainfo[0]}")"
  # The screenshot: its image is the one the package installs, and the
  # size given is that image's.
  shot=$root/usr/share/orbivex/screenshots/main-screen.png
  if [ -f "$shot" ]; then
    size=$(file -b "$shot" | sed -n 's/.* \([0-9]*\) x \([0-9]*\),.*/width="\1" height="\2"/p')
    grep -q "<image type=\"source\" $size>https://[^<]*/main-screen.png</image>" "${metainfo[0]}" ||
      fail "the metainfo's screenshot" "an image of $size at a web address ending in main-screen.png" \
        "$(grep '<image' "${metainfo[0]}")"
  else
    fail "the screenshot is installed" "usr/share/orbivex/screenshots/main-screen.png" "none"
  fi
  grep -q '<launchable type="desktop-id">orbivex.desktop</launchable>' "${metainfo[0]}" ||
    fail "the metainfo launches the desktop entry" "desktop-id orbivex.desktop" "$(grep '<launchable' "${metainfo[0]}")"
else
  fail "one metainfo file in usr/share/metainfo" "1 file" "${#metainfo[@]}"
fi

# Dependencies found from the binary by dpkg-shlibdeps.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libpng; do
  [[ $depends == *"$lib"* ]] || fail "Depends names $lib" "a $lib package" "$depends"
done

# lintian: every tag is printed; errors fail the test.
report=$(lintian --pedantic "$deb" 2>&1 | grep -v '^running with root privileges' || true)
echo "lintian:"
echo "${report:-(nothing)}"
errors=$(grep '^E: ' <<<"$report" || true)
[ -z "$errors" ] || fail "lintian reports no errors" "no E: lines" "$errors"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed for $deb"
  exit 1
fi
echo "package ok: $deb"
