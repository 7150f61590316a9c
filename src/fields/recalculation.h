// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What brought a recalculation about, told to whoever watches them (the
// results trace), with the values then in use.

#include <cstdint>
#include <functional>

#include "calc/calc_state.h"
#include "fields/field_table.h"

namespace orbivex {

enum class Recalculation : std::uint8_t {
  Start,    // the program's own, before the first key
  Commit,   // an entry of the main screen stored (or a change it brought)
  Refused,  // an entry refused: the values are those before it
  Doppler,  // the Doppler screen's inputs and results
};

using RecalculationObserver = std::function<void(const FieldState&, const CalcState&, Recalculation)>;

}  // namespace orbivex
