// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target: every input is a sequence of keystrokes for a fresh headless
// calculator. After every key the calculator must still be running (unless
// the key was Alt+X), every field value finite, the cursor in range, and every
// input field of the main screen that is not being edited must show the text
// of its stored value.

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "announce/announcer.h"
#include "fields/format_value.h"
#include "headless/headless_platform.h"
#include "platform/key_script.h"
#include "shell/calculator.h"
#include "support/picture_reading.h"

namespace {

using namespace orbivex;

// The keys an input byte can stand for; Alt+X is rare on purpose, so that
// most inputs run to their end.
const std::vector<ScriptEvent>& keyTable() {
  static const std::vector<ScriptEvent> table = [] {
    const char* names[] = {
        "0",     "1",     "2",     "3",       "4",        "5",        "6",      "7",     "8",          "9",
        ".",     "-",     " ",     "E",       "e",        "+",        "A",      "B",     "C",          "D",
        "F",     "G",     "H",     "I",       "J",        "K",        "L",      "M",     "N",          "O",
        "P",     "Q",     "R",     "S",       "T",        "U",        "V",      "W",     "X",          "Y",
        "Z",     "c",     "h",     "l",       "r",        "t",        "y",      "w",     "<Enter>",    "<Esc>",
        "<BS>",  "<Tab>", "<Up>",  "<Down>",  "<Left>",   "<Right>",  "<Home>", "<End>", "<PgUp>",     "<PgDn>",
        "<Ins>", "<Del>", "<kUp>", "<kDown>", "<F1>",     "<F2>",     "<F3>",   "<F4>",  "<F5>",       "<F6>",
        "<F9>",  "<F10>", "<F11>", "<F12>",   "<RShift>", "<LShift>", "<Caps>", "<Win>", "<wait:120>", "<A-q>",
        "<F7>",  "<F8>"};
    std::vector<ScriptEvent> t;
    for (const char* n : names) t.push_back(parseKeyScript(n).events.at(0));
    return t;
  }();
  return table;
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
  std::abort();
}

void checkInvariants(const Calculator& calc, const HeadlessPlatform& platform) {
  if (calc.ended() && calc.termination()->exitCode != 0) fail("the program ended with a run-time error");
  const Navigation& s = calc.navigation();
  for (FieldId f = field::kFirstField; f <= field::kLastField; ++f)
    if (!std::isfinite(calc.fields().fieldValues[static_cast<std::size_t>(f)]))
      fail("field " + std::to_string(f) + " is not finite");
  const int column = calc.editor().editColumn;
  if (column < 1 || column > 6) fail("editColumn " + std::to_string(column));
  if (!calc.waitingInMainLoop()) return;
  const bool doppler = s.dopplerActive;
  if (doppler ? (s.currentField < field::kFirstDopplerInput || s.currentField > field::kLastDopplerInput)
              : (s.currentField < field::kFirstMainInput || s.currentField > field::kLastMainInput))
    fail("currentField " + std::to_string(s.currentField));
  if (doppler) return;
  FieldState copy = calc.fields();  // formatting sets unit indexes: use a copy
  for (FieldId f = field::kFirstMainInput; f <= field::kLastMainInput; ++f) {
    if (f == s.currentField && calc.navigation().entryPending) continue;
    if (calc.fields().antennaType == AntennaType::Other && (f == field::kRxSize || f == field::kTxSize)) continue;
    const auto i = static_cast<std::size_t>(f);
    std::string want = formatValue(copy.fieldValues[i], f);
    want.resize(6, ' ');
    std::string got = test_support::cellsText(platform.vga(), fieldColumn[i], fieldRow[i], 6);
    if (f == s.currentField) {
      // The cursor cell may be drawn over; compare the other five.
      const int at = column - 1;
      got[static_cast<std::size_t>(at)] = want[static_cast<std::size_t>(at)];
    }
    if (got != want) fail("field " + std::to_string(f) + " shows '" + got + "' for '" + want + "'");
  }
}

// The folder the exported files go to: one per fuzzing process, removed
// when the process ends (libFuzzer ends through exit, which runs it).
std::string scratchDirectory() {
  // Never destroyed, so that the exit handler can still read it.
  static const std::string* const dir = [] {
    auto* d = new std::string(
        (std::filesystem::temp_directory_path() / ("orbivex_fuzz_" + std::to_string(getpid()))).string());
    std::filesystem::create_directories(*d);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratchDirectory(), ec);
    });
    return d;
  }();
  return *dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4000) return 0;
  const auto& table = keyTable();
  std::vector<ScriptEvent> events;
  for (std::size_t i = 0; i < size; ++i) {
    // Byte 255 is Alt+X; every other byte is one of the table's keys.
    if (data[i] == 255) {
      events.push_back(parseKeyScript("<A-x>").events.at(0));
      continue;
    }
    events.push_back(table[data[i] % table.size()]);
  }
  HeadlessPlatform platform(events);
  platform.setEchoConsole(false);
  platform.setDirectory(scratchDirectory());
  Calculator calc(platform);
  // Announcements ride along: whatever the keys, each is a sentence.
  Announcer announcer([](const Announcement& a) {
    if (a.sentence.empty()) fail("an empty announcement");
  });
  calc.setAnnouncer(&announcer);
  calc.setRecalculationObserver(
      [&](const FieldState& f, const CalcState& c, Recalculation) { announcer.recalculated(f, c); });
  platform.setPollObserver([&] { checkInvariants(calc, platform); });
  calc.run({});
  checkInvariants(calc, platform);
  return 0;
}
