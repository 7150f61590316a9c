// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Station files: the inputs of a station as JSON, one named key per input in
// the unit the field stores, loaded at start-up and written back at the end.
//
//   {"format": "orbivex-station-1", "antennaType": "dish", "frequency": 1296,
//    "rxAntennaSize": 3, ...}
//
// Either member of a derived pair may be given (stage1NoiseFigure or
// stage1NoiseTemperature, rxAntennaGain or rxAntennaSize, powerDbm or
// powerWatts), not both. Keys left out keep their start-up values.

#include <optional>
#include <string>

#include "fields/field_table.h"
#include "fields/input_set.h"

namespace orbivex {

inline constexpr const char* kStationFormat = "orbivex-station-1";

// The inputs of a station file's text; on failure a one-line reason naming
// the key (without the file's name).
std::optional<InputSet> parseStation(const std::string& text, std::string& error);

// The station's text for the current state: the antenna type, every input
// of the main screen but one member of each pair (the noise figures, the
// antenna gains, the power in watts), and the four Doppler inputs; values in
// round-trip precision.
std::string stationText(const FieldState& fields);

}  // namespace orbivex
