// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Everything that is fixed about a field, one row each: where its six cells
// sit, the value it has at load, the limits text it starts with, the
// selection letter that jumps to it and where that letter is drawn, the
// other member of its derived pair, the engineering unit it is shown in, and
// its names outside the screens (station key and trace column, the unit its
// value is stored in, the words a listener hears). The screens' arrays and
// the name lookups are derived from this table.

#include <array>
#include <cstdint>
#include <string_view>

#include "calc/constants.h"
#include "calc/field_values.h"

namespace orbivex {

// Every field is six cells wide on the screens.
inline constexpr int kFieldCells = 6;

// A selection letter and the cell its marker is drawn in; letter '\0' when
// the field has none.
struct SelectionLetter {
  char letter = '\0';
  std::uint8_t column = 0;
  std::uint8_t row = 0;
};

// The fields whose value is rescaled into an engineering unit drawn beside
// it (one index per factor of 1000).
enum class ShownUnit : std::uint8_t { None, Bandwidth, Power, Voltage };

struct FieldRecord {
  FieldId id;
  std::uint8_t column;  // screen cell of the first of the six cells
  std::uint8_t row;
  double loadValue;             // results are overwritten by the first recalculation
  std::string_view loadLimits;  // 18 characters for an input, empty for a result
  SelectionLetter letter;
  FieldId pair;  // the member it is derived from or derives, or 0
  ShownUnit shownUnit;
  std::string_view name;   // camelCase, unique: station key and trace column
  std::string_view unit;   // the unit the value is stored in
  std::string_view words;  // the name written out for a listener
};

namespace field_records_detail {
using namespace field;
// clang-format off
inline constexpr std::array<FieldRecord, kLastField + 1> kRows = {{
    {0, 0, 0, 0, "", {}, 0, ShownUnit::None, "", "", ""},
    {kStage1Loss, 25, 7, 0, "0.000 to 25.00 dB ", {'G', 21, 7}, 0, ShownUnit::None, "stage1InputLoss", "dB", "First stage input loss"},
    {kStage1LossCelsius, 25, 8, 17, " -273 to 2000 C   ", {'C', 21, 8}, 0, ShownUnit::None, "stage1LossTemperature", "degC", "First stage loss temperature"},
    {kStage1NoiseFigure, 25, 10, 0, "0.000 to 25.00 dB ", {'H', 21, 10}, kStage1NoiseTemp, ShownUnit::None, "stage1NoiseFigure", "dB", "First stage noise figure"},
    {kStage1NoiseTemp, 25, 11, 0, "0.000 to 99999 K  ", {}, kStage1NoiseFigure, ShownUnit::None, "stage1NoiseTemperature", "K", "First stage noise temperature"},
    {kStage1Gain, 25, 13, 0, "0.000 to 50.00 dB ", {'J', 21, 13}, 0, ShownUnit::None, "stage1Gain", "dB", "First stage gain"},
    {kStage2Loss, 41, 7, 0, "0.000 to 25.00 dB ", {'K', 37, 7}, 0, ShownUnit::None, "stage2InputLoss", "dB", "Second stage input loss"},
    {kStage2NoiseFigure, 41, 10, 0, "0.000 to 25.00 dB ", {'L', 37, 10}, kStage2NoiseTemp, ShownUnit::None, "stage2NoiseFigure", "dB", "Second stage noise figure"},
    {kStage2NoiseTemp, 41, 11, 0, "0.000 to 99999 K  ", {}, kStage2NoiseFigure, ShownUnit::None, "stage2NoiseTemperature", "K", "Second stage noise temperature"},
    {kStage2Gain, 41, 13, 0, "0.000 to 50.00 dB ", {'N', 37, 13}, 0, ShownUnit::None, "stage2Gain", "dB", "Second stage gain"},
    {kStage3Loss, 56, 7, 0, "0.000 to 25.00 dB ", {'X', 53, 7}, 0, ShownUnit::None, "stage3InputLoss", "dB", "Third stage input loss"},
    {kStage3NoiseFigure, 56, 10, 0, "0.000 to 25.00 dB ", {'Y', 53, 10}, kStage3NoiseTemp, ShownUnit::None, "stage3NoiseFigure", "dB", "Third stage noise figure"},
    {kStage3NoiseTemp, 56, 11, 0, "0.000 to 99999 K  ", {}, kStage3NoiseFigure, ShownUnit::None, "stage3NoiseTemperature", "K", "Third stage noise temperature"},
    {kStage3Gain, 56, 13, 0, "0.000 to 50.00 dB ", {'Z', 53, 13}, 0, ShownUnit::None, "stage3Gain", "dB", "Third stage gain"},
    {kAntennaTemp, 12, 17, 290, "1.000 to 2000 K   ", {'A', 5, 17}, 0, ShownUnit::None, "antennaTemperature", "K", "Antenna temperature"},
    {kRxGain, 12, 18, 20.114, "17.00 to 100.0 dBi", {}, kRxSize, ShownUnit::None, "rxAntennaGain", "dBi", "RX antenna gain"},
    {kTxGain, 12, 19, 20.114, "17.00 to 100.0 dBi", {}, kTxSize, ShownUnit::None, "txAntennaGain", "dBi", "TX antenna gain"},
    {kRxSize, 27, 18, 1, "0.690 to 999.9 m  ", {'R', 2, 18}, kRxGain, ShownUnit::None, "rxAntennaSize", "m", "RX antenna size"},
    {kTxSize, 27, 19, 1, "0.690 to 999.9 m  ", {'T', 2, 19}, kTxGain, ShownUnit::None, "txAntennaSize", "m", "TX antenna size"},
    {kBandwidth, 49, 17, 1000, "1.000 to 1E08 Hz  ", {'B', 40, 17}, 0, ShownUnit::Bandwidth, "bandwidth", "Hz", "Bandwidth"},
    {kFrequency, 66, 17, constants::frequencyAtLoadMHz, "1.000 to 50000 MHz", {'F', 61, 17}, 0, ShownUnit::None, "frequency", "MHz", "Frequency"},
    {kPowerDbm, 66, 18, 40, "0.000 to 110.0 dBm", {'P', 61, 18}, kPowerWatts, ShownUnit::None, "powerDbm", "dBm", "Power"},
    {kPowerWatts, 66, 19, 10, "0.001 to 1E08 watt", {'W', 61, 19}, kPowerDbm, ShownUnit::Power, "powerWatts", "W", "Power in watts"},
    {kPathDistance, 19, 24, 100, "0.001 to 1E10 km  ", {'D', 10, 24}, 0, ShownUnit::None, "pathDistance", "km", "Path distance"},
    {kMoonDistance, 19, 26, 383000, "358320 - 407160 km", {'M', 14, 26}, 0, ShownUnit::None, "moonDistance", "km", "Distance to the Moon"},
    {kCascadeNoiseFigure, 67, 10, 1, "", {}, 0, ShownUnit::None, "cascadeNoiseFigure", "dB", "Overall noise figure"},
    {kCascadeNoiseTemp, 67, 11, 72, "", {}, 0, ShownUnit::None, "cascadeNoiseTemperature", "K", "Overall noise temperature"},
    {kSystemTemp, 58, 21, 290, "", {}, 0, ShownUnit::None, "systemTemperature", "K", "System temperature"},
    {kMds, 58, 22, -143.94, "", {}, 0, ShownUnit::None, "mds", "dBm", "MDS"},
    {kRangeFor10dB, 58, 23, 829276, "", {}, 0, ShownUnit::None, "rangeFor10dbSnr", "km", "Range for 10 dB SNR"},
    {kPathSnr, 31, 24, 89.4, "", {}, 0, ShownUnit::None, "pathSnr", "dB", "Path SNR"},
    {kPathSignal, 58, 24, 213.96, "", {}, 0, ShownUnit::None, "pathSignal", "dBm", "Path signal"},
    {kEmeSnr, 19, 27, -48, "", {}, 0, ShownUnit::None, "emeSnr", "dB", "E M E SNR"},
    {kEmePathLoss, 40, 26, 270.9, "", {}, 0, ShownUnit::None, "emePathLoss", "dB", "E M E path loss"},
    {kEmeSignal, 58, 26, -190.9, "", {}, 0, ShownUnit::None, "emeSignal", "dBm", "E M E signal"},
    {kMoonNoiseLoss, 69, 27, 0, "", {}, 0, ShownUnit::None, "moonNoiseSnrLoss", "dB", "SNR loss to Moon noise"},
    {kMdsVolts, 69, 22, 0, "", {}, 0, ShownUnit::Voltage, "mdsVolts", "V", "MDS in volts"},
    {kOverallGain, 67, 13, 12, "", {}, 0, ShownUnit::None, "overallGain", "dB", "Overall gain"},
    {kPathSignalVolts, 69, 24, 16.2, "", {}, 0, ShownUnit::Voltage, "pathSignalVolts", "V", "Path signal in volts"},
    {kEmeSignalVolts, 69, 26, 16.2, "", {}, 0, ShownUnit::Voltage, "emeSignalVolts", "V", "E M E signal in volts"},
    {kRxBeamwidth, 49, 18, 16.1, "", {}, 0, ShownUnit::None, "rxBeamwidth", "deg", "RX beamwidth"},
    {kTxBeamwidth, 49, 19, 16.1, "", {}, 0, ShownUnit::None, "txBeamwidth", "deg", "TX beamwidth"},
    {kLatitude, 25, 7, 45, "0.000 to 90.00 deg", {}, 0, ShownUnit::None, "stationLatitude", "deg", "Station latitude"},
    {kDeclination, 25, 8, 0, "-45.0 to +45.0 deg", {}, 0, ShownUnit::None, "moonDeclination", "deg", "Moon declination"},
    {kHourAngle, 25, 9, 45, "-90.0 to +90.0 deg", {}, 0, ShownUnit::None, "moonHourAngle", "deg", "Moon hour angle"},
    {kMonthDay, 25, 10, 0, "0.000 to 27.32 day", {}, 0, ShownUnit::None, "lunarMonthDay", "day", "Lunar month day"},
    {kRawShift, 57, 7, 0, "", {}, 0, ShownUnit::None, "rawDopplerShift", "Hz", "Raw Doppler shift"},
    {kCorrection, 57, 8, 0, "", {}, 0, ShownUnit::None, "dopplerCorrection", "Hz", "Doppler correction"},
}};
// clang-format on
}  // namespace field_records_detail

inline constexpr const std::array<FieldRecord, field::kLastField + 1>& kFieldRecords = field_records_detail::kRows;

// The row of field f (1..47); index 0 is an empty row.
constexpr const FieldRecord& fieldRecord(FieldId f) { return kFieldRecords[static_cast<std::size_t>(f)]; }

// The table's own invariants, checked where it is written.
consteval bool fieldRecordsConsistent() {
  for (FieldId f = 0; f <= field::kLastField; ++f) {
    const FieldRecord& r = fieldRecord(f);
    if (r.id != f) return false;
    if (r.pair != 0 && fieldRecord(r.pair).pair != f) return false;
    if (f == 0) continue;
    const bool input = f <= field::kLastMainInput || (f >= field::kFirstDopplerInput && f <= field::kLastDopplerInput);
    if (input != !r.loadLimits.empty()) return false;
    if (r.letter.letter != '\0' && (r.letter.row != r.row || r.letter.column >= r.column)) return false;
    for (FieldId g = 1; g < f; ++g) {
      if (fieldRecord(g).name == r.name) return false;
      if (r.letter.letter != '\0' && fieldRecord(g).letter.letter == r.letter.letter) return false;
    }
  }
  return true;
}
static_assert(fieldRecordsConsistent(),
              "field records: ids in order, pairs both ways, limits for inputs only, "
              "letters unique and left of their field, names unique");

}  // namespace orbivex
