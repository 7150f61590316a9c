// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The names of the fields outside the screens: the keys of a station file
// and the columns of a results trace, with the unit each value is stored in,
// and the name said to a listener.

#include <optional>
#include <string>
#include <string_view>

#include "calc/field_values.h"

namespace orbivex {

struct FieldName {
  std::string_view name;  // camelCase, unique
  std::string_view unit;  // the unit the value is stored in
  std::string_view words;  // the name written out for a listener
};

// Name and unit of every field 1..47.
FieldName fieldName(FieldId f);

// The field of a name, if it is one.
std::optional<FieldId> fieldByName(std::string_view name);

// The other member of a derived pair (noise figure and noise temperature of
// a stage, an antenna's gain and size, the power in dBm and watts), or 0.
FieldId pairedField(FieldId f);

// The names of the antenna types as the station files write them.
std::string_view antennaTypeName(AntennaType type);
std::optional<AntennaType> antennaTypeByName(std::string_view name);
// Those names as a reader is told the choice: "dish", "yagi" or "other".
std::string antennaTypeChoices();
// ... and as they are said to a listener.
std::string_view antennaTypeWords(AntennaType type);

}  // namespace orbivex
