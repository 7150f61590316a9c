// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fields/field_table.h"
#include "fields/format_value.h"

namespace orbivex {
namespace {

constexpr int noUnit = -1;  // the field has no engineering unit
constexpr const char* km = "km         ";
constexpr const char* ly = "Light years";

struct FormatCase {
  double value;
  FieldId field;
  const char* text;
  int unitIndex = noUnit;
  const char* distanceUnit = km;
};

// A case also shows which unit the call returns: one for the five fields
// with an engineering unit, a distance unit for field 29 alone.
void checkFormat(const FormatCase& c) {
  SCOPED_TRACE(::testing::Message() << "value " << c.value << ", field " << c.field);
  const ShownValue shown = formatValueInUnit(c.value, c.field);
  EXPECT_EQ(shown.text, c.text);
  EXPECT_EQ(formatValue(c.value, c.field), c.text);
  if (c.unitIndex == noUnit) {
    EXPECT_FALSE(shown.unit.has_value()) << "unit " << shown.unit.value_or(0);
  } else {
    EXPECT_EQ(shown.unit, std::optional<std::int16_t>(static_cast<std::int16_t>(c.unitIndex)));
  }
  EXPECT_EQ(shown.distanceUnit, c.field == 29 ? std::string_view(c.distanceUnit) : std::string_view());
}

TEST(FormatValue, WorkedExamples) {
  const FormatCase cases[] = {
      {0.0, 1, " 0.000"},
      {1.0, 1, " 1.000"},
      {0.0012, 1, " 0.001"},
      {12.345, 1, " 12.35"},
      {123.45, 1, " 123.5"},
      {1234.5, 1, "  1235"},
      {123456.7, 1, "123457"},
      {999999.6, 1, "1000000"},
      {1234567.0, 1, "1.23E6"},
      {2.5e13, 1, "2.5E13"},
      {-5.0, 1, "-5.000"},
      {-143.94, 1, "-143.9"},
      {-1234.0, 1, " -1234"},
      {1296.0, 20, "1296.0"},
      {144.0, 20, "144.00"},
      {50.0, 20, "50.000"},
      {10368.0, 20, " 10368"},
      {1000.0, 19, " 1.000", 5},
      {1e8, 19, " 100.0", 6},
      {0.5, 22, " 500.0", 3},
      {10.0, 22, " 10.00", 4},
      {2.236e-7, 36, " 223.6", 1},
      {829276.0, 29, "829276", noUnit, km},
      {3.5e7, 29, "3.50E7", noUnit, km},
      {1.5e10, 29, " 0.002", noUnit, ly},
      {9.46e13, 29, " 9.999", noUnit, ly},
  };
  for (const FormatCase& c : cases) checkFormat(c);
}

TEST(FormatValue, ZeroShowsAsTheSmallestUnit) {
  const FormatCase cases[] = {
      {0.0, 19, " 0.000", 0}, {0.0, 22, " 0.000", 0}, {0.0, 36, " 0.000", 0}, {0.0, 38, " 0.000", 0},
      {0.0, 39, " 0.000", 0}, {0.0, 20, "0.0000"},    {-0.0, 1, " 0.000"},    {0.0, 29, " 0.000"},
  };
  for (const FormatCase& c : cases) checkFormat(c);
}

TEST(FormatValue, CarryIntoANewDigitKeepsFourSignificantDigits) {
  const FormatCase cases[] = {
      {9.9996, 1, " 10.00"},   {99.996, 1, " 100.0"},   {999.96, 1, "  1000"}, {9.9994, 1, " 9.999"},
      {999.95, 1, "1000.0"},   // probe reads exactly 9.9995: no adjustment
      {0.99996, 1, " 1.000"},  // below 9.9: no adjustment either
      {9999.6, 1, " 10000"},   // no decimals left to drop
      {-9.9996, 1, "-10.000"}, {-99.996, 1, "-100.00"}, {-999.96, 1, "-1000.0"},
  };
  for (const FormatCase& c : cases) checkFormat(c);
}

TEST(FormatValue, FrequencyFillsSixCells) {
  const FormatCase cases[] = {
      {9999.4, 20, "9999.4"}, {9999.6, 20, " 10000"}, {1.0, 20, "1.0000"}, {24048.0, 20, " 24048"},
      {50000.0, 20, " 50000"}, {9.99996, 20, "10.000"},
  };
  for (const FormatCase& c : cases) checkFormat(c);
}

TEST(FormatValue, UnitIndexChangesJustBelowEachPowerOfAThousand) {
  const FormatCase cases[] = {
      {999.99, 19, "  1000", 4},    {999.996, 19, " 1.000", 5},  {2500.000025, 19, " 2.500", 5},
      {1500000.015, 19, " 1.500", 6}, {0.001, 22, " 1.000", 3},  {1e8, 22, " 100.0", 6},
      {0.999996, 22, " 1.000", 4},  {0.99999, 22, "  1000", 3},  {1.4148e-8, 36, " 14.15", 1},
      {4.2284e-4, 38, " 422.8", 2}, {6.4319e-11, 39, " 64.32", 0}, {1234.0, 39, " 1.234", 5},
      // The divisor 2.3025851 puts each threshold at 0.99999492 (nano) to
      // 0.99999503 (mega) of the power of ten; ln 10 in full would put them
      // all at 0.99999490.
      {999.99500, 19, "  1000", 4}, {999.99501, 19, " 1.000", 5},
      {999995.02, 19, "  1000", 5}, {999995.03, 19, " 1.000", 6},
      {9.9999491e-10, 36, "  1000", 0}, {9.9999493e-10, 36, " 1.000", 1},
      {5e-15, 36, " 0.005", 0},     // below a picovolt the index stays at 0
      {2e9, 22, "  2000", 6},       // above a megawatt the index stays at 6
  };
  for (const FormatCase& c : cases) checkFormat(c);
}

TEST(FormatValue, LightYearsOnlyAboveTenBillionKilometres) {
  const FormatCase cases[] = {
      {1e10, 29, "1.0E10", noUnit, km},
      {1e10 * (1 + 1e-15), 29, " 0.001", noUnit, ly},
      {9.460730472851e15, 29, "  1000", noUnit, ly},
      {2e10, 1, "2.0E10", noUnit, km},  // only field 29 switches
  };
  for (const FormatCase& c : cases) checkFormat(c);
}

TEST(FormatValue, ShortScientificFormFromAMillion) {
  const FormatCase cases[] = {
      {1e6, 1, "1.00E6"},   {9.994e9, 1, "9.99E9"},   {9.995e9, 1, "1.0E10"}, {9.996e9, 1, "1.0E10"},
      {1.2345e7, 1, "1.23E7"}, {1.235e7, 1, "1.24E7"}, {9.96e13, 1, "1.0E14"},  {1e8, 21, "1.00E8"},
  };
  for (const FormatCase& c : cases) checkFormat(c);
}

TEST(FormatValue, HalvesRoundAwayFromZero) {
  const FormatCase cases[] = {
      {1234.5, 1, "  1235"}, {-1234.5, 1, " -1235"}, {1.0625, 1, " 1.063"}, {-1.0625, 1, "-1.063"},
      {0.0005, 1, " 0.001"}, {-0.0001, 1, "-0.000"}, {-0.0005, 1, "-0.001"},
  };
  for (const FormatCase& c : cases) checkFormat(c);
}

TEST(FormatValue, LongTextsStayWhole) {
  const FormatCase cases[] = {
      {-99999.5, 1, "-100000"},     {-999999.4, 1, "-999999"},     {-999999.5, 1, "-1000000"},
      {-1234567.0, 1, "-1234567"},  {-1e8, 1, "-100000000"},       {-1.5e9, 1, "-1500000000"},
      {1e-50, 1, " 0.000"},         {-1e-50, 1, "-0.000"},          {4.9e-324, 1, " 0.000"},
  };
  for (const FormatCase& c : cases) checkFormat(c);
}

TEST(FixedText, WidthDecimalsAndRounding) {
  struct Case {
    long double value;
    int width;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {0.698591712962963L, 5, 3, "0.699"},  {80.11376625898976L, 5, 2, "80.11"}, {100.0L, 5, 2, "100.00"},
      {51.006447916666666L, 5, 3, "51.006"}, {8.383681176729764L, 5, 2, " 8.38"}, {905.37486L, 5, 2, "905.37"},
      {999.949L, 5, 1, "999.9"},            {0.0086389L, 5, 3, "0.009"},         {0.1L, 5, 3, "0.100"},
      {-0.0001L, 6, 3, "-0.000"},           {-2.5L, 1, 0, "-3"},                 {99.996L, 1, 2, "100.00"},
      {0.0L, 5, 3, "0.000"},                {-0.0L, 5, 3, "0.000"},              {0.5L, 1, 0, "1"},
      {0.4L, 1, 0, "0"},                    {0.04L, 1, 0, "0"},                  {0.0005L, 5, 3, "0.001"},
      {0.0004999L, 5, 3, "0.000"},          {123456789.0L, 3, 0, "123456789"},   {7.0L, 8, 2, "    7.00"},
      // Only 18 significant digits exist; further places are zeros.
      {1.0L / 3, 1, 20, "0.33333333333333333300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<double>(c.value) << " width " << c.width << " decimals "
                                      << c.decimals);
    EXPECT_EQ(fixedText(c.value, c.width, c.decimals), c.text);
  }
}

}  // namespace
}  // namespace orbivex
