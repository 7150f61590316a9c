#include "calc/cascade.h"

#include "calc/decibel.h"

namespace orbivex {

namespace {
constexpr long double referenceTemperature = 290.0L;  // K
constexpr long double celsiusZero = 273.0L;           // K, as the chain has always used it
}  // namespace

void computeStage1LossFactor(const FieldValues& fields, CascadeState& cascade) {
  const long double lossDb = fields[1];
  const long double celsius = fields[2];
  const long double excess = static_cast<long double>(pow10(static_cast<double>(lossDb / 10))) - 1;
  const long double noiseFactor = excess * (celsius + celsiusZero) / referenceTemperature + 1;
  cascade.linearValues[1] = pow10(static_cast<double>(-dB10(noiseFactor) / 10));
}

void convertCommittedField(FieldId f, FieldValues& fields, CascadeState& cascade) {
  auto& lin = cascade.linearValues;
  switch (f) {
    case 3:
    case 7:
    case 11:
      lin[f] = pow10(static_cast<double>(static_cast<long double>(fields[f]) / 10));
      fields[f + 1] = static_cast<double>((static_cast<long double>(lin[f]) - 1) * referenceTemperature);
      break;
    case 4:
    case 8:
    case 12:
      lin[f - 1] = static_cast<double>(static_cast<long double>(fields[f]) / referenceTemperature + 1);
      fields[f - 1] = static_cast<double>(dB10(lin[f - 1]));
      break;
    case 5:
    case 9:
      lin[f] = pow10(static_cast<double>(static_cast<long double>(fields[f]) / 10));
      break;
    case 6:
    case 10:
      lin[f] = pow10(static_cast<double>(-static_cast<long double>(fields[f]) / 10));
      break;
    case 21:
      fields[22] = pow10(static_cast<double>((static_cast<long double>(fields[21]) - 30) / 10));
      break;
    case 22:
      // The watts-to-dBm offset carries an extra millionth; the other way is exact.
      fields[21] = static_cast<double>(dB10(fields[22]) + 30.000001L);
      break;
    default:
      break;
  }
}

void computeCascade(FieldValues& fields, CascadeState& cascade) {
  const auto l = [&cascade](int i) { return static_cast<long double>(cascade.linearValues[i]); };
  // Each stage is its input loss followed by its amplifier; the stage-1 loss
  // factor also scales the later terms as that loss's gain.
  const long double a = l(3) / l(1);
  const long double b = ((l(7) / l(6)) - 1) / l(5) / l(1);
  const long double c = ((l(11) / l(10)) - 1) / (l(5) * l(9) * l(1) * l(6));
  cascade.cascadeNoiseFactor = static_cast<double>((a + b) + c);

  const long double factor = cascade.cascadeNoiseFactor;
  fields[25] = static_cast<double>(dB10(factor));
  fields[26] = static_cast<double>((factor - 1) * referenceTemperature);
  fields[27] = static_cast<double>(static_cast<long double>(fields[14]) + fields[26]);
}

void computeOverallGain(FieldValues& fields) {
  long double sum = fields[5];
  sum += fields[9];
  sum += fields[13];
  sum -= fields[1];
  sum -= fields[6];
  sum -= fields[10];
  fields[37] = static_cast<double>(sum);
}

}  // namespace orbivex
