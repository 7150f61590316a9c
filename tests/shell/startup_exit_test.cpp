// SPDX-License-Identifier: GPL-2.0-or-later
// Start-up checks, the exit report and what only the whole process shows.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "pictures/picture_files.h"
#include "support/picture_reading.h"
#include "support/session.h"

namespace orbivex::testing {
namespace {

// A row is read in two parts that meet: the report takes 11 cells from 27, so the next check
// starts at 27 + 11 = 38 and covers the 20 cells right after the number.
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
  // An assertion, not an expectation: with fewer than two lines the indexing below would read past
  // the end.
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
  // The process id keeps test processes running at the same time apart; calls within one process
  // reuse the name, and the shell's 2> empties the file each time.
  const std::string err = ::testing::TempDir() + "/orbivex_stderr_" + std::to_string(getpid()) + ".txt";
  // The shell splits args, so callers put key scripts in single quotes; a bare < or > would be
  // taken as a redirection.
  const std::string cmd = std::string(ORBIVEX_BINARY) + " " + args + " 2>" + err;
  const int raw = std::system(cmd.c_str());
  if (errors) {
    std::ifstream in(err);
    errors->assign(std::istreambuf_iterator<char>(in), {});
  }
  // A shell that did not exit normally gives -1, which no real exit status (0 to 255) can equal.
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(Process, BadCommandLinesExitWithTwoBeforeAnythingRuns) {
  const std::string report = ::testing::TempDir() + "/never.json";
  // A report left by an earlier run would make the last check fail; removing a file that is not
  // there is no error.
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
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // program reads it. The script has an LF and a CRLF in it, yet must act like the plain keys
  // given to the Session below: line ends are not keys.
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
  // The script ran out without Alt+X, so the report holds null although the process itself ended
  // with 0; the Alt+X run below reports 0.
  EXPECT_NE(report.find("\"exitCode\":null"), std::string::npos);
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
  ASSERT_TRUE(test_support::readPng(dir + "/s.png", w, h, rgb));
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
