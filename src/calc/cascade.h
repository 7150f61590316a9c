// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The three-stage receiving chain: noise figure / noise temperature pairs,
// the stage-1 loss at its own physical temperature, the Friis cascade, the
// overall gain, and transmitter power in dBm and watts.

#include <array>

#include "calc/field_values.h"

namespace orbivex {

struct CascadeState {
  // Linear factors indexed by the field they come from: kStage1Loss as an
  // equivalent gain (1 / its noise factor), kStage1/2/3NoiseFigure the noise
  // factors, kStage1/2Gain the stage gains, kStage2/3Loss those losses as
  // gains. All 1.0 at load, matching the zero dB of every stage field.
  std::array<double, 12> linearValues = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
  double cascadeNoiseFactor = 1.0;
};

// Linear factor of the stage-1 input loss (kStage1Loss) at its temperature in
// degrees Celsius (kStage1LossCelsius); recomputed on every recalculation.
void computeStage1LossFactor(const FieldValues& fields, CascadeState& cascade);

// The derived values of a just-committed field: a stage's noise figure and
// noise temperature (kStageNNoiseFigure, kStageNNoiseTemp), the stage gains
// (kStage1Gain, kStage2Gain), the stage-2/3 losses, and the power in dBm and
// watts (kPowerDbm, kPowerWatts). Any other field changes nothing.
void convertCommittedField(FieldId f, FieldValues& fields, CascadeState& cascade);

// Overall noise factor from the stored linear factors; kCascadeNoiseFigure,
// kCascadeNoiseTemp and kSystemTemp.
void computeCascade(FieldValues& fields, CascadeState& cascade);

// kOverallGain: the stage gains less the stage losses, from the dB fields.
void computeOverallGain(FieldValues& fields);

}  // namespace orbivex
