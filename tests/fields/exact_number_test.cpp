// SPDX-License-Identifier: GPL-2.0-or-later
// The number text of outside inputs and of station files: the shortest text
// that reads back to the very same double.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "fields/input_set.h"

namespace orbivex {
namespace {

TEST(ExactNumberText, ShortestTextsThatReadBackExactly) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.3, "0.3"},   {55, "55"},       {1296, "1296"}, {0.0049, "0.0049"}, {-33.33, "-33.33"},
      {0.1 + 0.2, "0.30000000000000004"}, {384401, "384401"}, {0, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(exactNumberText(c.value), c.text);
}

TEST(ExactNumberText, EveryFiniteDoubleReadsBack) {
  std::mt19937_64 random(16);
  std::vector<double> values = {std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(), -0.0, 1e308, 5e-324, 2.5e-7};
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t bits = random();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
    values.push_back(static_cast<double>(random() % 1000000) / static_cast<double>(1 + random() % 1000));
  }
  for (double v : values) {
    const std::string text = exactNumberText(v);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
    EXPECT_LE(text.size(), 24u) << text;
  }
}

}  // namespace
}  // namespace orbivex
