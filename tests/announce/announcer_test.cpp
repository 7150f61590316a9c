// SPDX-License-Identifier: GPL-2.0-or-later
// The calculator in words: the sentences the announcer makes of each event,
// from states driven the way the program drives them.

#include "announce/announcer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/antenna.h"
#include "calc/doppler.h"
#include "fields/field_names.h"
#include "fields/format_value.h"
#include "fields/results.h"

namespace orbivex {
namespace {

using namespace field;

// A model of the program's state with an announcer listening, recording
// every announcement.
struct Listener {
  FieldState fields;
  CalcState calc;
  FaultMonitor monitor;
  std::vector<Announcement> heard;
  // The callback holds `this`, so a copied Listener would still record into the one it was copied
  // from. `heard` is declared before the announcer and so exists before it.
  Announcer announcer{[this](const Announcement& a) { heard.push_back(a); }};

  // Works out the antenna size from the default gains, then the results, so that the announcer
  // knows a full set of figures before the first step of a test. A later commit is told as a
  // change from these.
  Listener() {
    calc.wavelength = gainToSize(fields.antennaType, fields.fieldValues);
    recalculate(kStage1Loss);
  }
  void recalculate(FieldId committed) {
    computeResults(committed, fields, calc, monitor, committed);
    announcer.recalculated(fields, calc);
  }
  // A typed value stored in f, as a commit does, then the announcement.
  void commit(FieldId f, double value) {
    fields.fieldValues[static_cast<std::size_t>(f)] = value;
    // A new antenna size must become a gain before the results are computed, or they would still
    // rest on the old gain. Other fields need no such step here.
    if (f == kRxSize || f == kTxSize) sizeToGain(fields.antennaType, calc.wavelength, fields.fieldValues);
    recalculate(f);
    // Comes after the recalculation because the sentence names the results that moved; the
    // announcer must have the new figures by then.
    announcer.committed(fields, f, true, "");
  }
  std::string last() const { return heard.empty() ? std::string() : heard.back().sentence; }
  // A result as it is said: the screen's text, a minus sign, its unit.
  std::string said(FieldId f) const {
    return Announcer::valueWords(fields.fieldValues[static_cast<std::size_t>(f)], f);
  }
};

std::string minus(std::string text) {
  if (!text.empty() && text[0] == '-') text.replace(0, 1, "\u2212");
  return text;
}

// Walks the whole field range and looks each name up among those before it, so two fields that a
// listener could not tell apart fail the test.
TEST(Announcer, EveryFieldHasAWrittenOutNameOfItsOwn) {
  std::vector<std::string_view> seen;
  for (FieldId f = kFirstField; f <= kLastField; ++f) {
    const std::string_view words = fieldName(f).words;
    EXPECT_FALSE(words.empty()) << f;
    EXPECT_EQ(std::find(seen.begin(), seen.end(), words), seen.end()) << words << " twice";
    seen.push_back(words);
  }
}

TEST(Announcer, ScreenTextIsSaidInWordsForTheEar) {
  struct Case {
    const char* screen;
    const char* said;
  };
  // The rows fix how a hyphen is read: between spaced numbers it is "to", before a number a minus
  // sign, and in "12-3", which is no number, it stays. An exponent loses its leading zero. \xE6
  // and \xF8 are the micro and degree signs of code page 437.
  const Case cases[] = {
      {"1.000 to 1E08 Hz  ", "1.000 to 1 times ten to the 8 hertz"},
      {"0.001 to 1E08 watt", "0.001 to 1 times ten to the 8 watts"},
      {"358320 - 407160 km", "358320 to 407160 kilometres"},
      {" -273 to 2000 C   ", "\u2212273 to 2000 degrees Celsius"},
      {"-45.0 to +45.0 deg", "\u221245.0 to +45.0 degrees"},
      {"0.000 to 27.32 day", "0.000 to 27.32 days"},
      {"17.00 to 100.0 dBi", "17.00 to 100.0 dB i"},
      {"0.000 to 110.0 dBm", "0.000 to 110.0 dB m"},
      {"1.12E6", "1.12 times ten to the 6"},
      {"-2E-3 ", "\u22122 times ten to the minus 3"},
      {" \xE6V", "microvolts"},
      {"16.20\xF8", "16.20 degrees"},
      {"  0.5   00 ", "0.5 00"},
      {"12-3", "12-3"},
      {"EME", "E M E"},
  };
  for (const Case& c : cases) EXPECT_EQ(Announcer::spokenText(c.screen), c.said) << c.screen;
}

TEST(Announcer, AFieldEnteredIsNamedWithItsValueLimitsAndCursor) {
  struct Case {
    FieldId field;
    int column;
    bool insert;
    const char* sentence;
  };
  // The limits name a unit only where it differs from the value's: the bandwidth is shown in
  // kilohertz but limited in hertz, so "hertz" is said, while the frequency has megahertz for
  // both. The values are the defaults of FieldState.
  const Case cases[] = {
      {kFrequency, 1, false, "Frequency 1296.0 megahertz, limits 1.000 to 50000, column 1 overwrite"},
      {kBandwidth, 2, false,
       "Bandwidth 1.000 kilohertz, limits 1.000 to 1 times ten to the 8 hertz, column 2 overwrite"},
      {kPowerWatts, 2, true, "Power in watts 10.00 watts, limits 0.001 to 1 times ten to the 8, column 2 insert"},
      {kStage1LossCelsius, 1, false,
       "First stage loss temperature 17.00 degrees Celsius, limits \u2212273 to 2000, column 1 overwrite"},
      {kMoonDistance, 1, false, "Distance to the Moon 383000 kilometres, limits 358320 to 407160, column 1 overwrite"},
      {kLatitude, 1, false, "Station latitude 45.00 degrees, limits 0.000 to 90.00, column 1 overwrite"},
      {kMonthDay, 2, false, "Lunar month day 0.000 days, limits 0.000 to 27.32, column 2 overwrite"},
  };
  Listener l;
  for (const Case& c : cases) {
    l.announcer.fieldEntered(l.fields, c.field, c.column, c.insert);
    EXPECT_EQ(l.last(), c.sentence);
  }
}

TEST(Announcer, ValuesAreTheScreenTextsWithTheirUnitsInWords) {
  Listener l;
  // A power in kilowatts and voltages of each size: the unit the screen
  // draws beside them follows the value.
  l.commit(kPowerWatts, 1500);
  struct Case {
    FieldId field;
    const char* unit;
  };
  const Case cases[] = {{kPowerWatts, " kilowatts"}, {kPowerDbm, " dB m"},      {kSystemTemp, " kelvin"},
                        {kEmeSignal, " dB m"},       {kRxGain, " dB i"},        {kRxBeamwidth, " degrees"},
                        {kRxSize, " metres"},        {kFrequency, " megahertz"}};
  for (const Case& c : cases) {
    std::string text = shownValue(l.fields.fieldValues[static_cast<std::size_t>(c.field)], c.field);
    text =
        minus(text.substr(text.find_first_not_of(' '), text.find_last_not_of(' ') - text.find_first_not_of(' ') + 1));
    EXPECT_EQ(l.said(c.field), text + c.unit) << fieldName(c.field).words;
  }
  for (FieldId f : {kMdsVolts, kPathSignalVolts, kEmeSignalVolts}) {
    const std::string said = l.said(f);
    // Only the ending is checked, since the prefix follows the size of the value: "microvolts"
    // passes as well as "volts".
    EXPECT_TRUE(said.ends_with("volts")) << said;
  }
}

TEST(Announcer, ACommitSaysTheStoredInputFirstThenTwoLeadingResults) {
  Listener l;
  l.commit(kFrequency, 432);
  // The expected figures are read back from the fields after the commit, so the test fixes the
  // order and wording of the sentence and not the computed values.
  EXPECT_EQ(l.last(), "Frequency 432.00 megahertz, E M E SNR " + minus(l.said(kEmeSnr)).substr(0) + ", Path SNR " +
                          l.said(kPathSnr));
  // The same value again changes nothing.
  l.commit(kFrequency, 432);
  EXPECT_EQ(l.last(), "Frequency 432.00 megahertz, no change");
  // The other member of a pair follows as its value alone; a stage's noise
  // figure changes the chain's first.
  l.commit(kPowerDbm, 50);
  // rfind with position 0 can match only at the start, so this tests the beginning and leaves the
  // figures after it open. 50 dBm is 100000 milliwatts, hence the 100.0 watts.
  EXPECT_EQ(l.last().rfind("Power 50.00 dB m, 100.0 watts, E M E SNR ", 0), 0u) << l.last();
  l.commit(kStage1NoiseFigure, 1);
  EXPECT_EQ(l.last().rfind("First stage noise figure 1.000 dB, " + l.said(kStage1NoiseTemp) + ", E M E SNR ", 0), 0u)
      << l.last();
  // A path distance leaves the EME figures as they were: the path's lead.
  l.commit(kPathDistance, 300);
  EXPECT_EQ(l.last(), "Path distance 300.0 kilometres, Path SNR " + l.said(kPathSnr) + ", Path signal " +
                          minus(l.said(kPathSignal)));
  // What restates another figure (the voltages) is never said after a commit.
  for (const Announcement& a : l.heard) EXPECT_EQ(a.sentence.find("volts"), std::string::npos) << a.sentence;
}

TEST(Announcer, OnlyWhatTheScreenShowsForTheAntennaTypeIsSaid) {
  struct Case {
    AntennaType type;
    bool beamwidths;
  };
  // The two flags differ by type: a dish has size and beamwidths, a Yagi a size alone, and the
  // third type neither.
  const Case cases[] = {{AntennaType::Dish, true}, {AntennaType::Yagi, false}, {AntennaType::Other, false}};
  for (const Case& c : cases) {
    Listener l;
    l.fields.antennaType = c.type;
    // The constructor worked out the size for the default type; after the change of type it has to
    // be done again before the results.
    l.calc.wavelength = gainToSize(c.type, l.fields.fieldValues);
    l.recalculate(kStage1Loss);
    l.announcer.antennaTypeChanged(l.fields);
    EXPECT_EQ(l.last().rfind("Antenna type " + std::string(antennaTypeWords(c.type)), 0), 0u) << l.last();
    // Everything on request: the beamwidths only where the screen has them.
    l.announcer.sayScreen(l.fields, false, {});
    const std::string s = l.last();
    EXPECT_TRUE(l.heard.back().onRequest);
    // Compares two truths, so a beamwidth that is said where it should be missing fails just like
    // one left out.
    EXPECT_EQ(s.find("beamwidth") != std::string::npos, c.beamwidths) << s;
    EXPECT_EQ(s.find("antenna size") != std::string::npos, c.type != AntennaType::Other) << s;
    EXPECT_NE(s.find("E M E signal in volts"), std::string::npos) << s;
    EXPECT_NE(s.find("Moon noise temperature"), std::string::npos) << s;
  }
}

TEST(Announcer, ARefusalSaysWhatWasReadAndWhy) {
  struct Case {
    FieldId field;
    const char* typed;
    const char* sentence;
  };
  // Typed texts come padded to six characters, and the sentence quotes them trimmed; all blanks
  // become "nothing read". " 0.00 " is a number but below the limit 0.001, so its reason is the
  // limits. The end of each sentence is the value still stored.
  const Case cases[] = {
      {kFrequency, "99999 ", "99999 read, outside the limits 1.000 to 50000 megahertz, stays 1296.0 megahertz"},
      {kFrequency, "12-3  ", "12-3 read, not a number, stays 1296.0 megahertz"},
      {kFrequency, "      ", "nothing read, not a number, stays 1296.0 megahertz"},
      {kPowerWatts, " 0.00 ", "0.00 read, outside the limits 0.001 to 1 times ten to the 8 watts, stays 10.00 watts"},
  };
  for (const Case& c : cases) {
    Listener l;
    // The false marks the entry as refused. The fields are left untouched, as the program leaves
    // them, so the old value can be named.
    l.announcer.committed(l.fields, c.field, false, c.typed);
    EXPECT_EQ(l.last(), c.sentence) << c.typed;
  }
}

TEST(Announcer, TypingAndEditingSayWhatTheFieldReads) {
  Listener l;
  l.announcer.edited("1446.0");
  EXPECT_EQ(l.last(), "1446.0");
  // Padding is dropped and the hyphen becomes a minus sign even while the entry is unfinished.
  l.announcer.edited(" -3   ");
  EXPECT_EQ(l.last(), "\u22123");
  l.announcer.edited("      ");
  EXPECT_EQ(l.last(), "blank");
  l.announcer.cursorMoved(4);
  EXPECT_EQ(l.last(), "column 4");
  l.announcer.insertModeChanged(true);
  EXPECT_EQ(l.last(), "insert");
  l.announcer.insertModeChanged(false);
  EXPECT_EQ(l.last(), "overwrite");
  l.announcer.entryDropped();
  EXPECT_EQ(l.last(), "entry dropped");
  l.announcer.colourChanged(true, 12);
  EXPECT_EQ(l.last(), "Background colour 12");
  l.announcer.colourChanged(false, 3);
  EXPECT_EQ(l.last(), "Bar colour 3");
  // F8 says the last sentence again, marked as asked for.
  l.announcer.repeat();
  EXPECT_EQ(l.last(), "Bar colour 3");
  EXPECT_TRUE(l.heard.back().onRequest);
}

TEST(Announcer, TheDopplerScreenSaysItsSumAndExplainsOnRequest) {
  Listener l;
  l.announcer.dopplerOpened(l.fields);
  const std::string opened = l.last();
  EXPECT_EQ(opened.rfind("E M E Doppler screen at 1296.0 megahertz, Doppler sum ", 0), 0u) << opened;
  EXPECT_NE(opened.find("F7"), std::string::npos) << opened;

  // A commit: the input, then the results that moved.
  l.fields.fieldValues[kLatitude] = 30;
  // Writes the Doppler results into the field values. It must run before recalculate, which hands
  // these values to the announcer; otherwise the sum would not count as moved.
  computeDoppler(l.fields.fieldValues, l.calc.wavelength);
  l.recalculate(kLatitude);
  l.announcer.committed(l.fields, kLatitude, true, "30    ");
  EXPECT_EQ(l.last().rfind("Station latitude 30.00 degrees, Doppler sum ", 0), 0u) << l.last();

  // F7: the inputs and the three results, then the explanation.
  l.announcer.sayScreen(l.fields, true, {"First line of it,    ", "   ", "the second 2E-3 km."});
  // The request makes two announcements, the figures and then the explanation. ASSERT ends the
  // test if there are fewer, as size() - 2 would otherwise wrap to a huge index.
  ASSERT_GE(l.heard.size(), 2u);
  const std::string all = l.heard[l.heard.size() - 2].sentence;
  for (const char* name : {"Station latitude", "Moon declination", "Moon hour angle", "Lunar month day",
                           "Raw Doppler shift", "Doppler correction", "Doppler sum"})
    EXPECT_NE(all.find(name), std::string::npos) << name;
  // The explanation's lines are joined into running text: padding is cut, the blank line vanishes
  // and one space stands between the rest.
  EXPECT_EQ(l.last(), "First line of it, the second 2 times ten to the minus 3 kilometres.");
  // In running text a letter is a unit only after a number.
  l.announcer.sayScreen(l.fields, true, {"C selects it; at 290 K (17 C) a day of 10.2 GHz"});
  EXPECT_EQ(l.last(), "C selects it; at 290 kelvin (17 degrees Celsius) a day of 10.2 GHz");
}

TEST(Announcer, HelpPagesAreSaidWholeAndLineStepsByTheirNewLine) {
  std::vector<std::string> lines;
  // Each fifth line is blanks only: indexes 4, 9, 14 and so on. The others end in blanks, so the
  // trimming is tested too.
  for (int i = 0; i < 40; ++i) lines.push_back(i % 5 == 4 ? std::string(77, ' ') : "line " + std::to_string(i) + "   ");
  Listener l;
  struct Case {
    int top, previous;
    bool pageIsNew;
    const char* sentence;
  };
  const Case cases[] = {
      {0, -1, true, "Help, lines 1 to 10 of 40, Space or Page Down for the next page, other keys close it"},
      {9, 0, true, "Help, lines 10 to 19 of 40"},
      {10, 9, false, "Help line 20: blank"},
      {11, 10, false, "Help line 21: line 20"},
      {10, 11, false, "Help line 11: line 10"},
      {30, 10, true, "Help, lines 31 to 40 of 40, the last page"},
      {0, 30, true, "Help, back to the first page, lines 1 to 10"},
  };
  for (const Case& c : cases) {
    l.announcer.helpShown(lines, c.top, 10, c.previous);
    // The reference is used only until the next announcement, as a push into `heard` may move its
    // elements.
    const Announcement& a = l.heard.back();
    EXPECT_EQ(a.sentence, c.sentence);
    EXPECT_EQ(a.pageIsNew, c.pageIsNew) << c.sentence;
    // The page in full, blank lines kept empty, trailing blanks cut: every
    // page has its lines in the same places.
    std::vector<std::string> page;
    // Rebuilds the expected page from the rule that made the lines. The last case by position has
    // top 30 and ends exactly at 40.
    for (int n = c.top; n < std::min(c.top + 10, 40); ++n)
      page.push_back(n % 5 != 4 ? "line " + std::to_string(n) : "");
    EXPECT_EQ(a.page, page) << c.sentence;
  }
  l.announcer.helpUnmoved(true);
  EXPECT_EQ(l.last(), "Help, the last page");
  // Said over the page, which stays as it was.
  l.announcer.helpExported(true);
  EXPECT_EQ(l.last(), "Help written to ORBI-VEX.DOC");
  // The announcement still carries all ten lines, so whoever shows the page need not fetch them
  // again, and the flag tells that they are no new page.
  EXPECT_EQ(l.heard.back().page.size(), 10u);
  EXPECT_FALSE(l.heard.back().pageIsNew);
  l.announcer.helpExported(false);
  EXPECT_EQ(l.last(), "ORBI-VEX.DOC could not be written");
  // Changes only the wording of a successful export; the program, not the announcer, does the
  // writing.
  l.announcer.setExportIsDownload(true);
  l.announcer.helpExported(true);
  EXPECT_EQ(l.last(), "ORBI-VEX.DOC offered as a download");
}

TEST(Announcer, InputsFromOutsideSayHowManyChangedAndTheLeadingResults) {
  Listener l;
  l.fields.fieldValues[kMoonDistance] = 370000;
  l.fields.fieldValues[kLatitude] = 52;
  l.recalculate(kMoonDistance);
  computeDoppler(l.fields.fieldValues, l.calc.wavelength);
  // recalculate told the announcer of the main results before the Doppler figures were computed,
  // so it is told once more. Without this the sentence could not name the new Doppler sum.
  l.announcer.recalculated(l.fields, l.calc);
  l.announcer.inputsArrived(l.fields, "");
  // Both inputs were set before the single announcement, so the distance and the latitude count as
  // 2.
  EXPECT_EQ(l.last().rfind("New inputs, 2 changed, E M E SNR ", 0), 0u) << l.last();
  EXPECT_NE(l.last().find(", Doppler sum "), std::string::npos) << l.last();
  // Nothing new: said so. A refusal: its reason, in words.
  l.announcer.inputsArrived(l.fields, "");
  EXPECT_EQ(l.last(), "New inputs, no change");
  // A text that is not empty means refusal. It goes through the same wording for the ear: the
  // hyphen of the range becomes "to" and "km" is written out, but the name "moonDistance" stays.
  l.announcer.inputsArrived(l.fields, "moonDistance 1 is outside the limits 358320 - 407160 km");
  EXPECT_EQ(l.last(), "new inputs refused: moonDistance 1 is outside the limits 358320 to 407160 kilometres");
}

TEST(Announcer, TheEndIsSaidInSentencesOfTheirOwn) {
  struct Case {
    std::vector<std::string> report;
    bool waits;
    std::vector<std::string> heard;
  };
  // Each report line is a sentence of its own, followed by one closing sentence: the key prompt if
  // the program waits, else that it ended.
  const Case cases[] = {
      {{}, false, {"orbivex ended"}},
      {{"The programme has crashed.", "Error 200: Divide by zero."},
       true,
       {"The programme has crashed.", "Error 200: Divide by zero.", "Press a key to quit"}},
      // Without a display nothing waits: no key to press.
      {{"Programme can't run.", "It found no display to open its window on."},
       false,
       {"Programme can't run.", "It found no display to open its window on.", "orbivex ended"}},
  };
  for (const Case& c : cases) {
    Listener l;
    l.announcer.ended(c.report, c.waits);
    std::vector<std::string> heard;
    for (const Announcement& a : l.heard) heard.push_back(a.sentence);
    // The whole list is compared, in order, so this also shows that the Listener's own first
    // recalculation says nothing.
    EXPECT_EQ(heard, c.heard);
  }
}

}  // namespace
}  // namespace orbivex
