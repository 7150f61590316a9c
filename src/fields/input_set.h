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

// The one line that tells why an input was refused, for every outlet:
// `key "NAME": VALUE is outside the limits LIMITS`.
std::string refusalText(const InputRefusal& refusal);

// Applies the antenna type, then the frequency, then the other values in
// screen order (field by field, whatever their order in `inputs`): each value is committed as an entry of it would be
// (the very value, no text in between) and followed by the recalculation a typed entry brings, so limits that follow
// the frequency or the antenna type are those in force. A value outside those limits is still taken when the keyboard
// itself can leave it in its field (keyboardCanHold). Stops at the first value refused and returns it; the state is
// then part-applied.
std::optional<InputRefusal> applyInputs(FieldState& fields, CalcState& calc, FaultMonitor& monitor,
                                        const InputSet& inputs);

// Whether the keyboard can leave `value` in field `f` of `fields` although
// an entry of it would be refused there. Only the antennas' values follow
// other inputs without being checked again, and only these are taken:
// - a dish or Yagi size inside the antenna's true range at this frequency,
//   which the rounded limits text may not reach (a change of frequency or
//   type pulls a size to just inside that range);
// - a dish or Yagi gain that such a size gives (derived, then kept when the
//   screen derives the sizes back from the gains);
// - a gain of type other up to the highest maximum it has at any frequency
//   (a change of frequency leaves it as it is), and the sizes the other
//   types left it, between 0 and 1000 m.
bool keyboardCanHold(const FieldState& fields, FieldId f, double value);

// The inputs to write so that applying them to the start-up state gives
// back `fields` and `calc` bit for bit: every input field but one member of
// each pair, the member the other was derived from (for type other both
// antenna members, which are then independent). Where the values allow
// either member, the one whose derivation rebuilds the other exactly and
// that would be taken on loading; in screen order.
std::vector<FieldId> storedMembers(const FieldState& fields, const CalcState& calc);

// What the first pass of the main loop does to the model before the first
// key: the antenna sizes derived from the gains as the screen is drawn, the
// commit of field 1 and the antenna limits. Start inputs other than the
// antenna type are applied after it.
void firstPassArithmetic(FieldState& fields, CalcState& calc, FaultMonitor& monitor);

// Applies `inputs` to a state of their own, the one start-up begins from
// (the antenna type, the first pass, then the values), and returns what
// applyInputs returns; `state` receives that state, and `calc` when given
// what the arithmetic keeps beside it. Throws ArithmeticFault as the steps
// do.
std::optional<InputRefusal> checkInputs(const InputSet& inputs, FieldState& state, CalcState* calc = nullptr);

}  // namespace orbivex
