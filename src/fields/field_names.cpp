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

namespace {

// Written as the screens, the limits texts and the field table write them
// (code page 437's micro and degree signs as UTF-8); said as a listener
// expects to hear them. A word in capitals is meant letter by letter.
constexpr SpokenWord kSpokenWords[] = {
    {"Hz", "hertz"},
    {"kHz", "kilohertz"},
    {"MHz", "megahertz"},
    {"mW", "milliwatts"},
    {"W", "watts"},
    {"watt", "watts"},
    {"kW", "kilowatts"},
    {"MW", "megawatts"},
    {"pV", "picovolts"},
    {"nV", "nanovolts"},
    {"\u00B5V", "microvolts"},
    {"mV", "millivolts"},
    {"V", "volts"},
    {"kV", "kilovolts"},
    {"m", "metres"},
    {"km", "kilometres"},
    {"K", "kelvin"},
    {"Kelvins", "kelvin"},
    {"dBi", "dB i"},
    {"dBm", "dB m"},
    {"C", "degrees Celsius"},
    {"degC", "degrees Celsius"},
    {"\u00B0C", "degrees Celsius"},
    {"deg", "degrees"},
    {"\u00B0", "degrees"},
    {"day", "days"},
    {"EME", "E M E"},
};

}  // namespace

std::span<const SpokenWord> spokenWords() { return kSpokenWords; }

std::string_view spokenWord(std::string_view written) {
  for (const SpokenWord& w : kSpokenWords)
    if (w.written == written) return w.said;
  return written;
}

}  // namespace orbivex
