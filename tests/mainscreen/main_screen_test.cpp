// SPDX-License-Identifier: GPL-2.0-or-later
// The main screen's fixed part, and the golden pictures of the screens a
// key script leads to.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "help/help_text.h"
#include "help/help_viewer.h"
#include "pictures/picture_files.h"
#include "support/picture_reading.h"
#include "support/session.h"

namespace orbivex::testing {
namespace {

TEST(MainScreen, FrameTitleAndBarArePixelExact) {
  Session s("");
  // Frame: outer lines at y 7 and 52 from x 20 to 619, inner at 11 and 48
  // from 24 to 615; sides two pixels wide.
  for (int x = 0; x < 640; ++x) {
    EXPECT_EQ(s.px(x, 7) == 15, x >= 20 && x <= 619) << "x=" << x;
    EXPECT_EQ(s.px(x, 52) == 15, x >= 20 && x <= 619) << "x=" << x;
    // The inner lines meet the outer rectangle's sides at x 19-20 and 619-620.
    const bool inner = (x >= 24 && x <= 615) || x == 19 || x == 20 || x == 619 || x == 620;
    EXPECT_EQ(s.px(x, 11) == 15, inner) << "x=" << x;
    EXPECT_EQ(s.px(x, 48) == 15, inner) << "x=" << x;
  }
  for (int y = 12; y <= 47; ++y)
    for (int x : {19, 20, 24, 25, 614, 615, 619, 620}) EXPECT_EQ(s.px(x, y), 15) << x << "," << y;
  for (int y = 8; y <= 51; ++y) {
    EXPECT_EQ(s.px(18, y), 0);
    EXPECT_EQ(s.px(621, y), 0);
  }
  // Title: lit pixels only within x 40..599, y 16..47, and some in both the
  // first and the last double-size cell.
  bool first = false, last = false;
  for (int y = 0; y < 64; ++y)
    for (int x = 26; x < 614; ++x)
      if (y > 12 && y < 48 && s.px(x, y) == 15) {
        EXPECT_TRUE(x >= 40 && x <= 599 && y >= 16 && y <= 47) << x << "," << y;
        first |= x < 56;
        last |= x >= 584;
      }
  EXPECT_TRUE(first && last);
  // Bottom bar: colour 3 across x 8..631, glyphs in 14 (9Dh XOR), none elsewhere.
  for (int y = 464; y < 480; ++y) {
    EXPECT_EQ(s.px(0, y), 0);
    EXPECT_EQ(s.px(639, y), 0);
    for (int x = 8; x <= 631; ++x) {
      const std::uint8_t c = s.px(x, y);
      ASSERT_TRUE(c == 3 || c == 14) << x << "," << y << " colour " << int(c);
    }
  }
  EXPECT_EQ(s.row(6).substr(20, 55), "FIRST STAGE     SECOND STAGE    THIRD STAGE     OVERALL");
  EXPECT_EQ(s.row(4).size(), 80u);
  // Selection letters are light green on colour 0.
  auto green = [&](int c, int r) {
    bool g = false;
    for (int y = 16 * r; y < 16 * r + 16; ++y)
      for (int x = 8 * c; x < 8 * c + 8; ++x) {
        EXPECT_TRUE(s.px(x, y) == 0 || s.px(x, y) == 10) << c << "," << r;
        g |= s.px(x, y) == 10;
      }
    return g;
  };
  EXPECT_TRUE(green(21, 7));   // G
  EXPECT_TRUE(green(40, 17));  // the B of "System Bandwidth"
  EXPECT_TRUE(green(14, 26));  // the M of "Distance to Moon"
}

// A golden picture: what a key script leaves on the screen, compared as
// decoded pixels with no tolerance. Each case also checks a few pixels and
// texts the design fixes, so a golden regenerated from a broken program
// cannot pass unnoticed.
struct GoldenCase {
  const char* name;  // tests/mainscreen_data/expected/<name>.png
  const char* keys;
  std::optional<FaultInjection> fault;
  std::function<void(const Session&)> designChecks;
};

// Whether some pixel of the rectangle (inclusive) has colour `c`: the first
// such pixel when one does (what EXPECT_FALSE prints), the rectangle when
// none does.
::testing::AssertionResult anyPixel(const Session& s, int x0, int y0, int x1, int y1, std::uint8_t c) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (s.px(x, y) == c)
        return ::testing::AssertionSuccess() << "pixel (" << x << ", " << y << ") has colour " << int(c);
  return ::testing::AssertionFailure() << "no pixel of colour " << int(c) << " in (" << x0 << ", " << y0 << ")-(" << x1
                                       << ", " << y1 << ")";
}

// Whether every pixel of the rectangle (inclusive) has colour `c`: the
// first pixel that has not, with the colour it has.
::testing::AssertionResult allPixels(const Session& s, int x0, int y0, int x1, int y1, std::uint8_t c) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (s.px(x, y) != c)
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << "): expected colour " << int(c) << ", got " << int(s.px(x, y));
  return ::testing::AssertionSuccess() << "every pixel of (" << x0 << ", " << y0 << ")-(" << x1 << ", " << y1
                                       << ") has colour " << int(c);
}

// The 8-bit colour the picture shows at (x, y), palette applied.
std::array<std::uint8_t, 3> rgbAt(const std::vector<std::uint8_t>& rgb, int x, int y) {
  const std::size_t i = 3 * (static_cast<std::size_t>(y) * VgaAdapter::kWidth + static_cast<std::size_t>(x));
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

void checkStartUp(const Session& s) {
  // The outer frame line of the title runs from x 20 to 619 on y 7.
  EXPECT_EQ(s.px(19, 7), 0);
  EXPECT_TRUE(allPixels(s, 20, 7, 619, 7, 15));
  EXPECT_EQ(s.px(620, 7), 0);
  // The double-size title lies within x 40..599 and reaches both ends.
  EXPECT_FALSE(anyPixel(s, 26, 16, 39, 47, 15));
  EXPECT_FALSE(anyPixel(s, 600, 16, 613, 47, 15));
  EXPECT_TRUE(anyPixel(s, 40, 16, 55, 47, 15));
  EXPECT_TRUE(anyPixel(s, 584, 16, 599, 47, 15));
  // The bottom bar: colour 3 from column 1 to 78, nothing in columns 0 and 79.
  EXPECT_TRUE(allPixels(s, 8, 464, 15, 479, 3));
  EXPECT_TRUE(allPixels(s, 0, 464, 7, 479, 0));
  EXPECT_TRUE(allPixels(s, 632, 464, 639, 479, 0));
  EXPECT_EQ(s.row(6).substr(20, 11), "FIRST STAGE");
}

void checkDoppler(const Session& s) {
  // No frame on this screen; its double-size title starts in the fifth
  // double-width cell, x 64.
  EXPECT_FALSE(anyPixel(s, 0, 0, 639, 15, 15));
  EXPECT_FALSE(anyPixel(s, 0, 16, 63, 47, 15));
  EXPECT_TRUE(anyPixel(s, 64, 16, 79, 47, 15));
  // The frequency's first digit at x 408, one double-size blank after "at".
  EXPECT_FALSE(anyPixel(s, 392, 16, 407, 47, 15));
  EXPECT_TRUE(anyPixel(s, 408, 16, 423, 47, 15));
  // "Escape to exit" on a bar of colour 3 over columns 31..46 of row 4.
  EXPECT_TRUE(allPixels(s, 248, 64, 255, 79, 3));
  EXPECT_TRUE(allPixels(s, 368, 64, 375, 79, 3));
  EXPECT_EQ(s.px(247, 70), 0);
  EXPECT_EQ(s.px(376, 70), 0);
  EXPECT_EQ(s.textOn(32, 4, 14, 3), "Escape to exit");
  EXPECT_EQ(s.cells(8, 7, 16), "Station latitude");
  EXPECT_EQ(s.cells(39, 7, 16), "Raw Doppler shif");
}

void checkHelpPage(const Session& s) {
  EXPECT_EQ(s.calc.help().helpTop, kHelpPageStep);
  const std::vector<std::string> lines = buildHelpText();
  // Page Down shows the line after the first page's last, on row 0.
  EXPECT_EQ(s.cells(1, 0, 77), lines[static_cast<std::size_t>(kHelpPageStep)].substr(0, 77));
  EXPECT_EQ(s.cells(1, kHelpPageRows - 1, 77),
            lines[static_cast<std::size_t>(kHelpPageStep + kHelpPageRows - 1)].substr(0, 77));
  EXPECT_EQ(s.cells(12, 29, 55), "Use Page Up/Down, \x18\x19 or Space Bar, other key to exit   ");
  // Column 0 and row 28 stay empty; the main screen is gone.
  EXPECT_TRUE(allPixels(s, 0, 0, 7, 479, 0));
  EXPECT_TRUE(allPixels(s, 0, 16 * 28, 639, 16 * 29 - 1, 0));
  EXPECT_FALSE(anyPixel(s, 0, 0, 639, 479, 3)) << "no bar colour on the help screen";
}

void checkAntennaOther(const Session& s) {
  EXPECT_EQ(s.calc.fields().antennaType, AntennaType::Other);
  EXPECT_EQ(s.cells(23, 18, 18), "Other antenna type");
  EXPECT_EQ(s.cells(23, 19, 18), "Other antenna type");
  // No sizes and no beamwidths are shown: columns 41..55 of rows 18 and 19
  // are empty.
  EXPECT_TRUE(allPixels(s, 8 * 41, 16 * 18, 8 * 56 - 1, 16 * 20 - 1, 0));
  // The frame is unchanged.
  EXPECT_TRUE(allPixels(s, 20, 52, 619, 52, 15));
}

void checkCrashReport(const Session& s) {
  EXPECT_EQ(s.status, 205);
  // The whole screen is the colour-3 fill with the texts in white on it.
  EXPECT_EQ(s.px(0, 0), 3);
  EXPECT_EQ(s.px(639, 479), 3);
  EXPECT_TRUE(allPixels(s, 0, 0, 639, 16 * 6 - 1, 3));
  EXPECT_TRUE(anyPixel(s, 8 * 27, 16 * 6, 8 * 53 - 1, 16 * 7 - 1, 15));
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_TRUE(s.px(x, y) == 3 || s.px(x, y) == 15) << x << "," << y;
  EXPECT_EQ(s.textOn(27, 6, 26, 3), "The programme has crashed!");
  EXPECT_EQ(s.textOn(27, 10, 35, 3), "Error = 205 Floating point overflow");
}

void checkColourChange(const Session& s) {
  // F9 moves the background to colour 12, F11 the bar to colour 3.
  EXPECT_EQ(s.platform.vga().paletteRegister(0), bgColourTable[12]);
  EXPECT_EQ(s.platform.vga().paletteRegister(3), barColourTable[3]);
  const std::vector<std::uint8_t> rgb = s.platform.vga().renderRgb();
  EXPECT_EQ(rgbAt(rgb, 0, 0), VgaAdapter::rgbOf(bgColourTable[12]));
  EXPECT_EQ(rgbAt(rgb, 8, 470), VgaAdapter::rgbOf(barColourTable[3]));
  EXPECT_EQ(s.cells(4, 15, 9), "Colour 12");
  EXPECT_EQ(s.textOn(67, 15, 9, 3), "Colour  3");
  EXPECT_TRUE(allPixels(s, 20, 7, 619, 7, 15)) << "the frame stays";
}

TEST(MainScreen, PicturesMatchTheirGoldens) {
  const GoldenCase cases[] = {
      {"StartUp", "", std::nullopt, checkStartUp},
      {"Doppler", "<F5>", std::nullopt, checkDoppler},
      {"HelpPage", "<F1><PgDn>", std::nullopt, checkHelpPage},
      {"AntennaOther", "<F4>", std::nullopt, checkAntennaOther},
      {"CrashReport", "", FaultInjection{Step::Wavelength, FaultKind::Overflow}, checkCrashReport},
      {"ColourChange", "<F9><F11>", std::nullopt, checkColourChange},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Session> s =
        c.fault ? std::make_unique<Session>(c.keys, *c.fault) : std::make_unique<Session>(c.keys);
    c.designChecks(*s);

    const std::string expected = std::string(ORBIVEX_TEST_DATA_DIR) + "/expected/" + c.name + ".png";
    const std::string actual = std::string(ORBIVEX_TEST_OUTPUT_DIR) + "/" + c.name + "-ACTUAL.png";
    int w = 0, h = 0;
    std::vector<std::uint8_t> golden;
    const bool have = test_support::readPng(expected, w, h, golden);
    const std::vector<std::uint8_t> got = s->platform.vga().renderRgb();
    if (!have || w != VgaAdapter::kWidth || h != VgaAdapter::kHeight || golden != got) {
      std::size_t differing = 0;
      if (golden.size() == got.size())
        for (std::size_t i = 0; i < got.size(); i += 3)
          differing += golden[i] != got[i] || golden[i + 1] != got[i + 1] || golden[i + 2] != got[i + 2];
      ASSERT_TRUE(writePicturePng(s->platform.vga(), actual));
      ADD_FAILURE() << (have ? "picture differs from " : "no readable golden ") << expected << " (" << w << "x" << h
                    << ", " << differing << " pixels differ); got " << actual;
    } else {
      std::filesystem::remove(actual);
    }
  }
}

TEST(MainScreen, LeavingHelpOrDopplerRestoresTheFixedPart) {
  Session start("");
  Session afterHelp("<F1><Esc>");
  Session afterDoppler("<F5><Esc>");
  EXPECT_EQ(afterHelp.platform.vga().pixels(), start.platform.vga().pixels());
  EXPECT_EQ(afterDoppler.platform.vga().pixels(), start.platform.vga().pixels());
}

}  // namespace
}  // namespace orbivex::testing
