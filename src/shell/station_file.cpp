// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/station_file.h"

#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "fields/field_names.h"

namespace orbivex {

namespace {

using Json = nlohmann::json;

// The keys of a station file: the inputs of both screens.
bool isStationInput(FieldId f) {
  return (f >= field::kFirstMainInput && f <= field::kLastMainInput) ||
         (f >= field::kFirstDopplerInput && f <= field::kLastDopplerInput);
}

// The member of a pair the file writes: the one the program itself keeps
// the other from. Every drawing of the main screen derives the antenna sizes
// from the gains, so a saved gain loads back to the very state it came from.
bool writtenMember(FieldId f) {
  using namespace field;
  switch (f) {
    case kStage1NoiseTemp:
    case kStage2NoiseTemp:
    case kStage3NoiseTemp:
    case kPowerDbm:
    case kRxSize:
    case kTxSize:
      return false;
    default:
      return true;
  }
}

std::string keyText(const std::string& key) { return "key \"" + key + "\""; }

}  // namespace

std::optional<InputSet> parseStation(const std::string& text, std::string& error) {
  // Keys given twice in the object are an error, which the parser alone
  // would hide (the last one wins): count them as they are read.
  std::set<std::string> seen;
  std::string repeated;
  const Json::parser_callback_t watch = [&](int depth, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::key && depth == 1) {
      const std::string key = parsed.get<std::string>();
      if (!seen.insert(key).second && repeated.empty()) repeated = key;
    }
    return true;
  };
  Json j;
  try {
    j = Json::parse(text, watch);
  } catch (const Json::parse_error& e) {
    // The library's message ends with the place and the reason.
    std::string what = e.what();
    const std::size_t colon = what.find(": ");
    error = "not JSON: " + (colon == std::string::npos ? what : what.substr(colon + 2));
    return std::nullopt;
  }
  if (!j.is_object()) {
    error = "not a station: the file must hold one JSON object";
    return std::nullopt;
  }
  if (!repeated.empty()) {
    error = keyText(repeated) + ": given twice";
    return std::nullopt;
  }
  if (!j.contains("format")) {
    error = "key \"format\" is missing (it must be \"" + std::string(kStationFormat) + "\")";
    return std::nullopt;
  }

  InputSet inputs;
  std::set<FieldId> given;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    if (key == "format") {
      if (!v.is_string() || v.get<std::string>() != kStationFormat) {
        error = "key \"format\": \"" + std::string(kStationFormat) + "\" expected, not " + v.dump();
        return std::nullopt;
      }
      continue;
    }
    if (key == "antennaType") {
      if (!v.is_string()) {
        error = keyText(key) + ": a text expected (\"dish\", \"yagi\" or \"other\"), not " + v.dump();
        return std::nullopt;
      }
      const auto type = antennaTypeByName(v.get<std::string>());
      if (!type) {
        error = keyText(key) + ": \"dish\", \"yagi\" or \"other\" expected, not " + v.dump();
        return std::nullopt;
      }
      inputs.antennaType = type;
      continue;
    }
    const std::optional<FieldId> f = fieldByName(key);
    if (!f || !isStationInput(*f)) {
      error = keyText(key) + ": not a station input";
      return std::nullopt;
    }
    if (!v.is_number()) {
      error = keyText(key) + ": a number expected, not " + v.dump();
      return std::nullopt;
    }
    const FieldId pair = pairedField(*f);
    if (pair != 0 && given.count(pair) != 0) {
      error = keyText(key) + ": \"" + std::string(fieldName(pair).name) +
              "\" is given too; give one of the two";
      return std::nullopt;
    }
    given.insert(*f);
    inputs.values.push_back({*f, v.get<double>()});
  }
  return inputs;
}

std::string stationText(const FieldState& fields) {
  // Written by hand rather than by the JSON library so that the numbers keep
  // their round-trip form and the keys their screen order.
  std::string out = "{\n  \"format\": \"" + std::string(kStationFormat) + "\",\n";
  out += "  \"antennaType\": \"" + std::string(antennaTypeName(fields.antennaType)) + "\"";
  for (FieldId f = field::kFirstField; f <= field::kLastField; ++f) {
    if (!isStationInput(f) || !writtenMember(f)) continue;
    out += ",\n  \"" + std::string(fieldName(f).name) + "\": " +
           exactNumberText(fields.fieldValues[static_cast<std::size_t>(f)]);
  }
  out += "\n}\n";
  return out;
}

}  // namespace orbivex
