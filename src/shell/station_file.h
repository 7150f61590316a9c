// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Station files: the inputs of a station as JSON, one named key per input in
// the unit the field stores, loaded at start-up and written back at the end.
//
//   {"format": "orbivex-station-1", "antennaType": "dish", "frequency": 1296,
//    "rxAntennaSize": 3, "notes": "G4XYZ IO91 3 m dish", ...}
//
// Either member of a derived pair may be given (stage1NoiseFigure or
// stage1NoiseTemperature, rxAntennaGain or rxAntennaSize, powerDbm or
// powerWatts), not both. Keys left out keep their start-up values. "notes"
// is the user's own text, kept as it is.

#include <optional>
#include <string>

#include "calc/calc_state.h"
#include "fields/field_table.h"
#include "fields/input_set.h"

namespace orbivex {

inline constexpr const char* kStationFormat = "orbivex-station-1";

// A station is one flat object; nesting this deep is no station, and is
// refused before the JSON library, which recurses per level, sees it.
inline constexpr int kStationNestingLimit = 8;

// The longest place text a station file may give.
inline constexpr std::size_t kStationPlaceLength = 100;

struct StationDocument {
  InputSet inputs;  // in the file's order
  std::optional<std::string> notes;
  // The home station's place and the DX station's, for the EME schedule:
  // a locator or LAT,LON as --moon and --dx take them, read when they are
  // used; kept as written.
  std::optional<std::string> place;
  std::optional<std::string> dxPlace;
};

// The station of a file's bytes; on failure nullopt and a one-line reason
// (printable ASCII, outside text quoted and cut short, without the file's
// name), with the line and column for a syntax error.
std::optional<StationDocument> parseStationDocument(const std::string& text, std::string& error);

// The inputs alone.
std::optional<InputSet> parseStation(const std::string& text, std::string& error);

// The texts of the user's own a station keeps as they are.
struct StationTexts {
  std::optional<std::string> notes;
  std::optional<std::string> place;
  std::optional<std::string> dxPlace;
};
inline StationTexts textsOf(const StationDocument& doc) { return {doc.notes, doc.place, doc.dxPlace}; }

// The station's text for a state: the antenna type, the texts when given,
// and of the inputs of both screens every one but one member of each pair,
// the one the state holds and derives the other from (storedMembers), so
// that loading the text gives back the state bit for bit; numbers in their
// shortest round-trip form.
std::string stationText(const FieldState& fields, const CalcState& calc, const StationTexts& texts = {});

// What a run did to the station of a file.
struct StationRun {
  const StationDocument* file = nullptr;  // what was loaded; nullptr when there was no file
  FieldState fromFile;                    // the start-up state with the file's inputs alone
  FieldState atFirstKey;                  // the state the first key found (with --moon values)
  FieldState atEnd;
  CalcState calcAtEnd;
  // An entry the user typed was stored, or another antenna type chosen.
  bool userStoredInput = false;
};

// True when the user changed an input: stored a typed entry or chose
// another antenna type, and the inputs are now other than at the first
// key. A refused entry, an entry of the value held, moving between fields
// and screens change nothing.
bool stationChangedByUser(const StationRun& run);

// The text to write after `run`: the state at the end, but for the Moon's
// inputs that --moon filled in and nobody changed, which keep the file's
// values. The notes are kept.
std::string stationTextAfterRun(const StationRun& run);

}  // namespace orbivex
