// SPDX-License-Identifier: GPL-2.0-or-later
// The help viewer driven by scripted keys on the headless back end, and
// the export of the help text to a real file in a temporary directory.

#include "help/help_viewer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "display/display.h"
#include "headless/headless_platform.h"
#include "help/help_text.h"
#include "support/picture_reading.h"

namespace orbivex {
namespace {

namespace fs = std::filesystem;

// The headless back end with the viewer's polls watched: at every wait
// between two polls it notes whether the picture changed since the poll
// before and how long the wait took, and it logs the keyboard and timer
// calls in the order they come (w wait between polls, s shift states,
// k keystroke waiting, c controller byte, r read keystroke, t a timed wait
// such as the error tone's).
class WatchedPlatform final : public Platform, private TimerService, private KeyboardService {
 public:
  WatchedPlatform() { inner.setEchoConsole(false); }
  KeyboardService& keyboard() override { return *this; }
  TimerService& timer() override { return *this; }
  SpeakerService& speaker() override { return inner.speaker(); }
  DiskService& disk() override { return inner.disk(); }
  bool openDisplay() override { return true; }
  void restoreDisplay() override {}
  void consoleMessage(std::string_view) override {}

  HeadlessPlatform inner;
  std::vector<bool> changedBeforePoll;
  std::vector<std::uint64_t> waits;  // virtual time each wait between polls took
  std::string calls;

 private:
  bool keyWaiting() override {
    calls += 'k';
    return inner.keyboard().keyWaiting();
  }
  KeyCode readKeystroke() override {
    calls += 'r';
    return inner.keyboard().readKeystroke();
  }
  std::uint16_t extendedShiftStates() override {
    calls += 's';
    return inner.keyboard().extendedShiftStates();
  }
  std::uint8_t controllerByte() override {
    calls += 'c';
    return inner.keyboard().controllerByte();
  }
  std::uint32_t tickCount() override { return inner.timer().tickCount(); }
  void waitMicroseconds(std::uint32_t micros) override {
    calls += 't';
    inner.timer().waitMicroseconds(micros);
  }
  void idleUntilTick(std::uint32_t tick) override { inner.timer().idleUntilTick(tick); }
  void waitForKeyboardChange(std::uint32_t stepMicros, std::uint32_t maxMicros) override {
    calls += 'w';
    EXPECT_EQ(stepMicros, 10800u) << "the viewer's poll step";
    EXPECT_LE(maxMicros, 55000u) << "the longest the viewer may sleep between two polls";
    changedBeforePoll.push_back(vga().takeDamage().any());
    const std::uint64_t before = inner.nowMicros();
    inner.timer().waitForKeyboardChange(stepMicros, maxMicros);
    waits.push_back(inner.nowMicros() - before);
  }
};

class HelpViewer : public ::testing::Test {
 protected:
  HelpViewer() : display(platform) {
    display.captureRomFont();
    platform.vga().setVideoMode(VgaAdapter::kGraphicsMode);
  }

  // Opens the viewer on `keys`. True when the viewer closed by itself;
  // false when the script ran out while it waited (it is still open).
  bool run(const std::string& keys, int top) {
    help.helpTop = top;
    platform.changedBeforePoll.clear();
    platform.waits.clear();
    platform.calls.clear();
    EXPECT_TRUE(platform.inner.addScript(keys)) << "bad key script " << keys;
    try {
      showHelp(display, help, lines);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }

  // `count` cells of a row as the read-back recognises them, 00h as a blank.
  std::string cells(int column, int row, int count) const {
    return test_support::cellsText(platform.vga(), column, row, count);
  }
  // Columns 1..77, where the help lines stand.
  std::string rowText(int row) { return cells(1, row, 77); }
  // Colour indexes found on a row, as a bit set.
  std::uint32_t coloursOnRow(int row) const {
    std::uint32_t set = 0;
    for (int y = 16 * row; y < 16 * row + 16; ++y)
      for (int x = 0; x < 640; ++x) set |= 1u << platform.vga().pixel(x, y);
    return set;
  }
  bool screenIsBlank() const {
    for (std::uint8_t px : platform.vga().pixels())
      if (px != 0) return false;
    return true;
  }
  std::size_t tones() const { return platform.inner.tones().size(); }

  WatchedPlatform platform;
  Display display;
  HelpState help;
  const std::vector<std::string> lines = buildHelpText();
};

struct PageCase {
  int top;
  const char* keys;
  int expectedTop;
  bool redrawn;  // whether the key drew the page again
};

TEST_F(HelpViewer, KeysMoveThePageWithinItsStops) {
  const PageCase cases[] = {
      {0, " ", 27, true},        {81, " ", 92, true},       {92, " ", 0, true},        {65, " ", 92, true},
      {54, " ", 81, true},       {0, "<PgDn>", 27, true},   {80, "<PgDn>", 92, true},  {92, "<PgDn>", 92, false},
      {92, "<Down>", 92, false}, {91, "<Down>", 92, true},  {50, "<Down>", 51, true},  {50, "<Up>", 49, true},
      {0, "<Up>", 0, false},     {10, "<PgUp>", 0, true},   {27, "<PgUp>", 0, true},   {0, "<PgUp>", 0, false},
      {60, "<PgUp>", 33, true},  {50, "<kDown>", 51, true}, {50, "<kPgUp>", 23, true},
  };
  for (const PageCase& c : cases) {
    const bool closed = run(c.keys, c.top);
    EXPECT_FALSE(closed) << "from " << c.top << " keys '" << c.keys << "' closed the viewer";
    EXPECT_EQ(help.helpTop, c.expectedTop) << "from " << c.top << " keys '" << c.keys << "'";
    // First poll: after the first drawing. Last poll: after the key.
    ASSERT_EQ(platform.changedBeforePoll.size(), 2u) << "from " << c.top << " keys '" << c.keys << "'";
    EXPECT_EQ(platform.changedBeforePoll.back(), c.redrawn)
        << "from " << c.top << " keys '" << c.keys << "': expected " << (c.redrawn ? "a redraw" : "no redraw");
    for (int r = 0; r < 28; ++r)
      EXPECT_EQ(rowText(r), lines[static_cast<std::size_t>(help.helpTop + r)])
          << "from " << c.top << " keys '" << c.keys << "', row " << r;
  }
}

TEST_F(HelpViewer, ShowsTheInstructionLineAndKeepsRowTwentyEightBlank) {
  run("", 0);
  EXPECT_EQ(cells(0, 29, 80),
            std::string(12, ' ') + "Use Page Up/Down, \x18\x19 or Space Bar, other key to exit" + std::string(16, ' '));
  EXPECT_EQ(coloursOnRow(28), 1u) << "row 28 should hold colour 0 only";
  EXPECT_EQ(coloursOnRow(29), (1u << 0) | (1u << 15));
}

TEST_F(HelpViewer, HeadingIsLightGreenTitlesOrangeTextWhite) {
  const std::set<int> titleLines = {14, 22, 37, 43, 57, 67, 77, 90, 108, 119};
  for (int top : {0, 27, 54, 81, 92}) {
    run("", top);
    for (int r = 0; r < 28; ++r) {
      const int n = top + r;
      const std::string& line = lines[static_cast<std::size_t>(n)];
      if (line == std::string(77, ' ')) {
        EXPECT_EQ(coloursOnRow(r), 1u) << "blank line " << n;
        continue;
      }
      const int colour = n == 0 ? 10 : titleLines.count(n) != 0 ? 4 : 15;
      EXPECT_EQ(coloursOnRow(r), (1u << 0) | (1u << colour))
          << "line " << n << " on row " << r << " expected colour " << colour;
    }
  }
}

TEST_F(HelpViewer, PollsInStepsOfTenPointEightMillisecondsAndSleepsWhileNothingChanges) {
  // A 100 ms pause before Esc: ten steps of 10.8 ms see it through, as ten
  // polls would; the viewer sleeps through them in two waits of at most
  // five steps, polling after each.
  const std::uint64_t start = platform.inner.nowMicros();
  EXPECT_TRUE(run("<wait:100><Esc>", 0));
  EXPECT_EQ(platform.waits, (std::vector<std::uint64_t>{54000, 54000}));
  EXPECT_EQ(platform.inner.nowMicros() - start, 108000u);
  EXPECT_EQ(platform.calls, "wskcwskcr");
}

TEST_F(HelpViewer, EachPollWaitsThenAsksShiftsKeystrokeAndController) {
  EXPECT_TRUE(run("<wait:20><Esc>", 0));
  // The wait takes two steps, 21.6 ms, the first of them leaving part of the
  // 20 ms pause; the poll after it finds Esc waiting and reads it.
  EXPECT_EQ(platform.calls, "wskcr");
  EXPECT_EQ(platform.waits, (std::vector<std::uint64_t>{21600}));
}

struct CloseCase {
  const char* keys;
  bool closes;
};

TEST_F(HelpViewer, ClosingKeysAndKeysThatDoNotClose) {
  // A trailing pause keeps the script going past a held key, so that the
  // poll that sees it can finish.
  const CloseCase cases[] = {
      {"<Enter>", true},   {"<Esc>", true},    {"a", true},       {"x", true},      {"<Home>", true},
      {"<End>", true},     {"<F1>", true},     {"<F2>", true},    {"<F3>", true},   {"<F4>", true},
      {"<F5>", true},      {"<F6>", true},     {"<F7>", true},    {"<F8>", true},   {"<F9>", true},
      {"<F10>", true},     {"<F11>", true},    {"<F12>", true},   {"<A-x>", true},  {"<Ins>", true},
      {"<Del>", true},     {"<Left>", true},   {"<Right>", true}, {"<Tab>", true},  {"<BS>", true},
      {"1", true},         {"<RShift>", true}, {"<RCtrl>", true}, {"<RAlt>", true}, {"<Caps>", true},
      {"<Num>", true},     {"<Scroll>", true}, {"<SysRq>", true}, {"<Win>", true},  {"<Menu>", true},
      {"<LShift>", false}, {"<LCtrl>", false}, {"<LAlt>", false},
  };
  for (const CloseCase& c : cases) {
    const std::size_t tonesBefore = tones();
    const bool closed = run(std::string(c.keys) + "<wait:1>", 50);
    EXPECT_EQ(closed, c.closes) << "key " << c.keys;
    EXPECT_EQ(help.helpTop, 50) << "key " << c.keys << " moved the page";
    EXPECT_EQ(tones(), tonesBefore) << "key " << c.keys;
    // A pause left over after a closing key passes in the next run's first poll.
    if (closed) {
      EXPECT_TRUE(screenIsBlank()) << "key " << c.keys << " left something on the screen";
    }
  }
}

TEST_F(HelpViewer, ClosingByAHeldKeyTakesNoKeyAction) {
  // The key before is acted on once; the poll that sees right Shift only closes.
  EXPECT_TRUE(run("<Down><RShift><wait:1>", 40));
  EXPECT_EQ(help.helpTop, 41);
  EXPECT_TRUE(run(" <Win>", 0));
  EXPECT_EQ(help.helpTop, 27);
}

TEST_F(HelpViewer, ReopensWhereItWasLeft) {
  EXPECT_TRUE(run("<PgDn><PgDn><Up><Up><Up><Up><Esc>", 0));
  EXPECT_EQ(help.helpTop, 50);
  EXPECT_FALSE(run("", help.helpTop));
  EXPECT_EQ(help.helpTop, 50);
  EXPECT_EQ(rowText(0), lines[50]);
  EXPECT_EQ(rowText(27), lines[77]);
}

// A directory of its own under the system's temporary directory.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "orbivex-help-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    path_ = made ? made : "";
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::optional<std::string> readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

class HelpExport : public HelpViewer {
 protected:
  HelpExport() { platform.inner.setDirectory(dir.path().string()); }
  fs::path file() const { return dir.path() / "ORBI-VEX.DOC"; }
  TempDir dir;
};

TEST_F(HelpExport, WritesTheLinesShownWithCrLfAndNoEndMark) {
  EXPECT_FALSE(run("w", 0)) << "W closed the viewer";
  EXPECT_EQ(tones(), 0u) << "a successful write is silent";
  EXPECT_EQ(help.helpTop, 0);
  ASSERT_EQ(platform.changedBeforePoll.size(), 2u);
  EXPECT_FALSE(platform.changedBeforePoll.back()) << "W redrew the page";

  const std::optional<std::string> data = readFile(file());
  ASSERT_TRUE(data.has_value()) << "no file " << file();
  ASSERT_EQ(data->size(), 120u * 79u);
  EXPECT_EQ(data->find('\x1A'), std::string::npos) << "the file holds an end-of-file mark";
  for (std::size_t n = 0; n < 120; ++n) {
    const std::string line = data->substr(n * 79, 77);
    EXPECT_EQ(line, lines[n]) << "file line " << n;
    EXPECT_EQ(data->substr(n * 79 + 77, 2), "\r\n") << "end of file line " << n;
  }
  // The page on the screen is the same text, byte for byte.
  for (int r = 0; r < 28; ++r) EXPECT_EQ(rowText(r), data->substr(static_cast<std::size_t>(r) * 79, 77)) << "row " << r;
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"ORBI-VEX.DOC"}) << "a temporary file was left behind";
}

TEST_F(HelpExport, UpperCaseWAndAnOldFileAreReplacedWhole) {
  {
    std::ofstream old(file(), std::ios::binary);
    old << std::string(20000, 'x');
  }
  EXPECT_FALSE(run("W", 92));
  const std::optional<std::string> data = readFile(file());
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->size(), 120u * 79u) << "the longer old file was not replaced whole";
  EXPECT_EQ(data->substr(0, 77), lines[0]);
  EXPECT_EQ(tones(), 0u);
}

struct SpaceCase {
  std::uint64_t freeBlocks;
  bool written;
};

TEST_F(HelpExport, NeedsMoreThanTwentyFreeBlocks) {
  const SpaceCase cases[] = {{0, false}, {20, false}, {21, true}, {100000, true}};
  for (const SpaceCase& c : cases) {
    fs::remove(file());
    platform.inner.setFreeClustersOverride(c.freeBlocks);
    const std::size_t tonesBefore = tones();
    EXPECT_FALSE(run("w", 30)) << c.freeBlocks << " free blocks: the viewer closed";
    EXPECT_EQ(fs::exists(file()), c.written) << c.freeBlocks << " free blocks";
    EXPECT_EQ(tones() - tonesBefore, c.written ? 0u : 1u) << c.freeBlocks << " free blocks";
    EXPECT_EQ(help.helpTop, 30);
  }
}

TEST_F(HelpExport, FullDiskLeavesAnOldFileAlone) {
  {
    std::ofstream old(file(), std::ios::binary);
    old << "old notes";
  }
  platform.inner.setFreeClustersOverride(20);
  EXPECT_FALSE(run("w", 0));
  EXPECT_EQ(readFile(file()), std::optional<std::string>("old notes"));
  EXPECT_EQ(tones(), 1u);
}

TEST_F(HelpExport, ADirectoryInTheFilesPlaceIsAFailure) {
  fs::create_directory(file());
  fs::create_directory(file() / "inside");
  EXPECT_FALSE(run("w", 0)) << "the viewer closed";
  EXPECT_EQ(tones(), 1u);
  EXPECT_TRUE(fs::is_directory(file() / "inside")) << "the directory was disturbed";
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"ORBI-VEX.DOC"}) << "a temporary file was left behind";
  // The viewer is still there and still works.
  EXPECT_EQ(rowText(0), lines[0]);
}

TEST_F(HelpExport, ADirectoryThatDoesNotExistIsAFailure) {
  platform.inner.setDirectory((dir.path() / "missing").string());
  platform.inner.setFreeClustersOverride(1000);
  EXPECT_FALSE(run("ww", 0));
  EXPECT_EQ(tones(), 2u) << "one tone per failed W";
  EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

TEST_F(HelpExport, ASymbolicLinkIsReplacedAndItsTargetKept) {
  const fs::path target = dir.path() / "target.txt";
  {
    std::ofstream t(target, std::ios::binary);
    t << "keep me";
  }
  fs::create_symlink(target, file());
  EXPECT_FALSE(run("w", 0));
  EXPECT_EQ(tones(), 0u);
  EXPECT_EQ(readFile(target), std::optional<std::string>("keep me")) << "the link's target was written";
  EXPECT_FALSE(fs::is_symlink(file()));
  const std::optional<std::string> data = readFile(file());
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->size(), 120u * 79u);
}

// A disk that records what it is asked to do.
class RecordingDisk final : public DiskService {
 public:
  std::uint64_t freeClusters() override { return free; }
  bool replaceFile(const std::string& name, std::string_view data) override {
    calls.emplace_back(name, std::string(data));
    return accept;
  }
  std::uint64_t free = 1000;
  bool accept = true;
  std::vector<std::pair<std::string, std::string>> calls;
};

TEST(HelpExportUnit, WritesOneFileOfCrLfLinesAndReportsTheOutcome) {
  const std::vector<std::string> lines = buildHelpText();
  RecordingDisk disk;
  EXPECT_TRUE(exportHelp(disk, lines));
  ASSERT_EQ(disk.calls.size(), 1u);
  EXPECT_EQ(disk.calls[0].first, "ORBI-VEX.DOC");
  std::string expected;
  for (const std::string& l : lines) expected += l + "\r\n";
  EXPECT_EQ(disk.calls[0].second, expected);

  disk.accept = false;
  EXPECT_FALSE(exportHelp(disk, lines)) << "a failed write was reported as done";
  disk.free = 20;
  disk.calls.clear();
  EXPECT_FALSE(exportHelp(disk, lines));
  EXPECT_TRUE(disk.calls.empty()) << "wrote to a disk with 20 free blocks";
}

}  // namespace
}  // namespace orbivex
