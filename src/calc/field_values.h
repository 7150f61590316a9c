// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The whole numeric state of the calculator: one 64-bit real per on-screen
// value, addressed by its field id, and the names of those ids.

#include <array>
#include <cstddef>
#include <cstdint>

namespace orbivex {

using FieldId = int;                         // 1..47; index 0 is never used
using FieldValues = std::array<double, 48>;  // indexed by FieldId

// The index of field f in FieldValues and in the tables indexed by field.
constexpr std::size_t fieldIndex(FieldId f) { return static_cast<std::size_t>(f); }

enum class AntennaType : std::uint8_t { Dish = 1, Yagi = 2, Other = 3 };

// Every field by name. Inputs of the main screen come first (1..24), then its
// results (25..41), then the Doppler inputs (42..45) and results (46, 47).
namespace field {
// Receiving chain: input loss, noise figure / noise temperature and gain of
// each stage; the stage-1 loss has a physical temperature of its own.
inline constexpr FieldId kStage1Loss = 1;
inline constexpr FieldId kStage1LossCelsius = 2;
inline constexpr FieldId kStage1NoiseFigure = 3;
inline constexpr FieldId kStage1NoiseTemp = 4;
inline constexpr FieldId kStage1Gain = 5;
inline constexpr FieldId kStage2Loss = 6;
inline constexpr FieldId kStage2NoiseFigure = 7;
inline constexpr FieldId kStage2NoiseTemp = 8;
inline constexpr FieldId kStage2Gain = 9;
inline constexpr FieldId kStage3Loss = 10;
inline constexpr FieldId kStage3NoiseFigure = 11;
inline constexpr FieldId kStage3NoiseTemp = 12;
inline constexpr FieldId kStage3Gain = 13;
// Antennas and the link.
inline constexpr FieldId kAntennaTemp = 14;
inline constexpr FieldId kRxGain = 15;
inline constexpr FieldId kTxGain = 16;
inline constexpr FieldId kRxSize = 17;
inline constexpr FieldId kTxSize = 18;
inline constexpr FieldId kBandwidth = 19;
inline constexpr FieldId kFrequency = 20;
inline constexpr FieldId kPowerDbm = 21;
inline constexpr FieldId kPowerWatts = 22;
inline constexpr FieldId kPathDistance = 23;
inline constexpr FieldId kMoonDistance = 24;
// Results of the main screen.
inline constexpr FieldId kCascadeNoiseFigure = 25;
inline constexpr FieldId kCascadeNoiseTemp = 26;
inline constexpr FieldId kSystemTemp = 27;
inline constexpr FieldId kMds = 28;
inline constexpr FieldId kRangeFor10dB = 29;
inline constexpr FieldId kPathSnr = 30;
inline constexpr FieldId kPathSignal = 31;
inline constexpr FieldId kEmeSnr = 32;
inline constexpr FieldId kEmePathLoss = 33;
inline constexpr FieldId kEmeSignal = 34;
inline constexpr FieldId kMoonNoiseLoss = 35;
inline constexpr FieldId kMdsVolts = 36;
inline constexpr FieldId kOverallGain = 37;
inline constexpr FieldId kPathSignalVolts = 38;
inline constexpr FieldId kEmeSignalVolts = 39;
inline constexpr FieldId kRxBeamwidth = 40;
inline constexpr FieldId kTxBeamwidth = 41;
// The Doppler screen.
inline constexpr FieldId kLatitude = 42;
inline constexpr FieldId kDeclination = 43;
inline constexpr FieldId kHourAngle = 44;
inline constexpr FieldId kMonthDay = 45;
inline constexpr FieldId kRawShift = 46;
inline constexpr FieldId kCorrection = 47;

inline constexpr FieldId kFirstField = kStage1Loss;
inline constexpr FieldId kFirstMainInput = kStage1Loss;
inline constexpr FieldId kLastMainInput = kMoonDistance;
inline constexpr FieldId kFirstDopplerInput = kLatitude;
inline constexpr FieldId kLastDopplerInput = kMonthDay;
inline constexpr FieldId kLastField = kCorrection;
}  // namespace field

}  // namespace orbivex
