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
std::string firstFive(const std::string& text) { return text.substr(0, 5); }

void writeMinimum(std::string& limits, const std::string& text) { limits.replace(0, 5, text, 0, 5); }
void writeMaximum(std::string& limits, const std::string& text) { limits.replace(9, 5, text, 0, 5); }

std::size_t typeIndex(AntennaType type) { return static_cast<std::size_t>(type); }

}  // namespace

void updateAntennaLimits(FieldState& fields, CalcState& calc, AntennaType type, int& currentField,
                         std::array<int, 2>& skipRepaintFields) {
  const AntennaRanges ranges = antennaRanges(type, fields.fieldValues[20], calc.wavelength);

  // The Yagi maximum and the shared dish/other maximum are kept apart, so
  // each type finds its own when it is chosen.
  const std::string maxGainText = firstFive(fixedText(ranges.maxGain, 5, 2));
  if (type == AntennaType::Yagi) {
    fields.gainMaxText[2] = maxGainText;
  } else {
    fields.gainMaxText[1] = maxGainText;
    fields.gainMaxText[3] = maxGainText;
  }
  for (FieldId f : {15, 16}) {
    writeMinimum(fields.limitsText[static_cast<std::size_t>(f)], fields.gainMinText[typeIndex(type)]);
    writeMaximum(fields.limitsText[static_cast<std::size_t>(f)], fields.gainMaxText[typeIndex(type)]);
  }

  if (type == AntennaType::Other) {
    // No sizes for this type: leave them as they are for a later switch back.
    if (currentField == 17 || currentField == 18) {
      currentField -= 2;
      skipRepaintFields = {15, 16};
    }
    return;
  }

  clampSizes(ranges, fields.fieldValues);

  std::string minText;
  std::string maxText;
  if (type == AntennaType::Dish) {
    maxText = fixedText(ranges.maxSize, 5, 1);
    minText = fixedText(ranges.minSize, 5, ranges.minSize < 100 ? 3 : 2);
  } else {
    maxText = fixedText(ranges.maxSize, 5, 3);
    minText = fixedText(ranges.minSize, 5, 3);
  }
  for (FieldId f : {17, 18}) {
    writeMinimum(fields.limitsText[static_cast<std::size_t>(f)], minText);
    writeMaximum(fields.limitsText[static_cast<std::size_t>(f)], maxText);
  }
}

std::string farFieldMinimumText(double distanceKm) {
  if (distanceKm < 100000) return firstFive(fixedText(distanceKm, 5, 3));

  // Too long for five characters in fixed point: two significant digits in
  // scientific form, one digit from an exponent of 10 on. The digits are
  // those of the whole kilometres, cut off rather than rounded, so the
  // minimum read back never exceeds the true distance.
  char whole[400];
  std::snprintf(whole, sizeof whole, "%.0f", std::floor(distanceKm));
  const int exponent = static_cast<int>(std::strlen(whole)) - 1;
  if (exponent < 10) return std::string{whole[0], '.', whole[1], 'E'} + std::to_string(exponent);
  return std::string{' ', whole[0], 'E'} + std::to_string(exponent);
}

void applyFarField(FieldState& fields, double wavelength) {
  const double distance = farFieldDistance(fields.fieldValues, wavelength);
  writeMinimum(fields.limitsText[23], farFieldMinimumText(distance));
  if (fields.fieldValues[23] < distance) fields.fieldValues[23] = distance;
}

void computeResults(FieldId committed, AntennaType type, FieldState& fields, CalcState& calc, int& currentField,
                    std::array<int, 2>& skipRepaintFields) {
  FieldValues& fv = fields.fieldValues;
  calc.wavelength = wavelengthFor(fv[20]);
  computeStage1LossFactor(fv, calc.cascade);

  switch (committed) {
    case 20:
      updateAntennaLimits(fields, calc, type, currentField, skipRepaintFields);
      sizeToGain(type, calc.wavelength, fv);
      break;
    case 15:
    case 16:
      calc.wavelength = gainToSize(type, fv);
      break;
    case 17:
    case 18:
      sizeToGain(type, calc.wavelength, fv);
      break;
    default:
      convertCommittedField(committed, fv, calc.cascade);
      break;
  }

  applyFarField(fields, calc.wavelength);
  computeCascade(fv, calc.cascade);
  computeLineOfSight(fv);
  computeEme(type, fv, calc.moonNoiseTemp);
  computeOverallGain(fv);
}

}  // namespace orbivex
