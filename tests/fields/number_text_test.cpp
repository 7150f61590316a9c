// SPDX-License-Identifier: GPL-2.0-or-later
#include "fields/number_text.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <string>

namespace orbivex {
namespace {

TEST(ConvertNumber, WellFormedTexts) {
  // Each expected value is the text as an extended-precision literal rounded
  // to 64 bits: the compiler rounds decimal literals correctly, and the
  // conversion must agree with it, double rounding included.
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"0", 0.0},
      {".", 0.0},
      {"0.", 0.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"1296", 1296.0},
      {"+45.0", 45.0},
      {"-273", -273.0},
      {"2.5E1", 25.0},
      {"1E2", 100.0},
      {"1e2", 100.0},
      {"1E+3", 1000.0},
      {"1E08", 1e8},
      {"1E10", 1e10},
      {"   12.5", 12.5},
      {" -273", -273.0},
      {"0.000", 0.0},
      {"17.00", 17.0},
      {"358320", 358320.0},
      {"0.1", static_cast<double>(0.1L)},
      {"0.001", static_cast<double>(0.001L)},
      {"1e-3", static_cast<double>(0.001L)},
      {"27.32", static_cast<double>(27.32L)},
      {"299.793", static_cast<double>(299.793L)},
      {"2.3025851", static_cast<double>(2.3025851L)},
      {"1000.00001", static_cast<double>(1000.00001L)},
      {"4.34294481903251839", static_cast<double>(4.34294481903251839L)},
      {"1E-50", static_cast<double>(1E-50L)},
      {"0.000000000000000000000000000001", static_cast<double>(1e-30L)},
      {"123456789012345678901234567890", static_cast<double>(123456789012345678901234567890.0L)},
      {"00000000000000000001", 1.0},
      {"1.7976931348623157E308", DBL_MAX},
      {"4.9406564584124654E-324", static_cast<double>(4.9406564584124654E-324L)},
      // 2^53 + 1 is held exactly in extended precision and then rounds to
      // even; the four ten-thousandths are lost in the first rounding.
      {"9007199254740993", 9007199254740992.0},
      {"9007199254740993.0001", static_cast<double>(9007199254740993.0001L)},
      {"1E-400", 0.0},
      {"1E-4998", 0.0},
      {"0E4000", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const NumberConversion n = convertNumber(c.text);
    EXPECT_EQ(n.result, 0);
    EXPECT_EQ(n.value, c.value);
  }
  EXPECT_EQ(static_cast<double>(9007199254740993.0001L), 9007199254740992.0)
      << "the double-rounding case above must really differ from direct rounding";
  EXPECT_TRUE(std::signbit(convertNumber("-.").value));
  EXPECT_TRUE(std::signbit(convertNumber("-1E-400").value));
}

TEST(ConvertNumber, RoundsToExtendedFirstTiesToEven) {
  // 1 + 2^-53 + 2^-64 lies exactly between two extended values, the lower
  // of them (1 + 2^-53) even and itself exactly between two doubles.
  const char* tie = "1.0000000000000001110765125711399292640635394491255283355712890625";
  const std::string aboveTie = std::string(tie) + "0000000001";
  const std::string belowTie = "1.00000000000000011107651257113992926406353944912552833557128906249999";
  const double one = 1.0;
  const double next = std::nextafter(1.0, 2.0);
  // Tie to the even extended value, then tie to the even double: 1.
  EXPECT_EQ(convertNumber(tie).value, one);
  // A hair above the tie the extended value rounds up, past the double
  // midpoint: the next double.
  EXPECT_EQ(convertNumber(aboveTie).value, next);
  EXPECT_EQ(convertNumber(belowTie).value, one);
}

TEST(ConvertNumber, MalformedTextsGiveZeroAndTheFailingPosition) {
  struct Case {
    const char* text;
    int result;
  };
  const Case cases[] = {
      {"", 1},       {" ", 2},       {"      ", 7},  {"-", 2},      {"+", 2},
      {"E5", 1},     {"1E", 3},      {"1E+", 4},     {"1e-", 4},    {"1.2.3", 4},
      {"12 5", 3},   {"1296 ", 5},   {"--1", 2},     {"+-1", 2},    {"1-", 2},
      {"1E2.5", 4},  {"inf", 1},     {"nan", 1},     {"0x10", 2},   {"1,5", 2},
      {"\t1", 1},    {"1E4999", 7},  {"1E-4999", 8}, {"1E5000", 7}, {"1E123456789", 12},
      {"1E4998", 7}, {"1.8E308", 8}, {"1E309", 6},   {"-1E309", 7}, {"0.0001E4998", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const NumberConversion n = convertNumber(c.text);
    EXPECT_EQ(n.result, c.result);
    EXPECT_EQ(n.value, 0.0);
  }
}

TEST(ConvertNumber, OverflowDoesNotTrapAndLeavesTheEnvironmentAsItWas) {
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_NE(convertNumber("1.7976931348623159E308").result, 0);  // rounds up past the largest double
  EXPECT_NE(convertNumber("9.999E4997").result, 0);
  EXPECT_EQ(convertNumber("1E-320").result, 0);  // a subnormal double is held
  EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO | FE_UNDERFLOW), 0)
      << "flags raised inside the conversion must not leak out";
}

TEST(EntryLimits, MaximumDropsOneTrailingBlank) {
  struct Case {
    const char* limits;
    int digits;
    double minimum;
    double maximum;
  };
  const Case cases[] = {
      {" -273 to 2000 C   ", 5, -273.0, 2000.0},     {"1.000 to 1E08 Hz  ", 5, 1.0, 1e8},
      {"358320 - 407160 km", 6, 358320.0, 407160.0}, {"7.500 to  8.38 dBi", 5, 7.5, 8.38},
      {"-45.0 to +45.0 deg", 5, -45.0, 45.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limits);
    const EntryLimits l = entryLimits(c.limits, c.digits);
    EXPECT_EQ(l.minimum, c.minimum);
    EXPECT_EQ(l.maximum, c.maximum);
  }
  // Only one blank is dropped: a second would leave the maximum malformed (0).
  EXPECT_EQ(entryLimits("1.000 to 12   K   ", 5).maximum, 0.0);
}

}  // namespace
}  // namespace orbivex
