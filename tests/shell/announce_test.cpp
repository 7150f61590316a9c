// SPDX-License-Identifier: GPL-2.0-or-later
// Announcements through the whole program: what is said matches what the
// screen shows, an announcer changes nothing the user sees, and --announce
// puts one line a sentence on standard output.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "announce/announcer.h"
#include "fields/field_names.h"
#include "headless/headless_platform.h"
#include "process.h"
#include "shell/calculator.h"
#include "shell/options.h"
#include "support/picture_reading.h"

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
  // What field f's cells show, as it is said: trimmed, a minus sign for "-".
  std::string cells(FieldId f) const {
    std::string t =
        test_support::cellsText(platform.vga(), fieldColumn[static_cast<std::size_t>(f)], fieldRow[static_cast<std::size_t>(f)], 6);
    while (!t.empty() && t.front() == ' ') t.erase(0, 1);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    if (!t.empty() && t[0] == '-') t.replace(0, 1, "\u2212");
    return t;
  }
  std::string limits(FieldId f) const {
    std::string t = calc.fields().limitsText[static_cast<std::size_t>(limitsEntryFor(f))];
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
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
    const std::string start = std::string(fieldName(f).words) + ", " + h.cells(f);
    EXPECT_EQ(said.rfind(start, 0), 0u) << said << " / " << start;
    if (f != kStage1LossCelsius) {  // its limits' minus becomes a minus sign
      EXPECT_TRUE(said.ends_with(", limits " + h.limits(f))) << said;
    }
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
    EXPECT_EQ(said.rfind(std::string(fieldName(c.field).words) + ", " + h.cells(c.field) + " ", 0), 0u)
        << c.keys << ": " << said;
  }
}

TEST(Announcements, ACommitIsSaidInTheTextsTheScreenThenShows) {
  Heard h("F432   <Enter>");
  const std::string said = h.heard.back().sentence;
  for (FieldId f : {kEmeSnr, kEmeSignal, kPathSignal, kFrequency})
    EXPECT_NE(said.find(std::string(fieldName(f).words) + " " + h.cells(f) + " "), std::string::npos)
        << fieldName(f).words << " " << h.cells(f) << " in " << said;
  EXPECT_EQ(said.rfind("EME SNR ", 0), 0u) << said;
}

TEST(Announcements, ARefusalIsSaidBesideTheTone) {
  Heard h("F99999<Enter>");
  EXPECT_EQ(h.calc.tonesSounded(), 1u);
  EXPECT_EQ(h.heard.back().sentence, "refused: outside the limits 1.000 to 50000 MHz, Frequency stays 1296.0 MHz");
  Heard n("F1.2.3<Enter>");
  EXPECT_EQ(n.calc.tonesSounded(), 1u);
  EXPECT_EQ(n.heard.back().sentence, "refused: not a number, Frequency stays 1296.0 MHz");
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
    std::string report;
    for (const std::string& line : h.platform.consoleLines()) report += line + " ";
    EXPECT_EQ(h.heard.back().sentence, report + "Press a key to quit.");
    EXPECT_EQ(h.heard.back().sentence.rfind("The programme has crashed! Error Address = ", 0), 0u);
  }
}

TEST(Announcements, TheHelpPageSaidIsThePageShown) {
  Heard h("<F1>");
  ASSERT_FALSE(h.heard.empty());
  const Announcement& a = h.heard.back();
  EXPECT_TRUE(a.pageIsNew);
  EXPECT_EQ(a.sentence.rfind("Help, lines 1 to 28 of 120", 0), 0u) << a.sentence;
  // Blanks aside, the page said is the screen's rows 0..27 in order.
  auto squeezed = [](std::string s) {
    std::string out;
    for (char c : s)
      if (c != ' ') out += c;
    return out;
  };
  std::vector<std::string> rows;
  for (int r = 0; r < 28; ++r) {
    const std::string row = trimmed(test_support::cellsText(h.platform.vga(), 0, r, 80));
    if (!row.empty()) rows.push_back(squeezed(row));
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
      {"Main screen, antenna type dish, EME SNR ", false, ", Path SNR "},
      {"First stage input loss, 0.000 dB, limits 0.000 to 25.00 dB", true, nullptr},
      {"Frequency, 1296.0 MHz, limits 1.000 to 50000 MHz", true, nullptr},
      {"EME SNR ", false, ", Frequency 432.00 MHz"},
      {"Bandwidth, 1.000 kHz, limits 1.000 to 1E08 Hz", true, nullptr},
      {"EME SNR ", false, ", Bandwidth 2.500 kHz"},
      {"Power, 40.00 dBm, limits 0.000 to 110.0 dBm", true, nullptr},
      {"refused: outside the limits 0.000 to 110.0 dBm, Power stays 40.00 dBm", true, nullptr},
      {"Antenna type Yagi, EME SNR ", false, ", RX antenna gain "},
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
  // The reader takes one line and closes the pipe; the program types on,
  // ends with Alt+X and saves the station, and says in one line that the
  // announcements could not all be written (exit status 1).
  const std::string cmd = "set -o pipefail; " + std::string(ORBIVEX_BINARY) + " --headless --announce --station " +
                          s.path("station.json") + " --keys 'F432   <Enter><F5><Esc><F1> <Esc><A-X>' 2>" +
                          s.path("errors.txt") + " | head -n 1 >" + s.path("heard.txt");
  const int raw = std::system(("bash -c \"" + cmd + "\"").c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(readAll(s.path("errors.txt")), "orbivex: cannot write the announcements to standard output: Broken pipe\n");
  EXPECT_EQ(readAll(s.path("heard.txt")).rfind("Main screen, ", 0), 0u);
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
