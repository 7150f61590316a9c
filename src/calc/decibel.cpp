// SPDX-License-Identifier: GPL-2.0-or-later
#include "calc/decibel.h"

#include <cmath>

#include "calc/constants.h"

namespace orbivex {

using constants::tenOverLn10;
using constants::twentyOverLn10;

double pow10(double x) { return static_cast<double>(std::exp(static_cast<long double>(x) * std::log(10.0L))); }

// Zero gives minus infinity and a negative argument NaN, raising the division-by-zero and invalid
// flags that FaultMonitor::end reads.
long double dB10(long double x) { return std::log(x) * tenOverLn10; }

long double dB20(long double x) { return std::log(x) * twentyOverLn10; }

// Shares its constant with dB10, so the two stay inverse.
long double undB10(long double y) { return std::exp(y / tenOverLn10); }

}  // namespace orbivex
