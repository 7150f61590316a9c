// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/station_file.h"

#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/outside_text.h"
#include "fields/field_names.h"

namespace orbivex {

namespace {

using Json = nlohmann::json;

// The keys of a station file: the inputs of both screens.
bool isStationInput(FieldId f) {
  return (f >= field::kFirstMainInput && f <= field::kLastMainInput) ||
         (f >= field::kFirstDopplerInput && f <= field::kLastDopplerInput);
}

// The member of a pair the station writes when nobody chose one: the one
// the program itself keeps the other from. Every drawing of the main screen
// derives the antenna sizes from the gains, so a saved gain loads back to
// the very state it came from.
bool defaultMember(FieldId f) {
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

std::string keyText(const std::string& key) { return "key " + quotedText(key); }

std::string lineAndColumn(const std::string& text, std::size_t offset) {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Refuses what the JSON library must not see: a NUL byte (after which the
// library would stop reading, taking what follows for the end of the file)
// and nesting deeper than a station has, which the library would follow
// one call deeper per level.
std::string scanBytes(const std::string& text) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') return "not JSON: a NUL byte at " + lineAndColumn(text, i);
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kStationNestingLimit)
        return "not a station: nested deeper than " + std::to_string(kStationNestingLimit) + " levels at " +
               lineAndColumn(text, i);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return "";
}

// The library's reason for a syntax error, without its own position and
// without the input it quotes ("last read: '...'"), which is outside text.
std::string syntaxReason(const std::string& what) {
  std::string reason = what;
  const std::size_t column = reason.find("column ");
  if (column != std::string::npos) {
    const std::size_t colon = reason.find(": ", column);
    if (colon != std::string::npos) reason = reason.substr(colon + 2);
  } else if (const std::size_t bracket = reason.find("] "); bracket != std::string::npos) {
    reason = reason.substr(bracket + 2);
  }
  const std::size_t lastRead = reason.find("; last read: ");
  if (lastRead != std::string::npos) {
    const std::size_t expected = reason.find("; expected ", lastRead);
    reason = reason.substr(0, lastRead) + (expected == std::string::npos ? "" : reason.substr(expected));
  }
  return escapedText(reason, 120);
}

// A value of the file as a message shows it.
std::string shownValue(const Json& v) {
  if (v.is_string()) return quotedText(v.get<std::string>());
  // Depth is bounded, so the text is bounded by the file's size; bytes the
  // library cannot show are replaced rather than thrown over.
  return escapedText(v.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::optional<StationDocument> parseChecked(const std::string& text, std::string& error) {
  // Keys given twice in the object are an error, which the parser alone
  // would hide (the last one wins): count them as they are read.
  std::set<std::string> seen;
  std::string repeated;
  bool repeatedFound = false;
  const Json::parser_callback_t watch = [&](int depth, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::key && depth == 1 && parsed.is_string()) {
      const std::string key = parsed.get<std::string>();
      if (!seen.insert(key).second && !repeatedFound) {
        repeated = key;
        repeatedFound = true;
      }
    }
    return true;
  };
  Json j;
  try {
    j = Json::parse(text, watch);
  } catch (const Json::parse_error& e) {
    error = "not JSON at " + lineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + syntaxReason(e.what());
    return std::nullopt;
  } catch (const Json::out_of_range&) {
    // A number no double can hold: the library reports it as it meets it.
    error = "not a station: a number too large for a double (at most about 1.8e308)";
    return std::nullopt;
  }
  if (!j.is_object()) {
    error = "not a station: the file must hold one JSON object";
    return std::nullopt;
  }
  if (repeatedFound) {
    error = keyText(repeated) + ": given twice";
    return std::nullopt;
  }
  if (!j.contains("format")) {
    error = "key \"format\" is missing (it must be \"" + std::string(kStationFormat) + "\")";
    return std::nullopt;
  }

  StationDocument doc;
  std::set<FieldId> given;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    if (key == "format") {
      if (!v.is_string() || v.get<std::string>() != kStationFormat) {
        error = "key \"format\": \"" + std::string(kStationFormat) + "\" expected, not " + shownValue(v);
        return std::nullopt;
      }
      continue;
    }
    if (key == "notes") {
      if (!v.is_string()) {
        error = keyText(key) + ": a text expected, not " + shownValue(v);
        return std::nullopt;
      }
      doc.notes = v.get<std::string>();
      continue;
    }
    if (key == "place" || key == "dxPlace") {
      if (!v.is_string() || v.get<std::string>().size() > kStationPlaceLength) {
        error = keyText(key) + ": a place expected (a locator such as JO01ab, or LAT,LON), not " + shownValue(v);
        return std::nullopt;
      }
      (key == "place" ? doc.place : doc.dxPlace) = v.get<std::string>();
      continue;
    }
    if (key == "antennaType") {
      if (!v.is_string()) {
        error = keyText(key) + ": a text expected (" + antennaTypeChoices() + "), not " + shownValue(v);
        return std::nullopt;
      }
      const auto type = antennaTypeByName(v.get<std::string>());
      if (!type) {
        error = keyText(key) + ": " + antennaTypeChoices() + " expected, not " + shownValue(v);
        return std::nullopt;
      }
      doc.inputs.antennaType = type;
      continue;
    }
    const std::optional<FieldId> f = fieldByName(key);
    if (!f || !isStationInput(*f)) {
      error = keyText(key) + ": not a station input";
      return std::nullopt;
    }
    if (!v.is_number()) {
      error = keyText(key) + ": a number expected, not " + shownValue(v);
      return std::nullopt;
    }
    const FieldId pair = pairedField(*f);
    if (pair != 0 && given.count(pair) != 0) {
      error = keyText(key) + ": \"" + std::string(fieldName(pair).name) + "\" is given too; give one of the two";
      return std::nullopt;
    }
    const double value = v.get<double>();
    if (!std::isfinite(value)) {
      error = keyText(key) + ": a number too large for a double";
      return std::nullopt;
    }
    given.insert(*f);
    doc.inputs.values.push_back({*f, value});
  }
  return doc;
}

// One station's text: the member of each pair `written` picks, each value
// as `valueOf` gives it.
template <typename Written, typename ValueOf>
std::string writeStation(AntennaType type, const StationDocument* file, Written written, ValueOf valueOf) {
  // Written by hand rather than by the JSON library so that the keys keep
  // their screen order.
  std::string out = "{\n  \"format\": \"" + std::string(kStationFormat) + "\",\n";
  out += "  \"antennaType\": \"" + std::string(antennaTypeName(type)) + "\"";
  const auto text = [&](const char* key, const std::optional<std::string>& value) {
    if (value) out += ",\n  \"" + std::string(key) + "\": " + Json(*value).dump(-1, ' ', false, Json::error_handler_t::replace);
  };
  if (file) {
    text("notes", file->notes);
    text("place", file->place);
    text("dxPlace", file->dxPlace);
  }
  for (FieldId f = field::kFirstField; f <= field::kLastField; ++f) {
    if (!isStationInput(f)) continue;
    const FieldId pair = pairedField(f);
    if (pair != 0 && pair < f) continue;  // the pair was written at its first member
    const FieldId m = pair == 0 ? f : written(f, pair);
    out += ",\n  \"" + std::string(fieldName(m).name) + "\": " + exactNumberText(valueOf(m));
  }
  out += "\n}\n";
  return out;
}

double at(const FieldState& s, FieldId f) { return s.fieldValues[static_cast<std::size_t>(f)]; }

// The value the file gave `f`, if it gave one.
std::optional<double> fileValue(const StationRun& run, FieldId f) {
  if (run.file == nullptr) return std::nullopt;
  for (const InputValue& v : run.file->inputs.values)
    if (v.field == f) return v.value;
  return std::nullopt;
}

// The antenna's gain and size follow the frequency and the antenna type
// without being typed.
bool followsOtherInputs(FieldId f) {
  using namespace field;
  return f == kRxGain || f == kTxGain || f == kRxSize || f == kTxSize;
}

}  // namespace

std::optional<StationDocument> parseStationDocument(const std::string& text, std::string& error) {
  error = scanBytes(text);
  if (!error.empty()) return std::nullopt;
  try {
    return parseChecked(text, error);
  } catch (const std::exception&) {
    // Nothing above is known to throw past its own checks; should a value
    // still surprise the library, it is an error of the file, not a crash.
    error = "not a station: a value the JSON library cannot read";
    return std::nullopt;
  }
}

std::optional<InputSet> parseStation(const std::string& text, std::string& error) {
  std::optional<StationDocument> doc = parseStationDocument(text, error);
  if (!doc) return std::nullopt;
  return std::move(doc->inputs);
}

std::string stationText(const FieldState& fields) {
  return writeStation(
      fields.antennaType, nullptr, [](FieldId a, FieldId b) { return defaultMember(a) ? a : b; },
      [&](FieldId f) { return at(fields, f); });
}

bool stationChangedByUser(const StationRun& run) {
  if (run.atEnd.antennaType != run.atFirstKey.antennaType) return true;
  for (FieldId f = field::kFirstField; f <= field::kLastField; ++f)
    if (isStationInput(f) && run.typed[static_cast<std::size_t>(f)] != 0 && at(run.atEnd, f) != at(run.fromFile, f))
      return true;
  return false;
}

std::string stationTextAfterRun(const StationRun& run) {
  const auto typed = [&](FieldId f) { return run.typed[static_cast<std::size_t>(f)]; };
  // Typed beats loaded, and the later typing the earlier one.
  const auto rank = [&](FieldId f) -> std::uint64_t { return typed(f) != 0 ? typed(f) + 1 : fileValue(run, f) ? 1 : 0; };
  const auto written = [&](FieldId a, FieldId b) {
    if (rank(a) != rank(b)) return rank(a) > rank(b) ? a : b;
    // A file people edit keeps the dish or Yagi the screen shows: a size
    // stays a size when the frequency in the file is changed, as it does
    // when the frequency is typed.
    if (followsOtherInputs(a) && run.atEnd.antennaType != AntennaType::Other) return a >= field::kRxSize ? a : b;
    return defaultMember(a) ? a : b;
  };
  const auto valueOf = [&](FieldId f) {
    const FieldId pair = pairedField(f);
    const bool touched = typed(f) != 0 || (pair != 0 && typed(pair) != 0);
    if (touched) return at(run.atEnd, f);
    if (followsOtherInputs(f) && at(run.atEnd, f) != at(run.atFirstKey, f)) return at(run.atEnd, f);
    return fileValue(run, f).value_or(at(run.fromFile, f));
  };
  return writeStation(run.atEnd.antennaType, run.file, written, valueOf);
}

}  // namespace orbivex
