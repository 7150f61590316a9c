// SPDX-License-Identifier: GPL-2.0-or-later
// The --text dump of a headless run shows the screen as a person reads it:
// the text on the bars and in the boxes too, not the blocks the BIOS-like
// read-back makes of every cell drawn over a colour, and the insert cursor
// as the block it is.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orbivex {
namespace {

// The dump of a headless run of the program with `keys`, as its 30 lines.
std::vector<std::string> dumpAfter(const std::string& keys) {
  std::string dir = ::testing::TempDir() + "/orbivex-dump-XXXXXX";
  if (!mkdtemp(dir.data())) {
    ADD_FAILURE() << "no temporary folder";
    return {};
  }
  const std::string text = dir + "/screen.txt";
  const std::string cmd = std::string(ORBIVEX_BINARY) + " --headless --keys '" + keys + "' --text " + text;
  const int raw = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd << " gave " << raw;
  std::ifstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(lines.size(), 30u) << cmd;
  lines.resize(30);
  return lines;
}

TEST(TextDump, BarsAndBoxesReadAsTheirText) {
  struct Case {
    const char* keys;
    int row;
    const char* text;  // the whole row, or a part of it
    bool wholeRow;
  };
  const Case cases[] = {
      {"", 29, "  F1 Help/Info   F2,F3,F4 Antenna   F5 Doppler   Use \u2191\u2193 A-Z,0-9   Alt+X to end  ", true},
      {"", 15, "                           Limits 0.000 to 25.00 dB ", false},
      {"<F11>", 15, "Limits 0.000 to 25.00 dB                Colour  3", false},
      {"<F12><F12>", 15, "Colour  0", false},
      {"C", 15, "Limits  -273 to 2000 C ", false},
      {"<F5>", 13, "Limits 0.000 to 90.00 deg", false},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = dumpAfter(c.keys);
    if (lines.empty()) continue;
    const std::string& got = lines[static_cast<std::size_t>(c.row)];
    if (c.wholeRow)
      EXPECT_EQ(got, c.text) << "keys '" << c.keys << "', row " << c.row;
    else
      EXPECT_NE(got.find(c.text), std::string::npos)
          << "keys '" << c.keys << "', row " << c.row << "\nexpected to hold: " << c.text << "\ngot: " << got;
    for (const std::string& line : lines)
      EXPECT_EQ(line.find("\u2588"), std::string::npos) << "keys '" << c.keys << "': a full block in\n" << line;
  }
}

// The insert-mode cursor is a full block drawn over the cell: a person sees
// a block there while it shows, and the digit under it while it blinks off.
TEST(TextDump, TheInsertCursorReadsAsABlockWhileItShows) {
  struct Case {
    const char* keys;
    const char* text;
  };
  // The cursor shows for two timer ticks (110 ms) and hides for two.
  const Case cases[] = {
      {"F<Ins><wait:20>", "Freq \u2588296.0 MHz"},
      {"F<Ins><wait:140>", "Freq 1296.0 MHz"},
      {"F<Ins><wait:220>", "Freq \u2588296.0 MHz"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = dumpAfter(c.keys);
    bool found = false;
    for (const std::string& line : lines) found |= line.find(c.text) != std::string::npos;
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    EXPECT_TRUE(found) << "keys '" << c.keys << "': expected a line holding " << c.text << "\ngot:\n" << all;
  }
}

}  // namespace
}  // namespace orbivex
