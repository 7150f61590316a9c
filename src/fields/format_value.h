// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The text a value shows in its field, and the fixed-point text used where
// numbers are written into limits texts.

#include <string>

#include "calc/field_values.h"
#include "fields/field_table.h"

namespace orbivex {

// Six characters as a rule: four significant digits right-aligned, a short
// scientific form from a million on. For fields 19, 22, 36, 38 and 39 the
// value is rescaled into the engineering unit it records in `state`; for
// field 29 it switches to light years above 1e10 km. Every call sets
// `state.distanceUnitText`.
std::string formatValue(FieldState& state, double value, FieldId f);

// The field to format a value as when it has no unit of its own (the Moon
// noise, the Doppler sum, an antenna field redrawn plain): any field whose
// text follows no unit.
inline constexpr FieldId kPlainFormat = field::kStage1Loss;

// At least `width` characters, right-aligned with leading blanks, with
// exactly `decimals` decimals, rounded half away from zero on the value's
// 18-significant-digit decimal expansion. A negative value keeps its "-"
// even when every digit shown is zero.
std::string fixedText(long double value, int width, int decimals);

}  // namespace orbivex
