// SPDX-License-Identifier: GPL-2.0-or-later
// The headless back end: its clock, its scripted keys and its disk.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "display/display.h"
#include "headless/headless_platform.h"
#include "platform/key_script.h"

namespace orbivex {
namespace {

TEST(HeadlessClock, MovesOnlyWhileWaitingAndRunsAtTheBiosRate) {
  HeadlessPlatform p;
  ASSERT_TRUE(p.addScript("<wait:1000>a"));
  EXPECT_EQ(p.timer().tickCount(), 0u);
  EXPECT_FALSE(p.keyboard().keyWaiting()) << "the wait stands before the key";
  // Idling toward tick 2 moves the clock exactly to the first microsecond of that tick.
  p.timer().idleUntilTick(2);
  EXPECT_EQ(p.timer().tickCount(), 2u);
  EXPECT_EQ(p.nowMicros(), 109851u);
  for (int t = 4; !p.keyboard().keyWaiting(); t += 2) p.timer().idleUntilTick(static_cast<std::uint32_t>(t));
  EXPECT_EQ(p.nowMicros(), 1000000u) << "the key arrives when the scripted second is over";
  EXPECT_EQ(p.timer().tickCount(), 18u);
  EXPECT_EQ(p.keyboard().readKeystroke().character, 'a');
  EXPECT_THROW(p.keyboard().keyWaiting(), ScriptExhausted);
  EXPECT_THROW(p.timer().idleUntilTick(100), ScriptExhausted);
}

TEST(HeadlessClock, KeyboardChangeWaitMovesInWholeStepsUntilTheScriptHasSomethingToPoll) {
  // Each row: the script, then the clock after each of a run of calls with
  // a step of 10.8 ms and at most 55 ms (five steps).
  struct Case {
    const char* script;
    std::vector<std::uint64_t> clock;
  };
  const Case cases[] = {
      {"a", {10800}},           // at least one step, as one poll's wait
      {"<RShift>", {10800}},    // a held key shows at the next poll
      {"", {10800}},            // the script's end is for the poll to find
      {"<wait:20>a", {21600}},  // the step that ends the pause ends the wait
      {"<wait:100>a", {54000, 108000}},
      {"<wait:30><wait:30><Win>", {54000, 64800}},
  };
  for (const Case& c : cases) {
    HeadlessPlatform p;
    ASSERT_TRUE(p.addScript(c.script)) << c.script;
    std::vector<std::uint64_t> got;
    for (std::size_t k = 0; k < c.clock.size(); ++k) {
      p.timer().waitForKeyboardChange(10800, 55000);
      got.push_back(p.nowMicros());
    }
    EXPECT_EQ(got, c.clock) << "script '" << c.script << "'";
    if (std::string_view(c.script).ends_with('a')) {
      EXPECT_TRUE(p.keyboard().keyWaiting()) << "script '" << c.script << "': the keystroke is for the poll to take";
    }
  }
  HeadlessPlatform p;
  ASSERT_TRUE(p.addScript("<wait:100>a"));
  p.timer().waitForKeyboardChange(10800, 5000);
  EXPECT_EQ(p.nowMicros(), 10800u) << "a longest wait below one step still waits one step";
}

TEST(HeadlessClock, HeldKeysShowForOnePoll) {
  HeadlessPlatform p;
  ASSERT_TRUE(p.addScript("<RShift><Win>q"));
  EXPECT_EQ(p.keyboard().extendedShiftStates(), shiftbits::kRightShift);
  EXPECT_EQ(p.keyboard().extendedShiftStates(), 0);
  EXPECT_FALSE(p.keyboard().keyWaiting());
  EXPECT_EQ(p.keyboard().controllerByte(), 0x5B);
  EXPECT_TRUE(p.keyboard().keyWaiting());
}

TEST(DiskFiles, ReplaceKeepsOldFileWhenTheNameIsADirectory) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / ("disk_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "TAKEN");
  HeadlessPlatform p;
  p.setDirectory(dir.string());
  EXPECT_FALSE(p.disk().replaceFile("TAKEN", "data"));
  EXPECT_TRUE(p.disk().replaceFile("NEW.TXT", "abc\r\n"));
  std::ifstream in(dir / "NEW.TXT", std::ios::binary);
  std::string got((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(got, "abc\r\n");
  // Nothing but the two names is left behind: no temporary files.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);
  EXPECT_GT(p.disk().freeClusters(), 0u);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orbivex
