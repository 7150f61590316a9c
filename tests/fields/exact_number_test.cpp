// SPDX-License-Identifier: GPL-2.0-or-later
// The number text of stored values (station files, the page's kept station,
// the trace): the shortest text that reads back to the very same double,
// as the one routine both builds compile writes it.

#include "fields/exact_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace orbivex {
namespace {

std::string toChars(double v) {
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text, v);
  return std::string(text, r.ptr);
}

TEST(ExactNumberText, ShortestTextsThatReadBackExactly) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.3, "0.3"},
      {55, "55"},
      {1296, "1296"},
      {0.0049, "0.0049"},
      {-33.33, "-33.33"},
      {0.1 + 0.2, "0.30000000000000004"},
      {384401, "384401"},
      {0, "0"},
      {-0.0, "-0"},
      {290, "290"},
      {1e22, "1e+22"},
      {1e-7, "1e-07"},
      {123456789e12, "1.23456789e+20"},
      {36028797018963968.0, "36028797018963968"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
  };
  for (const Case& c : cases) EXPECT_EQ(exactNumberText(c.value), c.text);
}

// A million doubles of every kind, written as std::to_chars writes them
// (the browser build cannot call it, so this is what keeps the two alike):
// random bit patterns over the whole range, values with few digits, the
// powers of two (where the interval that reads back is lopsided) and the
// neighbours of powers of ten.
TEST(ExactNumberText, WritesWhatToCharsWritesForAMillionDoubles) {
  std::mt19937_64 random(22);
  std::vector<double> values = {std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(),
                                1e308,
                                2.5e-7,
                                9007199254740993.0};
  for (int e = -1074; e <= 1023; ++e) values.push_back(std::ldexp(1.0, e));
  for (int e = -300; e <= 300; ++e) {
    const double p = std::pow(10.0, e);
    values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL)});
  }
  while (values.size() < 1000000) {
    const std::uint64_t bits = random();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
    values.push_back(static_cast<double>(random() % 1000000) / static_cast<double>(1 + random() % 1000));
  }
  int mismatches = 0;
  for (double v : values) {
    const std::string text = exactNumberText(v);
    if (text != toChars(v) && ++mismatches <= 10) ADD_FAILURE() << text << " where to_chars writes " << toChars(v);
  }
  EXPECT_EQ(mismatches, 0) << "of " << values.size();
}

}  // namespace
}  // namespace orbivex
