// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where every field sits on the screen, the selection letters, the unit
// texts, and the mutable state of the fields: their values, their limits
// texts and the unit last chosen for the fields whose unit follows their size.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/constants.h"
#include "calc/field_values.h"
#include "fields/limits_text.h"

namespace orbivex {

// Screen cell (column, row) of the first of a field's six cells; index 0 unused.
inline constexpr std::array<std::uint8_t, 48> fieldColumn = {
    0,                                              //
    25, 25, 25, 25, 25, 41, 41, 41, 41, 56, 56, 56,  // 1..12
    56, 12, 12, 12, 27, 27, 49, 66, 66, 66, 19, 19,  // 13..24
    67, 67, 58, 58, 58, 31, 58, 19, 40, 58, 69, 69,  // 25..36
    67, 69, 69, 49, 49, 25, 25, 25, 25, 57, 57};     // 37..47
inline constexpr std::array<std::uint8_t, 48> fieldRow = {
    0,                                        //
    7,  8,  10, 11, 13, 7,  10, 11, 13, 7,  10, 11,  // 1..12
    13, 17, 18, 19, 18, 19, 17, 17, 18, 19, 24, 26,  // 13..24
    10, 11, 21, 22, 23, 24, 24, 27, 26, 26, 27, 22,  // 25..36
    13, 24, 26, 18, 19, 7,  8,  9,  10, 7,  8};      // 37..47

// Selection letters k = 1..19 in the order they are matched, the field each
// selects and the cell where its marker is drawn; index 0 unused.
inline constexpr std::array<char, 20> letterKey = {'\0', 'G', 'C', 'H', 'J', 'K', 'L', 'N', 'X', 'Y', 'Z',
                                                   'A',  'R', 'T', 'B', 'F', 'P', 'W', 'D', 'M'};
inline constexpr std::array<std::uint8_t, 20> letterField = {0,  1,  2,  3,  5,  6,  7,  9,  10, 11,
                                                             13, 14, 17, 18, 19, 20, 21, 22, 23, 24};
// The field a selection letter selects; 0 for any other character.
constexpr FieldId fieldOfLetter(char letter) {
  for (std::size_t k = 1; k < letterKey.size(); ++k)
    if (letterKey[k] == letter) return letterField[k];
  return 0;
}
inline constexpr std::array<std::uint8_t, 20> letterColumn = {0,  21, 21, 21, 21, 37, 37, 37, 53, 53,
                                                              53, 5,  2,  2,  40, 61, 61, 61, 10, 14};
inline constexpr std::array<std::uint8_t, 20> letterRow = {0,  7,  8,  10, 13, 7,  10, 13, 7,  10,
                                                           13, 17, 18, 19, 17, 17, 18, 19, 24, 26};

// Unit texts by unit index (4 is the base unit, each step a factor of 1000).
// Only the indexes the fields can reach have a text.
inline constexpr std::array<std::string_view, 7> bandwidthUnitText = {"", "", "", "", " Hz ", " kHz", " MHz"};
inline constexpr std::array<std::string_view, 7> powerUnitText = {"", "", "", " mW", " W ", " kW", " MW"};
inline constexpr std::array<std::string_view, 7> voltageUnitText = {" pV", " nV", " \xE6V", " mV", " V ", " kV", ""};
// What one shown unit is worth in the base unit, for typing bandwidth and
// power in the unit shown. The kilo entry carries the extra 0.00001 that the
// calculator has always applied.
inline constexpr std::array<double, 7> unitMultiplier = {0.0, 0.0, 0.0, 0.001, 1.0, 1000.00001, 1000000.0};

// Values at load; results are overwritten by the first recalculation.
inline constexpr FieldValues initialFieldValues = {
    0,                                                     // unused
    0, 17, 0, 0, 0, 0, 0, 0, 0, 0,                         // 1..10: stage data
    0, 0, 0, 290, 20.114, 20.114, 1, 1, 1000, constants::frequencyAtLoadMHz,  // 11..20
    40, 10, 100, 383000, 1, 72, 290, -143.94, 829276, 89.4,  // 21..30
    213.96, -48, 270.9, -190.9, 0, 0, 12, 16.2, 16.2, 16.1,  // 31..40
    16.1, 45, 0, 45, 0, 0, 0};                             // 41..47

// Limits texts at load, 18 characters each: entries 1..24 belong to fields
// 1..24, entries 25..28 to the Doppler fields 42..45; index 0 unused.
inline constexpr std::array<std::string_view, 29> initialLimitsText = {
    "",
    "0.000 to 25.00 dB ",  // 1
    " -273 to 2000 C   ",  // 2
    "0.000 to 25.00 dB ",  // 3
    "0.000 to 99999 K  ",  // 4
    "0.000 to 50.00 dB ",  // 5
    "0.000 to 25.00 dB ",  // 6
    "0.000 to 25.00 dB ",  // 7
    "0.000 to 99999 K  ",  // 8
    "0.000 to 50.00 dB ",  // 9
    "0.000 to 25.00 dB ",  // 10
    "0.000 to 25.00 dB ",  // 11
    "0.000 to 99999 K  ",  // 12
    "0.000 to 50.00 dB ",  // 13
    "1.000 to 2000 K   ",  // 14
    "17.00 to 100.0 dBi",  // 15
    "17.00 to 100.0 dBi",  // 16
    "0.690 to 999.9 m  ",  // 17
    "0.690 to 999.9 m  ",  // 18
    "1.000 to 1E08 Hz  ",  // 19
    "1.000 to 50000 MHz",  // 20
    "0.000 to 110.0 dBm",  // 21
    "0.001 to 1E08 watt",  // 22
    "0.001 to 1E10 km  ",  // 23
    "358320 - 407160 km",  // 24
    "0.000 to 90.00 deg",  // 25: field 42
    "-45.0 to +45.0 deg",  // 26: field 43
    "-90.0 to +90.0 deg",  // 27: field 44
    "0.000 to 27.32 day",  // 28: field 45
};

// Gain limits by antenna type (index 1 dish, 2 Yagi, 3 other) at load.
inline constexpr std::array<std::string_view, 4> initialGainMinText = {"", "17.00", "7.500", "0.000"};
inline constexpr std::array<std::string_view, 4> initialGainMaxText = {"", "100.0", "23.00", "100.0"};

inline constexpr std::string_view kilometresText = "km         ";
inline constexpr std::string_view lightYearsText = "Light years";

struct FieldState {
  FieldValues fieldValues;
  AntennaType antennaType = AntennaType::Dish;
  std::array<std::string, 29> limitsText;  // 1..28, 18 characters each
  // The unit the bandwidth and the power in watts were last drawn in (an
  // entry is typed in it), and that of the voltages.
  std::int16_t bandwidthUnit = 0;
  std::int16_t powerUnit = 0;
  std::int16_t voltageUnit = 0;
  // Minimum and maximum gain texts by antenna type 1..3, 5 characters each.
  std::array<std::string, 4> gainMinText;
  std::array<std::string, 4> gainMaxText;

  FieldState();
};

}  // namespace orbivex
