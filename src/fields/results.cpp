// SPDX-License-Identifier: GPL-2.0-or-later
#include "fields/results.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "calc/antenna.h"
#include "calc/cascade.h"
#include "calc/link.h"
#include "fields/format_value.h"

namespace orbivex {

namespace {

// Limits texts hold five-character numbers; a longer text keeps its start.
std::string firstFive(const std::string& text) { return text.substr(0, kLimitsNumberWidth); }

// Index into gainMinText and gainMaxText, so the enumerator values must agree with the literal
// slots 1, 2 and 3 written in updateAntennaLimits.
std::size_t typeIndex(AntennaType type) { return static_cast<std::size_t>(type); }

}  // namespace

// Reads calc.wavelength as it stands, so the caller must refresh it for the current frequency
// first; computeResults does so in its opening step. Only a cursor on a size field with type Other
// yields a different field from the one passed in.
FieldId updateAntennaLimits(FieldState& fields, CalcState& calc, FieldId currentField) {
  const AntennaType type = fields.antennaType;
  const AntennaRanges ranges = antennaRanges(type, fields.fieldValues[field::kFrequency], calc.wavelength);

  // The Yagi maximum and the shared dish/other maximum are kept apart, so
  // each type finds its own when it is chosen.
  const std::string maxGainText = firstFive(fixedText(ranges.maxGain, 5, 2));
  if (type == AntennaType::Yagi) {
    fields.gainMaxText[2] = maxGainText;
  } else {
    fields.gainMaxText[1] = maxGainText;
    fields.gainMaxText[3] = maxGainText;
  }
  // Both gains share one range. This runs before the early return for Other, so that type gets its
  // gain limits too.
  for (LimitsEntry k : {limits::kRxGain, limits::kTxGain}) {
    writeLimitsMinimum(fields.limitsText[static_cast<std::size_t>(k)], fields.gainMinText[typeIndex(type)]);
    writeLimitsMaximum(fields.limitsText[static_cast<std::size_t>(k)], fields.gainMaxText[typeIndex(type)]);
  }

  if (type == AntennaType::Other) {
    // No sizes for this type: leave them as they are for a later switch back.
    if (currentField == field::kRxSize) return field::kRxGain;
    if (currentField == field::kTxSize) return field::kTxGain;
    return currentField;
  }

  // Stored sizes may change here, so gains derived from them are stale until sizeToGain runs.
  clampSizes(ranges, fields.fieldValues);

  std::string minText;
  std::string maxText;
  if (type == AntennaType::Dish) {
    maxText = fixedText(ranges.maxSize, 5, 1);
    // The write below keeps five characters, so decimals that do not fit are cut: 12.345 gives
    // "12.345" and is stored as "12.34".
    minText = fixedText(ranges.minSize, 5, ranges.minSize < 100 ? 3 : 2);
  } else {
    maxText = fixedText(ranges.maxSize, 5, 3);
    minText = fixedText(ranges.minSize, 5, 3);
  }
  // Each write replaces exactly five characters in place. A text shorter than five would shrink
  // the string and shift the maximum away from its fixed position.
  for (LimitsEntry k : {limits::kRxSize, limits::kTxSize}) {
    writeLimitsMinimum(fields.limitsText[static_cast<std::size_t>(k)], minText);
    writeLimitsMaximum(fields.limitsText[static_cast<std::size_t>(k)], maxText);
  }
  return currentField;
}

std::string farFieldMinimumText(double distanceKm) {
  if (distanceKm < 100000) return firstFive(fixedText(distanceKm, 5, 3));

  // Too long for five characters in fixed point: two significant digits in
  // scientific form, one digit from an exponent of 10 on. The digits are
  // those of the whole kilometres, cut off rather than rounded, so the
  // minimum read back never exceeds the true distance.
  char whole[400];
  // The floor stops the format from rounding up: 129999.7 becomes "129999" and later "1.2E5", not
  // "1.3E5". The largest finite double has 309 digits, which fits the buffer.
  std::snprintf(whole, sizeof whole, "%.0f", std::floor(distanceKm));
  // The digit count less one is the power of ten: "123456" has six digits, so the exponent is 5.
  const int exponent = static_cast<int>(std::strlen(whole)) - 1;
  if (exponent < 10) return std::string{whole[0], '.', whole[1], 'E'} + std::to_string(exponent);
  // A two-digit exponent leaves room for one digit only: 12000000000 gives " 1E10". The leading
  // blank keeps the width at five, and convertNumber skips it.
  return std::string{' ', whole[0], 'E'} + std::to_string(exponent);
}

void applyFarField(FieldState& fields, double wavelength) {
  const double distance = farFieldDistance(fields.fieldValues, wavelength);
  writeLimitsMinimum(fields.limitsText[limits::kPathDistance], farFieldMinimumText(distance));
  // The full distance is stored, not the shortened text, so the value keeps its precision.
  if (fields.fieldValues[field::kPathDistance] < distance) fields.fieldValues[field::kPathDistance] = distance;
}

// The order matters: each step reads field values or calc members that earlier steps have brought
// up to date.
FieldId computeResults(FieldId committed, FieldState& fields, CalcState& calc, FaultMonitor& monitor,
                       FieldId currentField) {
  using namespace field;
  FieldValues& fv = fields.fieldValues;
  const AntennaType type = fields.antennaType;

  monitor.begin();
  calc.wavelength = wavelengthFor(fv[kFrequency]);
  computeStage1LossFactor(fv, calc.cascade);
  monitor.end(Step::Wavelength, {calc.wavelength, calc.cascade.stage1LossGain});

  monitor.begin();
  // The begin above is closed inside each case, because the step name and the checked values
  // differ. A new case needs its own end call.
  switch (committed) {
    case kFrequency:
      // The limits come first because they may clamp the sizes, and the gains must be computed
      // from the clamped sizes.
      currentField = updateAntennaLimits(fields, calc, currentField);
      sizeToGain(type, calc.wavelength, fv);
      monitor.end(Step::Antennas,
                  {fv[kRxGain], fv[kTxGain], fv[kRxSize], fv[kTxSize], fv[kRxBeamwidth], fv[kTxBeamwidth]});
      break;
    case kRxGain:
    case kTxGain:
      // This replaces the wavelength set in the first step, and the far field below uses the
      // replacement.
      calc.wavelength = gainToSize(type, fv);
      monitor.end(Step::Antennas, {calc.wavelength, fv[kRxSize], fv[kTxSize], fv[kRxBeamwidth], fv[kTxBeamwidth]});
      break;
    case kRxSize:
    case kTxSize:
      sizeToGain(type, calc.wavelength, fv);
      monitor.end(Step::Antennas, {fv[kRxGain], fv[kTxGain], fv[kRxBeamwidth], fv[kTxBeamwidth]});
      break;
    default: {
      // A committed value of 0, meaning no field, also arrives here.
      convertCommittedField(committed, fv, calc.cascade);
      const CascadeState& c = calc.cascade;
      monitor.end(Step::CommitConversion,
                  {fv[kStage1NoiseFigure], fv[kStage1NoiseTemp], fv[kStage2NoiseFigure], fv[kStage2NoiseTemp],
                   fv[kStage3NoiseFigure], fv[kStage3NoiseTemp], fv[kPowerDbm], fv[kPowerWatts], c.noiseFactor[0],
                   c.stage1Gain, c.stage2LossGain, c.noiseFactor[1], c.stage2Gain, c.stage3LossGain, c.noiseFactor[2]});
      break;
    }
  }

  monitor.begin();
  // Runs after the switch so that it sees the sizes and gains just converted, and before the link
  // results so that they use the raised path distance.
  applyFarField(fields, calc.wavelength);
  monitor.end(Step::FarField, {fv[kPathDistance]});

  monitor.begin();
  computeCascade(fv, calc.cascade);
  monitor.end(Step::Cascade,
              {calc.cascade.cascadeNoiseFactor, fv[kCascadeNoiseFigure], fv[kCascadeNoiseTemp], fv[kSystemTemp]});

  monitor.begin();
  computeLineOfSight(fv);
  monitor.end(Step::LineOfSight,
              {fv[kMds], fv[kMdsVolts], fv[kRangeFor10dB], fv[kPathSignal], fv[kPathSignalVolts], fv[kPathSnr]});

  monitor.begin();
  computeEme(type, fv, calc.moonNoiseTemp);
  monitor.end(Step::Eme, {fv[kEmePathLoss], fv[kEmeSignal], fv[kEmeSignalVolts], fv[kRxBeamwidth], calc.moonNoiseTemp,
                          fv[kEmeSnr], fv[kMoonNoiseLoss]});

  monitor.begin();
  computeOverallGain(fv);
  monitor.end(Step::OverallGain, {fv[kOverallGain]});
  // Differs from the argument only when a frequency commit moved the cursor off a hidden size
  // field.
  return currentField;
}

}  // namespace orbivex
