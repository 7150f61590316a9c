// SPDX-License-Identifier: GPL-2.0-or-later
// The key script notation and the queue the back ends play it from.

#include "platform/key_script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/pc_keyboard.h"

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

// The browser tests type the named keys from this table: each name must be
// unique and give exactly the one event the parser gives for it.
TEST(KeyScript, EveryNamedKeyParsesToOneEvent) {
  std::set<std::string_view> seen;
  for (const ScriptKeyName& k : scriptKeyNames()) {
    EXPECT_TRUE(seen.insert(k.name).second) << k.name << " twice";
    const KeyScript s = parseKeyScript("<" + std::string(k.name) + ">");
    ASSERT_TRUE(s.error.empty()) << k.name << ": " << s.error;
    EXPECT_EQ(s.events.size(), 1u) << k.name;
  }
  const KeyScript s = parseKeyScript("<SysRq><Caps><RCtrl>");
  ASSERT_EQ(s.events.size(), 3u);
  EXPECT_EQ(s.events[0].shiftBits, shiftbits::kSysReqHeld);
  EXPECT_EQ(s.events[1].shiftBits, shiftbits::kCapsHeld);
  EXPECT_EQ(s.events[2].shiftBits, shiftbits::kRightCtrl | shiftbits::kEitherCtrl);
}

// The list other tools type from is the notation: each listed name gives
// the event of its key (or its character), and every short name the parser
// takes is listed; only <wait:ms> stays outside it.
TEST(KeyScript, TheListOfNamesIsTheNotation) {
  std::set<std::string> listed;
  for (const NotationName& n : notationNames()) {
    EXPECT_TRUE(listed.insert(n.name).second) << n.name << " twice";
    const KeyScript s = parseKeyScript("<" + n.name + ">");
    ASSERT_TRUE(s.error.empty()) << n.name << ": " << s.error;
    ASSERT_EQ(s.events.size(), 1u) << n.name;
    if (n.character != 0) {
      // The character as the US layout types it.
      const KeyCode typed{static_cast<std::uint8_t>(n.character), pckeys::usKeystroke(n.character)->scan};
      EXPECT_EQ(s.events[0].key, typed) << n.name;
    } else if (s.events[0].kind == ScriptEvent::Kind::Key) {
      pckeys::Modifiers m;
      m.leftAlt = n.alt;
      EXPECT_EQ(s.events[0].key, pckeys::translateKey(n.usage, m, 0).key) << n.name;
    }
  }
  EXPECT_EQ(listed.size(), scriptKeyNames().size() + 12 + 2 * 26 + 1);
  // Every name of up to three characters from the letters, digits, '-' and
  // ':' that parses is in the list (F1..F12, A-x and lt all are that short).
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-:";
  std::vector<std::string> names{""};
  for (int length = 1; length <= 3; ++length) {
    std::vector<std::string> longer;
    for (const std::string& stem : names)
      for (char c : alphabet) longer.push_back(stem + c);
    for (const std::string& name : longer)
      if (parseKeyScript("<" + name + ">").error.empty()) {
        EXPECT_TRUE(listed.count(name)) << "<" << name << "> parses";
      }
    names = std::move(longer);
  }
}

TEST(KeyScript, BadScriptsNameTheirFault) {
  const std::pair<const char*, const char*> cases[] = {
      {"12<Foo>", "<Foo>"}, {"ab<Enter", "unclosed"}, {"<wait:>", "<wait:>"}, {"<F13>", "<F13>"}, {"<A-1>", "<A-1>"}};
  for (const auto& [text, needle] : cases) {
    const KeyScript s = parseKeyScript(text);
    EXPECT_NE(s.error.find(needle), std::string::npos) << text << " gave: " << s.error;
  }
}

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

// A back end waiting for a key passes over held keys and controller bytes
// nobody polled, and stops at a key or a wait.
TEST(ScriptQueue, AKeyWaitDropsWhatNobodyPolledAndStopsAtAKeyOrAWait) {
  struct Case {
    const char* script;
    ScriptQueue::Head head;
    std::size_t left;  // events still queued after the skip
  };
  const Case cases[] = {
      {"", ScriptQueue::Head::Empty, 0},
      {"<RShift><Win>", ScriptQueue::Head::Empty, 0},
      {"<RShift><Win>a<RShift>", ScriptQueue::Head::Key, 2},
      {"<Menu><wait:5>a", ScriptQueue::Head::Wait, 2},
      {"a<RShift>", ScriptQueue::Head::Key, 2},
  };
  for (const Case& c : cases) {
    ScriptQueue q;
    q.add(parseKeyScript(c.script).events);
    EXPECT_EQ(q.skipToKeyOrWait(), c.head) << c.script;
    std::size_t left = 0;
    while (!q.empty()) {
      q.dropHead();
      ++left;
    }
    EXPECT_EQ(left, c.left) << c.script;
  }
}

}  // namespace
}  // namespace orbivex
