// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/frame_copy.h"

namespace orbivex {

// Turns the adapter's colour indices into a surface's 32-bit pixels in two steps: paletteWords
// builds one finished word per palette register, then copyRect needs only a table lookup per
// pixel. Words built before a palette change go on giving the old colours.
PaletteWords paletteWords(const VgaAdapter& vga, const PixelFormat& format) {
  PaletteWords words{};
  for (int i = 0; i < 16; ++i) {
    const auto rgb = VgaAdapter::rgbOf(vga.paletteRegister(i));
    words[static_cast<std::size_t>(i)] = (std::uint32_t{rgb[0]} << format.redShift) |
                                         (std::uint32_t{rgb[1]} << format.greenShift) |
                                         (std::uint32_t{rgb[2]} << format.blueShift) | format.fixedBits;
  }
  return words;
}

void copyRect(const VgaAdapter& vga, const PaletteWords& palette, const PixelRect& rect, std::uint32_t* out,
              std::size_t stride) {
  const std::vector<std::uint8_t>& px = vga.pixels();
  for (int y = 0; y < rect.height; ++y) {
    // Nothing is clipped, so the rectangle must lie inside the picture; one of zero height copies
    // nothing.
    const std::uint8_t* src =
        &px[static_cast<std::size_t>(rect.y + y) * VgaAdapter::kWidth + static_cast<std::size_t>(rect.x)];
    std::uint32_t* dst = out + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < rect.width; ++x) dst[x] = palette[src[x] & 15];
  }
}

}  // namespace orbivex
