// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The three-stage receiving chain: noise figure / noise temperature pairs,
// the stage-1 loss at its own physical temperature, the Friis cascade, the
// overall gain, and transmitter power in dBm and watts.

#include <array>

#include "calc/field_values.h"

namespace orbivex {

struct CascadeState {
  // Linear factors indexed by the field they come from: 1 the stage-1 loss
  // as an equivalent gain (1 / its noise factor), 3/7/11 the noise factors,
  // 5/9 the stage gains, 6/10 the stage-2/3 losses as gains. All 1.0 at load,
  // matching the zero dB of every stage field.
  std::array<double, 12> linearValues = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
  double cascadeNoiseFactor = 1.0;
};

// Linear factor of the stage-1 input loss (field 1) at its temperature in
// degrees Celsius (field 2); recomputed on every recalculation.
void computeStage1LossFactor(const FieldValues& fields, CascadeState& cascade);

// The derived values of a just-committed field: 3/7/11 and 4/8/12 (noise
// figure and noise temperature of a stage), 5/9 (gains), 6/10 (losses),
// 21/22 (power in dBm and watts). Any other field changes nothing.
void convertCommittedField(FieldId f, FieldValues& fields, CascadeState& cascade);

// Overall noise factor from the stored linear factors; fields 25 (noise
// figure), 26 (noise temperature) and 27 (system temperature).
void computeCascade(FieldValues& fields, CascadeState& cascade);

// Field 37: the stage gains less the stage losses, from the dB fields.
void computeOverallGain(FieldValues& fields);

}  // namespace orbivex
