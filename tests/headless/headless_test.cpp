// SPDX-License-Identifier: GPL-2.0-or-later
// The key script notation, the headless clock and the picture files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "display/display.h"
#include "headless/headless_platform.h"
#include "platform/key_script.h"
#include "pictures/picture_files.h"

namespace orbivex {
namespace {

TEST(KeyScript, NamesAndCharactersGiveBiosKeystrokes) {
  struct Case {
    const char* text;
    std::uint8_t ch, scan;
  };
  const Case cases[] = {
      {"x", 0x78, 0x2D},      {"5", 0x35, 0x06},      {".", 0x2E, 0x34},       {"-", 0x2D, 0x0C},
      {" ", 0x20, 0x39},      {"E", 0x45, 0x12},      {"<Enter>", 0x0D, 0x1C}, {"<Esc>", 0x1B, 0x01},
      {"<BS>", 0x08, 0x0E},   {"<Tab>", 0x09, 0x0F},  {"<lt>", '<', 0x33},     {"<Up>", 0xE0, 0x48},
      {"<kDel>", 0x00, 0x53}, {"<PgDn>", 0xE0, 0x51}, {"<F1>", 0x00, 0x3B},    {"<F10>", 0x00, 0x44},
      {"<F11>", 0x00, 0x85},  {"<F12>", 0x00, 0x86},  {"<A-x>", 0x00, 0x2D},   {"<A-Q>", 0x00, 0x10},
  };
  for (const Case& c : cases) {
    const KeyScript s = parseKeyScript(c.text);
    ASSERT_TRUE(s.error.empty()) << c.text << ": " << s.error;
    ASSERT_EQ(s.events.size(), 1u) << c.text;
    EXPECT_EQ(s.events[0].kind, ScriptEvent::Kind::Key) << c.text;
    EXPECT_EQ(s.events[0].key.character, c.ch) << c.text;
    EXPECT_EQ(s.events[0].key.scan, c.scan) << c.text;
  }
}

TEST(KeyScript, NonKeystrokeEvents) {
  const KeyScript s = parseKeyScript("<RShift><LAlt><Win><Menu><wait:250>");
  ASSERT_TRUE(s.error.empty()) << s.error;
  ASSERT_EQ(s.events.size(), 5u);
  EXPECT_EQ(s.events[0].kind, ScriptEvent::Kind::Hold);
  EXPECT_EQ(s.events[0].shiftBits, shiftbits::kRightShift);
  EXPECT_EQ(s.events[1].shiftBits & 0xFF00, shiftbits::kLeftAlt) << "left Alt shows only in the low flags and bit 9";
  EXPECT_EQ(s.events[2].controllerByte, 0x5B);
  EXPECT_EQ(s.events[3].controllerByte, 0x5D);
  EXPECT_EQ(s.events[4].kind, ScriptEvent::Kind::Wait);
  EXPECT_EQ(s.events[4].millis, 250u);
}

TEST(KeyScript, BadScriptsNameTheirFault) {
  const std::pair<const char*, const char*> cases[] = {
      {"12<Foo>", "<Foo>"}, {"ab<Enter", "unclosed"}, {"<wait:>", "<wait:>"}, {"<F13>", "<F13>"}, {"<A-1>", "<A-1>"}};
  for (const auto& [text, needle] : cases) {
    const KeyScript s = parseKeyScript(text);
    EXPECT_NE(s.error.find(needle), std::string::npos) << text << " gave: " << s.error;
  }
}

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
  ASSERT_TRUE(readPng(path, w, h, rgb));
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

namespace orbivex {
namespace {

TEST(ScriptQueue, WaitsRunDownAndZeroWaitsNeverStandAtTheHead) {
  ScriptQueue q;
  q.add(parseKeyScript("<wait:0>a<wait:0><wait:2>b<RShift><Win>").events);
  ASSERT_TRUE(q.headIs(ScriptEvent::Kind::Key)) << "a leading zero wait is already over";
  EXPECT_EQ(q.takeKey().character, 'a');
  EXPECT_EQ(q.headWaitMicros(), 2000u) << "the zero wait after the key went with it";
  EXPECT_EQ(q.spendWaits(500), 0u);
  EXPECT_EQ(q.headWaitMicros(), 1500u);
  EXPECT_EQ(q.spendWaits(4000), 2500u) << "what no wait took is handed back";
  EXPECT_EQ(q.takeHeldShifts(), 0) << "a key, not a held shift, is at the head";
  EXPECT_EQ(q.takeKey().character, 'b');
  EXPECT_FALSE(q.takeControllerByte().has_value());
  EXPECT_EQ(q.takeHeldShifts(), shiftbits::kRightShift);
  EXPECT_EQ(q.takeControllerByte().value_or(0), 0x5B);
  EXPECT_TRUE(q.empty());
}

}  // namespace
}  // namespace orbivex
