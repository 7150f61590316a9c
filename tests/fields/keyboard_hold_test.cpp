// SPDX-License-Identifier: GPL-2.0-or-later
// What a station may hold outside its limits texts: only what the keyboard
// itself can leave in a field (values that follow other inputs without
// being checked again), and nothing beyond it.

#include <gtest/gtest.h>

#include "calc/antenna.h"
#include "calc/link.h"
#include "fields/commit.h"
#include "fields/input_set.h"

namespace orbivex {
namespace {

using namespace field;

// The start-up state with `type` and `mhz` applied, as a station loads them.
FieldState stationAt(AntennaType type, double mhz) {
  FieldState s;
  EXPECT_FALSE(checkInputs(InputSet{type, {{kFrequency, mhz}}}, s).has_value());
  return s;
}

TEST(KeyboardCanHold, OnlyWhatTheKeyboardCanLeaveOutsideTheLimitsText) {
  struct Case {
    const char* what;
    AntennaType type;
    double mhz;
    FieldId field;
    double value;  // NaN: computed below from the state
    bool held;
  };
  // A Yagi at 26530 MHz: its true minimum boom 0.23 wavelengths (2.6 mm)
  // shows as "0.003" (rounded up); a change of frequency pulls a boom to
  // 1.005 times the true minimum, under the text.
  const double yagiMin = 0.23 * wavelengthFor(26530);
  const Case cases[] = {
      {"a boom pulled just inside the true range", AntennaType::Yagi, 26530, kRxSize, 1.005 * yagiMin, true},
      {"a boom below the true range", AntennaType::Yagi, 26530, kRxSize, 0.99 * yagiMin, false},
      {"a gain derived from the smallest boom at 144 MHz", AntennaType::Yagi, 144, kRxGain, 7.4966, true},
      {"a Yagi gain no boom gives", AntennaType::Yagi, 144, kRxGain, 5, false},
      {"a gain of type other typed at 24 GHz, now at 1 MHz", AntennaType::Other, 1, kRxGain, 90, true},
      {"a gain of type other above any maximum", AntennaType::Other, 1, kRxGain, 100.5, false},
      {"a negative gain of type other", AntennaType::Other, 1, kTxGain, -1, false},
      {"the size type other keeps for a dish", AntennaType::Other, 1296, kRxSize, 3, true},
      {"a size no antenna has", AntennaType::Other, 1296, kRxSize, 2000, false},
      {"a frequency outside its limits", AntennaType::Dish, 1296, kFrequency, 60000, false},
      {"a noise figure derived from 99999 K", AntennaType::Dish, 1296, kStage1NoiseFigure, 25.39, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FieldState s = stationAt(c.type, c.mhz);
    if (c.field == kRxSize && c.type == AntennaType::Yagi) {
      EXPECT_FALSE(withinLimits(s, c.field, c.value)) << "the case is outside the text";
    }
    EXPECT_EQ(keyboardCanHold(s, c.field, c.value), c.held);
  }
}

TEST(KeyboardCanHold, APathDistanceRaisedToTheFarFieldIsHeld) {
  // At 9026 MHz the far field of the start-up dishes is 0.0602 km, which
  // the limits text shows as "0.060" or above: the distance raised to it
  // exactly is held, a little less is not.
  FieldState s;
  ASSERT_FALSE(checkInputs(InputSet{std::nullopt, {{kFrequency, 9026}}}, s).has_value());
  const double far = farFieldDistance(s.fieldValues, wavelengthFor(9026));
  EXPECT_TRUE(keyboardCanHold(s, kPathDistance, far));
  EXPECT_FALSE(keyboardCanHold(s, kPathDistance, far * 0.999));
}

}  // namespace
}  // namespace orbivex
