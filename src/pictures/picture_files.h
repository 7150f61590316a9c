// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Saving what the adapter shows: the picture as PNG and the screen as text.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vga_adapter.h"

namespace orbivex {

// 640x480 8-bit RGB PNG with the palette applied; false on any I/O failure.
bool writePicturePng(const VgaAdapter& vga, const std::string& path);

// The character a person sees in a cell of the graphics picture: a glyph
// drawn in any colour over any other colour. A cell showing one colour is
// blank (00h), but for one all in colour 15, which reads as the full block
// (DBh) that draws it: the insert-mode cursor; one showing two is tried with each of them as the glyph's
// ink and the other as its background, the first glyph in code order that
// fits winning; where one of the two is colour 0, the other one as ink (the
// BIOS read-back's answer) is tried first. Three colours or more, or no
// fitting glyph: 00h. In text mode, the stored character. Unlike the BIOS
// read-back (VgaAdapter::characterAt), which counts every non-zero pixel as
// ink, this reads text on the bars and boxes as well.
std::uint8_t characterSeenAt(const VgaAdapter& vga, int column, int row);

// 30 lines of 80 characters in UTF-8: each cell as characterSeenAt sees it,
// 00h as a blank and every other code as its code page 437 character.
std::string screenTextUtf8(const VgaAdapter& vga);

}  // namespace orbivex
