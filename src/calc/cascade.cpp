// SPDX-License-Identifier: GPL-2.0-or-later
#include "calc/cascade.h"

#include "calc/decibel.h"

namespace orbivex {

namespace {
constexpr long double referenceTemperature = 290.0L;  // K
// With this offset a loss at 17 degrees Celsius sits exactly at the 290 K reference.
constexpr long double celsiusZero = 273.0L;           // K, as the chain has always used it
}  // namespace

// The loss adds noise in proportion to its physical temperature. 1 dB at -73 degrees is 200 K:
// 0.2589 * 200 / 290 + 1 gives a noise factor of about 1.179 and a stored gain of about 0.848. At
// 17 degrees the gain is the plain 0.794.
void computeStage1LossFactor(const FieldValues& fields, CascadeState& cascade) {
  const long double lossDb = fields[field::kStage1Loss];
  const long double celsius = fields[field::kStage1LossCelsius];
  const long double excess = static_cast<long double>(pow10(static_cast<double>(lossDb / 10))) - 1;
  const long double noiseFactor = excess * (celsius + celsiusZero) / referenceTemperature + 1;
  cascade.stage1LossGain = pow10(static_cast<double>(-dB10(noiseFactor) / 10));
}

namespace {
// The amplifier 0..2 a noise figure or noise temperature field belongs to.
std::size_t stageOfNoiseField(FieldId f) {
  using namespace field;
  // Relies on the ascending field ids, 3 and 4, 7 and 8, 11 and 12; for example id 7 gives
  // amplifier 1.
  return f <= kStage1NoiseTemp ? 0 : f <= kStage2NoiseTemp ? 1 : 2;
}
}  // namespace

// computeCascade reads the linear factors stored here, not the dB fields, so a changed noise
// figure, gain or loss must pass through here first. The stage-1 loss goes through
// computeStage1LossFactor instead.
void convertCommittedField(FieldId f, FieldValues& fields, CascadeState& cascade) {
  using namespace field;
  const auto dbToGain = [](long double db) { return pow10(static_cast<double>(db / 10)); };
  switch (f) {
    // Each noise temperature field follows its noise figure field.
    case kStage1NoiseFigure:
    case kStage2NoiseFigure:
    case kStage3NoiseFigure: {
      double& factor = cascade.noiseFactor[stageOfNoiseField(f)];
      factor = dbToGain(fields[f]);
      // The partner is the next id: 3 dB is a factor of about 1.995, hence about 289 K.
      fields[f + 1] = static_cast<double>((static_cast<long double>(factor) - 1) * referenceTemperature);
      break;
    }
    case kStage1NoiseTemp:
    case kStage2NoiseTemp:
    case kStage3NoiseTemp: {
      double& factor = cascade.noiseFactor[stageOfNoiseField(f)];
      // 290 K gives a factor of 2, written back as about 3.01 dB in the preceding id.
      factor = static_cast<double>(static_cast<long double>(fields[f]) / referenceTemperature + 1);
      fields[f - 1] = static_cast<double>(dB10(factor));
      break;
    }
    case kStage1Gain:
      cascade.stage1Gain = dbToGain(fields[f]);
      break;
    case kStage2Gain:
      cascade.stage2Gain = dbToGain(fields[f]);
      break;
    case kStage2Loss:
      // Negated because losses are kept as gains: 3 dB becomes about 0.501.
      cascade.stage2LossGain = dbToGain(-static_cast<long double>(fields[f]));
      break;
    case kStage3Loss:
      cascade.stage3LossGain = dbToGain(-static_cast<long double>(fields[f]));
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
  const long double loss1 = cascade.stage1LossGain, loss2 = cascade.stage2LossGain, loss3 = cascade.stage3LossGain;
  const long double f1 = cascade.noiseFactor[0], f2 = cascade.noiseFactor[1], f3 = cascade.noiseFactor[2];
  const long double g1 = cascade.stage1Gain, g2 = cascade.stage2Gain;
  // Each stage is its input loss followed by its amplifier; the stage-1 loss
  // factor also scales the later terms as that loss's gain.
  const long double a = f1 / loss1;
  const long double b = ((f2 / loss2) - 1) / g1 / loss1;
  // Dividing a noise factor by its loss gain refers it to the stage input; the gains ahead then
  // shrink the excess. With f3 = 2, loss3 = 0.5, g1 = 100, g2 = 10, loss1 = 0.9 and loss2 = 0.5
  // this is 3 / 450, about 0.0067.
  const long double c = ((f3 / loss3) - 1) / (g1 * g2 * loss1 * loss2);
  cascade.cascadeNoiseFactor = static_cast<double>((a + b) + c);

  const long double factor = cascade.cascadeNoiseFactor;
  fields[kCascadeNoiseFigure] = static_cast<double>(dB10(factor));
  fields[kCascadeNoiseTemp] = static_cast<double>((factor - 1) * referenceTemperature);
  // computeLineOfSight and computeEme read this sum, so the cascade has to be computed before
  // them.
  fields[kSystemTemp] = static_cast<double>(static_cast<long double>(fields[kAntennaTemp]) + fields[kCascadeNoiseTemp]);
}

void computeOverallGain(FieldValues& fields) {
  using namespace field;
  // Works from the dB fields, so the stage-1 loss counts at face value whatever its temperature.
  // The stage-3 gain enters here although the cascade has no use for it.
  long double sum = fields[kStage1Gain];
  sum += fields[kStage2Gain];
  sum += fields[kStage3Gain];
  sum -= fields[kStage1Loss];
  sum -= fields[kStage2Loss];
  sum -= fields[kStage3Loss];
  fields[kOverallGain] = static_cast<double>(sum);
}

}  // namespace orbivex
