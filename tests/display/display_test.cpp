// SPDX-License-Identifier: GPL-2.0-or-later
// The text renderer, checked on the picture itself.

#include "display/display.h"

#include <gtest/gtest.h>

#include <string>

#include "headless/headless_platform.h"

namespace orbivex {
namespace {

// Draws through Display onto a headless VGA adapter and judges the result by the colour index of
// single pixels, by text read back from the picture and by the rendered RGB. The fixture captures
// the font, switches to graphics mode and hands each of its tests a fresh, black picture. The last
// two tests use no fixture: they build their own platform and follow its simulated clock, its tone
// records and a scripted keyboard.
class DisplayTest : public ::testing::Test {
 protected:
  DisplayTest() : display(platform) {
    display.captureRomFont();
    platform.vga().setVideoMode(VgaAdapter::kGraphicsMode);
  }
  std::uint8_t px(int x, int y) const { return platform.vga().pixel(x, y); }
  // Colours found in the cell, as a bit set over the 16 indexes.
  std::uint32_t coloursInCell(int c, int r) const {
    // Cells are 8 by 16 pixels, so cell (10, 5) covers x 80..87 and y 80..95. A cell with black
    // and white pixels only gives bits 0 and 15.
    std::uint32_t set = 0;
    for (int y = 16 * r; y < 16 * r + 16; ++y)
      for (int x = 8 * c; x < 8 * c + 8; ++x) set |= 1u << px(x, y);
    return set;
  }
  // Must stay declared before display, which is constructed from it: members are built in
  // declaration order.
  HeadlessPlatform platform;
  Display display;
};

TEST_F(DisplayTest, WideTitleCoversExactlyItsSpan) {
  const std::string title = "NOISE FIGURE -- ORBI VEX CALCULATOR";
  ASSERT_EQ(title.size(), 35u);
  // Double-size column 2 starts at x = 16 * 2 + 8 = 40, and 35 characters of 16 pixels end at 599.
  display.drawWideText(2, 1, title);
  int minX = 640, maxX = -1, minY = 480, maxY = -1;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (px(x, y) != 0) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  // Lit pixels stay inside x 40..599, y 16..47, and the whole span was
  // written: fill the span first with colour 5 and every pixel must change.
  EXPECT_GE(minX, 40);
  EXPECT_LE(maxX, 599);
  EXPECT_GE(minY, 16);
  EXPECT_LE(maxY, 47);
  // Cell rows 0..3 are y 0..63, a margin above and below the title. Colour 5 is neither text nor
  // background, so a background pixel left unwritten shows up too.
  display.clearWindow(5, 0, 0, 79, 3);
  display.drawWideText(2, 1, title);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool inside = x >= 40 && x <= 599 && y >= 16 && y <= 47;
      ASSERT_EQ(px(x, y) == 5, !inside) << "pixel " << x << "," << y;
    }
  // Each glyph pixel became a 2x2 block of the same colour.
  for (int y = 16; y < 48; y += 2)
    for (int x = 40; x < 600; x += 2) {
      const std::uint8_t v = px(x, y);
      ASSERT_TRUE(px(x + 1, y) == v && px(x, y + 1) == v && px(x + 1, y + 1) == v) << x << "," << y;
    }
}

TEST_F(DisplayTest, XorAttributeShowsYellowOnBarAndUndoesItself) {
  display.clearWindow(3, 10, 5, 10, 5);
  // The top bit of 9Dh asks for XOR and the low four bits give colour 13.
  display.setTextAttr(0x9D);
  display.drawTextAttr(10, 5, "\x9D");
  // In binary 0011 XOR 1101 is 1110, colour 14. Background pixels are left alone and stay 3.
  EXPECT_EQ(coloursInCell(10, 5), (1u << 3) | (1u << 14)) << "glyph colour 3 XOR 13 = 14 on colour 3";
  display.drawTextAttr(10, 5, "\x9D");
  EXPECT_EQ(coloursInCell(10, 5), 1u << 3) << "second XOR restores the plain fill";
}

TEST_F(DisplayTest, AttributeHighBitsAreIgnoredWithoutXor) {
  // The top bit of 3Ah is clear, so the cell is replaced: glyph in colour 10, background black,
  // and the 3 in the high half shows nowhere.
  display.setTextAttr(0x3A);
  display.drawTextAttr(4, 4, "G");
  EXPECT_EQ(coloursInCell(4, 4), (1u << 0) | (1u << 10));
}

TEST_F(DisplayTest, PlainTextReplacesColouredCellCompletely) {
  display.setTextAttr(0x04);
  display.drawTextAttr(20, 7, "8");
  // Drawn over a red "8" on purpose: if only the lit pixels of "1" were written, colour 4 would
  // remain in the cell.
  display.drawText(20, 7, "1");
  EXPECT_EQ(coloursInCell(20, 7), (1u << 0) | (1u << 15));
  // Exactly the glyph of "1": read back recognises it.
  EXPECT_EQ(display.readCharAt(20, 7), '1');
  const std::vector<std::uint8_t> before = platform.vga().pixels();
  display.drawText(20, 7, "");
  EXPECT_EQ(platform.vga().pixels(), before) << "an empty text draws nothing";
}

TEST_F(DisplayTest, ReadBackTurnsBlankBlockAndUnknownCellsIntoBlanks) {
  display.drawText(11, 3, "1.5");                         // cells 11..13
  display.drawText(14, 3, "\xDB");                        // full block
  display.writeVideoByte(16 * 3 + 5, 15, 0x81);           // a pattern that is no glyph
  // Cells 14 (block), 15 (unknown pattern) and 16 (untouched) each give a blank, so the result
  // keeps its length of six.
  EXPECT_EQ(display.readScreenText(10, 3, 6), "1.5   ");  // reads cells 11..16
  EXPECT_EQ(display.readScreenText(10, 3, 0), "");
  // Filled colour bar: every pixel set, so it reads as the full block.
  display.clearWindow(3, 30, 3, 30, 3);
  // Unlike readScreenText, readCharAt reports the block as itself.
  EXPECT_EQ(display.readCharAt(30, 3), 0xDB);
}

TEST_F(DisplayTest, ClearWindowFillsExactlyItsCells) {
  // Columns 1..78 are x 8..631 and row 29 is y 464..479, the bottom of the picture.
  display.clearWindow(3, 1, 29, 78, 29);
  for (int y = 440; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool inside = x >= 8 && x <= 631 && y >= 464;
      ASSERT_EQ(px(x, y), inside ? 3 : 0) << x << "," << y;
    }
  display.clearWindow(0x1F, 0, 0, 0, 0);
  EXPECT_EQ(px(0, 0), 15) << "only the low four bits of the colour count";
}

TEST_F(DisplayTest, PaletteChangeRecoloursWithoutRedraw) {
  display.setTextAttr(0x04);
  display.drawTextAttr(0, 0, "X");
  const std::vector<std::uint8_t> indexes = platform.vga().pixels();
  // Finds the first pixel with index 4 and returns its rendered colour, three bytes per pixel. The
  // -1 values can match no real colour.
  auto rgbAtGlyph = [&] {
    const auto rgb = platform.vga().renderRgb();
    for (std::size_t i = 0; i < indexes.size(); ++i)
      if (indexes[i] == 4) return std::array<int, 3>{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
    return std::array<int, 3>{-1, -1, -1};
  };
  EXPECT_EQ(rgbAtGlyph(), (std::array<int, 3>{0xAA, 0, 0})) << "default register 4 is red";
  // In 26h = 100110b both red bits and the strong green bit are set, which gives FF, AA, 0. The
  // third argument becomes the border.
  display.setPaletteEntry(4, 0x26, 0x11);
  EXPECT_EQ(platform.vga().pixels(), indexes);
  EXPECT_EQ(rgbAtGlyph(), (std::array<int, 3>{0xFF, 0xAA, 0})) << "26h is orange";
  EXPECT_EQ(platform.vga().border(), 0x11);
}

TEST_F(DisplayTest, VideoByteSetsWhiteAndBlack) {
  display.clearWindow(5, 0, 0, 1, 0);
  // The top bit is the leftmost pixel: F0h lights x 8..11, and its clear bits overwrite colour 5
  // with black at x 12..15.
  display.writeVideoByte(7, 1, 0xF0);
  for (int p = 0; p < 8; ++p) EXPECT_EQ(px(8 + p, 7), p < 4 ? 15 : 0) << p;
  EXPECT_EQ(px(7, 7), 5);
  EXPECT_EQ(px(8, 6), 5);
}

TEST(KeyAndTone, ErrorToneLastsFourTenthsAtTheTimerFrequency) {
  HeadlessPlatform platform;
  Display display(platform);
  const std::uint64_t start = platform.nowMicros();
  display.errorTone();
  display.errorTone();
  ASSERT_EQ(platform.tones().size(), 2u);
  for (const ToneRecord& t : platform.tones()) {
    EXPECT_EQ(t.endMicros - t.startMicros, 400000u);
    EXPECT_NEAR(t.hz, 877.3, 0.05);
  }
  // Each call returns only after its tone has ended on the simulated clock, so the second starts
  // where the first stops.
  EXPECT_EQ(platform.tones()[1].startMicros, platform.tones()[0].endMicros) << "tones follow one another";
  EXPECT_EQ(platform.nowMicros() - start, 800000u);
}

TEST(KeyAndTone, ReadKeyKeepsScanCodeAndKeysTypedDuringToneWait) {
  HeadlessPlatform platform;
  ASSERT_TRUE(platform.addScript("<wait:100>x<A-x><kUp><Up>"));
  Display display(platform);
  display.errorTone();  // the 100 ms wait passes during the tone
  EXPECT_EQ(display.readKey(), 'x');
  EXPECT_EQ(display.lastScanCode(), 0x2D);
  // A key without a character returns 0, and only the scan code tells which it was.
  EXPECT_EQ(display.readKey(), 0x00);
  EXPECT_EQ(display.lastScanCode(), 0x2D) << "Alt+X shares the scan code of x";
  EXPECT_EQ(display.readKey(), 0x00);
  EXPECT_EQ(display.lastScanCode(), 0x48);
  // The keypad's Up led with 0, the separate Up key leads with E0h. Both have scan code 48h, so a
  // caller has to accept either lead value.
  EXPECT_EQ(display.readKey(), 0xE0);
  EXPECT_EQ(display.lastScanCode(), 0x48);
  EXPECT_THROW(display.readKey(), ScriptExhausted);
}

}  // namespace
}  // namespace orbivex
