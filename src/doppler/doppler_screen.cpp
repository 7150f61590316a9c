#include "doppler/doppler_screen.h"

#include <cassert>
#include <cmath>
#include <string>

#include "fields/format_value.h"
#include "fields/recalculate.h"
#include "help/help_text.h"

namespace orbivex {

namespace {

constexpr FieldId kLatitude = 42;
constexpr FieldId kDeclination = 43;
constexpr FieldId kHourAngle = 44;
constexpr FieldId kMonthDay = 45;
constexpr FieldId kRawShift = 46;
constexpr FieldId kCorrection = 47;
constexpr FieldId kFrequency = 20;
// The Doppler inputs 42..45 use the limits texts 25..28.
constexpr int kLimitsOffset = 17;

struct Label {
  int column;
  int row;
  std::string_view text;
};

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

long double toRadians(double degrees) { return static_cast<long double>(degrees) / 57.295779513L; }

}  // namespace

void openDopplerScreen(Display& display, FieldState& fields, const CalcState& calc, SharedState& shared) {
  display.clearWindow(0, 0, 0, 79, 29);
  display.drawWideText(4, 1, "EME Doppler Shift at");
  // Below 10000 MHz the frequency has six characters and no leading blank,
  // from 10000 up a blank and five digits: one column less puts the first
  // digit at x = 408 either way, one double-size blank after "at".
  const double mhz = fields.fieldValues[kFrequency];
  display.drawWideText(mhz < 10000.0 ? 25 : 24, 1, formatValue(fields, mhz, kFrequency) + " MHz");

  // "Escape to exit" XORed onto a bar of the user's bar colour shows white.
  display.setTextAttr(0x9C);
  display.clearWindow(3, 31, 4, 46, 4);
  display.drawTextAttr(32, 4, "Escape to exit");

  for (const Label& l : kInputLabels) display.drawText(l.column, l.row, l.text);
  for (const Label& l : kUnitLabels) display.drawText(l.column, l.row, l.text);
  // Two paragraphs of explanation; row 23 stays empty between them.
  for (int i = 0; i < kDopplerHelpLineCount; ++i) display.drawText(1, i < 8 ? 15 + i : 16 + i, dopplerHelpLine(i));

  // A lastShownField other than the current one makes the next pass of the
  // main loop paint field 43 orange and the latitude white.
  shared.lastShownField = kDeclination;
  shared.savedMainField = shared.currentField;
  shared.currentField = kLatitude;
  // The commit that follows reads the latitude back from the screen.
  const auto lat = static_cast<std::size_t>(kLatitude);
  display.drawText(fieldColumn[lat], fieldRow[lat], formatValue(fields, fields.fieldValues[lat], 1));
  shared.dopplerActive = true;
  recalculateDoppler(display, fields, calc, shared);
}

void recalculateDoppler(Display& display, FieldState& fields, const CalcState& calc, SharedState& shared) {
  const FieldId f = shared.currentField;
  assert(f >= kLatitude && f <= kMonthDay);
  // The same commit as the main screen's, against the limits texts 25..28
  // with five-character numbers and no unit; entryPending stays set.
  commitField(display, fields, f, f - kLimitsOffset, 5, false);

  FieldValues& v = fields.fieldValues;
  const long double phi = toRadians(v[kLatitude]);
  const long double delta = toRadians(v[kDeclination]);
  const long double hourAngle = toRadians(v[kHourAngle]);
  const long double day = v[kMonthDay];
  const long double mhz = v[kFrequency];
  const long double lambda = calc.wavelength;
  // 926 m/s over the wavelength gives hertz; zero at an hour angle of 0,
  // positive while the Moon rises and negative while it sets.
  v[kRawShift] = static_cast<double>(std::cos(phi) * 926.0L * std::sin(hourAngle) * std::cos(delta) / lambda *
                                     (1.0L + 0.034L * std::cos(hourAngle)));
  // One sine period in about 27.32 days; about 570 Hz at 1296 MHz.
  v[kCorrection] = static_cast<double>(std::sin(0.229984835L * day) * mhz / 2.2735L);

  // Inputs not under the cursor and both results orange, the current input white.
  display.setTextAttr(0x04);
  for (FieldId g = kLatitude; g <= kCorrection; ++g) {
    const auto gi = static_cast<std::size_t>(g);
    std::string text = formatValue(fields, v[gi], g);
    if (text.size() > 7) text.resize(7);
    if (g == shared.currentField)
      display.drawText(fieldColumn[gi], fieldRow[gi], text);
    else
      display.drawTextAttr(fieldColumn[gi], fieldRow[gi], text);
  }
  // The sum is shown only, never stored.
  const long double sum = static_cast<long double>(v[kRawShift]) + v[kCorrection];
  display.drawText(57, 9, formatValue(fields, static_cast<double>(sum), 1));
}

}  // namespace orbivex
