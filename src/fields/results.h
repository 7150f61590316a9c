#pragma once
// Everything a commit recomputes once the committed value is stored: the
// derived pair of the committed field, the antenna limits, the far field and
// every result of the link. Pure: no screen, no sound.

#include <array>
#include <string>

#include "calc/calc_state.h"
#include "calc/field_values.h"
#include "fields/field_table.h"

namespace orbivex {

// Rewrites the gain limits texts of `type`, limits texts 15..18 and clamps
// the sizes (fields 17, 18) into the range of the frequency of field 20 at
// `calc.wavelength`. For type Other the sizes are left alone and the cursor
// is moved from a hidden size field to the gain beside it, with
// `skipRepaintFields` set to 15 and 16 so the hidden field is not redrawn.
void updateAntennaLimits(FieldState& fields, CalcState& calc, AntennaType type, int& currentField,
                         std::array<int, 2>& skipRepaintFields);

// Writes the far-field distance as the minimum of limits text 23 and raises
// field 23 to it when below.
void applyFarField(FieldState& fields, double wavelength);

// The minimum of limits text 23 for a far-field distance: three decimals, or,
// from 100000 km on, two significant digits rounded down ("1.2E5"), so that
// the minimum read back never exceeds the true distance. Five characters
// (for any distance below 1e100 km).
std::string farFieldMinimumText(double distanceKm);

// All derived values and results after field `committed` was committed, in
// the fixed order: wavelength, stage-1 loss factor, the committed field's
// own conversion (for field 20 the antenna limits and the gains of the
// sizes), far field, cascade, line of sight, EME, overall gain.
void computeResults(FieldId committed, AntennaType type, FieldState& fields, CalcState& calc, int& currentField,
                    std::array<int, 2>& skipRepaintFields);

}  // namespace orbivex
