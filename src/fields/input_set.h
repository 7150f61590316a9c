// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Inputs given from outside the keyboard (a station file, the Moon's
// ephemeris), committed through the same rules as a typed entry.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/calc_state.h"
#include "calc/fault_check.h"
#include "calc/field_values.h"
#include "fields/exact_number.h"
#include "fields/field_table.h"

namespace orbivex {

struct InputValue {
  FieldId field;
  double value;  // in the unit the field stores (Hz, W: not the unit shown)
};

struct InputSet {
  std::optional<AntennaType> antennaType;
  std::vector<InputValue> values;
  bool empty() const { return !antennaType && values.empty(); }
};

// For each field, when an input was last given to it (a running count,
// larger is later); 0: never.
using EntryOrder = std::array<std::uint64_t, std::tuple_size_v<FieldValues>>;

struct InputRefusal {
  FieldId field;
  double value;
  std::string limits;  // the field's limits text at the time, trailing blanks removed
};

// Applies the antenna type, then the frequency, then the other values in
// their order: each value is committed as its number text would be typed and
// followed by the recalculation a typed entry brings, so limits that follow
// the frequency or the antenna type are those in force. Stops at the first
// value the commit refuses and returns it; the state is then part-applied.
std::optional<InputRefusal> applyInputs(FieldState& fields, CalcState& calc, FaultMonitor& monitor,
                                        const InputSet& inputs);

// Applies `inputs` to a state of their own, the one start-up begins from,
// and returns what applyInputs returns; `state` receives that state. Throws
// ArithmeticFault as the steps do.
std::optional<InputRefusal> checkInputs(const InputSet& inputs, FieldState& state);

}  // namespace orbivex
