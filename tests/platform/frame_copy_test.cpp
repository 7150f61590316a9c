// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/frame_copy.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/vga_adapter.h"

namespace orbivex {
namespace {

// The two surfaces' pixel layouts put the same palette colour in their own
// byte order.
TEST(FrameCopy, PaletteWordsPlaceEachChannelWhereTheFormatSays) {
  VgaAdapter vga;
  vga.setPaletteRegister(3, 0x3F);  // bright white: 255, 255, 255
  vga.setPaletteRegister(4, 0x04);  // red at two thirds: 170, 0, 0
  const PaletteWords xrgb = paletteWords(vga, PixelFormat{16, 8, 0, 0});
  const PaletteWords rgba = paletteWords(vga, PixelFormat{0, 8, 16, 0xFF000000u});
  EXPECT_EQ(xrgb[3], 0x00FFFFFFu);
  EXPECT_EQ(rgba[3], 0xFFFFFFFFu);
  EXPECT_EQ(xrgb[4], 0x00AA0000u);
  EXPECT_EQ(rgba[4], 0xFF0000AAu);
}

TEST(FrameCopy, ADamagedBandIsItsTextRowBetweenTheMarkedColumns) {
  VgaAdapter::Damage damage;
  damage.x0[2] = 8;
  damage.x1[2] = 24;
  const PixelRect band = damagedBand(damage, 2);
  EXPECT_EQ(band.x, 8);
  EXPECT_EQ(band.y, 2 * screen::kCellHeight);
  EXPECT_EQ(band.width, 16);
  EXPECT_EQ(band.height, screen::kCellHeight);
  EXPECT_EQ(damagedBand(damage, 3).width, 0) << "a clean row";
}

// A rectangle copied into a buffer of its own width matches the picture's
// pixels through the palette, and nothing past its edge is written.
TEST(FrameCopy, CopyRectTakesTheRectangleThroughThePalette) {
  VgaAdapter vga;
  vga.writeString(0, 0, 0x1E, "AB");  // yellow on blue
  const PaletteWords palette = paletteWords(vga, PixelFormat{16, 8, 0, 0});
  const PixelRect rect{4, 2, 9, 5};
  std::vector<std::uint32_t> out(static_cast<std::size_t>(rect.width * rect.height) + 1, 0xDEADBEEFu);
  copyRect(vga, palette, rect, out.data(), static_cast<std::size_t>(rect.width));
  bool sawForeground = false;
  for (int y = 0; y < rect.height; ++y) {
    for (int x = 0; x < rect.width; ++x) {
      const std::uint8_t index = vga.pixels()[static_cast<std::size_t>(rect.y + y) * VgaAdapter::kWidth +
                                              static_cast<std::size_t>(rect.x + x)];
      EXPECT_EQ(out[static_cast<std::size_t>(y * rect.width + x)], palette[index & 15]) << x << "," << y;
      sawForeground |= (index & 15) == 0x0E;
    }
  }
  EXPECT_TRUE(sawForeground) << "the rectangle holds part of a glyph";
  EXPECT_EQ(out.back(), 0xDEADBEEFu);
}

}  // namespace
}  // namespace orbivex
