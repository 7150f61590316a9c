// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The values of the link calculation that live between two recalculations
// besides the fields themselves.

#include "calc/cascade.h"
#include "calc/constants.h"

namespace orbivex {

struct CalcState {
  CascadeState cascade;
  double wavelength = constants::wavelengthAtLoad;  // metres
  double moonNoiseTemp = 0.0;                       // kelvins, drawn beside "Moon noise"
};

}  // namespace orbivex
