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
  Announcer announcer{[this](const Announcement& a) { heard.push_back(a); }};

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
    recalculate(f);
    announcer.committed(fields, f, true, "");
  }
  std::string last() const { return heard.empty() ? std::string() : heard.back().sentence; }
  std::string shown(FieldId f) {
    std::string text = shownValue(fields.fieldValues[static_cast<std::size_t>(f)], f);
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
};

TEST(Announcer, EveryFieldHasAWrittenOutNameOfItsOwn) {
  std::vector<std::string_view> seen;
  for (FieldId f = kFirstField; f <= kLastField; ++f) {
    const std::string_view words = fieldName(f).words;
    EXPECT_FALSE(words.empty()) << f;
    EXPECT_EQ(std::find(seen.begin(), seen.end(), words), seen.end()) << words << " twice";
    seen.push_back(words);
  }
}

TEST(Announcer, AFieldEnteredIsNamedWithItsValueAndLimits) {
  struct Case {
    FieldId field;
    const char* sentence;
  };
  const Case cases[] = {
      {kFrequency, "Frequency, 1296.0 MHz, limits 1.000 to 50000 MHz"},
      {kBandwidth, "Bandwidth, 1.000 kHz, limits 1.000 to 1E08 Hz"},
      {kPowerWatts, "Power in watts, 10.00 W, limits 0.001 to 1E08 watt"},
      {kStage1LossCelsius, "First stage loss temperature, 17.00 \u00B0C, limits \u2212273 to 2000 C"},
      {kMoonDistance, "Distance to the Moon, 383000 km, limits 358320 - 407160 km"},
      {kLatitude, "Station latitude, 45.00 degrees, limits 0.000 to 90.00 deg"},
      {kMonthDay, "Lunar month day, 0.000 days, limits 0.000 to 27.32 day"},
  };
  Listener l;
  for (const Case& c : cases) {
    l.announcer.fieldEntered(l.fields, c.field);
    EXPECT_EQ(l.last(), c.sentence);
  }
}

TEST(Announcer, ValuesAreTheScreenTextsWithTheirUnits) {
  Listener l;
  // A power in kilowatts and voltages of each size: the unit the screen
  // draws beside them follows the value.
  l.commit(kPowerWatts, 1500);
  struct Case {
    FieldId field;
    const char* unit;
  };
  const Case cases[] = {{kPowerWatts, " kW"}, {kPowerDbm, " dBm"}, {kSystemTemp, " K"},
                        {kEmeSignal, " dBm"}, {kRxGain, " dBi"},   {kRxBeamwidth, " degrees"}};
  for (const Case& c : cases) {
    std::string text = l.shown(c.field);
    if (text[0] == '-') text.replace(0, 1, "\u2212");
    EXPECT_EQ(Announcer::valueWords(l.fields.fieldValues[static_cast<std::size_t>(c.field)], c.field),
              text + c.unit)
        << fieldName(c.field).words;
  }
  // Every voltage ends in one of the volt units, micro written as the sign.
  for (FieldId f : {kMdsVolts, kPathSignalVolts, kEmeSignalVolts}) {
    const std::string said = Announcer::valueWords(l.fields.fieldValues[static_cast<std::size_t>(f)], f);
    const bool volts = said.ends_with(" pV") || said.ends_with(" nV") || said.ends_with(" \u00B5V") ||
                       said.ends_with(" mV") || said.ends_with(" V");
    EXPECT_TRUE(volts) << said;
  }
}

TEST(Announcer, ACommitSaysTheResultsThatChangedLinkFiguresFirst) {
  Listener l;
  l.commit(kFrequency, 432);
  const std::string s = l.last();
  // The EME figures lead; what did not change (the bandwidth, the stage
  // data) is not said.
  EXPECT_EQ(s.rfind("EME SNR " + l.shown(kEmeSnr).replace(0, 1, "\u2212") + " dB, EME signal ", 0), 0u) << s;
  const std::size_t eme = s.find("EME SNR");
  const std::size_t system = s.find("System temperature");
  const std::size_t frequency = s.find("Frequency 432.00 MHz");
  EXPECT_NE(frequency, std::string::npos) << s;
  EXPECT_TRUE(system == std::string::npos || (eme < system && system < frequency)) << s;
  EXPECT_EQ(s.find("Bandwidth"), std::string::npos) << s;
  EXPECT_EQ(s.find("First stage"), std::string::npos) << s;
  // The voltages restate the signals: they come last, after the inputs.
  const std::size_t volts = s.find("Path signal in volts");
  EXPECT_TRUE(volts != std::string::npos && frequency < volts) << s;

  // The same value again changes nothing.
  l.commit(kFrequency, 432);
  EXPECT_EQ(l.last(), "Frequency 432.00 MHz, no change");

  // Power in dBm: its watts follow, and are said after the results.
  l.commit(kPowerDbm, 50);
  EXPECT_NE(l.last().find("Power 50.00 dBm, Power in watts 100.0 W"), std::string::npos) << l.last();
}

TEST(Announcer, OnlyWhatTheScreenShowsForTheAntennaTypeIsSaid) {
  struct Case {
    AntennaType type;
    bool sizes, beamwidths;
  };
  const Case cases[] = {
      {AntennaType::Dish, true, true}, {AntennaType::Yagi, true, false}, {AntennaType::Other, false, false}};
  for (const Case& c : cases) {
    Listener l;
    l.fields.antennaType = c.type;
    l.calc.wavelength = gainToSize(c.type, l.fields.fieldValues);
    l.recalculate(kStage1Loss);
    // Larger antennas change every antenna figure.
    l.fields.fieldValues[kRxSize] = 3;
    l.fields.fieldValues[kTxSize] = 3;
    sizeToGain(c.type, l.calc.wavelength, l.fields.fieldValues);
    l.recalculate(kRxSize);
    l.announcer.antennaTypeChanged(l.fields);
    const std::string s = l.last();
    EXPECT_EQ(s.rfind("Antenna type " + std::string(antennaTypeWords(c.type)), 0), 0u) << s;
    EXPECT_EQ(s.find("beamwidth") != std::string::npos, c.beamwidths) << s;
    EXPECT_EQ(s.find("antenna size") != std::string::npos, c.sizes) << s;
  }
}

TEST(Announcer, ARefusalSaysWhyAndWhatStays) {
  struct Case {
    const char* typed;
    const char* sentence;
  };
  const Case cases[] = {
      {"99999 ", "refused: outside the limits 1.000 to 50000 MHz, Frequency stays 1296.0 MHz"},
      {"0.5   ", "refused: outside the limits 1.000 to 50000 MHz, Frequency stays 1296.0 MHz"},
      {"12-3  ", "refused: not a number, Frequency stays 1296.0 MHz"},
      {"      ", "refused: not a number, Frequency stays 1296.0 MHz"},
  };
  for (const Case& c : cases) {
    Listener l;
    l.recalculate(kFrequency);
    l.announcer.committed(l.fields, kFrequency, false, c.typed);
    EXPECT_EQ(l.last(), c.sentence) << c.typed;
  }
}

TEST(Announcer, TheDopplerScreenSaysItsInputsAndThreeResults) {
  Listener l;
  l.announcer.dopplerOpened(l.fields);
  const std::string opened = l.last();
  EXPECT_EQ(opened.rfind("EME Doppler screen at 1296.0 MHz, Escape to exit. Station latitude 45.00 degrees, ", 0), 0u)
      << opened;
  for (const char* name : {"Moon declination", "Moon hour angle", "Lunar month day", "Raw Doppler shift",
                           "Doppler correction", "Doppler sum"})
    EXPECT_NE(opened.find(name), std::string::npos) << name;

  // A commit says the three results even when only one of them moved.
  l.fields.fieldValues[kLatitude] = 30;
  l.recalculate(kLatitude);
  l.announcer.committed(l.fields, kLatitude, true, "30    ");
  const std::string s = l.last();
  EXPECT_EQ(s.rfind("Station latitude 30.00 degrees, Raw Doppler shift ", 0), 0u) << s;
  EXPECT_NE(s.find(", Doppler correction "), std::string::npos) << s;
  EXPECT_NE(s.find(", Doppler sum "), std::string::npos) << s;
}

TEST(Announcer, HelpPagesAreSaidWholeAndLineStepsByTheirNewLine) {
  std::vector<std::string> lines;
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
      {35, 9, true, "Help, lines 36 to 40 of 40"},
  };
  for (const Case& c : cases) {
    l.announcer.helpShown(lines, c.top, 10, c.previous);
    const Announcement& a = l.heard.back();
    EXPECT_EQ(a.sentence, c.sentence);
    EXPECT_EQ(a.pageIsNew, c.pageIsNew) << c.sentence;
    // The page in full, blank lines left out, trailing blanks cut.
    std::vector<std::string> page;
    for (int n = c.top; n < std::min(c.top + 10, 40); ++n)
      if (n % 5 != 4) page.push_back("line " + std::to_string(n));
    EXPECT_EQ(a.page, page) << c.sentence;
  }
}

TEST(Announcer, InputsFromOutsideSayWhatChangedOnEitherScreen) {
  Listener l;
  l.fields.fieldValues[kMoonDistance] = 370000;
  l.fields.fieldValues[kLatitude] = 52;
  l.recalculate(kMoonDistance);
  computeDoppler(l.fields.fieldValues, l.calc.wavelength);
  l.announcer.recalculated(l.fields, l.calc);
  l.announcer.inputsArrived(l.fields, "");
  const std::string s = l.last();
  EXPECT_EQ(s.rfind("New inputs: EME SNR ", 0), 0u) << s;
  const std::size_t moon = s.find("Distance to the Moon 370000 km");
  const std::size_t latitude = s.find("Station latitude 52.00 degrees");
  const std::size_t shift = s.find("Raw Doppler shift ");
  EXPECT_TRUE(moon != std::string::npos && latitude != std::string::npos && shift != std::string::npos) << s;
  EXPECT_TRUE(moon < latitude && latitude < shift) << s;
  EXPECT_EQ(s.find("Frequency"), std::string::npos) << s;
  // Nothing new: said so. A refusal: its reason.
  l.announcer.inputsArrived(l.fields, "");
  EXPECT_EQ(l.last(), "New inputs: no change");
  l.announcer.inputsArrived(l.fields, "moonDistance 1 is outside the limits 358320 - 407160 km");
  EXPECT_EQ(l.last(), "new inputs refused: moonDistance 1 is outside the limits 358320 - 407160 km");
}

TEST(Announcer, TheEndIsSaid) {
  Listener l;
  l.announcer.ended({});
  EXPECT_EQ(l.last(), "orbivex ended");
  l.announcer.ended({"The programme has crashed!", "Error Address =", "3:1", "Error = 200", "Divide by zero"});
  EXPECT_EQ(l.last(), "The programme has crashed! Error Address = 3:1 Error = 200 Divide by zero Press a key to quit.");
}

}  // namespace
}  // namespace orbivex
