#pragma once
// Saving what the adapter shows: the picture as PNG and the screen as text.

#include <cstdint>
#include <string>
#include <vector>

#include "display/platform/vga_adapter.h"

namespace orbivex {

// 640x480 8-bit RGB PNG with the palette applied; false on any I/O failure.
bool writePicturePng(const VgaAdapter& vga, const std::string& path);

// Reads a PNG written by writePicturePng (or any 8-bit RGB/RGBA PNG) into
// packed RGB; false when the file is missing or not such a PNG.
bool readPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb);

// 30 lines of 80 characters in UTF-8: each cell as the read-back recognises
// it, 00h as a blank and every other code as its code page 437 character.
std::string screenTextUtf8(const VgaAdapter& vga);

}  // namespace orbivex
