// SPDX-License-Identifier: GPL-2.0-or-later
// The Doppler screen: its drawing, the commit of its four inputs and the
// shift it computes, on the headless back end.

#include "doppler/doppler_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/antenna.h"
#include "calc/calc_state.h"
#include "display/display.h"
#include "doppler/doppler_text.h"
#include "fields/field_table.h"
#include "fields/format_value.h"
#include "fields/navigation.h"
#include "headless/headless_platform.h"
#include "shell/calculator.h"
#include "support/picture_reading.h"

namespace orbivex {
namespace {

using namespace field;

// A picture with its glyph table, as the program has it after start-up.
struct Screen {
  // The font is captured before the switch to graphics mode, the same order as in the display
  // tests.
  Screen() : display(platform) {
    platform.setEchoConsole(false);
    display.captureRomFont();
    platform.vga().setVideoMode(VgaAdapter::kGraphicsMode);
  }
  // Reads the glyphs from the adapter's picture and not through Display, so the drawing code is
  // not used to check itself.
  std::string cells(int column, int row, int count) const {
    return test_support::cellsText(platform.vga(), column, row, count);
  }
  // Colour indexes found in a span of cells of one row, as a bit set.
  std::uint32_t colours(int column, int row, int count) const {
    std::uint32_t set = 0;
    for (int y = 16 * row; y < 16 * row + 16; ++y)
      for (int x = 8 * column; x < 8 * (column + count); ++x) set |= 1u << platform.vga().pixel(x, y);
    return set;
  }
  HeadlessPlatform platform;
  Display display;
};

// Keeps the fields, calculation state, navigation and fault monitor that successive screen objects
// work on. Tests set inputs, call open() or type(), then look at the stored values and at the
// picture.
class DopplerScreenTest : public ::testing::Test {
 protected:
  DopplerScreenTest() {
    // Stands for the field that was current on the main screen; opening has to save it.
    shared.currentField = kPowerDbm;
    setFrequency(1296);
  }
  // Sets frequency and wavelength together, because the shift is computed from the wavelength.
  // Changing the field alone would leave the results of the old band.
  void setFrequency(double mhz) {
    fields.fieldValues[kFrequency] = mhz;
    calc.wavelength = wavelengthFor(mhz);
  }
  // Only stores the values; nothing is computed or drawn before the next open().
  void setInputs(double latitude, double declination, double hourAngle, double day) {
    fields.fieldValues[kLatitude] = latitude;
    fields.fieldValues[kDeclination] = declination;
    fields.fieldValues[kHourAngle] = hourAngle;
    fields.fieldValues[kMonthDay] = day;
  }
  // Builds a new screen object for each call, so whatever must last between open() and type() has
  // to live in the fixture's members.
  orbivex::DopplerScreen doppler() { return {screen.display, fields, calc, shared, monitor}; }
  void open() { doppler().open(); }
  // What the line editor leaves in field f after typing `text` into it.
  void type(FieldId f, const std::string& text) {
    // The commit works on the current field, so this has to be set before recalculate().
    shared.currentField = f;
    const auto fi = static_cast<std::size_t>(f);
    screen.display.setTextAttr(0x4F);
    // Blanks fill the six cells so that no digit of the old value survives: "91" is drawn as "91"
    // and four blanks. The text may have six characters at most, since the subtraction is
    // unsigned.
    screen.display.drawTextAttr(fieldColumn[fi], fieldRow[fi], text + std::string(6 - text.size(), ' '));
    // Reads the entry back from the picture, so the text has to be drawn first.
    doppler().recalculate();
  }
  std::size_t tones() const { return screen.platform.tones().size(); }
  double value(FieldId f) const { return fields.fieldValues[static_cast<std::size_t>(f)]; }

  Screen screen;
  FieldState fields;
  CalcState calc;
  Navigation shared;
  FaultMonitor monitor;
};

struct ShiftCase {
  double latitude, declination, hourAngle, day;
  double raw, correction;  // Hz
  const char* rawText;
  const char* correctionText;
  const char* sumText;
};

TEST_F(DopplerScreenTest, ShiftsAtTwelveNinetySixMegahertz) {
  // The last row has both parts: 2342.70 + 570.05 = 2912.75, shown as 2913. Positive hour angles
  // give positive raw shifts and negative ones negative.
  const ShiftCase cases[] = {
      {45, 0, 45, 0, 2049.66, 0, "  2050", " 0.000", "  2050"},
      {45, 0, -90, 0, -2830.61, 0, " -2831", " 0.000", " -2831"},
      {0, 0, 90, 0, 4003.08, 0, "  4003", " 0.000", "  4003"},
      {45, 0, 0, 0, 0, 0, " 0.000", " 0.000", " 0.000"},
      {45, 20, 60, 6.83, 2342.70, 570.05, "  2343", " 570.0", "  2913"},
  };
  for (const ShiftCase& c : cases) {
    setInputs(c.latitude, c.declination, c.hourAngle, c.day);
    open();
    const std::string inputs = std::to_string(c.latitude) + ", " + std::to_string(c.declination) + ", " +
                               std::to_string(c.hourAngle) + ", " + std::to_string(c.day);
    // The expected values are written to two decimals, hence the tolerance of half a hundredth.
    EXPECT_NEAR(value(kRawShift), c.raw, 0.005) << "raw shift for " << inputs;
    EXPECT_NEAR(value(kCorrection), c.correction, 0.005) << "correction for " << inputs;
    EXPECT_EQ(screen.cells(57, 7, 6), c.rawText) << inputs;
    EXPECT_EQ(screen.cells(57, 8, 6), c.correctionText) << inputs;
    EXPECT_EQ(screen.cells(57, 9, 6), c.sumText) << inputs;
    // The tone list grows over the whole test, so zero here covers the earlier cases as well.
    EXPECT_EQ(tones(), 0u) << inputs;
  }
  // An hour angle of exactly 0 gives exactly no shift.
  setInputs(45, 0, 0, 0);
  open();
  EXPECT_EQ(value(kRawShift), 0.0);
}

// headingColumn counts double-size columns of 16 pixels, unlike the single-size columns given to
// cells().
struct FrequencyCase {
  double mhz;
  double day;
  int headingColumn;
  const char* heading;
  const char* rawText;
  const char* correctionText;
  const char* sumText;
};

TEST_F(DopplerScreenTest, OtherBandsAndTheHeading) {
  // Days 6.83 and 20.49 are a quarter and three quarters of the 27.32 day month, where the
  // correction peaks with opposite signs. Shifts grow with frequency: 10368 is 24 times 432, and
  // 190.0 * 24 = 4560.
  const FrequencyCase cases[] = {
      {432, 6.83, 25, "432.00 MHz", " 683.2", " 190.0", " 873.2"},
      {10368, 20.49, 24, " 10368 MHz", " 16397", " -4560", " 11837"},
      {1296, 0, 25, "1296.0 MHz", "  2050", " 0.000", "  2050"},
  };
  for (const FrequencyCase& c : cases) {
    setFrequency(c.mhz);
    setInputs(45, 0, 45, c.day);
    open();
    EXPECT_EQ(screen.cells(57, 7, 6), c.rawText) << c.mhz << " MHz";
    EXPECT_EQ(screen.cells(57, 8, 6), c.correctionText) << c.mhz << " MHz";
    EXPECT_EQ(screen.cells(57, 9, 6), c.sumText) << c.mhz << " MHz";
    // The heading as the double-size renderer draws it from its column.
    Screen reference;
    // Twenty characters from double-size column 4 cover x 72..391.
    reference.display.drawWideText(4, 1, "EME Doppler Shift at");
    // Column 25 starts at x 408. The five-digit heading has a leading blank and starts at column
    // 24, x 392, so its first digit lands on 408 too.
    reference.display.drawWideText(c.headingColumn, 1, c.heading);
    for (int y = 16; y < 48; ++y)
      for (int x = 0; x < 640; ++x)
        ASSERT_EQ(screen.platform.vga().pixel(x, y), reference.platform.vga().pixel(x, y))
            << c.mhz << " MHz: heading pixel " << x << "," << y;
    // One double-size blank after "at", then the first digit at x = 408.
    bool blankGap = true, digitThere = false;
    // One lit pixel in the gap clears blankGap, while a single lit pixel in the digit's cell is
    // enough for digitThere.
    for (int y = 16; y < 48; ++y) {
      for (int x = 392; x < 408; ++x) blankGap &= screen.platform.vga().pixel(x, y) == 0;
      for (int x = 408; x < 424; ++x) digitThere |= screen.platform.vga().pixel(x, y) != 0;
    }
    EXPECT_TRUE(blankGap) << c.mhz << " MHz";
    EXPECT_TRUE(digitThere) << c.mhz << " MHz";
  }
}

TEST_F(DopplerScreenTest, LatitudeNinetyGivesATinyNegativeShift) {
  setInputs(90, 0, 45, 0);
  open();
  // 90 / 57.295779513 is a little more than a right angle: the cosine of
  // the latitude is about -2.1e-11, not zero.
  EXPECT_NEAR(value(kRawShift), -6.5419067e-9, 1e-12);
  // The minus sign is kept although the digits round to zero.
  EXPECT_EQ(screen.cells(57, 7, 6), "-0.000");
  EXPECT_EQ(tones(), 0u);
}

TEST_F(DopplerScreenTest, SevenCharacterResultsAreShownWhole) {
  // The largest shift there is: 50000 MHz, the equator, the Moon setting.
  setFrequency(50000);
  setInputs(0, 0, -90, 0);
  open();
  // The 4003.08 Hz of the equator at 1296 MHz, scaled by 50000 / 1296 and with its sign turned.
  EXPECT_NEAR(value(kRawShift), -154439.897, 0.001);
  // The result takes cells 57..63 and the unit starts at 64, so the blank that normally parts them
  // is used up.
  EXPECT_EQ(screen.cells(57, 7, 9), "-154440Hz") << "seven characters reach up to the unit";
  EXPECT_EQ(screen.cells(57, 9, 9), "-154440Hz");
}

TEST_F(DopplerScreenTest, DrawsItsLabelsBarAndExplanations) {
  open();
  // The inputs are the defaults of FieldState. Whole rows of 80 cells are compared, so stray
  // characters anywhere in the row fail as well.
  EXPECT_EQ(screen.cells(0, 7, 80), "        Station latitude  45.00 deg    Raw Doppler shift   2050 Hz              ");
  EXPECT_EQ(screen.cells(0, 8, 80), "        Moon declination  0.000 deg    Correction factor  0.000 Hz              ");
  EXPECT_EQ(screen.cells(0, 9, 80), "       Moon's hour angle  45.00 deg    Addition of above   2050 Hz              ");
  // The text is 31 cells long and the 49 blanks fill the row: no result stands beside the day.
  EXPECT_EQ(screen.cells(0, 10, 80), "         Lunar month day  0.000" + std::string(49, ' '));
  // "Escape to exit" in white on the colour-3 bar over columns 31..46.
  EXPECT_EQ(screen.colours(31, 4, 16), (1u << 3) | (1u << 15));
  // A set of just bit 0 means an all-black cell, so the bar ends exactly at its columns.
  EXPECT_EQ(screen.colours(30, 4, 1), 1u);
  EXPECT_EQ(screen.colours(47, 4, 1), 1u);
  for (int i = 0; i < 13; ++i) {
    const int row = i < 8 ? 15 + i : 16 + i;
    EXPECT_EQ(screen.cells(1, row, 77), dopplerTextLine(i)) << "explanation " << i << " on row " << row;
    EXPECT_EQ(screen.colours(0, row, 80), (1u << 0) | (1u << 15)) << "row " << row;
  }
  EXPECT_EQ(screen.colours(0, 23, 80), 1u) << "row 23 stays empty";
  // The current field white, the other inputs and both results orange, the sum white.
  EXPECT_EQ(screen.colours(25, 7, 6), (1u << 0) | (1u << 15));
  // Colour index 4 marks the fields that are not current, index 15 the current one.
  for (int row : {8, 9, 10}) EXPECT_EQ(screen.colours(25, row, 6), (1u << 0) | (1u << 4)) << "input on row " << row;
  for (int row : {7, 8}) EXPECT_EQ(screen.colours(57, row, 6), (1u << 0) | (1u << 4)) << "result on row " << row;
  EXPECT_EQ(screen.colours(57, 9, 6), (1u << 0) | (1u << 15));
}

TEST_F(DopplerScreenTest, OpeningSetsTheSharedState) {
  open();
  EXPECT_EQ(shared.currentField, kLatitude);
  EXPECT_EQ(shared.lastShownField, kDeclination);
  // Opening makes the latitude current, so the main screen's field from the constructor survives
  // only here.
  EXPECT_EQ(shared.savedMainField, kPowerDbm);
  EXPECT_TRUE(shared.dopplerActive);
  EXPECT_TRUE(shared.entryPending) << "the commit's read-back leaves the entry pending";
}

TEST_F(DopplerScreenTest, OpeningStoresTheLatitudeAsDisplayed) {
  setInputs(45.123456, 0, 45, 0);
  open();
  // Opening commits the latitude from its displayed text, so the digits beyond "45.12" are lost.
  // The comparison is exact because the stored number comes from that text.
  EXPECT_EQ(value(kLatitude), 45.12);
  EXPECT_EQ(tones(), 0u);
}

struct EntryCase {
  FieldId field;
  const char* typed;
  bool accepted;
  double stored;  // the value afterwards
};

TEST_F(DopplerScreenTest, EntriesAreCheckedAgainstTheirLimits) {
  // The limits themselves are accepted: latitude 0..90, declination -45..45, hour angle -90..90,
  // day 0..27.32. Exponents are read, so "1E1" is 10, while an empty entry, a second point or a
  // blank between digits is rejected. After a rejection the default, 45 or 0, is expected.
  const EntryCase cases[] = {
      {kLatitude, "0", true, 0},      {kLatitude, "90", true, 90},       {kLatitude, "91", false, 45},
      {kLatitude, "-1", false, 45},   {kLatitude, "90.01", false, 45},   {kDeclination, "-45", true, -45},
      {kDeclination, "45", true, 45}, {kDeclination, "-45.1", false, 0}, {kDeclination, "46", false, 0},
      {kHourAngle, "-90", true, -90}, {kHourAngle, "90", true, 90},      {kHourAngle, "95", false, 45},
      {kHourAngle, "-91", false, 45}, {kMonthDay, "0", true, 0},         {kMonthDay, "27.32", true, 27.32},
      {kMonthDay, "28", false, 0},    {kMonthDay, "27.33", false, 0},    {kLatitude, "1.2.3", false, 45},
      {kLatitude, "", false, 45},     {kHourAngle, "1E1", true, 10},     {kDeclination, "12 5", false, 0},
  };
  for (const EntryCase& c : cases) {
    // Without this reset an accepted entry would carry over: after "90" the rejected "91" would
    // leave 90 and not the expected 45.
    fields = FieldState{};
    shared = Navigation{};
    open();
    // Counted after open(), so the difference below holds only the tones of the entry itself.
    const std::size_t before = tones();
    type(c.field, c.typed);
    EXPECT_EQ(tones() - before, c.accepted ? 0u : 1u) << "field " << c.field << " typed '" << c.typed << "'";
    EXPECT_EQ(value(c.field), c.stored) << "field " << c.field << " typed '" << c.typed << "'";
    EXPECT_TRUE(shared.entryPending) << "field " << c.field << " typed '" << c.typed << "'";
    // The redraw shows the stored value, in white as the current field.
    const auto fi = static_cast<std::size_t>(c.field);
    // A rejected text has to vanish from the cells: after "91" they show 45.00 again.
    EXPECT_EQ(screen.cells(25, fieldRow[fi], 6), formatValue(c.stored, c.field))
        << "field " << c.field << " typed '" << c.typed << "'";
  }
}

TEST_F(DopplerScreenTest, ACommitRecomputesTheResults) {
  open();
  type(kHourAngle, "-90");
  EXPECT_NEAR(value(kRawShift), -2830.61, 0.005);
  EXPECT_EQ(screen.cells(57, 7, 6), " -2831");
  // The latitude, no longer current, is orange again; the hour angle white.
  EXPECT_EQ(screen.colours(25, 7, 6), (1u << 0) | (1u << 4));
  EXPECT_EQ(screen.colours(25, 9, 6), (1u << 0) | (1u << 15));
  // A rejected day still recomputes from the stored inputs.
  type(kMonthDay, "28");
  // The hour angle of -90 committed above is still stored, so the raw shift stays the same.
  EXPECT_NEAR(value(kRawShift), -2830.61, 0.005);
  EXPECT_EQ(value(kCorrection), 0.0);
  // One tone for the two entries together, from the rejected 28.
  EXPECT_EQ(tones(), 1u);
}

// The whole program: F5 from the main screen and typing on the Doppler screen.
struct SessionCase {
  const char* keys;
  std::size_t tones;
  double latitude;
  const char* rawText;
};

TEST(DopplerSession, OpensFromTheMainScreenAndTakesTypedEntries) {
  // The rejected 91 sounds one tone and keeps 45 with its shift; 90 is accepted and gives the tiny
  // negative shift.
  const SessionCase cases[] = {
      {"<F5>", 0, 45, "  2050"},
      {"<F5>91<Enter>", 1, 45, "  2050"},
      {"<F5>90<Enter>", 0, 90, "-0.000"},
  };
  for (const SessionCase& c : cases) {
    HeadlessPlatform platform;
    platform.setEchoConsole(false);
    // The keys have to be queued before run(), which consumes them.
    ASSERT_TRUE(platform.addScript(c.keys));
    Calculator calculator(platform);
    EXPECT_EQ(calculator.run({}), 0) << c.keys;
    // No script presses Escape, so the Doppler screen is still the active one when the run ends.
    EXPECT_TRUE(calculator.navigation().dopplerActive) << c.keys;
    EXPECT_EQ(platform.tones().size(), c.tones) << c.keys;
    EXPECT_EQ(calculator.fields().fieldValues[kLatitude], c.latitude) << c.keys;
    std::string raw;
    for (int col = 57; col < 63; ++col) {
      const std::uint8_t ch = platform.vga().characterAt(col, 7);
      // An empty cell comes back as 0 and is turned into a blank, to compare with the padded text.
      raw += ch == 0 ? ' ' : static_cast<char>(ch);
    }
    EXPECT_EQ(raw, c.rawText) << c.keys;
  }
}

}  // namespace
}  // namespace orbivex
