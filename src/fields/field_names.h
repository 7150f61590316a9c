// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The names of the fields outside the screens: the keys of a station file
// and the columns of a results trace, with the unit each value is stored in,
// and the name said to a listener; beside them the words a listener hears
// for the units and notations the screens write.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calc/field_values.h"

namespace orbivex {

struct FieldName {
  std::string_view name;   // camelCase, unique
  std::string_view unit;   // the unit the value is stored in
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

// The one table of spoken words: each unit or abbreviation as a screen, a
// limits text or the table above writes it, and as it is said, in words a
// speech synthesiser reads right ("kHz" as "kilohertz", "dBi" as "dB i",
// "EME" letter by letter). The screens keep their own texts.
struct SpokenWord {
  std::string_view written;
  std::string_view said;
};
std::span<const SpokenWord> spokenWords();
// The words for one written token, or the token itself when the table has none.
std::string_view spokenWord(std::string_view written);

// The notations said in words: a number's power of ten ("1E08" is "1 times
// ten to the 8"), and the dash of a range ("358320 - 407160" is "358320 to
// 407160").
inline constexpr std::string_view kSpokenExponent = "times ten to the";
inline constexpr std::string_view kSpokenRange = "to";

}  // namespace orbivex
