// SPDX-License-Identifier: GPL-2.0-or-later
// The echo Doppler of a Moon view, apart from the lunar theory: the page,
// whose Moon comes from an ephemeris of its own, uses it as well.

#include "ephemeris/moon.h"

namespace orbivex {

namespace {

// Exact by the definition of the metre.
constexpr double kSpeedOfLightMetresPerSecond = 299792458.0;

}  // namespace

double echoDopplerHz(const MoonView& view, double frequencyMHz) {
  const double rate = view.rangeRateKmPerSecond * 1000.0;
  return -2.0 * rate / kSpeedOfLightMetresPerSecond * frequencyMHz * 1e6;
}

}  // namespace orbivex
