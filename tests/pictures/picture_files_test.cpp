// SPDX-License-Identifier: GPL-2.0-or-later
// The picture files: the PNG of the picture and the text dump of the screen.

#include "pictures/picture_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "display/display.h"
#include "headless/headless_platform.h"
#include "platform/key_script.h"
#include "support/picture_reading.h"

namespace orbivex {
namespace {

TEST(PictureFiles, PngHoldsExactlyThePicture) {
  HeadlessPlatform p;
  ASSERT_TRUE(p.addScript("<Enter>"));
  Display d(p);
  d.captureRomFont();
  p.vga().setVideoMode(VgaAdapter::kGraphicsMode);
  d.setPaletteEntry(4, 0x26, 0);
  d.clearWindow(3, 1, 29, 78, 29);
  d.setTextAttr(0x04);
  d.drawTextAttr(3, 3, "orange");
  d.drawText(3, 5, "white");
  const std::string path = ::testing::TempDir() + "/picture_test.png";
  ASSERT_TRUE(writePicturePng(p.vga(), path));
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
  ASSERT_TRUE(test_support::readPng(path, w, h, rgb));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(rgb, p.vga().renderRgb());
  // Spot checks against the palette, so the test does not only compare the
  // writer with itself.
  auto at = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * 640 + x) * 3;
    return std::array<int, 3>{rgb[i], rgb[i + 1], rgb[i + 2]};
  };
  EXPECT_EQ(at(8, 470), (std::array<int, 3>{0, 0xAA, 0xAA})) << "colour 3 of the default palette";
  EXPECT_EQ(at(0, 470), (std::array<int, 3>{0, 0, 0}));
  std::filesystem::remove(path);
}

TEST(PictureFiles, TextDumpShowsReadBackCharacters) {
  HeadlessPlatform p;
  Display d(p);
  d.captureRomFont();
  p.vga().setVideoMode(VgaAdapter::kGraphicsMode);
  d.drawText(0, 0,
             "Temperature \xF8"
             "C");
  d.clearWindow(3, 1, 29, 2, 29);
  const std::string text = screenTextUtf8(p.vga());
  const std::string first = text.substr(0, text.find('\n'));
  EXPECT_EQ(first.substr(0, 15),
            "Temperature \xC2\xB0"
            "C");
  const std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
  EXPECT_EQ(last.substr(0, 4), "    ") << "bar cells with nothing on them read as blanks";
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 30);
}

TEST(PictureFiles, TextDumpSeesAGlyphInAnyColourOverAnyOther) {
  HeadlessPlatform p;
  Display d(p);
  d.captureRomFont();
  VgaAdapter& vga = p.vga();
  vga.setVideoMode(VgaAdapter::kGraphicsMode);
  // Row 1 is a fill of colour 3 with text XORed onto it, as the bars are drawn.
  d.clearWindow(3, 0, 1, 9, 1);
  auto xorText = [&](int column, std::uint8_t colour, std::string_view text) {
    d.setTextAttr(static_cast<std::uint8_t>(0x80 | colour));
    d.drawTextAttr(column, 1, text);
  };
  xorText(0, 0x0D, "F");  // colour 14 over 3
  xorText(1, 0x03, "x");  // colour 0 over 3: black ink
  xorText(3, 0x0D, "A");  // 'A' and 'B' over each other: four colours
  xorText(3, 0x05, "B");
  xorText(4, 0x0D, "\xDF");  // upper half in 14, lower half in 3
  d.drawText(5, 3, "\xDF");  // upper half in 15, lower half in 0
  d.drawText(6, 3, "\x08");  // white inverse bullet on black
  struct Case {
    int column, row;
    std::uint8_t seen;  // what the dump shows
    std::uint8_t bios;  // what the editor's read-back gives, unchanged
  };
  const Case cases[] = {
      {0, 1, 'F', 0xDB},   // two non-zero colours: the BIOS sees a full block
      {1, 1, 'x', 0x00},   // black ink on a colour: the BIOS sees no glyph
      {2, 1, 0x00, 0xDB},  // one colour only: nothing drawn, a blank
      {3, 1, 0x00, 0xDB},  // more than two colours: no glyph
      // Both colours read as a glyph (lower and upper half): code order
      // decides between two non-zero colours...
      {4, 1, 0xDC, 0xDB},
      // ...but on black the colour that is not 0 is the ink, as for the BIOS.
      {5, 3, 0xDF, 0xDF},
      {6, 3, 0x08, 0x08},
      {7, 3, 0x00, 0x00},  // black: blank
  };
  for (const Case& c : cases) {
    EXPECT_EQ(characterSeenAt(vga, c.column, c.row), c.seen) << "cell " << c.column << "," << c.row;
    EXPECT_EQ(vga.characterAt(c.column, c.row), c.bios) << "cell " << c.column << "," << c.row;
  }
  const std::string text = screenTextUtf8(vga);
  EXPECT_EQ(text.substr(81, 12), "Fx  \xE2\x96\x84     ") << "row 1 of the dump";
}

}  // namespace
}  // namespace orbivex
