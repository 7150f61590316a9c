// SPDX-License-Identifier: GPL-2.0-or-later
#include "fields/field_names.h"

#include <array>
#include <iterator>

namespace orbivex {

namespace {

constexpr std::array<FieldName, field::kLastField + 1> kNames = {{
    {"", "", ""},
    {"stage1InputLoss", "dB", "First stage input loss"},
    {"stage1LossTemperature", "degC", "First stage loss temperature"},
    {"stage1NoiseFigure", "dB", "First stage noise figure"},
    {"stage1NoiseTemperature", "K", "First stage noise temperature"},
    {"stage1Gain", "dB", "First stage gain"},
    {"stage2InputLoss", "dB", "Second stage input loss"},
    {"stage2NoiseFigure", "dB", "Second stage noise figure"},
    {"stage2NoiseTemperature", "K", "Second stage noise temperature"},
    {"stage2Gain", "dB", "Second stage gain"},
    {"stage3InputLoss", "dB", "Third stage input loss"},
    {"stage3NoiseFigure", "dB", "Third stage noise figure"},
    {"stage3NoiseTemperature", "K", "Third stage noise temperature"},
    {"stage3Gain", "dB", "Third stage gain"},
    {"antennaTemperature", "K", "Antenna temperature"},
    {"rxAntennaGain", "dBi", "RX antenna gain"},
    {"txAntennaGain", "dBi", "TX antenna gain"},
    {"rxAntennaSize", "m", "RX antenna size"},
    {"txAntennaSize", "m", "TX antenna size"},
    {"bandwidth", "Hz", "Bandwidth"},
    {"frequency", "MHz", "Frequency"},
    {"powerDbm", "dBm", "Power"},
    {"powerWatts", "W", "Power in watts"},
    {"pathDistance", "km", "Path distance"},
    {"moonDistance", "km", "Distance to the Moon"},
    {"cascadeNoiseFigure", "dB", "Overall noise figure"},
    {"cascadeNoiseTemperature", "K", "Overall noise temperature"},
    {"systemTemperature", "K", "System temperature"},
    {"mds", "dBm", "MDS"},
    {"rangeFor10dbSnr", "km", "Range for 10 dB SNR"},
    {"pathSnr", "dB", "Path SNR"},
    {"pathSignal", "dBm", "Path signal"},
    {"emeSnr", "dB", "E M E SNR"},
    {"emePathLoss", "dB", "E M E path loss"},
    {"emeSignal", "dBm", "E M E signal"},
    {"moonNoiseSnrLoss", "dB", "SNR loss to Moon noise"},
    {"mdsVolts", "V", "MDS in volts"},
    {"overallGain", "dB", "Overall gain"},
    {"pathSignalVolts", "V", "Path signal in volts"},
    {"emeSignalVolts", "V", "E M E signal in volts"},
    {"rxBeamwidth", "deg", "RX beamwidth"},
    {"txBeamwidth", "deg", "TX beamwidth"},
    {"stationLatitude", "deg", "Station latitude"},
    {"moonDeclination", "deg", "Moon declination"},
    {"moonHourAngle", "deg", "Moon hour angle"},
    {"lunarMonthDay", "day", "Lunar month day"},
    {"rawDopplerShift", "Hz", "Raw Doppler shift"},
    {"dopplerCorrection", "Hz", "Doppler correction"},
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
