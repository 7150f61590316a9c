// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The inputs a run starts with (a station file or the station the page
// keeps, the Moon's values) tried before the first key, the same way for
// both entry points.

#include <string>

#include "fields/input_set.h"

namespace orbivex {

// Applies `inputs` to a state of their own, as start-up will commit them, so
// that a value the keyboard would refuse, or values that lead to an
// arithmetic fault, are found before anything is shown. Returns an empty
// string when all is well, else the reason: `key "NAME": VALUE is outside
// the limits LIMITS` or "the values lead to an arithmetic fault". `state`
// receives the state the inputs give.
std::string dryRunStartInputs(const InputSet& inputs, FieldState& state);

}  // namespace orbivex
