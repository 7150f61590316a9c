// SPDX-License-Identifier: GPL-2.0-or-later
#include "fields/field_table.h"

#include <gtest/gtest.h>

#include <string>

#include "fields/format_value.h"
#include "fields/number_text.h"

namespace orbivex {
namespace {

// Field numbers index the layout and start-value tables directly, so element 0 belongs to no field
// and is not looked at here. Positions repeat between fields: 1 and 42 both sit at column 25, row
// 7. A position alone therefore does not identify a field.
TEST(FieldTable, PositionsAndLoadValuesOfEveryField) {
  struct Row {
    FieldId f;
    int column;
    int row;
    double initial;
  };
  const Row rows[] = {
      {1, 25, 7, 0},        {2, 25, 8, 17},    {3, 25, 10, 0},        {4, 25, 11, 0},       {5, 25, 13, 0},
      {6, 41, 7, 0},        {7, 41, 10, 0},    {8, 41, 11, 0},        {9, 41, 13, 0},       {10, 56, 7, 0},
      {11, 56, 10, 0},      {12, 56, 11, 0},   {13, 56, 13, 0},       {14, 12, 17, 290},    {15, 12, 18, 20.114},
      {16, 12, 19, 20.114}, {17, 27, 18, 1},   {18, 27, 19, 1},       {19, 49, 17, 1000},   {20, 66, 17, 1296},
      {21, 66, 18, 40},     {22, 66, 19, 10},  {23, 19, 24, 100},     {24, 19, 26, 383000}, {25, 67, 10, 1},
      {26, 67, 11, 72},     {27, 58, 21, 290}, {28, 58, 22, -143.94}, {29, 58, 23, 829276}, {30, 31, 24, 89.4},
      {31, 58, 24, 213.96}, {32, 19, 27, -48}, {33, 40, 26, 270.9},   {34, 58, 26, -190.9}, {35, 69, 27, 0},
      {36, 69, 22, 0},      {37, 67, 13, 12},  {38, 69, 24, 16.2},    {39, 69, 26, 16.2},   {40, 49, 18, 16.1},
      {41, 49, 19, 16.1},   {42, 25, 7, 45},   {43, 25, 8, 0},        {44, 25, 9, 45},      {45, 25, 10, 0},
      {46, 57, 7, 0},       {47, 57, 8, 0},
  };
  // The array takes its size from its rows, so without this count a dropped row would simply go
  // unchecked. ASSERT stops the test before the loop.
  ASSERT_EQ(std::size(rows), 47u);
  const FieldState state;
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "field " << r.f);
    const auto i = static_cast<std::size_t>(r.f);
    EXPECT_EQ(fieldColumn[i], r.column);
    EXPECT_EQ(fieldRow[i], r.row);
    // The comparison has no tolerance: 20.114 must be stored as the same double the literal here
    // gives. The next line checks that a freshly built state starts from these values too.
    EXPECT_EQ(initialFieldValues[i], r.initial);
    EXPECT_EQ(state.fieldValues[i], r.initial);
  }
}

// Compares the main screen's fields pair by pair, each taken at its full width, including the unit
// text that is written directly behind some numbers.
TEST(FieldTable, MainScreenFieldsNeverOverlap) {
  // Six cells per field, and the unit text after the bandwidth, the power in
  // watts and the three voltages.
  auto width = [](FieldId f) {
    using namespace field;
    // Entry 4 stands for the whole unit table because the texts have equal length: " Hz " and "
    // kHz" both take four cells, so the bandwidth needs ten. The power and voltage texts take
    // three, which makes nine. A longer unit text at another index would not be noticed here.
    if (f == kBandwidth) return 6 + static_cast<int>(bandwidthUnitText[4].size());
    if (f == kPowerWatts) return 6 + static_cast<int>(powerUnitText[4].size());
    if (f == kMdsVolts || f == kPathSignalVolts || f == kEmeSignalVolts)
      return 6 + static_cast<int>(voltageUnitText[4].size());
    return 6;
  };
  // The loop must end before the fields that reuse the same cells. Field 42, for example, lies
  // exactly on field 1 and would be reported as an overlap.
  for (FieldId a = field::kFirstField; a <= field::kTxBeamwidth; ++a) {
    const auto ia = static_cast<std::size_t>(a);
    // Column plus width is the first cell after the field, so a field may end right at this bound
    // but not pass it.
    EXPECT_LE(fieldColumn[ia] + width(a), 80) << "field " << a;
    EXPECT_LT(fieldRow[ia], 30) << "field " << a;
    for (FieldId b = a + 1; b <= field::kTxBeamwidth; ++b) {
      const auto ib = static_cast<std::size_t>(b);
      if (fieldRow[ia] != fieldRow[ib]) continue;
      // Each pair is visited once, with the lower number as a, but the lower number is not always
      // the left one: on row 18, field 21 is at column 66 and field 40 at column 49. Both orders
      // have to be tried. Touching is allowed, hence <= and not <.
      const bool apart = fieldColumn[ia] + width(a) <= fieldColumn[ib] || fieldColumn[ib] + width(b) <= fieldColumn[ia];
      EXPECT_TRUE(apart) << "fields " << a << " and " << b << " share cells on row " << int(fieldRow[ia]);
    }
  }
}

// The limits are kept as text and the numbers are read out of it, so a change to the wording or
// spacing of a text can change the range a field accepts.
TEST(FieldTable, LimitsTextsAndTheRangesTheyGive) {
  struct Row {
    int entry;
    const char* text;
    double minimum;
    double maximum;
  };
  const Row rows[] = {
      {1, "0.000 to 25.00 dB ", 0, 25},        {2, " -273 to 2000 C   ", -273, 2000},
      {3, "0.000 to 25.00 dB ", 0, 25},        {4, "0.000 to 99999 K  ", 0, 99999},
      {5, "0.000 to 50.00 dB ", 0, 50},        {6, "0.000 to 25.00 dB ", 0, 25},
      {7, "0.000 to 25.00 dB ", 0, 25},        {8, "0.000 to 99999 K  ", 0, 99999},
      {9, "0.000 to 50.00 dB ", 0, 50},        {10, "0.000 to 25.00 dB ", 0, 25},
      {11, "0.000 to 25.00 dB ", 0, 25},       {12, "0.000 to 99999 K  ", 0, 99999},
      {13, "0.000 to 50.00 dB ", 0, 50},       {14, "1.000 to 2000 K   ", 1, 2000},
      {15, "17.00 to 100.0 dBi", 17, 100},     {16, "17.00 to 100.0 dBi", 17, 100},
      {17, "0.690 to 999.9 m  ", 0.69, 999.9}, {18, "0.690 to 999.9 m  ", 0.69, 999.9},
      {19, "1.000 to 1E08 Hz  ", 1, 1e8},      {20, "1.000 to 50000 MHz", 1, 50000},
      {21, "0.000 to 110.0 dBm", 0, 110},      {22, "0.001 to 1E08 watt", 0.001, 1e8},
      {23, "0.001 to 1E10 km  ", 0.001, 1e10}, {24, "358320 - 407160 km", 358320, 407160},
      {25, "0.000 to 90.00 deg", 0, 90},       {26, "-45.0 to +45.0 deg", -45, 45},
      {27, "-90.0 to +90.0 deg", -90, 90},     {28, "0.000 to 27.32 day", 0, 27.32},
  };
  ASSERT_EQ(std::size(rows), 28u);
  const FieldState state;
  // Entries count from 1; element 0 stays empty.
  EXPECT_TRUE(state.limitsText[0].empty());
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "limits entry " << r.entry);
    const std::string& text = state.limitsText[static_cast<std::size_t>(r.entry)];
    EXPECT_EQ(text, r.text);
    EXPECT_EQ(text.size(), 18u);
    // The number of characters the minimum takes. "358320 - 407160 km" needs six, the others five
    // with any leading blank counted, as in " -273". In both layouts the maximum starts at offset
    // 9.
    const int digits = r.entry == limits::kMoonDistance ? 6 : 5;
    // Every limits text must read back cleanly, or the commit compares
    // against zero.
    EXPECT_EQ(convertNumber(text.substr(0, static_cast<std::size_t>(digits))).result, 0);
    // For " -273 to 2000 C   " the five characters of the maximum are "2000 ", and the trailing
    // blank has to go before the conversion, which rejects a blank after the digits.
    const EntryLimits limits = entryLimits(text, digits);
    EXPECT_EQ(limits.minimum, r.minimum);
    EXPECT_EQ(limits.maximum, r.maximum);
  }
}

TEST(FieldTable, SelectionLetters) {
  struct Row {
    char key;
    FieldId field;
    int column;
    int row;
  };
  const Row rows[] = {
      {'G', field::kStage1Loss, 21, 7},
      {'C', field::kStage1LossCelsius, 21, 8},
      {'H', field::kStage1NoiseFigure, 21, 10},
      {'J', field::kStage1Gain, 21, 13},
      {'K', field::kStage2Loss, 37, 7},
      {'L', field::kStage2NoiseFigure, 37, 10},
      {'N', field::kStage2Gain, 37, 13},
      {'X', field::kStage3Loss, 53, 7},
      {'Y', field::kStage3NoiseFigure, 53, 10},
      {'Z', field::kStage3Gain, 53, 13},
      {'A', field::kAntennaTemp, 5, 17},
      {'R', field::kRxSize, 2, 18},
      {'T', field::kTxSize, 2, 19},
      {'B', field::kBandwidth, 40, 17},
      {'F', field::kFrequency, 61, 17},
      {'P', field::kPowerDbm, 61, 18},
      {'W', field::kPowerWatts, 61, 19},
      {'D', field::kPathDistance, 10, 24},
      {'M', field::kMoonDistance, 14, 26},
  };
  // The letter tables count from 1 and the rows above from 0, hence k - 1. The bound is written
  // out, so a new letter needs both a row and a higher bound to be checked.
  for (std::size_t k = 1; k <= 19; ++k) {
    const Row& r = rows[k - 1];
    SCOPED_TRACE(::testing::Message() << "letter " << r.key);
    EXPECT_EQ(letterKey[k], r.key);
    EXPECT_EQ(letterField[k], r.field);
    EXPECT_EQ(letterColumn[k], r.column);
    EXPECT_EQ(letterRow[k], r.row);
    const auto f = static_cast<std::size_t>(r.field);
    // Every marker is on its field's row, left of the field; the stage
    // letters a fixed distance from it.
    EXPECT_EQ(letterRow[k], fieldRow[f]);
    EXPECT_LT(letterColumn[k], fieldColumn[f]);
    // Stages 1 and 2: fields at columns 25 and 41, letters at 21 and 37.
    if (k <= 7) {
      EXPECT_EQ(fieldColumn[f] - letterColumn[k], 4);
    }
    // Stage 3 is one cell tighter: fields at column 56, letters at 53.
    if (k >= 8 && k <= 10) {
      EXPECT_EQ(fieldColumn[f] - letterColumn[k], 3);
    }
    // A letter must select one field only. Comparing with the earlier letters is enough, since
    // each pair comes up once by the end of the loop.
    for (std::size_t other = 1; other < k; ++other) EXPECT_NE(letterKey[other], letterKey[k]);
  }
}

// The tables share one index, with a factor of about a thousand per step: index 3 is milli, 4 the
// plain unit, 5 kilo and 6 mega. The texts and the multipliers must stay in step.
TEST(FieldTable, UnitTables) {
  EXPECT_EQ(bandwidthUnitText[4], " Hz ");
  EXPECT_EQ(bandwidthUnitText[5], " kHz");
  EXPECT_EQ(bandwidthUnitText[6], " MHz");
  EXPECT_EQ(powerUnitText[3], " mW");
  EXPECT_EQ(powerUnitText[4], " W ");
  EXPECT_EQ(powerUnitText[5], " kW");
  EXPECT_EQ(powerUnitText[6], " MW");
  // The escape \xE6 ends before the V, which is no hexadecimal digit, so it is a single byte and
  // this text is three bytes long like the others.
  const char* volts[] = {" pV", " nV", " \xE6V", " mV", " V ", " kV"};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(voltageUnitText[i], volts[i]) << "index " << i;
  EXPECT_EQ(unitMultiplier[3], 0.001);
  EXPECT_EQ(unitMultiplier[4], 1.0);
  // Not a round thousand, and compared exactly. 2.5 times this is 2500.000025, which the format
  // tests expect to show as 2.500 with index 5.
  EXPECT_EQ(unitMultiplier[5], 1000.00001);
  EXPECT_EQ(unitMultiplier[6], 1000000.0);
}

TEST(FieldTable, StateAtLoad) {
  const FieldState state;
  // Compares the arrays as a whole, element 0 included.
  EXPECT_EQ(state.fieldValues, initialFieldValues);
  EXPECT_EQ(formatValueInUnit(state.fieldValues[field::kRangeFor10dB], field::kRangeFor10dB).distanceUnit,
            "km         ");
  // A plain start value, not one worked out from the loaded fields: a bandwidth of 1000 formats
  // with index 5.
  EXPECT_EQ(state.bandwidthUnit, 0);
  EXPECT_EQ(state.powerUnit, 0);
  EXPECT_EQ(state.voltageUnit, 0);
  const char* minima[] = {"17.00", "7.500", "0.000"};
  const char* maxima[] = {"100.0", "23.00", "100.0"};
  // The gain texts are indexed by antenna type, counted from 1. The pair of type 1, 17.00 and
  // 100.0, is also what both antenna gain limits show at load.
  for (std::size_t t = 1; t <= 3; ++t) {
    EXPECT_EQ(state.gainMinText[t], minima[t - 1]) << "antenna type " << t;
    EXPECT_EQ(state.gainMaxText[t], maxima[t - 1]) << "antenna type " << t;
  }
}

}  // namespace
}  // namespace orbivex
