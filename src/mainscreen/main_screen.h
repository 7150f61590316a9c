// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The main screen: its fixed layout and bars, the Limits box and the
// highlight of the current field, the drawing of every field with its unit
// texts, the antenna labels, the user's colours, and the recalculate-and-
// redraw that follows every commit.

#include <array>
#include <cstdint>
#include <functional>

#include "calc/calc_state.h"
#include "calc/fault_check.h"
#include "display/attributes.h"
#include "display/display.h"
#include "fields/commit.h"
#include "fields/field_table.h"
#include "fields/navigation.h"
#include "fields/recalculation.h"

namespace orbivex {

// Colours the command line and F9-F12 choose from, as 6-bit palette values.
inline constexpr std::array<std::uint8_t, 16> bgColourTable = {0x00, 0x01, 0x14, 0x04, 0x15, 0x05, 0x38, 0x30,
                                                               0x18, 0x08, 0x28, 0x11, 0x31, 0x21, 0x29, 0x39};
inline constexpr std::array<std::uint8_t, 16> barColourTable = {0x18, 0x02, 0x2A, 0x23, 0x20, 0x04, 0x1C, 0x05,
                                                                0x01, 0x11, 0x21, 0x19, 0x29, 0x2B, 0x15, 0x1D};

// Palette registers of the main screen: the background, the bars and the
// input values, which are always orange.
inline constexpr int kBackgroundRegister = palette::kBackground;
inline constexpr int kBarRegister = palette::kBar;
inline constexpr int kInputRegister = palette::kInput;
inline constexpr std::uint8_t kInputOrange = 0x26;

// The user's colours: indexes into the two tables.
struct Colours {
  int bgColourIndex = 11;
  int barColourIndex = 2;
  bool paletteDirty = false;  // the next pass of the main loop sets the palette
};

// What the main loop must repaint on its next pass.
struct RepaintState {
  bool redrawScreen = true;   // the next pass draws the fixed main screen
  bool recalcPending = true;  // the next pass recalculates everything
  // Fields whose selection with antenna type "other" leaves the previous
  // field unrepainted (the hidden size fields, or the gains after a move).
  std::array<FieldId, 2> skipRepaintFields = {field::kRxSize, field::kTxSize};
  FieldId lastDrawnField = field::kTxBeamwidth;  // the last field of the results: 41 for a dish, 39 otherwise
};

// Everything the main screen works on, borrowed from the application.
struct MainScreen {
  Display& display;
  FieldState& fields;
  CalcState& calc;
  Navigation& nav;
  RepaintState& repaint;
  Colours& colours;
  FaultMonitor& monitor;
  // Told of every recalculation (a results trace), when set.
  const RecalculationObserver* observer = nullptr;

  // The fixed part: title, frames, labels, bottom bar and field letters.
  void drawLayout();
  // The Limits box of the current field (row 15, on the Doppler screen 13).
  void drawLimitsBox();
  // Sets the palette registers of the user's colours when they changed.
  void applyColours();
  // Repaints the field left in orange and the current one in white.
  void highlightCurrentField();
  // The full recalculation the main loop runs when one was asked for,
  // followed by the antenna limits of the frequency.
  void recalculateAll();

  // Commits the current field from its six cells (the error tone when it is
  // refused), recomputes every result, redraws every field with its unit
  // texts and clears entryPending. Says whether the entry was stored.
  CommitOutcome recalculate();
  // Recomputes every result from the stored values and redraws every field,
  // committing nothing.
  void refreshResults();
  // Runs gainToSize, redraws the antenna-type labels of rows 18 and 19 and
  // sets lastDrawnField.
  void drawAntennaLabels();
  // F2, F3, F4.
  void changeAntennaType(AntennaType type);
  // F9/F10 step the background colour, F11/F12 the bar colour.
  void changeColour(std::uint8_t scan);

 private:
  void drawAllFields();
  void moveCursorTo(FieldId f);
};

}  // namespace orbivex
