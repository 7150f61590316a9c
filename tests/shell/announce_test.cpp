// SPDX-License-Identifier: GPL-2.0-or-later
// Announcements through the whole program: what is said matches what the
// screen shows, an announcer changes nothing the user sees, and --announce
// puts one line a sentence on standard output.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "announce/announcer.h"
#include "fields/field_names.h"
#include "headless/headless_platform.h"
#include "shell/calculator.h"
#include "shell/options.h"
#include "support/picture_reading.h"
#include "support/process.h"

namespace orbivex::testing {
namespace {

using namespace field;

// A session on the headless back end, optionally with an announcer fed the
// way the entry points feed it.
struct Heard {
  explicit Heard(const std::string& keys, bool listening = true, std::optional<FaultInjection> fault = {}) {
    platform.setEchoConsole(false);
    if (fault) calc.injectFault(*fault);
    if (listening) {
      calc.setAnnouncer(&announcer);
      calc.setRecalculationObserver(
          [this](const FieldState& f, const CalcState& c, Recalculation) { announcer.recalculated(f, c); });
    }
    EXPECT_TRUE(platform.addScript(keys)) << keys;
    calc.run({});
  }
  std::vector<std::string> sentences() const {
    std::vector<std::string> s;
    for (const Announcement& a : heard) s.push_back(a.sentence);
    return s;
  }
  // What field f's cells show, read from the picture, in the words of a
  // sentence (trimmed, a minus sign for "-", notations in words).
  std::string cells(FieldId f) const {
    return Announcer::spokenText(test_support::cellsText(platform.vga(), fieldColumn[static_cast<std::size_t>(f)],
                                                         fieldRow[static_cast<std::size_t>(f)], 6));
  }
  std::string limits(FieldId f) const {
    return Announcer::spokenText(calc.fields().limitsText[static_cast<std::size_t>(limitsEntryFor(f))]);
  }

  HeadlessPlatform platform;
  Calculator calc{platform};
  std::vector<Announcement> heard;
  Announcer announcer{[this](const Announcement& a) { heard.push_back(a); }};
};

std::string trimmed(std::string s) {
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(Announcements, AFieldIsSaidAsItsCellsShowIt) {
  // Every selection letter, both cases where they differ, and the arrows.
  for (std::size_t k = 1; k < letterKey.size(); ++k) {
    const FieldId f = letterField[k];
    Heard h(std::string(1, letterKey[k]));
    ASSERT_FALSE(h.heard.empty());
    const std::string said = h.heard.back().sentence;
    const std::string start = std::string(fieldName(f).words) + " " + h.cells(f) + " ";
    EXPECT_EQ(said.rfind(start, 0), 0u) << said << " / " << start;
    // The limits as the box shows them (their unit left out where the
    // value's was just said), then the cursor's cell as the editor has it.
    const std::size_t at = said.find(", limits ");
    const std::size_t column = said.find(", column ");
    ASSERT_TRUE(at != std::string::npos && column != std::string::npos) << said;
    EXPECT_EQ(h.limits(f).rfind(said.substr(at + 9, column - at - 9), 0), 0u) << said;
    EXPECT_EQ(said.substr(column), ", column " + std::to_string(h.calc.editor().editColumn) + " overwrite") << said;
  }
  struct Case {
    const char* keys;
    FieldId field;
  };
  const Case cases[] = {{"h", kStage1NoiseTemp},
                        {"l", kStage2NoiseTemp},
                        {"y", kStage3NoiseTemp},
                        {"r", kRxGain},
                        {"t", kTxGain},
                        {"<Up>", kMoonDistance},
                        {"<Down><Down>", kStage1NoiseFigure}};
  for (const Case& c : cases) {
    Heard h(c.keys);
    const std::string said = h.heard.back().sentence;
    EXPECT_EQ(said.rfind(std::string(fieldName(c.field).words) + " " + h.cells(c.field) + " ", 0), 0u)
        << c.keys << ": " << said;
  }
}

TEST(Announcements, ACommitIsSaidInTheTextsTheScreenThenShows) {
  // The stored input first, then the two SNRs, each as its cells show it.
  Heard h("F432   <Enter>");
  EXPECT_EQ(h.heard.back().sentence, "Frequency " + h.cells(kFrequency) + " megahertz, E M E SNR " + h.cells(kEmeSnr) +
                                         " dB, Path SNR " + h.cells(kPathSnr) + " dB");
  // Each character typed says what the field then reads.
  std::vector<std::string> said;
  for (std::size_t i = h.heard.size() - 7; i + 1 < h.heard.size(); ++i) said.push_back(h.heard[i].sentence);
  EXPECT_EQ(said, (std::vector<std::string>{"4296.0", "4396.0", "4326.0", "432 .0", "432 0", "432"}));
}

TEST(Announcements, ASelectionKeyAsksForItsFieldAgain) {
  Heard h("FF");
  std::size_t asked = 0;
  for (const Announcement& a : h.heard) asked += a.sentence.rfind("Frequency 1296.0 megahertz, limits ", 0) == 0;
  EXPECT_EQ(asked, 2u);
}

TEST(Announcements, OnlyAnEntryLeftUnstoredIsSaidDropped) {
  struct Case {
    const char* keys;
    bool dropped;
  };
  const Case cases[] = {{"F1<F1>", true},  {"F1<Enter><F1>", false}, {"<F5>3<Esc>", true}, {"<F5>3<Enter><Esc>", false},
                        {"F1<A-X>", true}, {"<F1>", false}};
  for (const Case& c : cases) {
    Heard h(c.keys);
    std::size_t dropped = 0;
    for (const Announcement& a : h.heard) dropped += a.sentence == "entry dropped";
    EXPECT_EQ(dropped, c.dropped ? 1u : 0u) << c.keys;
  }
}

TEST(Announcements, EditingKeysSayTheFieldTheCursorAndTheMode) {
  struct Case {
    const char* keys;
    const char* last;
  };
  const Case cases[] = {
      {"F<End>", "column 6"},
      {"F<Home><Right><Right>", "column 3"},
      {"F<Ins>", "insert"},
      {"F<Ins><Ins>", "overwrite"},
      {"F<Del>", "296.0"},
      {"F<End><BS>", "12960"},
      {"F<Ins>7", "71296."},
      {"F1<F5>", "entry dropped"},
      {"<F5>3<Enter><Esc>", "First stage input loss 0.000 dB, limits 0.000 to 25.00, column 3 overwrite"},
      {"<F9>", "Background colour 12"},
      {"<F12>", "Bar colour 1"},
      {"F<F8>", "Frequency 1296.0 megahertz, limits 1.000 to 50000, column 1 overwrite"},
  };
  for (const Case& c : cases) {
    Heard h(c.keys);
    ASSERT_FALSE(h.heard.empty()) << c.keys;
    // The Doppler screen's own sentence follows a dropped entry.
    const std::string said =
        std::string(c.keys) == "F1<F5>" ? h.heard[h.heard.size() - 3].sentence : h.heard.back().sentence;
    EXPECT_EQ(said, c.last) << c.keys;
  }
}

TEST(Announcements, ARefusalIsSaidBesideTheTone) {
  // What was read is the cells: typed over "1296.0", five characters
  // leave its last cell.
  struct Case {
    const char* keys;
    const char* sentence;
  };
  const Case cases[] = {
      {"F99999<Enter>", "999990 read, outside the limits 1.000 to 50000 megahertz, stays 1296.0 megahertz"},
      {"F1.2.3<Enter>", "1.2.30 read, not a number, stays 1296.0 megahertz"},
      // The cursor starts past the sign's blank of " 1.000": the last
      // character typed falls off the end, and what was read is said.
      {"W1E3   <Enter>W0.002 <Enter>",
       "0.00 read, outside the limits 0.001 to 1 times ten to the 8 watts, stays 1.000 kilowatts"},
  };
  for (const Case& c : cases) {
    Heard h(c.keys);
    EXPECT_EQ(h.calc.tonesSounded(), 1u) << c.keys;
    EXPECT_EQ(h.heard.back().sentence, c.sentence);
  }
}

TEST(Announcements, TheEndIsSaidWithTheExitReport) {
  Heard plain("<A-X>");
  EXPECT_EQ(plain.heard.back().sentence, "orbivex ended");
  // A crash: the report's lines as the console has them, then the key to press.
  struct Case {
    FaultKind kind;
    int code;
  };
  for (const Case& c : {Case{FaultKind::Overflow, 205}, Case{FaultKind::DivideByZero, 200}}) {
    Heard h("F432   <Enter>", true, FaultInjection{Step::Cascade, c.kind});
    ASSERT_TRUE(h.calc.ended());
    EXPECT_EQ(h.calc.termination()->exitCode, c.code);
    // Each sentence of the report on its own line, the error's number and
    // name as the console has them, and the key still awaited.
    ASSERT_GE(h.heard.size(), 4u);
    std::vector<std::string> said;
    for (std::size_t i = h.heard.size() - 4; i < h.heard.size(); ++i) said.push_back(h.heard[i].sentence);
    const std::vector<std::string>& console = h.platform.consoleLines();
    ASSERT_EQ(console.size(), 5u);
    EXPECT_EQ(said, (std::vector<std::string>{"The programme has crashed.", "Error address " + console[2] + ".",
                                              "Error " + std::to_string(c.code) + ": " + console[4] + ".",
                                              "Press a key to quit"}));
  }
}

TEST(Announcements, TheHelpPageSaidIsThePageShown) {
  Heard h("<F1>");
  ASSERT_FALSE(h.heard.empty());
  const Announcement& a = h.heard.back();
  EXPECT_TRUE(a.pageIsNew);
  EXPECT_EQ(a.sentence.rfind("Help, lines 1 to 28 of 120", 0), 0u) << a.sentence;
  // Blanks aside, the page said is the screen's rows 0..27 in order, a
  // blank row an empty line.
  auto squeezed = [](std::string s) {
    std::string out;
    for (char c : s)
      if (c != ' ') out += c;
    return out;
  };
  std::vector<std::string> rows;
  for (int r = 0; r < 28; ++r) {
    rows.push_back(squeezed(trimmed(test_support::cellsText(h.platform.vga(), 0, r, 80))));
  }
  std::vector<std::string> page;
  for (const std::string& line : a.page) page.push_back(squeezed(line));
  EXPECT_EQ(page, rows);
}

TEST(Announcements, TheyChangeNothingTheUserSeesOrHears) {
  // Every screen, a refusal, an antenna change, the help paged, colours.
  const char* scripts[] = {"F432<Enter>P1000<Enter><F3>R3<Enter><F4>t30<Enter>",
                           "<F5>30<Enter><Down>5<Enter><Esc><F1> <Down><PgDn><Esc>B5<Enter><F9><F11>",
                           "G1<Enter>H2<Enter>h50<Enter>M370000<Enter><F2>W2000<Enter><A-X>"};
  for (const char* keys : scripts) {
    Heard with(keys, true);
    Heard without(keys, false);
    EXPECT_FALSE(with.heard.empty()) << keys;
    EXPECT_EQ(with.platform.vga().pixels(), without.platform.vga().pixels()) << keys;
    EXPECT_EQ(with.calc.fields().fieldValues, without.calc.fields().fieldValues) << keys;
    EXPECT_EQ(with.calc.tonesSounded(), without.calc.tonesSounded()) << keys;
    EXPECT_EQ(with.calc.navigation().currentField, without.calc.navigation().currentField) << keys;
    EXPECT_EQ(with.calc.ended(), without.calc.ended()) << keys;
  }
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Announcements, TheOptionAndWhatItCannotShareStandardOutputWith) {
  struct Case {
    std::vector<std::string> args;
    bool announce, accepted;
  };
  const Case cases[] = {{{"--announce"}, true, true},
                        {{"--headless", "--announce", "--csv", "t.csv"}, true, true},
                        {{"--csv", "-"}, false, true},
                        {{"--announce", "--csv", "-"}, true, false},
                        {{"--csv", "-", "--announce"}, true, false}};
  for (const Case& c : cases) {
    const Options o = parseOptions(c.args);
    EXPECT_EQ(o.error.empty(), c.accepted) << o.error;
    if (c.accepted) {
      EXPECT_EQ(o.announce, c.announce);
    }
  }
  std::string errors;
  EXPECT_EQ(runBinary("--headless --announce --csv -", &errors), 2);
  EXPECT_NE(errors.find("both write to standard output"), std::string::npos) << errors;
}

TEST(Announcements, AnnounceWritesOneLineASentence) {
  std::string out;
  ASSERT_EQ(runBinaryOutput("--headless --announce --keys 'F432   <Enter>B2.5   <Enter>P1000  <Enter><F3><A-X>'", out),
            0);
  const std::vector<std::string> lines = linesOf(out);
  // Exact where the sentence holds typed values and limits only; the
  // results are checked for their order and the stored input.
  struct Line {
    const char* text;
    bool whole;            // the whole line, else its start
    const char* contains;  // also found in the line, if set
  };
  const Line expected[] = {
      {"Main screen, antenna type dish, E M E SNR ", false, ", Path SNR "},
      {"First stage input loss 0.000 dB, limits 0.000 to 25.00, column 2 overwrite", true, nullptr},
      {"Frequency 1296.0 megahertz, limits 1.000 to 50000, column 1 overwrite", true, nullptr},
      {"4296.0", true, nullptr},
      {"4396.0", true, nullptr},
      {"4326.0", true, nullptr},
      {"432 .0", true, nullptr},
      {"432 0", true, nullptr},
      {"432", true, nullptr},
      {"Frequency 432.00 megahertz, E M E SNR ", false, ", Path SNR "},
      {"Bandwidth 1.000 kilohertz, limits 1.000 to 1 times ten to the 8 hertz, column 2 overwrite", true, nullptr},
      {"2.000", true, nullptr},
      {"2.000", true, nullptr},
      {"2.500", true, nullptr},
      {"2.5 0", true, nullptr},
      {"2.5", true, nullptr},
      {"2.5", true, nullptr},
      {"Bandwidth 2.500 kilohertz, E M E SNR ", false, ", Path SNR "},
      {"Power 40.00 dB m, limits 0.000 to 110.0, column 2 overwrite", true, nullptr},
      {"10.00", true, nullptr},
      {"10.00", true, nullptr},
      {"10000", true, nullptr},
      {"10000", true, nullptr},
      {"1000", true, nullptr},
      {"1000", true, nullptr},
      {"1000 read, outside the limits 0.000 to 110.0 dB m, stays 40.00 dB m", true, nullptr},
      {"Antenna type Yagi, E M E SNR ", false, ", Path SNR "},
      {"orbivex ended", true, nullptr},
  };
  ASSERT_EQ(lines.size(), std::size(expected)) << out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& e = expected[i];
    if (e.whole) {
      EXPECT_EQ(lines[i], e.text);
    } else {
      EXPECT_EQ(lines[i].rfind(e.text, 0), 0u) << lines[i];
    }
    if (e.contains) {
      EXPECT_NE(lines[i].find(e.contains), std::string::npos) << lines[i];
    }
  }
}

TEST(Announcements, AReaderThatGoesAwayEndsNothing) {
  Scratch s;
  // Standard output is a pipe whose reader has gone before the program
  // starts (a reader that leaves later is the same, but whether the pipe's
  // buffer had taken all by then is a matter of timing). The program types
  // on, ends with Alt+X and saves the station, and says in one line that
  // the announcements could not be written (exit status 1).
  const std::string run =
      "import os, subprocess, sys\n"
      "r, w = os.pipe()\n"
      "os.close(r)\n"
      "sys.exit(subprocess.call(sys.argv[1:], stdout=w))\n";
  std::ofstream(s.path("closed_pipe.py")) << run;
  const std::string cmd = "python3 " + s.path("closed_pipe.py") + " " + std::string(ORBIVEX_BINARY) +
                          " --headless --announce --station " + s.path("station.json") +
                          " --keys 'F432   <Enter><F5><Esc><F1> <Esc><A-X>' 2>" + s.path("errors.txt");
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(readAll(s.path("errors.txt")), "orbivex: cannot write the announcements to standard output: Broken pipe\n");
  EXPECT_NE(readAll(s.path("station.json")).find("\"frequency\": 432"), std::string::npos);
}

TEST(Announcements, WithoutTheOptionNothingIsWrittenAndTheScreenIsTheSame) {
  Scratch s;
  const std::string keys = " --keys 'F432<Enter>P1000<Enter><F5>30<Enter><Esc><F1> '";
  std::string quiet, spoken;
  ASSERT_EQ(runBinaryOutput("--headless --text " + s.path("quiet.txt") + keys, quiet), 0);
  ASSERT_EQ(runBinaryOutput("--headless --announce --text " + s.path("spoken.txt") + keys, spoken), 0);
  EXPECT_EQ(quiet, "");
  EXPECT_NE(spoken, "");
  EXPECT_EQ(readAll(s.path("quiet.txt")), readAll(s.path("spoken.txt")));
  // The help page turned to last is written out after its sentence, from
  // the line at the top of the screen.
  const std::vector<std::string> lines = linesOf(spoken);
  std::size_t help = 0;
  while (help < lines.size() && lines[help].rfind("Help, lines 28 to 55 of 120", 0) != 0) ++help;
  ASSERT_LT(help + 1, lines.size()) << spoken;
  std::string top = trimmed(linesOf(readAll(s.path("spoken.txt"))).at(0));
  for (std::size_t d; (d = top.find("  ")) != std::string::npos;) top.erase(d, 1);
  EXPECT_EQ(lines[help + 1], top);
}

}  // namespace
}  // namespace orbivex::testing
