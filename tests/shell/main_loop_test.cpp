// SPDX-License-Identifier: GPL-2.0-or-later
// The main loop and its key dispatch, driven by key scripts.

#include <gtest/gtest.h>

#include "calc/antenna.h"
#include "fields/format_value.h"
#include "support/session.h"

namespace orbivex::testing {
namespace {

TEST(StartUp, FirstPassHighlightsFieldOneAndRecalculates) {
  Session s("");
  EXPECT_EQ(s.status, 0);
  EXPECT_FALSE(s.calc.ended()) << "the script ran out while the program waited";
  EXPECT_EQ(s.calc.navigation().currentField, field::kStage1Loss);
  EXPECT_EQ(s.calc.navigation().lastShownField, field::kStage1Loss);
  EXPECT_EQ(s.calc.editor().editColumn, 2) << "start-up does not run enterField";
  EXPECT_FALSE(s.calc.navigation().entryPending);
  // The Limits box is XOR text on a bar, which reads back as blocks; check
  // its text source and that it shows yellow glyphs on the bar colour.
  EXPECT_EQ(s.calc.fields().limitsText[limitsEntryFor(field::kStage1Loss)], "0.000 to 25.00 dB ");
  std::uint32_t boxColours = 0;
  for (int y = 240; y < 256; ++y)
    for (int x = 8 * 26; x < 8 * 53; ++x) boxColours |= 1u << s.px(x, y);
  EXPECT_EQ(boxColours, (1u << 3) | (1u << 14));
  EXPECT_EQ(s.cells(25, 7, 6), " 0.000");
  EXPECT_EQ(s.cells(58, 22, 6), "-144.0") << "the first recalculation ran before the first key";
  // The stage-1 loss is white (the highlight), the stage-2 loss orange (colour 4).
  bool white = false, orange = false;
  for (int y = 112; y < 128; ++y)
    for (int x = 8 * 25; x < 8 * 31; ++x) white |= s.px(x, y) == 15;
  for (int y = 112; y < 128; ++y)
    for (int x = 8 * 41; x < 8 * 47; ++x) orange |= s.px(x, y) == 4;
  EXPECT_TRUE(white);
  EXPECT_TRUE(orange);
  EXPECT_EQ(s.platform.vga().paletteRegister(0), 0x11);
  EXPECT_EQ(s.platform.vga().paletteRegister(3), 0x2A);
  EXPECT_EQ(s.platform.vga().paletteRegister(4), 0x26);
  EXPECT_EQ(s.platform.vga().border(), 0x11);
}

struct DispatchCase {
  const char* keys;
  FieldId field;
};

TEST(Dispatch, KeysSelectFields) {
  const DispatchCase cases[] = {
      {"<Up>", field::kMoonDistance},
      {"<Up><Down>", field::kStage1Loss},
      {"P<Down><Down><Down><Down>", field::kStage1Loss},
      {"A<Down><Down><Down>", field::kRxSize},
      {"<F4>A<Down><Down><Down>", field::kBandwidth},
      {"<F4>B<Up><Up>", field::kRxGain},
      {"B<Up><Up>", field::kRxSize},
      {"h", field::kStage1NoiseTemp},
      {"H", field::kStage1NoiseFigure},
      {"l", field::kStage2NoiseTemp},
      {"L", field::kStage2NoiseFigure},
      {"y", field::kStage3NoiseTemp},
      {"Y", field::kStage3NoiseFigure},
      {"c", field::kStage1LossCelsius},
      {"C", field::kStage1LossCelsius},
      {"g", field::kStage1Loss},
      {"G", field::kStage1Loss},
      {"R", field::kRxSize},
      {"T", field::kTxSize},
      {"r", field::kRxGain},
      {"t", field::kTxGain},
      {"<F3>R", field::kRxSize},
      {"<F4>R", field::kRxGain},
      {"<F4>T", field::kTxGain},
      {"<F4>r", field::kRxGain},
      {"PI", field::kPowerDbm},
      {"PO", field::kPowerDbm},
      {"PQ", field::kPowerDbm},
      {"PS", field::kPowerDbm},
      {"PU", field::kPowerDbm},
      {"PV", field::kPowerDbm},
      {"P<F5>", field::kLatitude},
      {"P<F5><Up>", field::kMonthDay},
      {"P<F5><Up><Down>", field::kLatitude},
      {"P<F5><Down><Down><Down><Down>", field::kLatitude},
      {"P<F5>G", field::kLatitude},
      {"P<F5><Esc>", field::kPowerDbm},
      {"P<Esc>", field::kPowerDbm},
      {"P<F6><F7><F8><Tab>+", field::kPowerDbm},
      {"<kUp>", field::kMoonDistance},
  };
  for (const DispatchCase& c : cases) {
    Session s(c.keys);
    EXPECT_EQ(s.calc.navigation().currentField, c.field) << "keys " << c.keys;
    EXPECT_FALSE(s.calc.ended()) << "keys " << c.keys;
  }
}

TEST(Dispatch, EnteringAFieldPutsTheCursorOnItsFirstDigit) {
  struct ColumnCase {
    const char* keys;
    int column;
  };
  const ColumnCase cases[] = {{"F", 1}, {"P", 2}, {"Z", 2}, {"W", 2}, {"PI", 2}, {"F<End>", 6}, {"F<Right><Right>", 3}};
  for (const ColumnCase& c : cases) {
    Session s(c.keys);
    EXPECT_EQ(s.calc.editor().editColumn, c.column) << "keys " << c.keys;
  }
  // F5 and the return from help keep the column last used.
  Session doppler("F<End><F5>");
  EXPECT_EQ(doppler.calc.editor().editColumn, 6);
  Session help("F<End><F1><Esc>");
  EXPECT_EQ(help.calc.editor().editColumn, 6);
  EXPECT_EQ(help.calc.navigation().currentField, field::kFrequency);
}

TEST(Dispatch, LowerCaseEIsTheExponentAndPlusDoesNothing) {
  Session s("Pe+");
  EXPECT_EQ(s.cells(66, 18, 6), " E0.00");
  EXPECT_TRUE(s.calc.navigation().entryPending);
}

TEST(Dispatch, EnterWithoutAnEntryDoesNotRecalculate) {
  // 290.04 shows as " 290.0"; a recalculation would store the shown value.
  Session typed("A<Home>290.04<Enter><Enter>");
  EXPECT_DOUBLE_EQ(typed.field(field::kAntennaTemp), 290.04);
  EXPECT_EQ(typed.calc.tonesSounded(), 0u);
  // With an entry pending (Del edits the field), Enter commits what is shown.
  Session edited("A<Home>290.04<Enter><End><Del><Enter>");
  EXPECT_DOUBLE_EQ(edited.field(field::kAntennaTemp), 290.0);
}

TEST(Dispatch, BackspaceInColumnOneChangesNothing) {
  Session s("F<BS>");
  EXPECT_EQ(s.calc.editor().editColumn, 1);
  EXPECT_FALSE(s.calc.navigation().entryPending);
  EXPECT_EQ(s.cells(66, 17, 6), "1296.0");
}

TEST(Dispatch, ColourKeysWrapAndShowTheirMessages) {
  Session up("<F9><F9><F9><F9><F9>");  // 11 -> 16 -> 0
  EXPECT_EQ(up.calc.colours().bgColourIndex, 0);
  EXPECT_EQ(up.cells(4, 15, 9), "Colour  0");
  EXPECT_EQ(up.platform.vga().paletteRegister(0), 0x00);
  Session down("<F10><F10><F10><F10><F10><F10><F10><F10><F10><F10><F10><F10>");  // 11 -> -1 -> 15
  EXPECT_EQ(down.calc.colours().bgColourIndex, 15);
  EXPECT_EQ(down.cells(4, 15, 9), "Colour 15");
  Session bar("<F11><F12><F12>");
  EXPECT_EQ(bar.calc.colours().barColourIndex, 1);
  EXPECT_EQ(bar.platform.vga().paletteRegister(3), 0x02);
  // The bar message is drawn by XOR on a colour-3 patch: it does not read
  // back as text, but its glyph pixels are colour 15.
  bool white = false;
  for (int y = 240; y < 256; ++y)
    for (int x = 8 * 67; x < 8 * 76; ++x) white |= bar.px(x, y) == 15;
  EXPECT_TRUE(white);
  Session erased("<F9><F11><Down>");
  EXPECT_EQ(erased.cells(4, 15, 13), std::string(13, ' '));
  EXPECT_EQ(erased.px(8 * 70, 245), 0) << "Down erased the bar message as well";
}

TEST(Dispatch, AltXEndsWithoutCommitting) {
  Session s("A123<A-x>F");
  EXPECT_TRUE(s.calc.ended());
  EXPECT_EQ(s.status, 0);
  EXPECT_DOUBLE_EQ(s.field(field::kAntennaTemp), 290.0);
  EXPECT_TRUE(s.platform.displayRestored());
  EXPECT_FALSE(s.platform.scriptEmpty()) << "nothing after Alt+X is read";
  // The end leaves the screen filled with colour 3 and no text.
  EXPECT_EQ(s.px(0, 0), 3);
  EXPECT_EQ(s.px(320, 200), 3);
  Session doppler("<F5><A-x>");
  EXPECT_TRUE(doppler.calc.ended());
}

TEST(Dispatch, RejectedEntryTonesAndStillMovesTheCursor) {
  Session s("G99<Down>");
  EXPECT_EQ(s.calc.tonesSounded(), 1u);
  EXPECT_DOUBLE_EQ(s.field(field::kStage1Loss), 0.0);
  EXPECT_EQ(s.calc.navigation().currentField, field::kStage1LossCelsius);
  EXPECT_EQ(s.cells(25, 7, 6), " 0.000") << "the redraw shows the value in use";
}

TEST(Dispatch, LimitsWhoseMaximumEndsInABlankAcceptTheMaximum) {
  // " -273 to 2000 C   " and "1.000 to 2000 K   ": the maximum's five
  // characters are "2000 ", whose blank the commit drops.
  struct Case {
    const char* keys;
    FieldId field;
    double value;
    std::uint64_t tones;
  };
  const Case cases[] = {
      {"C<Home>2000  <Enter>", field::kStage1LossCelsius, 2000.0, 0},
      {"C<Home>2001  <Enter>", field::kStage1LossCelsius, 17.0, 1},
      {"C<Home>-273  <Enter>", field::kStage1LossCelsius, -273.0, 0},
      {"A<Home>2000  <Enter>", field::kAntennaTemp, 2000.0, 0},
      {"A<Home>2001  <Enter>", field::kAntennaTemp, 290.0, 1},
      {"A<Home>1     <Enter>", field::kAntennaTemp, 1.0, 0},
      {"A<Home>0.999 <Enter>", field::kAntennaTemp, 290.0, 1},
  };
  for (const Case& c : cases) {
    Session s(c.keys);
    EXPECT_DOUBLE_EQ(s.field(c.field), c.value) << "keys " << c.keys;
    EXPECT_EQ(s.calc.tonesSounded(), c.tones) << "keys " << c.keys;
  }
}

TEST(Dispatch, ABeamNarrowerThanTheMoonShowsItsFull225K) {
  // Antenna type other with 60 dBi: a beam of 0.195 degrees, which the
  // Moon's 0.52 degrees fill.
  Session s("<F4>r<Home>60    <Enter>");
  EXPECT_DOUBLE_EQ(s.field(field::kRxGain), 60.0);
  EXPECT_NEAR(s.field(field::kRxBeamwidth), 0.1949, 0.00005);
  EXPECT_EQ(s.calc.calc().moonNoiseTemp, 225.0);
  EXPECT_EQ(s.cells(40, 27, 6), " 225.0");
}

TEST(Dispatch, AntennaKeysChangeTypeAndLabels) {
  Session yagi("<F3>");
  EXPECT_EQ(yagi.calc.fields().antennaType, AntennaType::Yagi);
  EXPECT_EQ(yagi.cells(23, 18, 24), "Yagi" + yagi.cells(27, 18, 6) + " m Boom length");
  EXPECT_EQ(yagi.cells(27, 18, 6), " 1.000") << "the size stays and is drawn";
  Session other("R<F4>");
  EXPECT_EQ(other.calc.navigation().currentField, field::kRxGain) << "the cursor leaves the hidden size field";
  EXPECT_EQ(other.cells(23, 18, 18), "Other antenna type");
  EXPECT_EQ(other.calc.repaint().lastDrawnField, field::kEmeSignalVolts);
}

}  // namespace
}  // namespace orbivex::testing

namespace orbivex::testing {
namespace {

// A shift key or lock tapped on the main screen shortly before F1 is not
// seen by the help viewer: it opens and stays. Tapped while it is open, the
// same key closes it.
TEST(Dispatch, TapsBeforeF1LeaveTheHelpOpenAndTapsInItCloseIt) {
  const std::string heading = " ORBIVEX";
  for (const char* tap : {"<RShift>", "<RCtrl>", "<RAlt>", "<Caps>", "<Win>"}) {
    for (const char* gap : {"", "<wait:50>", "<wait:150>"}) {
      const std::string keys = std::string(tap) + gap + "<F1>";
      Session before(keys);
      EXPECT_EQ(before.cells(0, 0, 8), heading) << keys << ": the help did not stay open";
      Session during("<F1>" + std::string(gap) + tap + "<wait:1>");
      EXPECT_NE(during.cells(0, 0, 8), heading) << "<F1>" << gap << tap << ": the help stayed open";
    }
  }
}

// Found by the key fuzzer: returning from help commits the gain's shown
// text, whose size then lies under the dish minimum and is pulled into range
// after the redraw. The screen must show the size in use, and the gain must
// follow it.
TEST(Dispatch, SizePulledIntoRangeOnReturnIsShownAndGainFollows) {
  Session s("F144<Enter><F3>5R<Enter>r<F4><Enter>1<F2><Enter><Enter>50t3<Caps>1<F1>e");
  FieldState copy = s.calc.fields();
  for (FieldId f : {field::kRxGain, field::kTxGain, field::kRxSize, field::kTxSize}) {
    std::string want = formatValue(copy.fieldValues[static_cast<std::size_t>(f)], f);
    EXPECT_EQ(s.cells(fieldColumn[static_cast<std::size_t>(f)], fieldRow[static_cast<std::size_t>(f)], 6), want)
        << "field " << f;
  }
  FieldValues v = copy.fieldValues;
  sizeToGain(AntennaType::Dish, s.calc.calc().wavelength, v);
  EXPECT_DOUBLE_EQ(v[field::kTxGain], copy.fieldValues[field::kTxGain]) << "the TX gain belongs to the TX size";
}

}  // namespace
}  // namespace orbivex::testing
