#pragma once
// The commit of a typed entry and the recalculation and redraw of the main
// screen that follows it.

#include "calc/calc_state.h"
#include "calc/field_values.h"
#include "display/display.h"
#include "fields/field_table.h"
#include "fields/shared_state.h"

namespace orbivex {

// Reads the six cells of field `f` back from the screen and stores their
// value when it is a well-formed number within the limits of
// LimitsText[limitsEntry] (minimum and maximum of `digits` characters each);
// otherwise sounds the error tone and keeps the stored value. With
// `unitScaling` the bandwidth and the power in watts are taken in the unit
// shown beside them. Returns whether the value was stored.
bool commitField(Display& display, FieldState& fields, FieldId f, int limitsEntry, int digits, bool unitScaling);

// Commits the current field, recomputes every result, redraws every field of
// the main screen with its unit texts and clears entryPending.
void recalculate(Display& display, FieldState& fields, CalcState& calc, SharedState& shared);

// Recomputes every result from the stored values and redraws every field,
// committing nothing.
void refreshResults(Display& display, FieldState& fields, CalcState& calc, SharedState& shared);

// Runs gainToSize, redraws the antenna-type labels of rows 18 and 19 and sets
// lastDrawnField.
void drawAntennaLabels(Display& display, FieldState& fields, CalcState& calc, SharedState& shared);

}  // namespace orbivex
