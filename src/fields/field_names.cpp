// SPDX-License-Identifier: GPL-2.0-or-later
#include "fields/field_names.h"

#include <array>
#include <iterator>

#include "fields/field_record.h"

namespace orbivex {

FieldName fieldName(FieldId f) {
  if (f < field::kFirstField || f > field::kLastField) return {};
  const FieldRecord& r = fieldRecord(f);
  return {r.name, r.unit, r.words};
}

std::optional<FieldId> fieldByName(std::string_view name) {
  for (FieldId f = field::kFirstField; f <= field::kLastField; ++f)
    if (fieldRecord(f).name == name) return f;
  return std::nullopt;
}

FieldId pairedField(FieldId f) {
  if (f < field::kFirstField || f > field::kLastField) return 0;
  return fieldRecord(f).pair;
}

namespace {

// Each antenna type's name where the station files and the CSV trace write
// it, and the word sentences say it with (Yagi is a name, so upper case).
struct AntennaTypeNames {
  AntennaType type;
  std::string_view name;
  std::string_view words;
};
constexpr AntennaTypeNames kAntennaTypes[] = {
    {AntennaType::Dish, "dish", "dish"},
    {AntennaType::Yagi, "yagi", "Yagi"},
    {AntennaType::Other, "other", "other"},
};

const AntennaTypeNames* namesOf(AntennaType type) {
  for (const AntennaTypeNames& t : kAntennaTypes)
    if (t.type == type) return &t;
  return nullptr;
}

}  // namespace

std::string_view antennaTypeName(AntennaType type) {
  const AntennaTypeNames* t = namesOf(type);
  return t ? t->name : "";
}

std::string_view antennaTypeWords(AntennaType type) {
  const AntennaTypeNames* t = namesOf(type);
  return t ? t->words : "";
}

std::optional<AntennaType> antennaTypeByName(std::string_view name) {
  for (const AntennaTypeNames& t : kAntennaTypes)
    if (t.name == name) return t.type;
  return std::nullopt;
}

std::string antennaTypeChoices() {
  std::string out;
  const std::size_t n = std::size(kAntennaTypes);
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) out += i + 1 == n ? " or " : ", ";
    out += "\"" + std::string(kAntennaTypes[i].name) + "\"";
  }
  return out;
}

}  // namespace orbivex
