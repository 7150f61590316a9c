// SPDX-License-Identifier: GPL-2.0-or-later
#include "fields/field_names.h"

#include <array>

namespace orbivex {

namespace {

constexpr std::array<FieldName, field::kLastField + 1> kNames = {{
    {"", ""},
    {"stage1InputLoss", "dB"},
    {"stage1LossTemperature", "degC"},
    {"stage1NoiseFigure", "dB"},
    {"stage1NoiseTemperature", "K"},
    {"stage1Gain", "dB"},
    {"stage2InputLoss", "dB"},
    {"stage2NoiseFigure", "dB"},
    {"stage2NoiseTemperature", "K"},
    {"stage2Gain", "dB"},
    {"stage3InputLoss", "dB"},
    {"stage3NoiseFigure", "dB"},
    {"stage3NoiseTemperature", "K"},
    {"stage3Gain", "dB"},
    {"antennaTemperature", "K"},
    {"rxAntennaGain", "dBi"},
    {"txAntennaGain", "dBi"},
    {"rxAntennaSize", "m"},
    {"txAntennaSize", "m"},
    {"bandwidth", "Hz"},
    {"frequency", "MHz"},
    {"powerDbm", "dBm"},
    {"powerWatts", "W"},
    {"pathDistance", "km"},
    {"moonDistance", "km"},
    {"cascadeNoiseFigure", "dB"},
    {"cascadeNoiseTemperature", "K"},
    {"systemTemperature", "K"},
    {"mds", "dBm"},
    {"rangeFor10dbSnr", "km"},
    {"pathSnr", "dB"},
    {"pathSignal", "dBm"},
    {"emeSnr", "dB"},
    {"emePathLoss", "dB"},
    {"emeSignal", "dBm"},
    {"moonNoiseSnrLoss", "dB"},
    {"mdsVolts", "V"},
    {"overallGain", "dB"},
    {"pathSignalVolts", "V"},
    {"emeSignalVolts", "V"},
    {"rxBeamwidth", "deg"},
    {"txBeamwidth", "deg"},
    {"stationLatitude", "deg"},
    {"moonDeclination", "deg"},
    {"moonHourAngle", "deg"},
    {"lunarMonthDay", "day"},
    {"rawDopplerShift", "Hz"},
    {"dopplerCorrection", "Hz"},
}};

}  // namespace

FieldName fieldName(FieldId f) {
  if (f < field::kFirstField || f > field::kLastField) return {};
  return kNames[static_cast<std::size_t>(f)];
}

std::optional<FieldId> fieldByName(std::string_view name) {
  for (FieldId f = field::kFirstField; f <= field::kLastField; ++f)
    if (kNames[static_cast<std::size_t>(f)].name == name) return f;
  return std::nullopt;
}

FieldId pairedField(FieldId f) {
  using namespace field;
  switch (f) {
    case kStage1NoiseFigure: return kStage1NoiseTemp;
    case kStage1NoiseTemp: return kStage1NoiseFigure;
    case kStage2NoiseFigure: return kStage2NoiseTemp;
    case kStage2NoiseTemp: return kStage2NoiseFigure;
    case kStage3NoiseFigure: return kStage3NoiseTemp;
    case kStage3NoiseTemp: return kStage3NoiseFigure;
    case kRxGain: return kRxSize;
    case kRxSize: return kRxGain;
    case kTxGain: return kTxSize;
    case kTxSize: return kTxGain;
    case kPowerDbm: return kPowerWatts;
    case kPowerWatts: return kPowerDbm;
    default: return 0;
  }
}

std::string_view antennaTypeName(AntennaType type) {
  switch (type) {
    case AntennaType::Dish: return "dish";
    case AntennaType::Yagi: return "yagi";
    case AntennaType::Other: return "other";
  }
  return "";
}

std::optional<AntennaType> antennaTypeByName(std::string_view name) {
  for (AntennaType t : {AntennaType::Dish, AntennaType::Yagi, AntennaType::Other})
    if (antennaTypeName(t) == name) return t;
  return std::nullopt;
}

}  // namespace orbivex
