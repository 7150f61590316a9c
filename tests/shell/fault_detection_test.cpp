// SPDX-License-Identifier: GPL-2.0-or-later
// Floating-point faults in whole sessions: a fault in any step of the
// arithmetic ends the program with its report, flags never outlive the key
// whose handling raised them, and nothing non-finite reaches the screen.

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "mainscreen/main_screen.h"
#include "pictures/picture_files.h"
#include "support/session.h"

namespace orbivex::testing {
namespace {

struct StepCase {
  Step step;
  const char* keys;  // a script that reaches the step
};

// Every step runs in the first recalculation of start-up, but the Doppler
// arithmetic, which runs when its screen opens.
const StepCase kSteps[] = {
    {Step::NumberParser, ""}, {Step::CommitConversion, ""}, {Step::Antennas, ""}, {Step::FarField, ""},
    {Step::Wavelength, ""},   {Step::LineOfSight, ""},      {Step::Eme, ""},      {Step::OverallGain, ""},
    {Step::Doppler, "<F5>"},  {Step::Cascade, ""},
};

struct KindCase {
  FaultKind kind;
  int code;
  const char* name;
};

const KindCase kKinds[] = {{FaultKind::Overflow, 205, "Floating point overflow"},
                           {FaultKind::DivideByZero, 200, "Divide by zero"},
                           {FaultKind::Invalid, 207, "Invalid floating point operation"}};

// The "S:P" of the report: two unsigned numbers below 65,536 joined by ':'
// and followed by blanks only. False when the text is anything else.
bool parseAddress(const std::string& text, long& segment, long& offset) {
  const std::size_t colon = text.find(':');
  const std::size_t end = text.find(' ');
  if (colon == std::string::npos || colon == 0 || end == std::string::npos || end <= colon + 1) return false;
  for (std::size_t i = 0; i < end; ++i)
    if (i != colon && (text[i] < '0' || text[i] > '9')) return false;
  if (text.find_first_not_of(' ', end) != std::string::npos) return false;
  if (colon > 5 || end - colon - 1 > 5) return false;
  segment = std::atol(text.substr(0, colon).c_str());
  offset = std::atol(text.substr(colon + 1, end - colon - 1).c_str());
  return segment < 65536 && offset < 65536;
}

TEST(FaultDetection, AFaultInEveryStepShowsItsReport) {
  // address of each (step, kind), to compare failures with each other
  std::map<std::pair<int, int>, std::string> addresses;
  for (const StepCase& st : kSteps) {
    for (const KindCase& k : kKinds) {
      SCOPED_TRACE(::testing::Message() << "step " << static_cast<int>(st.step) << ", " << k.name);
      Session s(st.keys, FaultInjection{st.step, k.kind});
      EXPECT_EQ(s.status, k.code);
      ASSERT_TRUE(s.calc.ended());
      ASSERT_TRUE(s.calc.termination().has_value());
      EXPECT_TRUE(s.calc.termination()->errorAddress.has_value());
      EXPECT_TRUE(s.platform.displayRestored());
      // The report is drawn with 9Ch on the colour-3 fill: white glyphs.
      EXPECT_EQ(s.px(0, 0), 3);
      EXPECT_EQ(s.textOn(27, 6, 26, 3), "The programme has crashed!");
      EXPECT_EQ(s.textOn(27, 8, 15, 3), "Error Address =");
      EXPECT_EQ(s.textOn(27, 10, 11, 3), "Error = " + std::to_string(k.code));
      const std::string name(k.name);
      EXPECT_EQ(s.textOn(39, 10, static_cast<int>(name.size()), 3), name);
      EXPECT_EQ(s.textOn(30, 13, 20, 3), " Press a key to quit");
      bool white = false;
      for (int y = 160; y < 176; ++y)
        for (int x = 8 * 39; x < 8 * (39 + static_cast<int>(name.size())); ++x) white |= s.px(x, y) == 15;
      EXPECT_TRUE(white);
      // Whoever sees no picture reads the same lines on the console.
      const auto& lines = s.platform.consoleLines();
      EXPECT_NE(std::find(lines.begin(), lines.end(), name), lines.end());
      EXPECT_NE(std::find(lines.begin(), lines.end(), "Error = " + std::to_string(k.code)), lines.end());

      const std::string address = s.textOn(43, 8, 20, 3);
      long segment = -1, offset = -1;
      ASSERT_TRUE(parseAddress(address, segment, offset)) << "address '" << address << "'";
      EXPECT_EQ(segment, static_cast<long>(st.step)) << "the address names the step: " << address;
      EXPECT_NE(std::find(lines.begin(), lines.end(), address.substr(0, address.find(' '))), lines.end());
      addresses[{static_cast<int>(st.step), k.code}] = address;
    }
  }
  // An equal failure shows an equal address.
  for (const StepCase& st : kSteps) {
    Session again(st.keys, FaultInjection{st.step, FaultKind::Overflow});
    EXPECT_EQ(again.textOn(43, 8, 20, 3), (addresses[{static_cast<int>(st.step), 205}]))
        << "step " << static_cast<int>(st.step);
  }
  // Different steps show different addresses.
  for (const KindCase& k : kKinds) {
    std::set<std::string> seen;
    for (const StepCase& st : kSteps) seen.insert(addresses[{static_cast<int>(st.step), k.code}]);
    EXPECT_EQ(seen.size(), std::size(kSteps)) << k.name;
  }
}

TEST(FaultDetection, FlagsRaisedBetweenKeysDoNotReachTheNextKey) {
  // The idle callback runs in the key wait, after one key's handling has
  // ended and before the next key's begins, and outside every arithmetic
  // step. Raising all three flags there stands for whatever the handling of
  // the previous key, or anything else outside a step, may have left set. A
  // step that read flags it did not clear itself would then fail on the
  // next key's perfectly valid arithmetic, and the program would end with a
  // crash report.
  int raised = 0;
  auto raiseAll = [&](Session&) {
    std::feraiseexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
    if (std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID) == (FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID))
      ++raised;
  };
  // Valid entries on the main screen (a commit, a change of antenna type, a
  // field left with Down) and on the Doppler screen, each after an idle.
  const std::string keys =
      "F144   <wait:60><Enter><wait:60><F3><wait:60>A100<wait:60><Down><wait:60><F5><wait:60>30<wait:60><Enter>"
      "<wait:60><Esc><wait:60>";
  Session s(keys, {}, InjectedFault::None, raiseAll);
  EXPECT_GE(raised, 9) << "the flags were raised before every key";
  EXPECT_EQ(s.status, 0);
  EXPECT_FALSE(s.calc.ended()) << "ended with code " << (s.calc.termination() ? s.calc.termination()->exitCode : 0);
  EXPECT_DOUBLE_EQ(s.field(field::kFrequency), 144.0);
  EXPECT_DOUBLE_EQ(s.field(field::kAntennaTemp), 100.0);
  EXPECT_DOUBLE_EQ(s.field(field::kLatitude), 30.0);
  EXPECT_EQ(s.calc.fields().antennaType, AntennaType::Yagi);
  EXPECT_EQ(s.calc.tonesSounded(), 0u);
}

// The main screen on its own, started as the program starts it.
struct MainScreenRig {
  MainScreenRig() {
    platform.setEchoConsole(false);
    VgaAdapter& vga = platform.vga();
    vga.setVideoMode(VgaAdapter::kTextMode);
    vga.loadRomTextFont(VgaAdapter::kFont8x16);
    display.captureRomFont();
    vga.setVideoMode(VgaAdapter::kGraphicsMode);
    screen().drawLayout();
    screen().drawLimitsBox();
    screen().applyColours();
    screen().recalculateAll();
  }
  MainScreen screen() { return {display, fields, calc, nav, repaint, colours, monitor}; }

  HeadlessPlatform platform;
  Display display{platform};
  FieldState fields;
  CalcState calc;
  Navigation nav;
  RepaintState repaint;
  Colours colours;
  FaultMonitor monitor;
};

// "inf" or "nan" standing as a word of its own, in any case: the text dump
// reads the bars too, and "Help/Info" on the bottom bar is no infinity.
bool showsNonFinite(const std::string& text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto letter = [&](std::size_t i) { return i < lower.size() && std::isalpha(static_cast<unsigned char>(lower[i])); };
  for (const char* word : {"inf", "nan"})
    for (std::size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1))
      if ((at == 0 || !letter(at - 1)) && !letter(at + 3)) return true;
  return false;
}

TEST(FaultDetection, ANonFiniteResultIsNeverFormatted) {
  // No entry within the limits makes the arithmetic fail, so the rig plants
  // inputs no commit would accept, each of which makes one step produce a
  // real infinity. The step must fail before anything of that pass is
  // drawn: the screen stays the picture of the last good pass, pixel for
  // pixel. (Formatted, an infinity shows as ".  E0" rather than "inf", so
  // the text alone would not tell.)
  struct Case {
    const char* what;
    FieldId field;
    double value;
    Step step;
    int code;
  };
  const Case cases[] = {
      // 10^(power/20) of the 10 dB range overflows.
      {"a power of 1E5 dBm", field::kPowerDbm, 1e5, Step::LineOfSight, 205},
      // The path loss divides by the Moon distance squared.
      {"the Moon at 0 km", field::kMoonDistance, 0.0, Step::Eme, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainScreenRig rig;
    const std::string before = screenTextUtf8(rig.platform.vga());
    ASSERT_FALSE(showsNonFinite(before)) << before;
    const std::vector<std::uint8_t> pixelsBefore = rig.platform.vga().pixels();

    rig.fields.fieldValues[static_cast<std::size_t>(c.field)] = c.value;
    bool failed = false;
    try {
      rig.screen().refreshResults();
    } catch (const ArithmeticFault& fault) {
      failed = true;
      EXPECT_EQ(fault.code, c.code);
      EXPECT_EQ(static_cast<int>(fault.step), static_cast<int>(c.step));
      EXPECT_GT(fault.place, 0) << "a result of the step was non-finite";
    }
    EXPECT_TRUE(failed) << "the pass ran to its end";
    const std::string after = screenTextUtf8(rig.platform.vga());
    EXPECT_FALSE(showsNonFinite(after)) << after;
    EXPECT_TRUE(rig.platform.vga().pixels() == pixelsBefore) << "the failed pass drew:\n" << after;
  }
}

}  // namespace
}  // namespace orbivex::testing
