#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Regenerates assets/vga8x16.bin: the 256 glyphs (16 bytes each, code page 437
# order) of the standard VGA 8x16 font that Debian's console-data package ships.
# The PSF1 file is a 4-byte header (magic 36 04, mode, height 16) followed by
# the glyphs; a Unicode table may follow them and is dropped here.
set -euo pipefail
src=${1:-/usr/share/consolefonts/default8x16.psf.gz}
out=${2:-$(dirname "$0")/../assets/vga8x16.bin}
header=$(zcat "$src" | head -c 4 | od -An -tx1 | tr -d ' \n')
case "$header" in
  3604??10) ;;
  *) echo "extract_font: $src is not an 8x16 PSF1 font (header $header)" >&2; exit 1 ;;
esac
zcat "$src" | tail -c +5 | head -c 4096 > "$out"
[ "$(stat -c %s "$out")" = 4096 ] || { echo "extract_font: short font" >&2; exit 1; }
