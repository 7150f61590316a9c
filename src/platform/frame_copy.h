// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the screen back ends (the window, the page's canvas) do with the
// adapter's picture at each present: the damaged bands as rectangles, and
// the pixels of one rectangle through the palette into the 32-bit pixels
// of their own surface.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/vga_adapter.h"

namespace orbivex {

// A rectangle of the 640x480 picture, in pixels.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The whole picture.
inline constexpr PixelRect kWholePicture{0, 0, VgaAdapter::kWidth, VgaAdapter::kHeight};

// The band of text row `row` that `damage` marks, empty when it is clean.
inline PixelRect damagedBand(const VgaAdapter::Damage& damage, int row) {
  const auto i = static_cast<std::size_t>(row);
  const int x0 = damage.x0[i];
  const int x1 = damage.x1[i];
  if (x0 >= x1) return {};
  return {x0, row * screen::kCellHeight, x1 - x0, screen::kCellHeight};
}

// Where a surface's 32-bit pixel keeps red, green and blue (bit shifts),
// and the bits every pixel has set besides (an opaque alpha).
struct PixelFormat {
  int redShift = 0;
  int greenShift = 0;
  int blueShift = 0;
  std::uint32_t fixedBits = 0;
};

// The 16 palette registers' colours as pixels of `format`.
using PaletteWords = std::array<std::uint32_t, 16>;
PaletteWords paletteWords(const VgaAdapter& vga, const PixelFormat& format);

// Copies `rect` of the picture through `palette` to `out`, whose rows are
// `stride` pixels apart (the rectangle's first pixel at out[0]).
void copyRect(const VgaAdapter& vga, const PaletteWords& palette, const PixelRect& rect, std::uint32_t* out,
              std::size_t stride);

}  // namespace orbivex
