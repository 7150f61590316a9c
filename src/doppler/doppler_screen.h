#pragma once
// The EME Doppler screen (F5): station latitude, Moon declination, Moon
// hour angle and lunar month day in fields 42..45; the raw shift of the
// station's own echo, the correction for the Moon's distance changing, and
// their sum. The main loop edits its fields and dispatches its keys.

#include "calc/calc_state.h"
#include "display/display.h"
#include "fields/field_table.h"
#include "fields/shared_state.h"

namespace orbivex {

// Draws the whole screen for the frequency of field 20, remembers the main
// screen's field, puts the cursor on the latitude (42), sets dopplerActive
// and computes the results from the inputs as they stand.
void openDopplerScreen(Display& display, FieldState& fields, const CalcState& calc, SharedState& shared);

// Commits the current Doppler field (42..45) from its six cells, or sounds
// the error tone and keeps the old value; then recomputes fields 46 and 47
// and redraws the six fields and the sum. Leaves entryPending set.
void recalculateDoppler(Display& display, FieldState& fields, const CalcState& calc, SharedState& shared);

}  // namespace orbivex
