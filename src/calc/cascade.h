// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The three-stage receiving chain: noise figure / noise temperature pairs,
// the stage-1 loss at its own physical temperature, the Friis cascade, the
// overall gain, and transmitter power in dBm and watts.

#include <array>

#include "calc/field_values.h"

namespace orbivex {

// The chain's linear factors, all 1.0 at load to match the zero dB of every
// stage field. A loss is kept as the gain it is (below 1).
struct CascadeState {
  // The stage-1 input loss at its own temperature, as the gain 1 / its noise factor.
  double stage1LossGain = 1.0;
  double stage2LossGain = 1.0;
  double stage3LossGain = 1.0;
  // The noise factors of the three amplifiers.
  std::array<double, 3> noiseFactor = {1.0, 1.0, 1.0};
  double stage1Gain = 1.0;
  double stage2Gain = 1.0;
  double cascadeNoiseFactor = 1.0;
};

// stage1LossGain from the stage-1 input loss (kStage1Loss) at its temperature
// in degrees Celsius (kStage1LossCelsius); recomputed on every recalculation.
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
