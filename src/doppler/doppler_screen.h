// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The EME Doppler screen (F5): station latitude, Moon declination, Moon
// hour angle and lunar month day as inputs; the raw shift of the station's
// own echo, the correction for the Moon's distance changing, and their sum.
// The main loop edits its fields and dispatches its keys.

#include <functional>

#include "calc/calc_state.h"
#include "calc/fault_check.h"
#include "display/display.h"
#include "fields/commit.h"
#include "fields/field_table.h"
#include "fields/navigation.h"
#include "fields/recalculation.h"

namespace orbivex {

struct DopplerScreen {
  Display& display;
  FieldState& fields;
  const CalcState& calc;
  Navigation& nav;
  FaultMonitor& monitor;
  // Told of every recalculation (a results trace), when set.
  const RecalculationObserver* observer = nullptr;

  // Draws the whole screen for the frequency, remembers the main screen's
  // field, puts the cursor on the latitude, sets dopplerActive and computes
  // the results from the inputs as they stand.
  void open();

  // Commits the current Doppler input from its six cells, or sounds the
  // error tone and keeps the old value; then recomputes the two results and
  // redraws the six fields and the sum. The entry stays pending: the commit's
  // read-back of the cells marks it so, and nothing here clears it. Says
  // whether the entry was stored.
  CommitOutcome recalculate();
  // Recomputes the two results from the stored inputs and redraws the six
  // fields and the sum, committing nothing (inputs stored from outside the
  // keyboard); the observer is told `told`.
  void refresh(Recalculation told = Recalculation::Doppler);
};

}  // namespace orbivex
