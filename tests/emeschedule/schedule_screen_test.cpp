// SPDX-License-Identifier: GPL-2.0-or-later
// The EME schedule screen: its picture for a real pair against a golden,
// what its lines say, its keys, and the main screen it gives back.

#include "emeschedule/schedule_screen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ephemeris/place.h"
#include "ephemeris/utc_time.h"
#include "support/picture_reading.h"
#include "support/process.h"

namespace orbivex::testing {
namespace {

// The pair the screen is shown with: a station in south-east England and
// one in New England, over two weeks from 2026 December 22, 18:00 UTC.
const std::string kPair = "--headless --moon JO01ab --dx FN42aa --at 2026-12-22T18:00Z --span 336";

// The screen's 30 lines as the program leaves them (UTF-8 of code page 437).
std::vector<std::string> screenLines(const std::string& args) {
  Scratch s;
  const std::string text = s.path("screen.txt");
  std::string errors;
  EXPECT_EQ(runBinary(args + " --text " + text, &errors), 0) << errors;
  std::vector<std::string> lines;
  std::istringstream in(readAll(text));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool pictureOf(const std::string& args, std::vector<std::uint8_t>& rgb) {
  Scratch s;
  const std::string png = s.path("screen.png");
  std::string errors;
  EXPECT_EQ(runBinary(args + " --screenshot " + png, &errors), 0) << errors;
  int w = 0, h = 0;
  return test_support::readPng(png, w, h, rgb) && w == 640 && h == 480;
}

// The picture pixel for pixel against the golden, with the texts the
// design fixes, so that a golden made from a broken program cannot pass.
TEST(ScheduleScreen, ThePictureOfAPairMatchesItsGolden) {
  const std::vector<std::string> lines = screenLines(kPair + " --keys '<F6>'");
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_NE(lines[0].find("EME schedule JO01ab - FN42aa  1296.0 MHz  2026-12-22 18:00 UTC +336 h, 10 min"),
            std::string::npos)
      << lines[0];
  EXPECT_EQ(lines[3].substr(0, 14), "  12-22 18:00 ");
  EXPECT_EQ(lines[27].rfind("Best 12-24 02:50 UTC  SNR ", 0), 0u) << lines[27];
  EXPECT_NE(lines[27].find("\u00b0"), std::string::npos) << "the line ends within the screen: " << lines[27];
  EXPECT_EQ(lines[29].rfind("  Page Up/Down", 0), 0u) << lines[29];
  // Blocks in every chart, the mutual window under them.
  for (int row : {18, 21, 24}) EXPECT_NE(lines[static_cast<std::size_t>(row)].find("\u2588"), std::string::npos) << row;
  EXPECT_NE(lines[25].find("\u2550"), std::string::npos) << lines[25];

  std::vector<std::uint8_t> got;
  ASSERT_TRUE(pictureOf(kPair + " --keys '<F6>'", got));
  const std::string expected = std::string(ORBIVEX_TEST_DATA_DIR) + "/expected/JO01ab-FN42aa.png";
  int w = 0, h = 0;
  std::vector<std::uint8_t> golden;
  const bool have = test_support::readPng(expected, w, h, golden);
  if (!have || golden != got) {
    const std::string actual = std::string(ORBIVEX_TEST_OUTPUT_DIR) + "/JO01ab-FN42aa-ACTUAL.png";
    runBinary(kPair + " --keys '<F6>' --screenshot " + actual);
    ADD_FAILURE() << (have ? "picture differs from " : "no readable golden ") << expected << "; got " << actual;
  }
}

// Paging as in the help: Page Down and Space move by a page, Up and Down
// by a row, Page Up back; D shows the days and pages them the same way. A
// mutual moment is marked in the second column.
TEST(ScheduleScreen, PagesWithTheHelpsKeysAndShowsTheDays) {
  struct Case {
    const char* keys;
    int row;                // a line of the screen
    const char* beginning;  // what it has from its third column (past the marks)
  };
  const Case cases[] = {
      {"<F6>", 3, "12-22 18:00"},
      {"<F6><PgDn>", 3, "12-22 20:00"},
      {"<F6> ", 3, "12-22 20:00"},
      {"<F6><PgDn><PgDn><Up>", 3, "12-22 21:50"},
      {"<F6><Down><Down>", 3, "12-22 18:20"},
      {"<F6><PgDn><PgUp><PgUp>", 3, "12-22 18:00"},
      {"<F6>D", 1, "Day (UTC)"},
      {"<F6>D", 3, "2026-12-22"},
      {"<F6>D<PgDn>", 3, "2026-12-25"},  // the last page: 15 days
      {"<F6>DD", 3, "12-22 18:00"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = screenLines(kPair + " --keys '" + c.keys + "'");
    ASSERT_EQ(lines.size(), 30u) << c.keys;
    // Two cells before it, the mark (three bytes of UTF-8) or blanks.
    const std::size_t at = lines[static_cast<std::size_t>(c.row)].find(c.beginning);
    EXPECT_TRUE(at == 2 || at == 4) << c.keys << ": " << lines[static_cast<std::size_t>(c.row)];
  }
}

// Esc gives back the main screen as it was, pixel for pixel; without a DX
// station F6 does nothing at all.
TEST(ScheduleScreen, EscGivesBackTheMainScreenAndWithoutADxF6DoesNothing) {
  std::vector<std::uint8_t> before, after, plain, pressed;
  ASSERT_TRUE(pictureOf(kPair + " --keys 'F1296<Enter>'", before));
  ASSERT_TRUE(pictureOf(kPair + " --keys 'F1296<Enter><F6><PgDn>D<Esc>'", after));
  EXPECT_TRUE(before == after);
  ASSERT_TRUE(pictureOf("--headless --moon JO01ab --at 2026-12-22T18:00Z --keys 'F1296<Enter>'", plain));
  ASSERT_TRUE(pictureOf("--headless --moon JO01ab --at 2026-12-22T18:00Z --keys 'F1296<Enter><F6>'", pressed));
  EXPECT_TRUE(plain == pressed);
}

// The screen's SNR follows the main screen's inputs: a bigger dish typed
// before F6 raises every mutual moment's SNR by its gain.
TEST(ScheduleScreen, TheSnrIsTheBudgetOfTheValuesInUse) {
  const std::vector<std::string> small = screenLines(kPair + " --keys '<F6>'");
  const std::vector<std::string> large = screenLines(kPair + " --keys 'R10    <Enter><F6>'");
  ASSERT_EQ(small.size(), 30u);
  ASSERT_EQ(large.size(), 30u);
  const auto snr = [](const std::string& best) {
    const std::size_t at = best.find("SNR ");
    return at == std::string::npos ? NAN : std::strtod(best.c_str() + at + 4, nullptr);
  };
  EXPECT_GT(snr(large[27]) - snr(small[27]), 5.0) << small[27] << "\n" << large[27];
}

}  // namespace
}  // namespace orbivex::testing
