// SPDX-License-Identifier: GPL-2.0-or-later
#include "mainscreen/main_screen.h"

#include <string>
#include <string_view>

#include "calc/antenna.h"
#include "display/attributes.h"
#include "display/label.h"
#include "fields/commit.h"
#include "fields/format_value.h"
#include "fields/results.h"
#include "platform/key_codes.h"

namespace orbivex {

namespace {

// Row 4 of the main screen: exactly 80 characters, the whole row.
constexpr std::string_view kAuthorLine =
    "orbivex noise figure & link calculator - free to pass on unchanged, no warranty ";
static_assert(kAuthorLine.size() == 80);
// The function-key bar: 78 characters over columns 1..78 of row 29.
constexpr std::string_view kBottomBar =
    " F1 Help/Info   F2,F3,F4 Antenna   F5 Doppler   Use \x18\x19 A-Z,0-9   Alt+X to end ";
static_assert(kBottomBar.size() == 78);

// Each entry is column, row, text. The degree sign \xF8 and the C after it are separate literals
// because C is a hex digit and would otherwise be read as part of the escape.
constexpr Label kStageLabels[] = {
    {20, 6, "FIRST STAGE     SECOND STAGE    THIRD STAGE     OVERALL"},
    {4, 7, "Input Loss dB"},
    {68, 7, "RESULT"},
    {4, 8,
     "Temperature \xF8"
     "C"},
    {4, 10, "Noise figure dB"},
    {74, 10, "dB"},
    {4, 11, "Noise Kelvins"},
    {74, 11, "K"},
    {4, 13, "Gain dB"},
    {74, 13, "dB"},
    {2, 17, "RX Antenna"},
    {19, 17, "K T.eff"},
    {33, 17, "System Bandwidth"},
    {61, 17, "Freq"},
    {73, 17, "MHz"},
    {2, 18, "RX Antenna"},
    {19, 18, "dBi"},
    {61, 18, "Power"},
    {73, 18, "dBm"},
    {2, 19, "TX Antenna"},
    {19, 19, "dBi"},
    {61, 19, "Watts"},
};

constexpr Label kResultLabels[] = {
    {2, 21, "System T eff = Antenna + Amplifier temps + input loss"},
    {65, 21, "Kelvins"},
    {2, 22, "Minimum Discernable Signal (MDS) at the RX antenna ..."},
    {65, 22, "dBm"},
    {2, 23, "Free space path length (10 dB SNR) for above parameters"},
    {2, 24, "SNR for Distance"},
    {26, 24, "km ="},
    {48, 24, "RX signal"},
    {65, 24, "dBm"},
    {2, 27, "SNR for EME path"},
    {26, 26, "km  Path loss"},
    {47, 26, "dB  RX sig"},
    {2, 26, "Distance to Moon"},
    {26, 27, "dB"},
    {30, 27, "Moon noise"},
    {65, 26, "dBm"},
    {38, 24, "dB"},
    {47, 27, "Kelvins/SNR reduced by"},
    {76, 27, "dB"},
};

// Where the Moon noise temperature is shown; it is no field of its own.
constexpr int kMoonNoiseColumn = 40;
constexpr int kMoonNoiseRow = 27;
// The distance unit text ("km" or "Light years") after the 10 dB range.
constexpr int kDistanceUnitColumn = 65;
constexpr int kDistanceUnitRow = 23;

}  // namespace

void MainScreen::drawLayout() {
  display.drawWideText(2, 1, "NOISE FIGURE -- ORBI VEX CALCULATOR");

  // A double frame round the title: two lines above and below it, closed
  // at the sides by short vertical strokes.
  for (int b = 3; b <= 76; ++b) {
    display.writeVideoByte(11, b, 0xFF);
    display.writeVideoByte(48, b, 0xFF);
    display.writeVideoByte(7, b, 0xFF);
    display.writeVideoByte(52, b, 0xFF);
  }
  // The outer lines run half a byte further at each end: 0x0F sets the right half of byte 2 and
  // 0xF0 the left half of byte 77, so they meet the 0x18 strokes in the middle of those bytes.
  display.writeVideoByte(7, 2, 0x0F);
  display.writeVideoByte(7, 77, 0xF0);
  display.writeVideoByte(52, 2, 0x0F);
  display.writeVideoByte(52, 77, 0xF0);
  for (int y = 12; y <= 47; ++y) {
    display.writeVideoByte(y, 3, 0xC0);
    display.writeVideoByte(y, 76, 0x03);
  }
  for (int y = 8; y <= 51; ++y) {
    display.writeVideoByte(y, 2, 0x18);
    display.writeVideoByte(y, 77, 0x18);
  }

  display.drawText(0, 4, kAuthorLine);
  for (const Label& l : kStageLabels) display.drawText(l.column, l.row, l.text);
  // This does more than draw text: it also runs gainToSize, which refreshes the wavelength, and
  // sets lastDrawnField, which bounds the loop of drawAllFields.
  drawAntennaLabels();
  for (const Label& l : kResultLabels) display.drawText(l.column, l.row, l.text);

  display.clearWindow(kBarRegister, 1, 29, 78, 29);
  display.setTextAttr(attr::kYellowOnBar);
  display.drawTextAttr(1, 29, kBottomBar);

  display.setTextAttr(attr::kLetterMarker);
  for (std::size_t k = 1; k < letterKey.size(); ++k)
    display.drawTextAttr(letterColumn[k], letterRow[k], std::string(1, letterKey[k]));

  // The request for the fixed screen is met here. Marking the palette dirty makes the next
  // applyColours load both registers even when no colour key was pressed.
  repaint.redrawScreen = false;
  colours.paletteDirty = true;
}

void MainScreen::drawLimitsBox() {
  display.setTextAttr(attr::kYellowOnBar);
  const int row = nav.dopplerActive ? 13 : 15;
  // The bar covers columns 26 to 52. The text starts at 27 and "Limits " takes 7 cells, so the
  // limits themselves have columns 34 to 52, 19 cells, before they run past the bar.
  display.clearWindow(kBarRegister, 26, row, 52, row);
  display.drawTextAttr(27, row,
                       "Limits " + fields.limitsText[static_cast<std::size_t>(limitsEntryFor(nav.currentField))]);
}

void MainScreen::applyColours() {
  if (colours.paletteDirty) {
    // The background value goes into both palette calls, so a new background means setting the bar
    // register again too. One dirty flag therefore serves both colours.
    const std::uint8_t bg = bgColourTable[static_cast<std::size_t>(colours.bgColourIndex)];
    display.setPaletteEntry(kBackgroundRegister, bg, bg);
    display.setPaletteEntry(kBarRegister, barColourTable[static_cast<std::size_t>(colours.barColourIndex)], bg);
  }
  colours.paletteDirty = false;
}

void MainScreen::highlightCurrentField() {
  if (nav.lastShownField == nav.currentField) return;
  // With antenna type Other the size fields are not shown. Landing on one of the two listed fields
  // leaves the previous field as it is; the list normally holds the sizes, but the gains just
  // after moveCursorTo has moved the cursor.
  const bool skipped = fields.antennaType == AntennaType::Other && (nav.currentField == repaint.skipRepaintFields[0] ||
                                                                    nav.currentField == repaint.skipRepaintFields[1]);
  // A pending recalculation redraws every shown field anyway, so the old one needs no repaint
  // here.
  if (!skipped && !repaint.recalcPending) {
    const FieldId last = nav.lastShownField;
    display.setTextAttr(attr::kInputField);
    display.drawTextAttr(fieldColumn[fieldIndex(last)], fieldRow[fieldIndex(last)],
                         formatValue(fields.fieldValues[fieldIndex(last)], last));
  }
  const FieldId cur = nav.currentField;
  display.drawText(fieldColumn[fieldIndex(cur)], fieldRow[fieldIndex(cur)],
                   formatValue(fields.fieldValues[fieldIndex(cur)], cur));
  nav.lastShownField = cur;
  // The gains put in by moveCursorTo count for one change of highlight only; after that the sizes
  // are the skipped fields again.
  repaint.skipRepaintFields = {field::kRxSize, field::kTxSize};
}

void MainScreen::recalculateAll() {
  recalculate();
  FieldValues& fv = fields.fieldValues;
  const double rxSize = fv[field::kRxSize];
  const double txSize = fv[field::kTxSize];
  monitor.begin();
  // The new limits can change the stored sizes and can also send the cursor to another field,
  // which is why the sizes were copied beforehand.
  moveCursorTo(updateAntennaLimits(fields, calc, nav.currentField));
  monitor.end(Step::Antennas, {fv[field::kRxSize], fv[field::kTxSize]});
  if (fv[field::kRxSize] != rxSize || fv[field::kTxSize] != txSize) {
    // The sizes were pulled into the antenna's range after the redraw: let
    // the gains follow, as a change of antenna type does, and show the
    // values now in use.
    monitor.begin();
    sizeToGain(fields.antennaType, calc.wavelength, fv);
    monitor.end(Step::Antennas,
                {fv[field::kRxGain], fv[field::kTxGain], fv[field::kRxBeamwidth], fv[field::kTxBeamwidth]});
    // refreshResults is used, not recalculate, because the new values are already stored and
    // nothing on the screen is to be committed again.
    refreshResults();
  }
}

void MainScreen::moveCursorTo(FieldId f) {
  // Staying on the same field must leave skipRepaintFields alone, or the next highlight would skip
  // the wrong fields.
  if (f == nav.currentField) return;
  nav.currentField = f;
  repaint.skipRepaintFields = {field::kRxGain, field::kTxGain};
}

CommitOutcome MainScreen::recalculate() {
  // The commit of the current field.
  const FieldId f = nav.currentField;
  // The screen is the entry buffer: the typed text is read back from the field's cells. This has
  // to come before drawAllFields, which writes the stored values over them.
  const std::string typed =
      display.readScreenText(fieldColumn[fieldIndex(f)] - 1, fieldRow[fieldIndex(f)], kFieldCells);
  const CommitOutcome outcome = commitEntry(fields, monitor, f, typed);
  const bool refused = outcome == CommitOutcome::Refused;
  // A refused entry does not end the call. The results are still computed, and the redraw puts the
  // stored value back over the rejected text.
  if (refused) display.errorTone();
  // Derived values and every result, then the display.
  moveCursorTo(computeResults(f, fields, calc, monitor, nav.currentField));
  // The observer runs after the results are computed but before drawAllFields stores the units
  // chosen for display.
  if (observer && *observer) (*observer)(fields, calc, refused ? Recalculation::Refused : Recalculation::Commit);
  drawAllFields();
  nav.entryPending = false;
  return outcome;
}

void MainScreen::refreshResults() {
  // Field 0 stands for no committed field. Unlike recalculate, this neither reads the screen nor
  // clears entryPending.
  moveCursorTo(computeResults(0, fields, calc, monitor, nav.currentField));
  if (observer && *observer) (*observer)(fields, calc, Recalculation::Commit);
  drawAllFields();
}

void MainScreen::drawAntennaLabels() {
  FieldValues& fv = fields.fieldValues;
  monitor.begin();
  // The gains lead here: sizes and beamwidths are worked out from them, and the wavelength is the
  // return value. sizeToGain goes the other way.
  calc.wavelength = gainToSize(fields.antennaType, fv);
  monitor.end(Step::Antennas, {calc.wavelength, fv[field::kRxSize], fv[field::kTxSize], fv[field::kRxBeamwidth],
                               fv[field::kTxBeamwidth]});
  // Clearing starts at column 22 so that the "dBi" labels in columns 19 to 21 survive.
  display.clearWindow(kBackgroundRegister, 22, 18, 55, 19);
  switch (fields.antennaType) {
    case AntennaType::Dish:
      for (int row : {18, 19}) {
        display.drawText(23, row, "Dish");
        display.drawText(34, row, "m Dia Beamwidth      \xF8");
      }
      // Only a dish has beamwidths to show, so the drawing loop runs on to field 41; the other
      // types stop at 39.
      repaint.lastDrawnField = field::kTxBeamwidth;
      break;
    case AntennaType::Yagi:
      // Seven blanks after "Yagi" put the "m" at column 23 + 4 + 7 = 34, the same place as for a
      // dish, and leave room for the size value between them.
      for (int row : {18, 19}) display.drawText(23, row, "Yagi       m Boom length");
      repaint.lastDrawnField = field::kEmeSignalVolts;
      break;
    case AntennaType::Other:
      for (int row : {18, 19}) display.drawText(23, row, "Other antenna type");
      repaint.lastDrawnField = field::kEmeSignalVolts;
      break;
  }
  // The clearing took the current antenna field's text with it.
  const FieldId f = nav.currentField;
  // The value must be back on the screen before changeAntennaType calls recalculate, which commits
  // whatever the current field's cells show. The range test relies on the gain and size fields
  // having consecutive numbers.
  if (f >= field::kRxGain && f <= field::kTxSize)
    display.drawText(fieldColumn[fieldIndex(f)], fieldRow[fieldIndex(f)], formatPlainValue(fv[fieldIndex(f)]));
}

void MainScreen::drawAllFields() {
  using namespace field;
  display.setTextAttr(attr::kInputField);
  for (FieldId i = kFirstMainInput; i <= repaint.lastDrawnField; ++i) {
    if (i > kLastMainInput) display.setTextAttr(attr::kResultField);
    // The jump changes the loop variable itself, so the rest of this pass already draws the
    // bandwidth, and the sizes never overwrite the "Other antenna type" text.
    if (fields.antennaType == AntennaType::Other && i == kRxSize) i = kBandwidth;  // no sizes to show
    const auto ii = fieldIndex(i);
    const ShownValue shown = formatValueInUnit(fields.fieldValues[ii], i);
    const std::string text = shown.text.substr(0, kShownValueCells);
    // drawText gives the current field and the two overall figures the highlight colour; the
    // others take the attribute set above.
    if (i == nav.currentField || i == kCascadeNoiseFigure || i == kOverallGain)
      display.drawText(fieldColumn[ii], fieldRow[ii], text);
    else
      display.drawTextAttr(fieldColumn[ii], fieldRow[ii], text);
    const int unitColumn = fieldColumn[ii] + kFieldCells;
    // The range's unit is a text of its own, so it is drawn before the test that skips fields
    // without a unit index.
    if (i == kRangeFor10dB) display.drawText(kDistanceUnitColumn, kDistanceUnitRow, shown.distanceUnit);
    if (!shown.unit) continue;
    const auto unit = static_cast<std::size_t>(*shown.unit);
    switch (fieldRecord(i).shownUnit) {
      case ShownUnit::Bandwidth:
        // The unit is stored as well as drawn, so the field state agrees with what the screen
        // shows.
        fields.bandwidthUnit = *shown.unit;
        display.drawText(unitColumn, fieldRow[ii], bandwidthUnitText[unit]);
        break;
      case ShownUnit::Power:
        fields.powerUnit = *shown.unit;
        display.drawText(unitColumn, fieldRow[ii], powerUnitText[unit]);
        break;
      case ShownUnit::Voltage:
        fields.voltageUnit = *shown.unit;
        display.drawText(unitColumn, fieldRow[ii], voltageUnitText[unit]);
        break;
      case ShownUnit::None:
        break;
    }
  }
  display.drawText(kMoonNoiseColumn, kMoonNoiseRow, formatPlainValue(calc.moonNoiseTemp));
}

void MainScreen::changeAntennaType(AntennaType type) {
  fields.antennaType = type;
  // A pending entry is committed first, already under the new type; otherwise the redraws below
  // would overwrite what was typed.
  if (nav.entryPending) recalculate();
  FieldValues& fv = fields.fieldValues;
  monitor.begin();
  moveCursorTo(updateAntennaLimits(fields, calc, nav.currentField));
  // The sizes, now within the new type's limits, set the gains. drawAntennaLabels then derives
  // sizes back from those gains, and the closing recalculate brings all results up to date.
  sizeToGain(type, calc.wavelength, fv);
  monitor.end(Step::Antennas, {fv[field::kRxGain], fv[field::kTxGain], fv[field::kRxSize], fv[field::kTxSize],
                               fv[field::kRxBeamwidth], fv[field::kTxBeamwidth]});
  drawAntennaLabels();
  recalculate();
}

void MainScreen::changeColour(std::uint8_t key) {
  if (key == scan::kF9 || key == scan::kF10) {
    // Adding 15 modulo 16 steps back by one without going negative: from 11, F9 gives 12 and F10
    // gives 26 % 16 = 10, while F10 from 0 gives 15.
    colours.bgColourIndex = (colours.bgColourIndex + (key == scan::kF9 ? 1 : 15)) % 16;
    colours.paletteDirty = true;
    display.drawText(4, 15, "Colour " + rightAligned(colours.bgColourIndex, 2));
  } else {
    // Any key other than F9, F10 and F11 steps the bar colour back, so callers should pass only
    // the four colour keys.
    colours.barColourIndex = (colours.barColourIndex + (key == scan::kF11 ? 1 : 15)) % 16;
    colours.paletteDirty = true;
    // The nine cells from 67 to 75 fit "Colour " and a two-digit index exactly. The colour itself
    // changes when applyColours next runs.
    display.clearWindow(kBarRegister, 67, 15, 75, 15);
    display.setTextAttr(attr::kWhiteOnBar);
    display.drawTextAttr(67, 15, "Colour " + rightAligned(colours.barColourIndex, 2));
  }
}

}  // namespace orbivex
