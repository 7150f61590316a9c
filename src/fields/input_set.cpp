// SPDX-License-Identifier: GPL-2.0-or-later
#include "fields/input_set.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "calc/antenna.h"
#include "fields/commit.h"
#include "fields/results.h"

namespace orbivex {

namespace {

std::optional<InputRefusal> applyOne(FieldState& fields, CalcState& calc, FaultMonitor& monitor,
                                     const InputValue& input) {
  const std::string& limits = fields.limitsText[static_cast<std::size_t>(limitsEntryFor(input.field))];
  if (commitEntry(fields, monitor, input.field, exactNumberText(input.value), EntryUnits::AsStored) ==
      CommitOutcome::Refused) {
    std::string shown = limits;
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    return InputRefusal{input.field, input.value, shown};
  }
  // The Doppler inputs have their own recalculation, run when the screen opens.
  if (input.field <= field::kLastMainInput) computeResults(input.field, fields, calc, monitor, input.field);
  return std::nullopt;
}

}  // namespace

std::optional<InputRefusal> applyInputs(FieldState& fields, CalcState& calc, FaultMonitor& monitor,
                                        const InputSet& inputs) {
  if (inputs.antennaType) {
    // What F2, F3 or F4 does to the model.
    fields.antennaType = *inputs.antennaType;
    monitor.begin();
    updateAntennaLimits(fields, calc, field::kStage1Loss);
    sizeToGain(fields.antennaType, calc.wavelength, fields.fieldValues);
    const FieldValues& fv = fields.fieldValues;
    monitor.end(Step::Antennas, {fv[field::kRxGain], fv[field::kTxGain], fv[field::kRxBeamwidth],
                                 fv[field::kTxBeamwidth]});
  }
  for (const InputValue& v : inputs.values)
    if (v.field == field::kFrequency)
      if (auto refused = applyOne(fields, calc, monitor, v)) return refused;
  for (const InputValue& v : inputs.values)
    if (v.field != field::kFrequency)
      if (auto refused = applyOne(fields, calc, monitor, v)) return refused;
  return std::nullopt;
}

std::optional<InputRefusal> checkInputs(const InputSet& inputs, FieldState& state) {
  state = FieldState{};
  CalcState calc;
  FaultMonitor monitor;
  return applyInputs(state, calc, monitor, inputs);
}

}  // namespace orbivex
