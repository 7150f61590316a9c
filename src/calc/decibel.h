// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Decibel conversions shared by every link calculation. The constants are the
// truncated decimal values the calculator has always used; keeping them
// exactly is what makes its figures reproducible to the last digit shown.

namespace orbivex {

// 10^x through the exponential, with ln 10 taken at run time. Argument and
// result are 64-bit; the exponential itself runs in extended precision.
double pow10(double x);

long double dB10(long double x);    // 10 log10 x
long double dB20(long double x);    // 20 log10 x
long double undB10(long double y);  // 10^(y/10), the inverse of dB10

}  // namespace orbivex
