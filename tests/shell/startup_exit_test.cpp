// Start-up, the command line, the main screen's fixed part and the exit report.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "display/platform/picture_files.h"
#include "help/help_text.h"
#include "help/help_viewer.h"
#include "session.h"
#include "shell/options.h"

namespace orbivex::testing {
namespace {

TEST(CommandLine, ColourParameters) {
  struct Case {
    const char* text;
    int value;  // -1: ignored
  };
  const Case cases[] = {{"0", 0},   {"15", 15}, {"+7", 7},  {"$A", 10}, {"$a", 10}, {"$0F", 15}, {"-0", 0},
                        {"16", -1}, {"-1", -1}, {"256", -1}, {"x", -1}, {"3x", -1}, {"", -1},   {"$", -1},
                        {"+", -1},  {"$G", -1}, {" 5", -1}, {"5 ", -1}, {"99999999999", -1}};
  for (const Case& c : cases) {
    const auto got = parseColourParameter(c.text);
    if (c.value < 0)
      EXPECT_FALSE(got.has_value()) << "'" << c.text << "' gave " << got.value_or(-1);
    else
      EXPECT_EQ(got.value_or(-1), c.value) << "'" << c.text << "'";
  }
}

TEST(CommandLine, ParametersSetTheStartingColours) {
  struct Case {
    std::vector<std::string> args;
    int bg, bar;
  };
  const Case cases[] = {{{}, 11, 2},
                        {{"0", "15"}, 0, 15},
                        {{"16", "3"}, 11, 3},
                        {{"3x", "x"}, 11, 2},
                        {{"$A"}, 10, 2},
                        {{"4", "5", "junk"}, 4, 5}};
  for (const Case& c : cases) {
    Session s("", c.args);
    EXPECT_EQ(s.calc.colours().bgColourIndex, c.bg);
    EXPECT_EQ(s.calc.colours().barColourIndex, c.bar);
    EXPECT_EQ(s.platform.vga().paletteRegister(0), bgColourTable[static_cast<std::size_t>(c.bg)]);
    EXPECT_EQ(s.platform.vga().paletteRegister(3), barColourTable[static_cast<std::size_t>(c.bar)]);
  }
}

TEST(CommandLine, Options) {
  Options o = parseOptions({"--headless", "--keys", "F1<Enter>", "3", "--scale", "2", "--report", "r.json", "4"});
  EXPECT_TRUE(o.error.empty()) << o.error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.keys, "F1<Enter>");
  EXPECT_EQ(o.scale, 2);
  EXPECT_EQ(o.report, "r.json");
  EXPECT_EQ(o.colourArgs, (std::vector<std::string>{"3", "4"}));
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"--bogus"}, {"--keys"}, {"--scale", "0"}, {"--scale", "x"}, {"--screenshot"}}) {
    EXPECT_FALSE(parseOptions(bad).error.empty()) << bad[0];
  }
}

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
  const char* name;  // tests/shell_data/expected/<name>.png
  const char* keys;
  std::optional<FaultInjection> fault;
  std::function<void(const Session&)> designChecks;
};

// True when some pixel of the rectangle (inclusive) has colour `c`.
bool anyPixel(const Session& s, int x0, int y0, int x1, int y1, std::uint8_t c) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (s.px(x, y) == c) return true;
  return false;
}

// True when every pixel of the rectangle (inclusive) has colour `c`.
bool allPixels(const Session& s, int x0, int y0, int x1, int y1, std::uint8_t c) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (s.px(x, y) != c) return false;
  return true;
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
      {"CrashReport", "", FaultInjection{Step::Cascade, FaultKind::Overflow}, checkCrashReport},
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
    const bool have = readPng(expected, w, h, golden);
    const std::vector<std::uint8_t> got = s->platform.vga().renderRgb();
    if (!have || w != VgaAdapter::kWidth || h != VgaAdapter::kHeight || golden != got) {
      std::size_t differing = 0;
      if (golden.size() == got.size())
        for (std::size_t i = 0; i < got.size(); i += 3)
          differing += golden[i] != got[i] || golden[i + 1] != got[i + 1] || golden[i + 2] != got[i + 2];
      ASSERT_TRUE(writePicturePng(s->platform.vga(), actual));
      ADD_FAILURE() << (have ? "picture differs from " : "no readable golden ") << expected << " ("
                    << w << "x" << h << ", " << differing << " pixels differ); got " << actual;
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

TEST(ExitReport, OutOfMemoryIsError203WithoutAName) {
  Session s("", {}, InjectedFault::NoMemory);
  EXPECT_EQ(s.status, 203);
  EXPECT_EQ(s.cells(27, 10, 11), "Error = 203");
  EXPECT_EQ(s.cells(38, 10, 20), std::string(20, '\xDB')) << "no name: the white fill stays";
  // The graphics screen was not ready yet: white fill, texts white on 0.
  EXPECT_EQ(s.px(0, 0), 15);
}

TEST(ExitReport, NoDisplayIsHaltCodeFourOnTheConsole) {
  HeadlessPlatform platform;
  platform.setEchoConsole(false);
  platform.setDisplayFails(true);
  Calculator calc(platform);
  EXPECT_EQ(calc.run({}), 4);
  const auto& lines = platform.consoleLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Programme can't run...");
  EXPECT_EQ(lines[1], "Needs a VGA colour monitor. EGA won't do  ");
  // The text screen shows the same in white on blue.
  EXPECT_EQ(platform.vga().videoMode(), VgaAdapter::kTextMode);
  EXPECT_EQ(platform.vga().characterAt(28, 7), 'P');
  EXPECT_EQ(platform.vga().pixel(0, 0), 1);
}

// The program binary, for what only a whole process shows.
int runBinary(const std::string& args, std::string* errors = nullptr) {
  const std::string err = ::testing::TempDir() + "/orbivex_stderr_" + std::to_string(getpid()) + ".txt";
  const std::string cmd = std::string(ORBIVEX_BINARY) + " " + args + " 2>" + err;
  const int raw = std::system(cmd.c_str());
  if (errors) {
    std::ifstream in(err);
    errors->assign(std::istreambuf_iterator<char>(in), {});
  }
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(Process, BadCommandLinesExitWithTwoBeforeAnythingRuns) {
  const std::string report = ::testing::TempDir() + "/never.json";
  std::filesystem::remove(report);
  std::string errors;
  EXPECT_EQ(runBinary("--headless --report " + report + " --keys 'F<Bogus>'", &errors), 2);
  EXPECT_NE(errors.find("<Bogus>"), std::string::npos) << errors;
  EXPECT_EQ(runBinary("--headless --report " + report + " --keys 'F<Enter'", &errors), 2);
  EXPECT_NE(errors.find("unclosed"), std::string::npos) << errors;
  EXPECT_EQ(runBinary("--headless --report " + report + " --keys-file /nonexistent/keys"), 2);
  EXPECT_EQ(runBinary("--headless --frobnicate"), 2);
  EXPECT_FALSE(std::filesystem::exists(report)) << "nothing ran";
}

TEST(Process, HeadlessRunWritesPictureTextAndReport) {
  const std::string dir = ::testing::TempDir();
  const std::string keysFile = dir + "/keys.txt";
  std::ofstream(keysFile) << "F144   \n<Enter>\r\n";
  EXPECT_EQ(runBinary("--headless --keys-file " + keysFile + " --screenshot " + dir + "/s.png --text " + dir +
                      "/s.txt --report " + dir + "/s.json"),
            0);
  std::ifstream text(dir + "/s.txt");
  std::string all((std::istreambuf_iterator<char>(text)), {});
  EXPECT_NE(all.find("144.00"), std::string::npos);
  std::ifstream json(dir + "/s.json");
  std::string report((std::istreambuf_iterator<char>(json)), {});
  EXPECT_NE(report.find("\"20\":144"), std::string::npos) << report.substr(0, 200);
  EXPECT_NE(report.find("\"exitCode\":null"), std::string::npos);
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
  ASSERT_TRUE(readPng(dir + "/s.png", w, h, rgb));
  // The saved picture is, pixel for pixel, what the same keys draw.
  Session same("F144   <Enter>");
  EXPECT_EQ(rgb, same.platform.vga().renderRgb());
  EXPECT_EQ(runBinary("--headless --keys '<A-x>' --report " + dir + "/e.json"), 0);
  std::ifstream ended(dir + "/e.json");
  std::string endReport((std::istreambuf_iterator<char>(ended)), {});
  EXPECT_NE(endReport.find("\"exitCode\":0"), std::string::npos);
}

}  // namespace
}  // namespace orbivex::testing
