// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/start_inputs.h"

#include "calc/fault_check.h"

namespace orbivex {

// Turns a refusal from checkInputs, or an ArithmeticFault thrown on the way, into a message; an
// empty string means neither happened.
std::string dryRunStartInputs(const InputSet& inputs, FieldState& state) {
  try {
    if (const auto refused = checkInputs(inputs, state)) return refusalText(*refused);
  } catch (const ArithmeticFault&) {
    return "the values lead to an arithmetic fault";
  }
  return "";
}

}  // namespace orbivex
