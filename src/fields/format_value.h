// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The text a value shows in its field, and the fixed-point text used where
// numbers are written into limits texts.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/field_values.h"
#include "fields/field_table.h"

namespace orbivex {

// The text of a value in its field and the unit it is shown in.
struct ShownValue {
  std::string text;
  // For fields 19, 22, 36, 38 and 39 (bandwidth, power in watts, the
  // voltages): the engineering unit the text is in, an index into
  // bandwidthUnitText, powerUnitText or voltageUnitText. Empty otherwise.
  std::optional<std::int16_t> unit;
  // For field 29 (range for 10 dB): kilometresText or lightYearsText.
  // Empty otherwise.
  std::string_view distanceUnit;
};

// Six characters as a rule: four significant digits right-aligned, a short
// scientific form from a million on. For fields 19, 22, 36, 38 and 39 the
// value is rescaled into the engineering unit it returns; for field 29 it
// switches to light years above 1e10 km.
ShownValue formatValueInUnit(double value, FieldId f);

// The text alone.
inline std::string formatValue(double value, FieldId f) { return formatValueInUnit(value, f).text; }

// What a field's cells show of a value: its text cut to the seven cells the
// screens give it (a long negative text loses its end). Every outlet that
// shows or says a field's value takes it from here.
inline constexpr std::size_t kShownValueCells = 7;
std::string shownValue(double value, FieldId f);

// The text of a value by the rules every field shares and none of a field's
// own (no unit, no extra decimal): the Moon noise, the Doppler sum, an
// antenna field redrawn plain.
std::string formatPlainValue(double value);

// A whole number right-aligned in `width` characters (the colour numbers,
// the error code).
std::string rightAligned(int value, std::size_t width);

// At least `width` characters, right-aligned with leading blanks, with
// exactly `decimals` decimals, rounded half away from zero on the value's
// 18-significant-digit decimal expansion. A negative value keeps its "-"
// even when every digit shown is zero.
std::string fixedText(long double value, int width, int decimals);

}  // namespace orbivex
