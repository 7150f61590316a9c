// SPDX-License-Identifier: GPL-2.0-or-later
#include "doppler/doppler_screen.h"

#include <cassert>
#include <string>

#include "calc/doppler.h"
#include "display/attributes.h"
#include "display/label.h"
#include "doppler/doppler_text.h"
#include "fields/commit.h"
#include "fields/format_value.h"

namespace orbivex {

namespace {

// Right-aligned so that each ends at column 23, before the values at 25.
constexpr Label kInputLabels[] = {
    {8, 7, "Station latitude"},
    {8, 8, "Moon declination"},
    {7, 9, "Moon's hour angle"},
    {9, 10, "Lunar month day"},
};

// "deg" after the inputs of rows 7..9 (columns 32..34), "Hz" after the
// results at column 57 (columns 64..65). The day has no unit text.
constexpr Label kUnitLabels[] = {
    {32, 7, "deg    Raw Doppler shift        Hz"},
    {32, 8, "deg    Correction factor        Hz"},
    {32, 9, "deg    Addition of above        Hz"},
};

// The sum of the two results, shown below them.
constexpr int kSumColumn = 57;
constexpr int kSumRow = 9;

}  // namespace

void DopplerScreen::open() {
  using namespace field;
  display.clearScreen(palette::kBackground);
  display.drawWideText(4, 1, "EME Doppler Shift at");
  // Below 10000 MHz the frequency has six characters and no leading blank,
  // from 10000 up a blank and five digits: one column less puts the first
  // digit at x = 408 either way, one double-size blank after "at".
  const double mhz = fields.fieldValues[kFrequency];
  display.drawWideText(mhz < 10000.0 ? 25 : 24, 1, formatValue(mhz, kFrequency) + " MHz");

  // "Escape to exit" XORed onto a bar of the user's bar colour shows white.
  display.setTextAttr(attr::kWhiteOnBar);
  display.clearWindow(palette::kBar, 31, 4, 46, 4);
  display.drawTextAttr(32, 4, "Escape to exit");

  for (const Label& l : kInputLabels) display.drawText(l.column, l.row, l.text);
  for (const Label& l : kUnitLabels) display.drawText(l.column, l.row, l.text);
  // Two paragraphs of explanation; row 23 stays empty between them.
  for (int i = 0; i < kDopplerTextLineCount; ++i)
    display.drawText(1, i < kDopplerTextSecondParagraph ? 15 + i : 16 + i, dopplerTextLine(i));

  // A lastShownField other than the current one makes the next pass of the
  // main loop paint the declination orange and the latitude white.
  nav.lastShownField = kDeclination;
  nav.savedMainField = nav.currentField;
  nav.currentField = kLatitude;
  // The commit that follows reads the latitude back from the screen.
  display.drawText(fieldColumn[fieldIndex(kLatitude)], fieldRow[fieldIndex(kLatitude)],
                   formatPlainValue(fields.fieldValues[fieldIndex(kLatitude)]));
  nav.dopplerActive = true;
  recalculate();
}

CommitOutcome DopplerScreen::recalculate() {
  using namespace field;
  const FieldId f = nav.currentField;
  assert(f >= kFirstDopplerInput && f <= kLastDopplerInput);
  // The same commit as the main screen's, against the Doppler limits texts.
  const std::string typed =
      display.readScreenText(fieldColumn[fieldIndex(f)] - 1, fieldRow[fieldIndex(f)], kFieldCells);
  nav.entryPending = true;
  const CommitOutcome outcome = commitEntry(fields, monitor, f, typed);
  const bool refused = outcome == CommitOutcome::Refused;
  if (refused) display.errorTone();
  refresh(refused ? Recalculation::Refused : Recalculation::Doppler);
  return outcome;
}

void DopplerScreen::refresh(Recalculation told) {
  using namespace field;
  FieldValues& v = fields.fieldValues;
  monitor.begin();
  computeDoppler(v, calc.wavelength);
  const double sum = dopplerSum(v);
  monitor.end(Step::Doppler, {v[kRawShift], v[kCorrection], sum});
  if (observer && *observer) (*observer)(fields, calc, told);

  // Inputs not under the cursor and both results orange, the current input white.
  display.setTextAttr(attr::kInputField);
  for (FieldId g = kFirstDopplerInput; g <= kCorrection; ++g) {
    const std::string text = shownValue(v[fieldIndex(g)], g);
    if (g == nav.currentField)
      display.drawText(fieldColumn[fieldIndex(g)], fieldRow[fieldIndex(g)], text);
    else
      display.drawTextAttr(fieldColumn[fieldIndex(g)], fieldRow[fieldIndex(g)], text);
  }
  // The sum is shown only, never stored.
  display.drawText(kSumColumn, kSumRow, formatPlainValue(sum));
}

}  // namespace orbivex
