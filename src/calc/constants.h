// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Constants of the link arithmetic, in the precision the calculator has
// always used them; its figures are reproducible to the last digit shown
// only with these exact values.

namespace orbivex::constants {

// The 64-bit value of pi, widened.
inline constexpr long double pi = 3.141592653589793;
inline constexpr long double tenOverLn10 = 4.34294481903251839L;
inline constexpr long double twentyOverLn10 = 8.68588963806503678L;
// The speed of light in the form the wavelengths take it: metres per second
// over a million, so that it divided by MHz gives metres.
inline constexpr long double lightMetresMHz = 299.793L;
// The frequency the calculator starts with, in MHz, and its wavelength in
// metres as a double (the value the stored fields use).
inline constexpr double frequencyAtLoadMHz = 1296.0;
inline constexpr double wavelengthAtLoad = static_cast<double>(lightMetresMHz) / frequencyAtLoadMHz;
static_assert(static_cast<double>(lightMetresMHz) == 299.793);
// Degrees per radian.
inline constexpr long double degreesPerRadian = 57.295779513L;

}  // namespace orbivex::constants
