// SPDX-License-Identifier: GPL-2.0-or-later
#include "schedule/schedule.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/link.h"
#include "ephemeris/moon.h"
#include "ephemeris/place.h"
#include "ephemeris/utc_time.h"
#include "support/schedule_budget.h"

namespace orbivex {
namespace {

double utc(const char* text) {
  std::string error;
  const std::optional<double> jd = parseUtcTime(text, error);
  EXPECT_TRUE(jd.has_value()) << error;
  return jd.value_or(0.0);
}

GeoPosition locator(const char* text) {
  std::string error;
  const std::optional<GeoPosition> p = parsePlace(text, error);
  EXPECT_TRUE(p.has_value()) << error;
  return p.value_or(GeoPosition{});
}

// Two places from a start, with the example budget.
ScheduleRequest pair(const char* home, const char* dx, const char* start, double hours, double minutes) {
  ScheduleRequest r;
  r.home = locator(home);
  r.dx = locator(dx);
  r.startJulianDay = utc(start);
  r.spanHours = hours;
  r.stepMinutes = minutes;
  testing::setExampleBudget(r);
  return r;
}

// Linear polarization repeats every 180 degrees: the difference of the two
// parallactic angles folds into -90 to 90.
TEST(PolarizationOffset, FoldsTheDifferenceOfTheParallacticAngles) {
  struct Case {
    double home, dx, offset;
  };
  const Case cases[] = {{10, 0, 10},  {0, 10, -10},  {100, 0, -80}, {0, 100, 80}, {170, -170, -20}, {-170, 170, 20},
                        {90, -90, 0}, {45, -45, 90}, {-45, 45, 90}, {179, -1, 0}, {30, 30, 0},      {-120, 60, 0}};
  for (const Case& c : cases)
    EXPECT_NEAR(polarizationOffset(c.home, c.dx), c.offset, 1e-9) << c.home << " less " << c.dx;
}

// Two weeks at ten minutes: 2,017 moments from the start to the end, each
// step apart, for the pair the screen is shown with.
TEST(Schedule, HasARowEveryStepFromTheStartToTheEnd) {
  const ScheduleRequest r = pair("JO01ab", "FN42aa", "2026-12-22T18:00Z", 14 * 24, 10);
  const Schedule s = buildSchedule(r);
  ASSERT_EQ(s.rows.size(), 2017u);
  for (std::size_t i = 0; i < s.rows.size(); ++i)
    ASSERT_NEAR(s.rows[i].julianDay, r.startJulianDay + double(i) * 10.0 / 1440.0, 1e-9) << i;
  EXPECT_EQ(s.days.size(), 15u);
}

// What each row says is what the ephemeris says of the two stations at its
// moment: the distances, elevations and the mutual flag, the path-loss
// change against the span's closest Moon (0 there, never below), and the
// SNR of the budget with the Moon distance the geometric mean of the two.
TEST(Schedule, RowsFollowTheEphemerisAndTheBudget) {
  const ScheduleRequest r = pair("JO01ab", "FN42aa", "2026-12-22T18:00Z", 72, 30);
  const Schedule s = buildSchedule(r);
  double smallestChange = 1e9;
  for (const ScheduleRow& row : s.rows) {
    SCOPED_TRACE(::testing::Message() << "JD " << row.julianDay);
    const MoonView home = moonView(r.home, row.julianDay);
    const MoonView dx = moonView(r.dx, row.julianDay);
    EXPECT_NEAR(row.homeDistanceKm, home.distanceKm, 0.05);
    EXPECT_NEAR(row.dxDistanceKm, dx.distanceKm, 0.05);
    EXPECT_NEAR(row.homeElevation, home.altitude, 1e-4);
    EXPECT_NEAR(row.dxElevation, dx.altitude, 1e-4);
    EXPECT_EQ(row.mutual, home.altitude >= 0 && dx.altitude >= 0);
    EXPECT_NEAR(row.echoDopplerHz, echoDopplerHz(home, 1296.0), 0.1);
    EXPECT_GE(row.pathLossChange, 0.0);
    smallestChange = std::min(smallestChange, row.pathLossChange);
    FieldValues values = r.budget;
    values[field::kMoonDistance] = std::sqrt(home.distanceKm * dx.distanceKm);
    double moonNoise = 0;
    computeEme(r.antennaType, values, moonNoise);
    EXPECT_NEAR(row.emeSnr, values[field::kEmeSnr], 1e-6);
  }
  EXPECT_DOUBLE_EQ(smallestChange, 0.0);
  // Over three days the Moon's distance changes by a few thousand km: a few
  // tenths of a dB of path loss, twice the change of one distance's square.
  const ScheduleRow& first = s.rows.front();
  const ScheduleRow& last = s.rows.back();
  EXPECT_NEAR(last.pathLossChange - first.pathLossChange,
              20.0 * std::log10(last.homeDistanceKm * last.dxDistanceKm / (first.homeDistanceKm * first.dxDistanceKm)),
              1e-9);
}

// The windows lie where the rows say both ends see the Moon, their edges
// where the lower end crosses its minimum; the best moment is the mutual
// row of the highest SNR; the days add up the windows' hours.
TEST(Schedule, WindowsBestMomentAndDaysAgreeWithTheRows) {
  struct Case {
    const char* home;
    const char* dx;
    double homeMinimum, dxMinimum;
  };
  const Case cases[] = {{"JO01ab", "FN42aa", 0, 0}, {"JO01ab", "FN42aa", 10, 5}, {"QF56", "JO65", 0, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.home << " " << c.dx);
    ScheduleRequest r = pair(c.home, c.dx, "2027-03-10T00:00Z", 5 * 24, 10);
    r.homeMinimumElevation = c.homeMinimum;
    r.dxMinimumElevation = c.dxMinimum;
    const Schedule s = buildSchedule(r);
    ASSERT_FALSE(s.windows.empty());
    double hours = 0;
    for (const MutualWindow& w : s.windows) {
      EXPECT_LT(w.startJulianDay, w.endJulianDay + 1e-9);
      hours += (w.endJulianDay - w.startJulianDay) * 24;
      for (const double edge : {w.startJulianDay, w.endJulianDay}) {
        const bool cut = (edge == w.startJulianDay && w.fromStart) || (edge == w.endJulianDay && w.toEnd);
        if (cut) continue;
        const MoonView home = moonView(r.home, edge);
        const MoonView dx = moonView(r.dx, edge);
        EXPECT_NEAR(std::min(home.altitude - c.homeMinimum, dx.altitude - c.dxMinimum), 0.0, 0.01);
      }
    }
    double dayHours = 0;
    for (const ScheduleDay& d : s.days) dayHours += d.mutualHours;
    EXPECT_NEAR(dayHours, hours, 1e-6);
    ASSERT_TRUE(s.best.has_value());
    for (const ScheduleRow& row : s.rows) {
      bool inside = false;
      for (const MutualWindow& w : s.windows)
        inside = inside || (row.julianDay >= w.startJulianDay - 1e-9 && row.julianDay <= w.endJulianDay + 1e-9);
      EXPECT_EQ(row.mutual, inside) << row.julianDay;
      if (row.mutual) {
        EXPECT_LE(row.emeSnr, s.rows[*s.best].emeSnr);
      }
    }
    EXPECT_TRUE(s.rows[*s.best].mutual);
  }
}

// Spans and steps out of range are held to the limits; a span of nothing
// is the start alone; nothing that is not a number gets through.
TEST(Schedule, HoldsTheSpanAndStepToTheirLimits) {
  struct Case {
    double hours, minutes;
    std::size_t rows;
  };
  const Case cases[] = {{0, 10, 1},
                        {-5, 10, 1},
                        {1, 0.01, 61},  // a step of a minute at the least
                        {48, 1e9, 3},   // and a day at the most
                        {std::nan(""), 10, 1},
                        {1, std::nan(""), 61}};
  for (const Case& c : cases) {
    const Schedule s = buildSchedule(pair("JO01ab", "FN42aa", "2026-12-22T18:00Z", c.hours, c.minutes));
    EXPECT_EQ(s.rows.size(), c.rows) << c.hours << " h at " << c.minutes << " min";
  }
}

}  // namespace
}  // namespace orbivex
