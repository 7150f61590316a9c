// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Reading back what the program wrote or shows, for the tests only: the PNG
// of a picture and the text of a row of cells.

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/vga_adapter.h"

namespace orbivex::test_support {

// A PNG (8-bit RGB or RGBA) as packed RGB; false when the file is missing or
// not such a PNG.
inline bool readPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

// `count` cells of a row as the BIOS read-back recognises them, 00h as a
// blank.
inline std::string cellsText(const VgaAdapter& vga, int column, int row, int count) {
  std::string text;
  for (int c = column; c < column + count; ++c) {
    const std::uint8_t ch = vga.characterAt(c, row);
    text += ch == 0 ? ' ' : static_cast<char>(ch);
  }
  return text;
}

}  // namespace orbivex::test_support
