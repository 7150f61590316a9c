// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/station_file.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "fields/field_names.h"
#include "platform/outside_text.h"

namespace orbivex {

namespace {

using Json = nlohmann::json;

// The keys of a station file: the inputs of both screens.
bool isStationInput(FieldId f) {
  return (f >= field::kFirstMainInput && f <= field::kLastMainInput) ||
         (f >= field::kFirstDopplerInput && f <= field::kLastDopplerInput);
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
  std::size_t stringStart = 0;
  std::string lastString;  // the text of the last string, as written
  std::string key;         // the key of the member being read
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') return "not JSON: a NUL byte at " + lineAndColumn(text, i);
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"') {
        inString = false;
        lastString = text.substr(stringStart, i - stringStart);
      }
      continue;
    }
    if (c == ':' && depth == 1) key = lastString;
    if (c == '-' || (c >= '0' && c <= '9')) {
      // A number no double holds is named with its key and place here,
      // where both are known; the library would only say that it met one.
      std::size_t end = i;
      while (end < text.size() && std::strchr("+-.0123456789eE", text[end]) != nullptr) ++end;
      const std::string number = text.substr(i, end - i);
      errno = 0;
      const double value = std::strtod(number.c_str(), nullptr);
      if (std::isinf(value))
        return (depth == 1 ? keyText(key) + ": a" : std::string("not a station: a")) +
               " number too large for a double (at most about 1.8e308) at " + lineAndColumn(text, i);
      i = end - 1;
      continue;
    }
    if (c == '"') {
      inString = true;
      stringStart = i + 1;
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

// The text as one JSON object whose keys are given once, with a format.
std::optional<Json> parseObject(const std::string& text, std::string& error) {
  // Keys given twice in the object are an error, which the parser alone
  // would hide (the last one wins): count them as they are read.
  std::set<std::string> seen;
  std::optional<std::string> repeated;
  const Json::parser_callback_t watch = [&](int depth, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::key && depth == 1 && parsed.is_string()) {
      const std::string key = parsed.get<std::string>();
      if (!seen.insert(key).second && !repeated) repeated = key;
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
  if (repeated) {
    error = keyText(*repeated) + ": given twice";
    return std::nullopt;
  }
  if (!j.contains("format")) {
    error = "key \"format\" is missing (it must be \"" + std::string(kStationFormat) + "\")";
    return std::nullopt;
  }
  return j;
}

// How a member that is not an input was read.
enum class Member : std::uint8_t { NotOne, Read, Refused };

// The format, the texts of the user's own and the antenna type.
Member readNamedMember(const std::string& key, const Json& v, StationDocument& doc, std::string& error) {
  if (key == "format") {
    if (v.is_string() && v.get<std::string>() == kStationFormat) return Member::Read;
    error = "key \"format\": \"" + std::string(kStationFormat) + "\" expected, not " + shownValue(v);
    return Member::Refused;
  }
  if (key == "notes") {
    if (!v.is_string()) {
      error = keyText(key) + ": a text expected, not " + shownValue(v);
      return Member::Refused;
    }
    doc.notes = v.get<std::string>();
    return Member::Read;
  }
  if (key == "place" || key == "dxPlace") {
    if (!v.is_string() || v.get<std::string>().size() > kStationPlaceLength) {
      error = keyText(key) + ": a place expected (a locator such as JO01ab, or LAT,LON), not " + shownValue(v);
      return Member::Refused;
    }
    (key == "place" ? doc.place : doc.dxPlace) = v.get<std::string>();
    return Member::Read;
  }
  if (key == "antennaType") {
    const auto type = v.is_string() ? antennaTypeByName(v.get<std::string>()) : std::nullopt;
    if (!type) {
      error = keyText(key) +
              (v.is_string() ? ": " + antennaTypeChoices() + " expected, not "
                             : ": a text expected (" + antennaTypeChoices() + "), not ") +
              shownValue(v);
      return Member::Refused;
    }
    doc.inputs.antennaType = type;
    return Member::Read;
  }
  return Member::NotOne;
}

// An input's value; `given` holds the inputs read so far.
bool readInputMember(const std::string& key, const Json& v, StationDocument& doc, std::set<FieldId>& given,
                     std::string& error) {
  const std::optional<FieldId> f = fieldByName(key);
  if (!f || !isStationInput(*f)) {
    error = keyText(key) + ": not a station input";
    return false;
  }
  if (!v.is_number()) {
    error = keyText(key) + ": a number expected, not " + shownValue(v);
    return false;
  }
  const FieldId pair = pairedField(*f);
  // An antenna of type other keeps its sizes beside its gains (for a
  // change back to a dish or Yagi): both members are then its own.
  const bool antenna = *f >= field::kRxGain && *f <= field::kTxSize;
  if (pair != 0 && given.count(pair) != 0 && !antenna) {
    error = keyText(key) + ": \"" + std::string(fieldName(pair).name) + "\" is given too; give one of the two";
    return false;
  }
  const double value = v.get<double>();
  if (!std::isfinite(value)) {
    error = keyText(key) + ": a number too large for a double";
    return false;
  }
  given.insert(*f);
  doc.inputs.values.push_back({*f, value});
  return true;
}

std::optional<StationDocument> parseChecked(const std::string& text, std::string& error) {
  const std::optional<Json> j = parseObject(text, error);
  if (!j) return std::nullopt;
  StationDocument doc;
  std::set<FieldId> given;
  for (auto it = j->begin(); it != j->end(); ++it) {
    switch (readNamedMember(it.key(), it.value(), doc, error)) {
      case Member::Read:
        continue;
      case Member::Refused:
        return std::nullopt;
      case Member::NotOne:
        break;
    }
    if (!readInputMember(it.key(), it.value(), doc, given, error)) return std::nullopt;
  }
  // Both members of an antenna's pair only for the type that keeps both.
  if (doc.inputs.antennaType != AntennaType::Other)
    for (const FieldId gain : {field::kRxGain, field::kTxGain})
      if (given.count(gain) != 0 && given.count(pairedField(gain)) != 0) {
        error = keyText(std::string(fieldName(pairedField(gain)).name)) + ": \"" + std::string(fieldName(gain).name) +
                "\" is given too; give one of the two (both only for antennaType \"other\")";
        return std::nullopt;
      }
  return doc;
}

double at(const FieldState& s, FieldId f) { return s.fieldValues[static_cast<std::size_t>(f)]; }

// A text member as JSON. The library escapes the C0 controls; DEL and the C1
// controls (U+0080 to U+009F, U+009B among them, which a terminal may take
// for the start of a command) are escaped too, so that neither the file nor
// the inputs shown after a failed save can steer a terminal.
std::string jsonText(const std::string& text) {
  const std::string dumped = Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
  std::string out;
  for (std::size_t i = 0; i < dumped.size(); ++i) {
    const auto byte = static_cast<unsigned char>(dumped[i]);
    const auto next = i + 1 < dumped.size() ? static_cast<unsigned char>(dumped[i + 1]) : 0;
    char escape[8];
    if (byte == 0x7f) {
      out += "\\u007f";
    } else if (byte == 0xc2 && next >= 0x80 && next <= 0x9f) {
      std::snprintf(escape, sizeof escape, "\\u%04x", next);
      out += escape;
      ++i;
    } else {
      out += dumped[i];
    }
  }
  return out;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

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

std::string stationText(const FieldState& fields, const CalcState& calc, const StationTexts& texts) {
  // Written by hand rather than by the JSON library so that the members keep
  // their screen order: the format, the antenna type, the texts of the
  // user's own, then the inputs.
  std::string out = "{\n  \"format\": \"" + std::string(kStationFormat) + "\",\n";
  out += "  \"antennaType\": \"" + std::string(antennaTypeName(fields.antennaType)) + "\"";
  const std::pair<const char*, const std::optional<std::string>*> members[] = {
      {"notes", &texts.notes}, {"place", &texts.place}, {"dxPlace", &texts.dxPlace}};
  for (const auto& [name, text] : members)
    if (*text) out += ",\n  \"" + std::string(name) + "\": " + jsonText(**text);
  for (const FieldId f : storedMembers(fields, calc)) {
    std::string number = exactNumberText(at(fields, f));
    // A typed "-0" is held as minus zero; JSON's "-0" reads as an integer,
    // which has no sign for zero, "-0.0" as the double itself.
    if (number == "-0") number = "-0.0";
    out += ",\n  \"" + std::string(fieldName(f).name) + "\": " + number;
  }
  out += "\n}\n";
  return out;
}

bool stationChangedByUser(const StationRun& run) {
  if (!run.userStoredInput) return false;
  if (run.atEnd.antennaType != run.atFirstKey.antennaType) return true;
  for (FieldId f = field::kFirstField; f <= field::kLastField; ++f)
    if (isStationInput(f) && !sameBits(at(run.atEnd, f), at(run.atFirstKey, f))) return true;
  return false;
}

std::string stationTextAfterRun(const StationRun& run) {
  FieldState written = run.atEnd;
  // What --moon filled in is the Moon of that run, not the station's: a
  // Moon input nobody changed keeps the file's value.
  for (const FieldId f :
       {field::kMoonDistance, field::kLatitude, field::kDeclination, field::kHourAngle, field::kMonthDay})
    if (sameBits(at(run.atEnd, f), at(run.atFirstKey, f)))
      written.fieldValues[static_cast<std::size_t>(f)] = at(run.fromFile, f);
  return stationText(written, run.calcAtEnd, run.file ? textsOf(*run.file) : StationTexts{});
}

}  // namespace orbivex
