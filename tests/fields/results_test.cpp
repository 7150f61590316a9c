// SPDX-License-Identifier: GPL-2.0-or-later
#include "fields/results.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "calc/antenna.h"
#include "calc/calc_state.h"
#include "calc/link.h"
#include "fields/field_table.h"
#include "fields/number_text.h"

namespace orbivex {
namespace {

using namespace field;

// The fields' and the arithmetic's state with the cursor the antenna limits
// may move, driven through the results layer in the order the main loop
// calls it (the shell's ResultsRun is not needed to see the figures).
struct ResultsRun {
  FieldState fields;
  CalcState calc;
  FaultMonitor monitor;
  // The type is held here and copied into the fields before each calculation, so a test changes
  // the antenna by assigning this and then calling commit or updateLimits.
  AntennaType type = AntennaType::Dish;
  FieldId currentField = kStage1Loss;

  // The cursor returned has to be stored back, since the update may move it off a field that the
  // antenna type hides.
  void updateLimits() {
    fields.antennaType = type;
    currentField = updateAntennaLimits(fields, calc, currentField);
  }

  // Start-up: the main screen drawing derives the sizes from the gains, the
  // first pass recalculates with the stage-1 loss committed and then updates the
  // antenna limits.
  void startUp() {
    calc.wavelength = gainToSize(type, fields.fieldValues);
    // Committing the value the field already holds changes no input, but it still runs the
    // recalculation that the figures come from.
    commit(kStage1Loss, fields.fieldValues[kStage1Loss]);
    updateLimits();
  }
  // The value is stored before the recalculation, which is told the field so that it can choose
  // the conversion to make. Nothing here checks the value against the entry limits, so a test can
  // commit a distance below the minimum.
  void commit(FieldId f, double value) {
    fields.fieldValues[static_cast<std::size_t>(f)] = value;
    fields.antennaType = type;
    currentField = computeResults(f, fields, calc, monitor, currentField);
  }
  double operator[](FieldId f) const { return fields.fieldValues[static_cast<std::size_t>(f)]; }
};

// A tolerance of 0.0 demands the exact value, as for the path distance of 100 km at start-up.
struct Figure {
  FieldId field;
  double expected;
  double tolerance;  // half a unit in the last digit given
};

void expectFigures(const ResultsRun& c, std::initializer_list<Figure> figures) {
  for (const Figure& f : figures) EXPECT_NEAR(c[f.field], f.expected, f.tolerance) << "field " << f.field;
}

TEST(Results, StartUpFigures) {
  ResultsRun c;
  c.startUp();
  // The figure agrees with twice the squared size over the wavelength: 2 x 0.99959 x 0.99959 /
  // 0.23132 m is 8.6389 m, given here in kilometres.
  EXPECT_NEAR(farFieldDistance(c.fields.fieldValues, c.calc.wavelength), 0.0086389, 0.00000005);
  EXPECT_EQ(c.fields.limitsText[limits::kPathDistance], "0.009 to 1E10 km  ");
  EXPECT_NEAR(reflectionCoefficient(c[kFrequency]), 0.064231, 0.0000005);
  EXPECT_NEAR(c.calc.moonNoiseTemp, 0.23185, 0.000005);
  // The figures hang together, so a change to one shows in others. The path ratio is the signal
  // less the MDS: -54.466 + 143.976 = 89.510. The EME ratio also loses the Moon's noise: -190.823
  // + 143.976 - 0.0035 = -46.851, where the loss is 10 log(1 + 0.23185 / 290).
  expectFigures(c, {
                       {kRxSize, 0.99959, 0.000005},
                       {kRxBeamwidth, 16.199, 0.0005},
                       {kPathDistance, 100.0, 0.0},
                       {kCascadeNoiseFigure, 0.0, 0.0},
                       {kCascadeNoiseTemp, 0.0, 0.0},
                       {kSystemTemp, 290.0, 0.0},
                       {kMds, -143.976, 0.0005},
                       {kMdsVolts, 1.4148e-8, 0.00005e-8},
                       {kRangeFor10dB, 945118.0, 0.5},
                       {kPathSignal, -54.466, 0.0005},
                       {kPathSignalVolts, 4.2284e-4, 0.00005e-4},
                       {kPathSnr, 89.510, 0.0005},
                       {kEmePathLoss, -271.051, 0.0005},
                       {kEmeSignal, -190.823, 0.0005},
                       {kEmeSignalVolts, 6.4319e-11, 0.00005e-11},
                       {kEmeSnr, -46.851, 0.0005},
                       {kMoonNoiseLoss, 0.00347, 0.000005},
                       {kOverallGain, 0.0, 0.0},
                   });
  EXPECT_EQ(c.fields.limitsText[limits::kRxGain], "17.00 to 80.11 dBi");
  EXPECT_EQ(c.fields.limitsText[limits::kRxSize], "0.699 to 999.9 m  ");
}

TEST(Results, TenGigahertzWithThreeMetreDishes) {
  ResultsRun c;
  c.startUp();
  c.commit(kFrequency, 10368.0);
  c.commit(kRxSize, 3.0);
  c.commit(kTxSize, 3.0);
  c.commit(kPathDistance, 0.1);  // below the far field: raised at once
  // 0.6225095 km rounds up to the minimum 0.623, as 0.0086389 does to 0.009.
  EXPECT_EQ(c.fields.limitsText[limits::kPathDistance], "0.623 to 1E10 km  ");
  EXPECT_EQ(reflectionCoefficient(c[kFrequency]), 0.05);
  EXPECT_NEAR(c.calc.moonNoiseTemp, 133.654, 0.0005);
  // At this frequency the Moon's noise is no longer negligible: 10 log(1 + 133.654 / 290) = 1.6461
  // dB, so the EME ratio is -155.845 + 143.976 - 1.646 = -13.515.
  expectFigures(c, {
                       {kRxGain, 47.722, 0.0005},
                       {kTxGain, 47.722, 0.0005},
                       {kRxBeamwidth, 0.67469, 0.000005},
                       {kPathDistance, 0.62251, 0.000005},
                       {kEmePathLoss, -291.288, 0.0005},
                       {kEmeSignal, -155.845, 0.0005},
                       {kEmeSnr, -13.515, 0.0005},
                       {kMoonNoiseLoss, 1.6461, 0.00005},
                   });
  // The distance is raised to the unrounded far field, not to the 0.623 of the limits text, so the
  // two must be equal to the last bit.
  EXPECT_EQ(c[kPathDistance], farFieldDistance(c.fields.fieldValues, c.calc.wavelength));
}

TEST(Results, AntennaLimitsFollowFrequencyAndType) {
  struct Case {
    AntennaType type;
    double freqMHz;
    const char* gainLimits;
    const char* sizeLimits;
  };
  // The dish minimum is 3.02 wavelengths, 0.699 m at 1296 MHz, but not below 0.100 m. A Yagi runs
  // from 0.23 to 24.5 wavelengths, 0.479 to 51.00 m at 144 MHz, with the maximum held at 100.0 m,
  // which 50 MHz would exceed with 146.9 m. At 24048 MHz the gain stops at 100.0 dBi and the
  // largest dish shrinks with it.
  const Case cases[] = {
      {AntennaType::Dish, 1296.0, "17.00 to 80.11 dBi", "0.699 to 999.9 m  "},
      {AntennaType::Dish, 1.0, "17.00 to 17.86 dBi", "905.3 to 999.9 m  "},
      // A minimum of 100 m or more gets two decimals: 150.0978 is "150.10", cut to "150.1".
      {AntennaType::Dish, 6.0319, "17.00 to 33.47 dBi", "150.1 to 999.9 m  "},
      {AntennaType::Dish, 10368.0, "17.00 to 98.18 dBi", "0.100 to 999.9 m  "},
      {AntennaType::Dish, 24048.0, "17.00 to 100.0 dBi", "0.100 to 531.7 m  "},
      {AntennaType::Yagi, 144.0, "7.500 to 23.00 dBi", "0.479 to 51.00 m  "},
      {AntennaType::Yagi, 50.0, "7.500 to 21.52 dBi", "1.379 to 100.0 m  "},
      {AntennaType::Yagi, 1.0, "7.500 to  8.38 dBi", "68.95 to 100.0 m  "},
      {AntennaType::Other, 1296.0, "0.000 to 80.11 dBi", "0.690 to 999.9 m  "},  // sizes untouched
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << int(k.type) << " at " << k.freqMHz << " MHz");
    // A fresh state for each case keeps the limits of one type from showing up in the next, which
    // the row with untouched sizes depends on.
    ResultsRun c;
    c.type = k.type;
    c.fields.fieldValues[kFrequency] = k.freqMHz;
    // The wavelength is set by hand because updateLimits is called here without the recalculation
    // that a commit makes.
    c.calc.wavelength = wavelengthFor(k.freqMHz);
    c.updateLimits();
    EXPECT_EQ(c.fields.limitsText[limits::kRxGain], k.gainLimits);
    EXPECT_EQ(c.fields.limitsText[limits::kTxGain], k.gainLimits);
    EXPECT_EQ(c.fields.limitsText[limits::kRxSize], k.sizeLimits);
    EXPECT_EQ(c.fields.limitsText[limits::kTxSize], k.sizeLimits);
  }
}

TEST(Results, YagiMaximumBelowTenReadsBackWithItsLeadingBlank) {
  ResultsRun c;
  c.type = AntennaType::Yagi;
  c.fields.fieldValues[kFrequency] = 1.0;
  c.calc.wavelength = wavelengthFor(1.0);
  c.updateLimits();
  // The blank keeps the number five characters wide, so the unit after it stays in its column.
  // Reading the text back must skip that blank.
  EXPECT_EQ(c.fields.gainMaxText[2], " 8.38");
  EXPECT_EQ(entryLimits(c.fields.limitsText[limits::kRxGain], 5).maximum, 8.38);
}

TEST(Results, GainMaximaAreKeptPerType) {
  ResultsRun c;
  c.type = AntennaType::Yagi;
  c.commit(kFrequency, 50.0);
  EXPECT_EQ(c.fields.gainMaxText[2], "21.52");
  // No dish update has run in this state, so 100.0 is the text it started with.
  EXPECT_EQ(c.fields.gainMaxText[1], "100.0") << "a Yagi update leaves the dish maximum alone";

  c.type = AntennaType::Other;
  c.commit(kFrequency, 1296.0);
  EXPECT_EQ(c.fields.gainMaxText[1], "80.11") << "dish and other share one maximum";
  EXPECT_EQ(c.fields.gainMaxText[3], "80.11");
  EXPECT_EQ(c.fields.gainMaxText[2], "21.52");
}

TEST(Results, SizesAreClampedJustInsideTheNewRange) {
  ResultsRun c;
  c.startUp();
  c.commit(kFrequency, 1.0);  // minimum dish 905.37 m
  // The clamp lands half a percent above the minimum: 1.005 x 905.375 m is 909.902 m.
  EXPECT_NEAR(c[kRxSize], 1.005 * 3.02 * 299.793, 1e-9);
  EXPECT_NEAR(c[kTxSize], 1.005 * 3.02 * 299.793, 1e-9);
  EXPECT_NEAR(c[kRxGain], 17.0453, 0.00005) << "the gain follows the clamped size";

  ResultsRun y;
  y.type = AntennaType::Yagi;
  y.fields.fieldValues[kRxSize] = 10.0;  // longer than 24.5 wavelengths at 1296 MHz
  y.commit(kFrequency, 1296.0);
  // The maximum is 24.5 x 0.23132 = 5.667 m, and the clamp stops half a percent below it, at 5.639
  // m.
  EXPECT_NEAR(y[kRxSize], 0.995 * 24.5 * (299.793 / 1296.0), 1e-12);
  EXPECT_EQ(y[kTxSize], 1.0) << "a size inside the range stays";
}

TEST(Results, OtherTypeMovesTheCursorOffTheHiddenSizes) {
  struct Case {
    FieldId currentField;
    FieldId expectedField;
  };
  // A size gives way to the gain of the same antenna; a cursor on a field that stays visible must
  // not move.
  const Case cases[] = {{kRxSize, kRxGain}, {kTxSize, kTxGain}, {kRxGain, kRxGain}, {kFrequency, kFrequency}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.currentField);
    ResultsRun c;
    c.type = AntennaType::Other;
    c.currentField = k.currentField;
    c.fields.fieldValues[kRxSize] = 5000.0;  // far out of any range, and kept
    c.updateLimits();
    EXPECT_EQ(c.currentField, k.expectedField);
    EXPECT_EQ(c[kRxSize], 5000.0);
  }
}

TEST(Results, BackFromOtherTheGainsFollowTheRetainedSizes) {
  ResultsRun c;
  c.startUp();
  c.type = AntennaType::Other;
  c.commit(kRxGain, 30.0);
  EXPECT_NEAR(c[kRxSize], 0.99959, 0.000005) << "type other leaves the size as it was";
  // F2: dish again.
  c.type = AntennaType::Dish;
  c.updateLimits();
  // Updating the limits does not bring the gain back in step, so the conversion is called after
  // it. It replaces the 30 dBi typed under the other type with the 20.114 dBi that belongs to
  // 0.99959 m.
  sizeToGain(c.type, c.calc.wavelength, c.fields.fieldValues);
  EXPECT_NEAR(c[kRxGain], 20.114, 0.0005);
}

TEST(Results, CommittedFieldSelectsItsConversion) {
  ResultsRun c;
  c.startUp();
  c.commit(kPowerWatts, 1.0);
  // The expected value is 30.000001 within 1e-12, so a conversion giving exactly 30 dBm for one
  // watt would fail here.
  EXPECT_NEAR(c[kPowerDbm], 30.000001, 1e-12);
  c.commit(kRxGain, 30.0);
  // Size grows with the square root of the power gain: 9.886 dB more makes the dish 3.121 times
  // larger, about 3.12 m.
  EXPECT_NEAR(c[kRxSize], 0.99959 * std::pow(10.0, (30.0 - 20.114) / 20), 0.00002);
  EXPECT_NEAR(c[kRxBeamwidth], 70 * c.calc.wavelength / c[kRxSize], 1e-12);
  const double gainBefore = c[kOverallGain];
  c.commit(kStage3Gain, 12.5);
  EXPECT_DOUBLE_EQ(c[kOverallGain] - gainBefore, 12.5);
  c.commit(kStage1NoiseTemp, 290.0);
  // A noise temperature of 290 K doubles the noise factor to 1 + 290 / 290 = 2, which is 3.0103
  // dB. The system temperature adds the 290 K it had at start-up.
  EXPECT_NEAR(c[kStage1NoiseFigure], 3.0103, 0.00005);
  EXPECT_NEAR(c[kCascadeNoiseTemp], 290.0, 1e-9);
  EXPECT_NEAR(c[kSystemTemp], 580.0, 1e-9);
}

TEST(Results, FarFieldMinimumText) {
  struct Case {
    double distance;
    const char* text;
  };
  // The text has five characters at any size. Whole kilometres are cut, so 99999.9 does not grow
  // to six digits, and a two-digit exponent leaves room for one digit and a leading blank.
  const Case cases[] = {
      {0.0086389, "0.009"}, {0.6225095, "0.623"}, {0.6224999, "0.622"}, {12345.67, "12345"},
      {99999.9, "99999"},   {100000.0, "1.0E5"},  {123456.7, "1.2E5"},  {129999.99, "1.2E5"},
      {999999.9, "9.9E5"},  {1.09e9, "1.0E9"},    {9.99999e9, "9.9E9"}, {2.5e10, " 2E10"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.distance);
    const std::string text = farFieldMinimumText(k.distance);
    EXPECT_EQ(text, k.text);
    EXPECT_EQ(text.size(), 5u);
    const NumberConversion back = convertNumber(text);
    EXPECT_EQ(back.result, 0);
    // Three decimals are rounded; the scientific form from 100000 km on is
    // cut off, so that it never exceeds the distance.
    if (k.distance >= 100000) {
      EXPECT_LE(back.value, k.distance);
    }
  }
}

TEST(Results, DistantFarFieldKeepsTheMinimumBelowIt) {
  // A 100 dBi gain typed for type other, kept when the frequency drops to
  // 1 MHz: the far field moves out to about a billion kilometres.
  ResultsRun c;
  c.type = AntennaType::Other;
  c.fields.fieldValues[kRxGain] = 100.0;
  c.commit(kFrequency, 1.0);
  const double farField = farFieldDistance(c.fields.fieldValues, c.calc.wavelength);
  EXPECT_GT(farField, 1e9);
  EXPECT_EQ(c[kPathDistance], farField);
  const EntryLimits range = entryLimits(c.fields.limitsText[limits::kPathDistance], 5);
  EXPECT_LE(range.minimum, farField);
  // Cutting to two digits loses most just below 1.1, where 1.0 remains: about 0.909 of the
  // distance, hence the bound of 0.9.
  EXPECT_GT(range.minimum, 0.9 * farField);
  EXPECT_EQ(c.fields.limitsText[limits::kPathDistance].substr(5), " to 1E10 km  ");
}

}  // namespace
}  // namespace orbivex
