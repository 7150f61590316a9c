// SPDX-License-Identifier: GPL-2.0-or-later
#include "ephemeris/utc_time.h"

#include <gtest/gtest.h>

namespace orbivex {
namespace {

// Julian days of published calendar dates (the Julian day tables of the
// astronomical almanacs) and of the system clock's epoch.
TEST(UtcTime, ReadsIsoTimesToJulianDays) {
  struct Case {
    const char* text;
    double julianDay;
  };
  // Julian days begin at noon, so midnight falls on a half: 2026-12-22 starts at 2461396.5 and
  // 18:00 adds 0.75. For 1957-10-04, 19:26:24 is 69984 seconds or 0.81 day, added to 2436115.5.
  // Seconds and their fraction are optional, and t and z may be small letters.
  const Case cases[] = {
      {"2000-01-01T12:00Z", 2451545.0},
      {"1970-01-01T00:00Z", 2440587.5},
      {"1999-01-01T00:00:00Z", 2451179.5},
      {"1988-01-27T00:00+00:00", 2447187.5},
      {"1987-06-19T12:00:00+00:00", 2446966.0},
      {"1600-01-01T00:00Z", 2305447.5},
      {"1957-10-04T19:26:24Z", 2436116.31},
      {"2024-02-29T00:00z", 2460369.5},
      {"2024-03-01t00:00Z", 2460370.5},
      {"2026-12-22T18:00Z", 2461397.25},
      {"2000-01-01T12:00:30Z", 2451545.0 + 30.0 / 86400.0},
      {"2000-01-01T12:00:00.5Z", 2451545.0 + 0.5 / 86400.0},
      {"2000-02-28T23:59:59Z", 2451603.5 - 1.0 / 86400.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    std::optional<double> jd = parseUtcTime(c.text, error);
    ASSERT_TRUE(jd.has_value()) << error;
    // A hundredth of a second.
    EXPECT_NEAR(*jd, c.julianDay, 1e-7);
  }
}

// Text that does not fit the layout gets the general form line; text that fits but holds an
// impossible value gets a reason for that one field.
TEST(UtcTime, RefusesWithALineNamingTheTextAndTheReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const char* form = "expected YYYY-MM-DDTHH:MM[:SS]Z (UTC), for example 2026-12-22T18:00Z";
  // The last day named follows the month and the year, 28 for February 2025 and 30 for April. Hour
  // 24 and second 60 are refused, so neither the end of a day nor a leap second can be written
  // that way. A missing zone and a zone other than UTC have separate reasons.
  const Case cases[] = {
      {"2026-12-22T18:00", "no time zone: end it with Z or +00:00 (UTC)"},
      {"2026-12-22T18:00:00", "no time zone: end it with Z or +00:00 (UTC)"},
      {"2026-12-22T18:00+01:00", "only UTC is accepted: end it with Z or +00:00"},
      {"2026-12-22T18:00-05:00", "only UTC is accepted: end it with Z or +00:00"},
      {"2026-13-01T00:00Z", "month out of range (01 to 12)"},
      {"2026-00-01T00:00Z", "month out of range (01 to 12)"},
      {"2025-02-29T00:00Z", "day out of range (01 to 28)"},
      {"2026-04-31T00:00Z", "day out of range (01 to 30)"},
      {"2026-12-22T24:00Z", "hour out of range (00 to 23)"},
      {"2026-12-22T18:60Z", "minute out of range (00 to 59)"},
      {"2026-12-22T18:00:60Z", "second out of range (00 to 59)"},
      {"1500-01-01T00:00Z", "year out of range (1583 or later, the Gregorian calendar)"},
      {"2026-12-22 18:00Z", form},
      {"2026-12-22T18Z", form},
      {"26-12-22T18:00Z", form},
      {"2026-12-22T18:00:5Z", form},
      {"2026-12-22T18:00:00.Z", form},
      {"2026-12-22T18:00ZZ", form},
      {"2026-12-22", form},
      {"now", form},
      {"", form},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<double> jd = parseUtcTime(c.text, error);
    // The value is dereferenced only if the check fails, when there is one to show.
    EXPECT_FALSE(jd.has_value()) << c.text << " gave " << *jd;
    EXPECT_EQ(error, "invalid time '" + std::string(c.text) + "': " + c.reason);
  }
}

TEST(UtcTime, SystemClockSecondsCountFromTheEpoch) {
  EXPECT_DOUBLE_EQ(julianDayFromUnixSeconds(0.0), 2440587.5);
  // 946728000 / 86400 is 10957.5 days, which added to 2440587.5 gives 2451545.
  EXPECT_DOUBLE_EQ(julianDayFromUnixSeconds(946728000.0), 2451545.0);  // 2000-01-01 12:00
  std::string error;
  // 2026-12-22 18:00 is 1797962400 seconds after the epoch.
  EXPECT_NEAR(julianDayFromUnixSeconds(1797962400.0), *parseUtcTime("2026-12-22T18:00Z", error), 1e-8);
}

// Julian days back to calendar text: the epoch, the turn of a leap century
// and of a century without a leap day, leap days, the first Gregorian year,
// and rounding to the nearest second.
TEST(UtcTime, TextOfAJulianDay) {
  struct Case {
    double julianDay;
    const char* text;
  };
  // The last four rows lie 0.4 and 0.6 second before noon and before midnight. At midnight,
  // rounding up has to carry through the hour into the day, month and year: 0.4 second before 2000
  // reads as 2000-01-01T00:00:00Z. The row of 1582 is checked in this direction only, as the
  // parser's own message asks for 1583 or later.
  const Case cases[] = {
      {2451545.0, "2000-01-01T12:00:00Z"},
      {2440587.5, "1970-01-01T00:00:00Z"},
      {2451603.5, "2000-02-29T00:00:00Z"},
      {2415079.5, "1900-03-01T00:00:00Z"},
      {2488128.5, "2100-03-01T00:00:00Z"},
      {2488127.5, "2100-02-28T00:00:00Z"},
      {2461099.5 + 0.75, "2026-02-28T18:00:00Z"},
      {2299160.5, "1582-10-15T00:00:00Z"},
      {2463693.1223958335, "2033-04-05T14:56:15Z"},
      {2451545.0 - 0.4 / 86400.0, "2000-01-01T12:00:00Z"},
      {2451545.0 - 0.6 / 86400.0, "2000-01-01T11:59:59Z"},
      {2451544.5 - 0.4 / 86400.0, "2000-01-01T00:00:00Z"},
      {2451544.5 - 0.6 / 86400.0, "1999-12-31T23:59:59Z"},
  };
  for (const Case& c : cases) EXPECT_EQ(utcText(c.julianDay), c.text) << c.julianDay;
  // Every day of four centuries reads back to its own Julian day.
  std::string error;
  // Runs from 1900-01-01 to 2300-01-01. Halves and whole days are exact in a double, so the
  // repeated addition does not drift.
  for (double jd = 2415020.5; jd < 2561118.5; jd += 1.0) {
    // A quarter day after midnight is 06:00:00, a whole second, so the rounding in the text loses
    // nothing and the value can be compared on the way back.
    const std::string text = utcText(jd + 0.25);
    const std::optional<double> back = parseUtcTime(text, error);
    // Fatal checks stop at the first bad day, where the others could report the same fault for
    // thousands of days.
    ASSERT_TRUE(back.has_value()) << text << ": " << error;
    ASSERT_NEAR(*back, jd + 0.25, 1e-7) << text;
  }
}

}  // namespace
}  // namespace orbivex
