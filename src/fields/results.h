// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Everything a commit recomputes once the committed value is stored: the
// derived pair of the committed field, the antenna limits, the far field and
// every result of the link. Pure: no screen, no sound.

#include <string>

#include "calc/calc_state.h"
#include "calc/fault_check.h"
#include "calc/field_values.h"
#include "fields/field_table.h"

namespace orbivex {

// Rewrites the gain limits texts of the antenna type, the limits texts of the
// gains and sizes, and clamps the sizes into the range of the frequency at
// `calc.wavelength`. For type Other the sizes are left alone; a cursor on a
// hidden size field must move to the gain beside it: the field the cursor
// belongs on is returned (`currentField` itself when it need not move).
FieldId updateAntennaLimits(FieldState& fields, CalcState& calc, FieldId currentField);

// Writes the far-field distance as the minimum of the path distance's limits
// text and raises the path distance to it when below.
void applyFarField(FieldState& fields, double wavelength);

// The minimum of the path distance's limits text for a far-field distance:
// three decimals, or, from 100000 km on, two significant digits rounded down
// ("1.2E5"), so that the minimum read back never exceeds the true distance.
// Five characters (for any distance below 1e100 km).
std::string farFieldMinimumText(double distanceKm);

// All derived values and results after field `committed` was committed (0:
// none), in the fixed order: wavelength, stage-1 loss factor, the committed
// field's own conversion (for the frequency the antenna limits and the gains
// of the sizes), far field, cascade, line of sight, EME, overall gain. Each
// step is checked for arithmetic faults before the next uses its results.
// Returns the field the cursor belongs on (see updateAntennaLimits).
FieldId computeResults(FieldId committed, FieldState& fields, CalcState& calc, FaultMonitor& monitor,
                       FieldId currentField);

}  // namespace orbivex
