// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The size of a set of differences from a reference, for the comparisons
// against a second ephemeris.

#include <algorithm>
#include <cmath>
#include <vector>

namespace orbivex::test_support {

inline double rmsOf(const std::vector<double>& differences) {
  double sum = 0;
  for (double d : differences) sum += d * d;
  return differences.empty() ? 0.0 : std::sqrt(sum / double(differences.size()));
}

inline double largestOf(const std::vector<double>& differences) {
  double m = 0;
  for (double d : differences) m = std::max(m, std::fabs(d));
  return m;
}

}  // namespace orbivex::test_support
