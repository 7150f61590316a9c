// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where every field sits on the screen, the selection letters, the unit
// texts, and the mutable state of the fields: their values, their limits
// texts and the unit last chosen for the fields whose unit follows their size.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/constants.h"
#include "calc/field_values.h"
#include "fields/field_record.h"
#include "fields/limits_text.h"

namespace orbivex {

// The screens' views of the field records, indexed by field id (index 0
// unused): the first cell of each field, ...
namespace field_table_detail {
template <typename T, typename Of>
consteval std::array<T, field::kLastField + 1> byField(Of of) {
  std::array<T, field::kLastField + 1> out{};
  for (FieldId f = field::kFirstField; f <= field::kLastField; ++f)
    out[static_cast<std::size_t>(f)] = of(fieldRecord(f));
  return out;
}
inline constexpr std::size_t kLetterCount = [] {
  std::size_t n = 0;
  for (const FieldRecord& r : kFieldRecords) n += r.letter.letter != '\0' ? 1 : 0;
  return n;
}();
// The selection letters in field order, which is the order they are matched in.
template <typename T, typename Of>
consteval std::array<T, kLetterCount + 1> byLetter(Of of) {
  std::array<T, kLetterCount + 1> out{};
  std::size_t k = 1;
  for (const FieldRecord& r : kFieldRecords)
    if (r.letter.letter != '\0') out[k++] = of(r);
  return out;
}
}  // namespace field_table_detail

inline constexpr auto fieldColumn =
    field_table_detail::byField<std::uint8_t>([](const FieldRecord& r) { return r.column; });
inline constexpr auto fieldRow = field_table_detail::byField<std::uint8_t>([](const FieldRecord& r) { return r.row; });

// ... and the selection letters k = 1..19 in the order they are matched, the
// field each selects and the cell where its marker is drawn; index 0 unused.
inline constexpr auto letterKey =
    field_table_detail::byLetter<char>([](const FieldRecord& r) { return r.letter.letter; });
inline constexpr auto letterField =
    field_table_detail::byLetter<std::uint8_t>([](const FieldRecord& r) { return static_cast<std::uint8_t>(r.id); });
inline constexpr auto letterColumn =
    field_table_detail::byLetter<std::uint8_t>([](const FieldRecord& r) { return r.letter.column; });
inline constexpr auto letterRow =
    field_table_detail::byLetter<std::uint8_t>([](const FieldRecord& r) { return r.letter.row; });

// The field a selection letter selects; 0 for any other character.
constexpr FieldId fieldOfLetter(char letter) {
  for (std::size_t k = 1; k < letterKey.size(); ++k)
    if (letterKey[k] == letter) return letterField[k];
  return 0;
}

// Unit texts by unit index (4 is the base unit, each step a factor of 1000).
// Only the indexes the fields can reach have a text.
inline constexpr std::array<std::string_view, 7> bandwidthUnitText = {"", "", "", "", " Hz ", " kHz", " MHz"};
inline constexpr std::array<std::string_view, 7> powerUnitText = {"", "", "", " mW", " W ", " kW", " MW"};
inline constexpr std::array<std::string_view, 7> voltageUnitText = {" pV", " nV", " \xE6V", " mV", " V ", " kV", ""};
// What one shown unit is worth in the base unit, for typing bandwidth and
// power in the unit shown. The kilo entry carries the extra 0.00001 that the
// calculator has always applied.
inline constexpr std::array<double, 7> unitMultiplier = {0.0, 0.0, 0.0, 0.001, 1.0, 1000.00001, 1000000.0};

// Values at load; results are overwritten by the first recalculation.
inline constexpr FieldValues initialFieldValues =
    field_table_detail::byField<double>([](const FieldRecord& r) { return r.loadValue; });

// Limits texts at load, 18 characters each, by limits entry (index 0 unused).
inline constexpr std::array<std::string_view, limits::kCount + 1> initialLimitsText = [] {
  std::array<std::string_view, limits::kCount + 1> out{};
  for (const FieldRecord& r : kFieldRecords)
    if (!r.loadLimits.empty()) out[static_cast<std::size_t>(limitsEntryFor(r.id))] = r.loadLimits;
  return out;
}();

// Gain limits by antenna type (index 1 dish, 2 Yagi, 3 other) at load.
inline constexpr std::array<std::string_view, 4> initialGainMinText = {"", "17.00", "7.500", "0.000"};
inline constexpr std::array<std::string_view, 4> initialGainMaxText = {"", "100.0", "23.00", "100.0"};

inline constexpr std::string_view kilometresText = "km         ";
inline constexpr std::string_view lightYearsText = "Light years";

struct FieldState {
  FieldValues fieldValues;
  AntennaType antennaType = AntennaType::Dish;
  std::array<std::string, 29> limitsText;  // 1..28, 18 characters each
  // The unit the bandwidth and the power in watts were last drawn in (an
  // entry is typed in it), and that of the voltages.
  std::int16_t bandwidthUnit = 0;
  std::int16_t powerUnit = 0;
  std::int16_t voltageUnit = 0;
  // Minimum and maximum gain texts by antenna type 1..3, 5 characters each.
  std::array<std::string, 4> gainMinText;
  std::array<std::string, 4> gainMaxText;

  FieldState();
};

}  // namespace orbivex
