// SPDX-License-Identifier: GPL-2.0-or-later
// --moon and --at: the Moon's values in the fields, or their nearest limit
// with a line saying why; bad places and times as one-line errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "process.h"
#ifdef ORBIVEX_HAVE_EPHEMERIS
#include "ephemeris/moon.h"
#include "ephemeris/utc_time.h"
#endif

namespace orbivex::testing {
namespace {

#ifdef ORBIVEX_HAVE_EPHEMERIS
TEST(MoonOption, BadPlacesAndTimesAreOneLineErrors) {
  struct Case {
    const char* args;
    const char* error;
  };
  const Case cases[] = {{"--moon XX99", "locator 'XX99'"},
                        {"--moon JO0", "locator 'JO0'"},
                        {"--moon JO01a", "locator 'JO01a'"},
                        {"--moon 95,0", "95,0"},
                        {"--moon JO01 --at 2026-13-01T00:00Z", "--at"},
                        {"--moon JO01 --at yesterday", "--at"},
                        {"--at 2026-12-22T18:00Z", "--at needs --moon"}};
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_EQ(runBinary(std::string("--headless ") + c.args, &errors), 2) << c.args;
    EXPECT_NE(errors.find(c.error), std::string::npos) << c.args << ": " << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << c.args << ": " << errors;
  }
}

TEST(MoonOption, TheMoonsValuesFillTheFieldsOrTheirNearestLimit) {
  // Hour by hour over a day at JO01 (51.5 N, 1 E): one time with the Moon up
  // and well within the field's hour angles, one with it down.
  const GeoPosition place{51.5, 1.0};
  const double start = julianDayFromCalendar(2026, 12, 22, 0, 0, 0);
  double up = 0, down = 0;
  for (int h = 0; h < 24; ++h) {
    const MoonView v = moonView(place, start + h / 24.0);
    if (v.altitude > 10 && std::fabs(v.hourAngle) < 80 && up == 0) up = h;
    if (v.altitude < -10 && down == 0) down = h;
  }
  ASSERT_GT(up + down, 0);
  auto at = [](double hour) {
    char text[40];
    std::snprintf(text, sizeof text, "2026-12-22T%02d:00Z", static_cast<int>(hour));
    return std::string(text);
  };
  Scratch s;
  const std::string report = s.path("r.json");
  std::string errors;
  ASSERT_EQ(runBinary("--headless --moon 51.5,1 --at " + at(up) + " --report " + report, &errors), 0) << errors;
  const MoonView v = moonView(place, start + up / 24.0);
  const std::string r = readAll(report);
  EXPECT_NEAR(reportField(r, field::kHourAngle), v.hourAngle, 1e-6);
  EXPECT_NEAR(reportField(r, field::kDeclination), v.declination, 1e-6);
  EXPECT_NEAR(reportField(r, field::kLatitude), std::fabs(v.latitudeMagnitude), 1e-6);
  EXPECT_NEAR(reportField(r, field::kMonthDay), std::min(v.dayOfLunarMonth, 27.32), 1e-6);
  EXPECT_NEAR(reportField(r, field::kMoonDistance), std::clamp(v.distanceKm, 358320.0, 407160.0), 1e-3);

  ASSERT_EQ(runBinary("--headless --moon 51.5,1 --at " + at(down) + " --report " + report, &errors), 0) << errors;
  const double hourAngle = reportField(readAll(report), field::kHourAngle);
  EXPECT_EQ(std::fabs(hourAngle), 90.0) << "the nearest limit";
  EXPECT_NE(errors.find("hour angle limited to"), std::string::npos) << errors;
  EXPECT_NE(errors.find("below the horizon"), std::string::npos) << errors;
}
#endif

}  // namespace
}  // namespace orbivex::testing
