// SPDX-License-Identifier: GPL-2.0-or-later
#include "fields/format_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fields/field_table.h"

namespace orbivex {
namespace {

using namespace field;

// Real indices run from 0 to 6, so -1 cannot be mistaken for one.
constexpr int noUnit = -1;  // the field has no engineering unit
// Padded to the eleven characters of "Light years", so that either text fully covers the other
// when written in the same place.
constexpr const char* km = "km         ";
constexpr const char* ly = "Light years";

// One value and what it must show as. The defaults let a case for a field without units stop after
// its text.
struct FormatCase {
  double value;
  FieldId field;
  const char* text;
  int unitIndex = noUnit;
  // Looked at only for the range for 10 dB; for other fields the expected distance unit is empty
  // whatever stands here.
  const char* distanceUnit = km;
};

// A case also shows which unit the call returns: one for the five fields
// with an engineering unit, a distance unit for the range for 10 dB alone.
void checkFormat(const FormatCase& c) {
  // Failures are reported at the lines of this helper, so the trace is what tells which case of a
  // table went wrong.
  SCOPED_TRACE(::testing::Message() << "value " << c.value << ", field " << c.field);
  const ShownValue shown = formatValueInUnit(c.value, c.field);
  EXPECT_EQ(shown.text, c.text);
  // The call that returns only the text must agree with the one that also returns the units.
  EXPECT_EQ(formatValue(c.value, c.field), c.text);
  if (c.unitIndex == noUnit) {
    // The message uses value_or so that it can be built whether or not a unit is there.
    EXPECT_FALSE(shown.unit.has_value()) << "unit " << shown.unit.value_or(0);
  } else {
    // The case holds a plain int; the cast gives it the type of the returned index so that the two
    // optionals compare.
    EXPECT_EQ(shown.unit, std::optional<std::int16_t>(static_cast<std::int16_t>(c.unitIndex)));
  }
  EXPECT_EQ(shown.distanceUnit, c.field == kRangeFor10dB ? std::string_view(c.distanceUnit) : std::string_view());
}

// The usual form has four significant digits, right-aligned in six cells; the frequency has five
// digits. Values with a unit are scaled first: 0.5 W is shown as 500.0 with index 3, milliwatts.
// 1.5e10 km is about 0.0016 light years and shows as 0.002. 999999.6 is still below a million, so
// it keeps the plain form and grows to seven characters.
TEST(FormatValue, WorkedExamples) {
  const FormatCase cases[] = {
      {0.0, kStage1Loss, " 0.000"},
      {1.0, kStage1Loss, " 1.000"},
      {0.0012, kStage1Loss, " 0.001"},
      {12.345, kStage1Loss, " 12.35"},
      {123.45, kStage1Loss, " 123.5"},
      {1234.5, kStage1Loss, "  1235"},
      {123456.7, kStage1Loss, "123457"},
      {999999.6, kStage1Loss, "1000000"},
      {1234567.0, kStage1Loss, "1.23E6"},
      {2.5e13, kStage1Loss, "2.5E13"},
      {-5.0, kStage1Loss, "-5.000"},
      {-143.94, kStage1Loss, "-143.9"},
      {-1234.0, kStage1Loss, " -1234"},
      {1296.0, kFrequency, "1296.0"},
      {144.0, kFrequency, "144.00"},
      {50.0, kFrequency, "50.000"},
      {10368.0, kFrequency, " 10368"},
      {1000.0, kBandwidth, " 1.000", 5},
      {1e8, kBandwidth, " 100.0", 6},
      {0.5, kPowerWatts, " 500.0", 3},
      {10.0, kPowerWatts, " 10.00", 4},
      {2.236e-7, kMdsVolts, " 223.6", 1},
      {829276.0, kRangeFor10dB, "829276", noUnit, km},
      {3.5e7, kRangeFor10dB, "3.50E7", noUnit, km},
      {1.5e10, kRangeFor10dB, " 0.002", noUnit, ly},
      {9.46e13, kRangeFor10dB, " 9.999", noUnit, ly},
  };
  for (const FormatCase& c : cases) checkFormat(c);
}

// Zero has no logarithm to take a unit index from, so it must come out as index 0. A negative zero
// loses its sign, unlike a tiny negative value, which shows as -0.000.
TEST(FormatValue, ZeroShowsAsTheSmallestUnit) {
  const FormatCase cases[] = {
      {0.0, kBandwidth, " 0.000", 0},       {0.0, kPowerWatts, " 0.000", 0},     {0.0, kMdsVolts, " 0.000", 0},
      {0.0, kPathSignalVolts, " 0.000", 0}, {0.0, kEmeSignalVolts, " 0.000", 0}, {0.0, kFrequency, "0.0000"},
      {-0.0, kStage1Loss, " 0.000"},        {0.0, kRangeFor10dB, " 0.000"},
  };
  for (const FormatCase& c : cases) checkFormat(c);
}

// Rounding can add a digit in front: 9.9996 with three decimals would become 10.000, so one
// decimal is dropped to give 10.00. Negative values do not get this treatment, and -9.9996 shows
// as -10.000, seven characters long.
TEST(FormatValue, CarryIntoANewDigitKeepsFourSignificantDigits) {
  const FormatCase cases[] = {
      {9.9996, kStage1Loss, " 10.00"},   {99.996, kStage1Loss, " 100.0"},   {999.96, kStage1Loss, "  1000"},
      {9.9994, kStage1Loss, " 9.999"},   {999.95, kStage1Loss, "1000.0"},  // probe reads exactly 9.9995: no adjustment
      {0.99996, kStage1Loss, " 1.000"},                                    // below 9.9: no adjustment either
      {9999.6, kStage1Loss, " 10000"},                                     // no decimals left to drop
      {-9.9996, kStage1Loss, "-10.000"}, {-99.996, kStage1Loss, "-100.00"}, {-999.96, kStage1Loss, "-1000.0"},
  };
  for (const FormatCase& c : cases) checkFormat(c);
}

// The frequency shows one digit more than other fields and so fills the cells with no leading
// blank, until it has no decimals left: 9999.4 stays as it is, while 9999.6 rounds to 10000 and
// gets a blank in front. The carry drops a decimal here too, so 9.99996 gives 10.000.
TEST(FormatValue, FrequencyFillsSixCells) {
  const FormatCase cases[] = {
      {9999.4, kFrequency, "9999.4"},  {9999.6, kFrequency, " 10000"},  {1.0, kFrequency, "1.0000"},
      {24048.0, kFrequency, " 24048"}, {50000.0, kFrequency, " 50000"}, {9.99996, kFrequency, "10.000"},
  };
  for (const FormatCase& c : cases) checkFormat(c);
}

TEST(FormatValue, UnitIndexChangesJustBelowEachPowerOfAThousand) {
  const FormatCase cases[] = {
      {999.99, kBandwidth, "  1000", 4},
      {999.996, kBandwidth, " 1.000", 5},
      {2500.000025, kBandwidth, " 2.500", 5},
      {1500000.015, kBandwidth, " 1.500", 6},
      {0.001, kPowerWatts, " 1.000", 3},
      {1e8, kPowerWatts, " 100.0", 6},
      {0.999996, kPowerWatts, " 1.000", 4},
      {0.99999, kPowerWatts, "  1000", 3},
      {1.4148e-8, kMdsVolts, " 14.15", 1},
      {4.2284e-4, kPathSignalVolts, " 422.8", 2},
      {6.4319e-11, kEmeSignalVolts, " 64.32", 0},
      {1234.0, kEmeSignalVolts, " 1.234", 5},
      // The divisor 2.3025851 puts each threshold at 0.99999492 (nano) to
      // 0.99999503 (mega) of the power of ten; ln 10 in full would put them
      // all at 0.99999490.
      {999.99500, kBandwidth, "  1000", 4},
      {999.99501, kBandwidth, " 1.000", 5},
      {999995.02, kBandwidth, "  1000", 5},
      {999995.03, kBandwidth, " 1.000", 6},
      {9.9999491e-10, kMdsVolts, "  1000", 0},
      {9.9999493e-10, kMdsVolts, " 1.000", 1},
      {5e-15, kMdsVolts, " 0.005", 0},  // below a picovolt the index stays at 0
      {2e9, kPowerWatts, "  2000", 6},  // above a megawatt the index stays at 6
  };
  for (const FormatCase& c : cases) checkFormat(c);
}

// The switch needs a value strictly above 1e10: exactly 1e10 stays in kilometres, and a value only
// a few representable steps higher is shown in light years. Field 29 is the range for 10 dB, given
// by its number. 9.460730472851e15 km is a thousand light years.
TEST(FormatValue, LightYearsOnlyAboveTenBillionKilometres) {
  const FormatCase cases[] = {
      {1e10, kRangeFor10dB, "1.0E10", noUnit, km},
      {1e10 * (1 + 1e-15), 29, " 0.001", noUnit, ly},
      {9.460730472851e15, kRangeFor10dB, "  1000", noUnit, ly},
      {2e10, kStage1Loss, "2.0E10", noUnit, km},  // only the range for 10 dB switches
  };
  for (const FormatCase& c : cases) checkFormat(c);
}

// The form is kept to six characters, so an exponent of two digits costs a decimal: 9.99E9 but
// 1.0E10. A mantissa that rounds up to ten moves into the exponent, as 9.995e9 does, which would
// otherwise read 10.00E9.
TEST(FormatValue, ShortScientificFormFromAMillion) {
  const FormatCase cases[] = {
      {1e6, kStage1Loss, "1.00E6"},     {9.994e9, kStage1Loss, "9.99E9"},  {9.995e9, kStage1Loss, "1.0E10"},
      {9.996e9, kStage1Loss, "1.0E10"}, {1.2345e7, kStage1Loss, "1.23E7"}, {1.235e7, kStage1Loss, "1.24E7"},
      {9.96e13, kStage1Loss, "1.0E14"}, {1e8, kPowerDbm, "1.00E8"},
  };
  for (const FormatCase& c : cases) checkFormat(c);
}

// 1234.5 and 1.0625 are held exactly in binary, so they are true halves: rounding to even would
// give 1234 and 1.062. The sign survives when the digits round away, so -0.0001 shows as -0.000.
TEST(FormatValue, HalvesRoundAwayFromZero) {
  const FormatCase cases[] = {
      {1234.5, kStage1Loss, "  1235"},  {-1234.5, kStage1Loss, " -1235"}, {1.0625, kStage1Loss, " 1.063"},
      {-1.0625, kStage1Loss, "-1.063"}, {0.0005, kStage1Loss, " 0.001"},  {-0.0001, kStage1Loss, "-0.000"},
      {-0.0005, kStage1Loss, "-0.001"},
  };
  for (const FormatCase& c : cases) checkFormat(c);
}

// A text that does not fit the six cells is never cut. The scientific form serves positive values
// only, so -1.5e9 is written out in eleven characters. At the other end, values down to the
// smallest double show as zero, with the sign kept.
TEST(FormatValue, LongTextsStayWhole) {
  const FormatCase cases[] = {
      {-99999.5, kStage1Loss, "-100000"},    {-999999.4, kStage1Loss, "-999999"}, {-999999.5, kStage1Loss, "-1000000"},
      {-1234567.0, kStage1Loss, "-1234567"}, {-1e8, kStage1Loss, "-100000000"},   {-1.5e9, kStage1Loss, "-1500000000"},
      {1e-50, kStage1Loss, " 0.000"},        {-1e-50, kStage1Loss, "-0.000"},     {4.9e-324, kStage1Loss, " 0.000"},
  };
  for (const FormatCase& c : cases) checkFormat(c);
}

// The width is a minimum: shorter texts are padded on the left and longer ones stay whole, so
// 123456789 survives a width of 3. Rounding is done once, from the full value: 999.949 with one
// decimal gives 999.9, where rounding to two decimals first would give 1000.0.
TEST(FixedText, WidthDecimalsAndRounding) {
  struct Case {
    // The literals carry the L suffix so that they are not rounded to double before they get here.
    long double value;
    int width;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {0.698591712962963L, 5, 3, "0.699"},
      {80.11376625898976L, 5, 2, "80.11"},
      {100.0L, 5, 2, "100.00"},
      {51.006447916666666L, 5, 3, "51.006"},
      {8.383681176729764L, 5, 2, " 8.38"},
      {905.37486L, 5, 2, "905.37"},
      {999.949L, 5, 1, "999.9"},
      {0.0086389L, 5, 3, "0.009"},
      {0.1L, 5, 3, "0.100"},
      {-0.0001L, 6, 3, "-0.000"},
      {-2.5L, 1, 0, "-3"},
      {99.996L, 1, 2, "100.00"},
      {0.0L, 5, 3, "0.000"},
      {-0.0L, 5, 3, "0.000"},
      {0.5L, 1, 0, "1"},
      {0.4L, 1, 0, "0"},
      {0.04L, 1, 0, "0"},
      {0.0005L, 5, 3, "0.001"},
      {0.0004999L, 5, 3, "0.000"},
      {123456789.0L, 3, 0, "123456789"},
      {7.0L, 8, 2, "    7.00"},
      // Only 18 significant digits exist; further places are zeros.
      {1.0L / 3, 1, 20, "0.33333333333333333300"},
  };
  for (const Case& c : cases) {
    // The trace prints the value as a double, so its last digits may differ from the case.
    SCOPED_TRACE(::testing::Message() << static_cast<double>(c.value) << " width " << c.width << " decimals "
                                      << c.decimals);
    EXPECT_EQ(fixedText(c.value, c.width, c.decimals), c.text);
  }
}

}  // namespace
}  // namespace orbivex
