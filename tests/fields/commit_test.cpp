// SPDX-License-Identifier: GPL-2.0-or-later
// The commit of a typed entry against the limits text of its field.

#include "fields/commit.h"

#include <gtest/gtest.h>

namespace orbivex {
namespace {

TEST(Commit, EntriesAreCheckedAgainstTheLimitsTextBothEndsIncluded) {
  struct Case {
    FieldId field;
    const char* typed;  // the six cells as read back
    bool stored;
    double value;  // what is stored
  };
  const Case cases[] = {
      // " -273 to 2000 C   ": the maximum's five characters are "2000 "; its
      // trailing blank is dropped, or the maximum would not read and every
      // temperature above 0 would be refused.
      {field::kStage1LossCelsius, "2000  ", true, 2000},
      {field::kStage1LossCelsius, "2001  ", false, 0},
      {field::kStage1LossCelsius, "-273  ", true, -273},
      {field::kStage1LossCelsius, "-274  ", false, 0},
      {field::kStage1LossCelsius, " 1999.", true, 1999},
      // "1.000 to 2000 K   ": the same blank after the maximum.
      {field::kAntennaTemp, "2000  ", true, 2000},
      {field::kAntennaTemp, "2000.1", false, 0},
      {field::kAntennaTemp, "1     ", true, 1},
      {field::kAntennaTemp, "0.999 ", false, 0},
      // "0.000 to 25.00 dB ": a maximum without a blank.
      {field::kStage1Loss, "25    ", true, 25},
      {field::kStage1Loss, "25.01 ", false, 0},
      {field::kStage1Loss, "2.5E1 ", true, 25},
      {field::kStage1Loss, "1E2   ", false, 0},
      // "358320 - 407160 km": six-character numbers for the Moon distance only.
      {field::kMoonDistance, "358320", true, 358320},
      {field::kMoonDistance, "407160", true, 407160},
      {field::kMoonDistance, "358319", false, 0},
      {field::kMoonDistance, "407161", false, 0},
      // Malformed texts.
      {field::kStage1Loss, "12 5  ", false, 0},
      {field::kStage1Loss, "1E    ", false, 0},
      {field::kStage1Loss, "      ", false, 0},
      {field::kStage1Loss, ".     ", true, 0},
  };
  // A refused entry keeps the value.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "field " << c.field << " '" << c.typed << "'");
    FieldState fields;
    FaultMonitor monitor;
    const double old = fields.fieldValues[static_cast<std::size_t>(c.field)];
    const CommitOutcome got = commitEntry(fields, monitor, c.field, c.typed);
    EXPECT_EQ(got == CommitOutcome::Stored, c.stored);
    const double now = fields.fieldValues[static_cast<std::size_t>(c.field)];
    EXPECT_EQ(now, c.stored ? c.value : old);
  }
}

TEST(Commit, BandwidthAndPowerAreTypedInTheUnitShown) {
  FieldState fields;
  FaultMonitor monitor;
  fields.bandwidthUnit = 5;  // " kHz"
  ASSERT_EQ(commitEntry(fields, monitor, field::kBandwidth, "2.5   "), CommitOutcome::Stored);
  EXPECT_DOUBLE_EQ(fields.fieldValues[field::kBandwidth], 2500.000025);
  fields.powerUnit = 3;  // " mW"
  ASSERT_EQ(commitEntry(fields, monitor, field::kPowerWatts, "500   "), CommitOutcome::Stored);
  EXPECT_DOUBLE_EQ(fields.fieldValues[field::kPowerWatts], 0.5);
  // The limits are in the base unit: 1E08 Hz is 100000 kHz, not more.
  EXPECT_EQ(commitEntry(fields, monitor, field::kBandwidth, "100001"), CommitOutcome::Refused);
  // As stored, the number is taken in hertz and watts.
  ASSERT_EQ(commitEntry(fields, monitor, field::kPowerWatts, "500   ", EntryUnits::AsStored), CommitOutcome::Stored);
  EXPECT_EQ(fields.fieldValues[field::kPowerWatts], 500.0);
}

}  // namespace
}  // namespace orbivex
