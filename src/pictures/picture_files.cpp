// SPDX-License-Identifier: GPL-2.0-or-later
#include "pictures/picture_files.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/cp437.h"
#include "platform/rom_font.h"

namespace orbivex {

namespace {

constexpr int kCellWidth = screen::kCellWidth;
constexpr int kCellHeight = screen::kCellHeight;
using CellPattern = GlyphPattern;
// The colour of the text renderer's set pixels, and the glyph that sets all.
constexpr std::uint8_t kInk = 15;
constexpr std::uint8_t kFullBlock = 0xDB;

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

}  // namespace

std::uint8_t characterSeenAt(const VgaAdapter& vga, int column, int row) {
  if (vga.videoMode() != VgaAdapter::kGraphicsMode) return vga.characterAt(column, row);
  if (column < 0 || column >= VgaAdapter::kColumns || row < 0 || row >= VgaAdapter::kRows) return 0;
  // The cell's colours, at most two, and where the first of them is.
  const std::uint8_t first = vga.pixel(column * kCellWidth, row * kCellHeight);
  std::optional<std::uint8_t> second;
  CellPattern firstInk{};
  for (int j = 0; j < kCellHeight; ++j) {
    for (int p = 0; p < kCellWidth; ++p) {
      const std::uint8_t colour = vga.pixel(column * kCellWidth + p, row * kCellHeight + j);
      if (colour == first) {
        firstInk[static_cast<std::size_t>(j)] |= static_cast<std::uint8_t>(0x80 >> p);
      } else if (!second) {
        second = colour;
      } else if (colour != *second) {
        return 0;
      }
    }
  }
  // One colour: nothing drawn on it, but for a cell all in the renderer's ink
  // (colour 15), which only the full block (DBh) makes: the insert cursor.
  if (!second) return first == kInk ? kFullBlock : 0;
  CellPattern secondInk{};
  for (int j = 0; j < kCellHeight; ++j)
    secondInk[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(~firstInk[static_cast<std::size_t>(j)]);
  // On a black background the non-zero colour is the ink, as the BIOS reads it.
  if (first == 0 || *second == 0) {
    const CellPattern& nonZero = first == 0 ? secondInk : firstInk;
    const CellPattern& zero = first == 0 ? firstInk : secondInk;
    if (const auto ch = glyphOf(nonZero)) return *ch;
    return glyphOf(zero).value_or(0);
  }
  const auto a = glyphOf(firstInk);
  const auto b = glyphOf(secondInk);
  if (a && b) return std::min(*a, *b);
  return a ? *a : b.value_or(0);
}

std::string screenTextUtf8(const VgaAdapter& vga) {
  std::string out;
  for (int r = 0; r < VgaAdapter::kRows; ++r) {
    for (int c = 0; c < VgaAdapter::kColumns; ++c) appendUtf8(out, cp437CodePoint(characterSeenAt(vga, c, r)));
    out += '\n';
  }
  return out;
}

bool writePicturePng(const VgaAdapter& vga, const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  const std::vector<std::uint8_t> rgb = vga.renderRgb();
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, VgaAdapter::kWidth, VgaAdapter::kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < VgaAdapter::kHeight; ++y)
    png_write_row(png, rgb.data() + static_cast<std::size_t>(y) * VgaAdapter::kWidth * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fflush(file.get()) == 0 && !std::ferror(file.get());
}

}  // namespace orbivex
