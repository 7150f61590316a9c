#include "fields/recalculate.h"

#include <cfloat>

#include "calc/antenna.h"
#include "fields/format_value.h"
#include "fields/number_text.h"
#include "fields/results.h"

namespace orbivex {

namespace {

std::string trimmedRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

bool commitField(Display& display, FieldState& fields, FieldId f, int limitsEntry, int digits, bool unitScaling) {
  const std::string& limits = fields.limitsText[static_cast<std::size_t>(limitsEntry)];
  std::string maxText = limits.substr(9, static_cast<std::size_t>(digits));
  // A maximum such as "2000 " ends in a blank inside its positions; one such
  // character is dropped so that the text reads as a number.
  if (!maxText.empty() && static_cast<unsigned char>(maxText.back()) <= 32) maxText.pop_back();
  const std::string minText = limits.substr(0, static_cast<std::size_t>(digits));
  const double minimum = convertNumber(minText).value;
  const double maximum = convertNumber(maxText).value;

  const auto fi = static_cast<std::size_t>(f);
  display.readScreenText(fieldColumn[fi] - 1, fieldRow[fi], 6);
  const NumberConversion typed = convertNumber(trimmedRight(display.screenText()));
  double entered = typed.value;
  bool representable = true;
  if (unitScaling && (f == 19 || f == 22)) {
    const int unit = f == 19 ? fields.bandwidthUnit : fields.powerUnit;
    const long double scaled = static_cast<long double>(entered) * unitMultiplier[static_cast<std::size_t>(unit)];
    // A typed number near the top of the double range could leave it once
    // scaled; it cannot be held and is refused like any value out of range.
    representable = scaled <= DBL_MAX && scaled >= -DBL_MAX;
    if (representable) entered = static_cast<double>(scaled);
  }
  if (typed.result == 0 && representable && minimum <= entered && entered <= maximum) {
    fields.fieldValues[fi] = entered;
    return true;
  }
  display.errorTone();
  return false;
}

void drawAntennaLabels(Display& display, FieldState& fields, CalcState& calc, SharedState& shared) {
  calc.wavelength = gainToSize(shared.antennaType, fields.fieldValues);
  display.clearWindow(0, 22, 18, 55, 19);
  switch (shared.antennaType) {
    case AntennaType::Dish:
      for (int row : {18, 19}) {
        display.drawText(23, row, "Dish");
        display.drawText(34, row, "m Dia Beamwidth      \xF8");
      }
      shared.lastDrawnField = 41;
      break;
    case AntennaType::Yagi:
      for (int row : {18, 19}) display.drawText(23, row, "Yagi       m Boom length");
      shared.lastDrawnField = 39;
      break;
    case AntennaType::Other:
      for (int row : {18, 19}) display.drawText(23, row, "Other antenna type");
      shared.lastDrawnField = 39;
      break;
  }
  // The clearing took the current antenna field's text with it.
  const FieldId f = shared.currentField;
  if (f >= 15 && f <= 18) {
    const auto fi = static_cast<std::size_t>(f);
    display.drawText(fieldColumn[fi], fieldRow[fi], formatValue(fields, fields.fieldValues[fi], 1));
  }
}

namespace {

// Redraws every field of the main screen: inputs orange, the current field,
// the results and the unit texts white.
void drawAllFields(Display& display, FieldState& fields, const CalcState& calc, const SharedState& shared) {
  display.setTextAttr(0x04);
  for (FieldId i = 1; i <= shared.lastDrawnField; ++i) {
    if (i > 24) display.setTextAttr(0x3F);
    if (shared.antennaType == AntennaType::Other && i == 17) i = 19;
    const auto ii = static_cast<std::size_t>(i);
    std::string text = formatValue(fields, fields.fieldValues[ii], i);
    if (text.size() > 7) text.resize(7);
    if (i == shared.currentField || i == 25 || i == 37)
      display.drawText(fieldColumn[ii], fieldRow[ii], text);
    else
      display.drawTextAttr(fieldColumn[ii], fieldRow[ii], text);
    const int unitColumn = fieldColumn[ii] + 6;
    if (i == 29) display.drawText(65, 23, fields.distanceUnitText);
    if (i == 19)
      display.drawText(unitColumn, fieldRow[ii], bandwidthUnitText[static_cast<std::size_t>(fields.bandwidthUnit)]);
    if (i == 22) display.drawText(unitColumn, fieldRow[ii], powerUnitText[static_cast<std::size_t>(fields.powerUnit)]);
    if (i == 36 || i == 38 || i == 39)
      display.drawText(unitColumn, fieldRow[ii], voltageUnitText[static_cast<std::size_t>(fields.voltageUnit)]);
  }
  display.drawText(40, 27, formatValue(fields, calc.moonNoiseTemp, 1));
}

}  // namespace

void recalculate(Display& display, FieldState& fields, CalcState& calc, SharedState& shared) {
  // A: commit the current field.
  const FieldId f = shared.currentField;
  commitField(display, fields, f, f, f == 24 ? 6 : 5, true);
  // B: derived values and every result.
  computeResults(f, shared.antennaType, fields, calc, shared.currentField, shared.skipRepaintFields);
  // C: the display.
  drawAllFields(display, fields, calc, shared);
  // D.
  display.setEntryPending(false);
}

void refreshResults(Display& display, FieldState& fields, CalcState& calc, SharedState& shared) {
  computeResults(0, shared.antennaType, fields, calc, shared.currentField, shared.skipRepaintFields);
  drawAllFields(display, fields, calc, shared);
}

}  // namespace orbivex
