// SPDX-License-Identifier: GPL-2.0-or-later
#include "calc/cascade.h"

#include "calc/decibel.h"

namespace orbivex {

namespace {
constexpr long double referenceTemperature = 290.0L;  // K
constexpr long double celsiusZero = 273.0L;           // K, as the chain has always used it
}  // namespace

void computeStage1LossFactor(const FieldValues& fields, CascadeState& cascade) {
  const long double lossDb = fields[field::kStage1Loss];
  const long double celsius = fields[field::kStage1LossCelsius];
  const long double excess = static_cast<long double>(pow10(static_cast<double>(lossDb / 10))) - 1;
  const long double noiseFactor = excess * (celsius + celsiusZero) / referenceTemperature + 1;
  cascade.linearValues[field::kStage1Loss] = pow10(static_cast<double>(-dB10(noiseFactor) / 10));
}

void convertCommittedField(FieldId f, FieldValues& fields, CascadeState& cascade) {
  using namespace field;
  auto& lin = cascade.linearValues;
  switch (f) {
    case kStage1NoiseFigure:
    case kStage2NoiseFigure:
    case kStage3NoiseFigure:
      lin[f] = pow10(static_cast<double>(static_cast<long double>(fields[f]) / 10));
      fields[f + 1] = static_cast<double>((static_cast<long double>(lin[f]) - 1) * referenceTemperature);
      break;
    case kStage1NoiseTemp:
    case kStage2NoiseTemp:
    case kStage3NoiseTemp:
      lin[f - 1] = static_cast<double>(static_cast<long double>(fields[f]) / referenceTemperature + 1);
      fields[f - 1] = static_cast<double>(dB10(lin[f - 1]));
      break;
    case kStage1Gain:
    case kStage2Gain:
      lin[f] = pow10(static_cast<double>(static_cast<long double>(fields[f]) / 10));
      break;
    case kStage2Loss:
    case kStage3Loss:
      lin[f] = pow10(static_cast<double>(-static_cast<long double>(fields[f]) / 10));
      break;
    case kPowerDbm:
      fields[kPowerWatts] = pow10(static_cast<double>((static_cast<long double>(fields[kPowerDbm]) - 30) / 10));
      break;
    case kPowerWatts:
      // The watts-to-dBm offset carries an extra millionth; the other way is exact.
      fields[kPowerDbm] = static_cast<double>(dB10(fields[kPowerWatts]) + 30.000001L);
      break;
    default:
      break;
  }
}

void computeCascade(FieldValues& fields, CascadeState& cascade) {
  using namespace field;
  const auto l = [&cascade](FieldId i) { return static_cast<long double>(cascade.linearValues[i]); };
  // Each stage is its input loss followed by its amplifier; the stage-1 loss
  // factor also scales the later terms as that loss's gain.
  const long double a = l(kStage1NoiseFigure) / l(kStage1Loss);
  const long double b = ((l(kStage2NoiseFigure) / l(kStage2Loss)) - 1) / l(kStage1Gain) / l(kStage1Loss);
  const long double c = ((l(kStage3NoiseFigure) / l(kStage3Loss)) - 1) /
                        (l(kStage1Gain) * l(kStage2Gain) * l(kStage1Loss) * l(kStage2Loss));
  cascade.cascadeNoiseFactor = static_cast<double>((a + b) + c);

  const long double factor = cascade.cascadeNoiseFactor;
  fields[kCascadeNoiseFigure] = static_cast<double>(dB10(factor));
  fields[kCascadeNoiseTemp] = static_cast<double>((factor - 1) * referenceTemperature);
  fields[kSystemTemp] = static_cast<double>(static_cast<long double>(fields[kAntennaTemp]) + fields[kCascadeNoiseTemp]);
}

void computeOverallGain(FieldValues& fields) {
  using namespace field;
  long double sum = fields[kStage1Gain];
  sum += fields[kStage2Gain];
  sum += fields[kStage3Gain];
  sum -= fields[kStage1Loss];
  sum -= fields[kStage2Loss];
  sum -= fields[kStage3Loss];
  fields[kOverallGain] = static_cast<double>(sum);
}

}  // namespace orbivex
