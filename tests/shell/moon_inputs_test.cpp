// SPDX-License-Identifier: GPL-2.0-or-later
// --moon and --at: the Moon's values in the fields, or their nearest limit
// with a line saying why; bad places and times as one-line errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "support/process.h"
#ifdef ORBIVEX_HAVE_EPHEMERIS
#include "ephemeris/moon.h"
#include "ephemeris/utc_time.h"
#include "shell/moon_inputs.h"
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
                        {"--at 2026-12-22T18:00Z", "--at needs --moon"},
                        {"--moon ''", "--moon needs a place"},
                        {"--moon '' --at 2026-12-22T18:00Z", "--moon needs a place"},
                        {"--moon JO01 --at ''", "--at needs a time"}};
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

// The first whole hour from `start` on, up to `hours` later, at which `wanted`
// holds for the Moon at `place`; 0 when none does.
template <typename Wanted>
double firstHour(GeoPosition place, double start, int hours, Wanted wanted) {
  for (int h = 0; h < hours; ++h)
    if (wanted(moonView(place, start + h / 24.0))) return start + h / 24.0;
  return 0;
}

std::string utcText(double julianDay) {
  // Julian day to calendar (the day count starts at noon).
  const long z = static_cast<long>(julianDay + 0.5);
  const double fraction = julianDay + 0.5 - double(z);
  const long alpha = static_cast<long>((double(z) - 1867216.25) / 36524.25);
  const long a = z + 1 + alpha - alpha / 4;
  const long b = a + 1524;
  const long c = static_cast<long>((double(b) - 122.1) / 365.25);
  const long d = static_cast<long>(365.25 * double(c));
  const long e = static_cast<long>(double(b - d) / 30.6001);
  const long day = b - d - static_cast<long>(30.6001 * double(e));
  const long month = e < 14 ? e - 1 : e - 13;
  const long year = month > 2 ? c - 4716 : c - 4715;
  const long minutes = std::lround(fraction * 1440.0);
  char text[96];
  std::snprintf(text, sizeof text, "%04ld-%02ld-%02ldT%02ld:%02ldZ", year, month, day, minutes / 60, minutes % 60);
  return text;
}

// Each value pulled to a limit is named with its true cause.
TEST(MoonOption, EachLimitedValueNamesItsCause) {
  const double start = julianDayFromCalendar(2026, 1, 1, 0, 0, 0);
  // At 80 N a Moon well north of the equator never sets: up, but beyond 90
  // degrees from the meridian at its lower transit.
  const GeoPosition north{80.0, 0.0};
  const double farFromMeridian = firstHour(
      north, start, 24 * 60, [](const MoonView& v) { return v.altitude > 1.0 && std::fabs(v.hourAngle) > 120.0; });
  const double set = firstHour(GeoPosition{0.0, 0.0}, start, 48, [](const MoonView& v) { return v.altitude < -20.0; });
  // Between some apogees more than 27.32 days pass: just before the next
  // one the day is beyond the field's maximum.
  double lateInMonth = 0;
  for (double apogee = lastApogeeBefore(start); lateInMonth == 0 && apogee < start + 400;) {
    const double next = lastApogeeBefore(apogee + 28.5);
    if (next - apogee > 27.42) lateInMonth = next - 0.02;
    apogee = next;
  }
  // The perigee of 2016 November 14 (356509 km from the Earth's centre),
  // seen from beneath the Moon, over 6000 km nearer.
  const double perigee = julianDayFromCalendar(2016, 11, 14, 11, 22, 0);
  const EquatorialPosition geo = moonView(GeoPosition{0.0, 0.0}, perigee).geocentric;
  GeoPosition beneath{geo.declination, 0.0};
  double highest = -90;
  for (int lon = -180; lon < 180; ++lon) {
    const double altitude = moonView(GeoPosition{geo.declination, double(lon)}, perigee).altitude;
    if (altitude > highest) {
      highest = altitude;
      beneath.longitude = lon;
    }
  }
  ASSERT_GT(farFromMeridian * set * lateInMonth, 0.0);
  ASSERT_GT(highest, 80.0);
  struct Case {
    GeoPosition place;
    double when;
    const char* cause;
  };
  const Case cases[] = {
      {north, farFromMeridian, "hour angle limited to"},
      {north, farFromMeridian, "up but more than 90 degrees from the meridian"},
      {{0.0, 0.0}, set, "below the horizon"},
      {{0.0, 0.0}, lateInMonth, "since the last apogee"},
      {beneath, perigee, "distance to the Moon limited to 358320 km"},
      {beneath, perigee, "closer to the station than the field's minimum"},
  };
  for (const Case& c : cases) {
    char place[60];
    std::snprintf(place, sizeof place, "%.4f,%.4f", c.place.latitude, c.place.longitude);
    const std::string args = std::string("--headless --keys '<A-x>' --moon ") + place + " --at " + utcText(c.when);
    std::string errors;
    EXPECT_EQ(runBinary(args, &errors), 0) << args << ": " << errors;
    EXPECT_NE(errors.find(c.cause), std::string::npos) << args << ": " << errors;
  }
}

// The echo Doppler from the ephemeris's range rate beside the screen's
// formula, at the screen's frequency: at 10368 MHz from IR64kr on 2033 April
// 5 the Moon recedes and both are negative.
TEST(MoonOption, OneLineSetsTheEphemerisDopplerBesideTheScreens) {
  Scratch s;
  const std::string station = s.path("station.json");
  std::ofstream(station) << R"({"format":"orbivex-station-1","frequency":10368})";
  const std::string report = s.path("r.json");
  std::string errors;
  ASSERT_EQ(runBinary("--headless --station " + station + " --moon IR64kr --at 2033-04-05T14:56:15Z --keys '<F5>'" +
                          " --report " + report,
                      &errors),
            0)
      << errors;
  const double when = julianDayFromCalendar(2033, 4, 5, 14, 56, 15);
  const MoonView v = moonView(GeoPosition{84.0 + 17.5 / 24.0, -7.125}, when);
  const double ephemeris = echoDopplerHz(v, 10368.0);
  const std::string r = readAll(report);
  const double screen = reportField(r, field::kRawShift) + reportField(r, field::kCorrection);
  EXPECT_LT(ephemeris, -2000.0);
  EXPECT_LT(screen, -2000.0);
  const std::string key = "echo Doppler at 10368 MHz: ";
  const std::size_t at = errors.find(key);
  ASSERT_NE(at, std::string::npos) << errors;
  const std::string line = errors.substr(at, errors.find('\n', at) - at);
  char expected[80];
  std::snprintf(expected, sizeof expected, "%+.0f Hz from the ephemeris", ephemeris);
  EXPECT_NE(line.find(expected), std::string::npos) << line;
  // The screen commits the latitude as shown (84.73), so its sum may differ
  // from the line's by a hertz.
  const std::size_t by = line.find(" Hz by the Doppler screen's formula");
  ASSERT_NE(by, std::string::npos) << line;
  const std::size_t from = line.rfind(' ', by - 1);
  EXPECT_NEAR(std::strtod(line.c_str() + from + 1, nullptr), screen, 1.5) << line;
}

// A key script that changes the frequency changes the echo Doppler: the
// line is said again, at the end of the run, at the frequency the screen
// then shows, and it agrees with the Doppler screen's sum (which commits the
// latitude as shown, a hertz from the start's line even at 1296 MHz); a run
// without keys says it once.
TEST(MoonOption, TheEchoLineFollowsTheScreensFrequencyToTheEnd) {
  struct Case {
    const char* keys;
    const char* endKey;  // empty: no second line
  };
  const Case cases[] = {
      {"F10368 <Enter><F5>", "at the end of the run: echo Doppler at 10368 MHz: "},
      {"F144   <Enter><F5>", "at the end of the run: echo Doppler at 144 MHz: "},
      {"<F5>", "at the end of the run: echo Doppler at 1296 MHz: "},
      {"", ""},
  };
  Scratch s;
  const std::string report = s.path("r.json");
  for (const Case& c : cases) {
    std::string errors;
    const std::string keys = *c.keys ? std::string(" --keys '") + c.keys + "'" : std::string();
    ASSERT_EQ(runBinary("--headless --moon JO01ab --at 2026-12-22T18:00Z" + keys + " --report " + report, &errors), 0)
        << errors;
    EXPECT_NE(errors.find("echo Doppler at 1296 MHz: "), std::string::npos) << c.keys << ": " << errors;
    const std::size_t at = errors.find("at the end of the run: ");
    if (*c.endKey == 0) {
      EXPECT_EQ(at, std::string::npos) << c.keys << ": " << errors;
      continue;
    }
    ASSERT_NE(errors.find(c.endKey), std::string::npos) << c.keys << ": " << errors;
    const std::string line = errors.substr(at, errors.find('\n', at) - at);
    const std::size_t by = line.find(" Hz by the Doppler screen's formula");
    ASSERT_NE(by, std::string::npos) << line;
    const std::size_t from = line.rfind(' ', by - 1);
    const std::string r = readAll(report);
    const double screen = reportField(r, field::kRawShift) + reportField(r, field::kCorrection);
    EXPECT_NEAR(std::strtod(line.c_str() + from + 1, nullptr), screen, 1.0) << line;
  }
}

// A century from now the series and the time scales are extrapolated.
TEST(MoonOption, TimesFarFromNowCarryANote) {
  struct Case {
    const char* at;
    bool note;
  };
  const Case cases[] = {{"2200-01-01T00:00Z", true}, {"1900-01-01T00:00Z", true}, {"2026-12-22T18:00Z", false}};
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_EQ(runBinary(std::string("--headless --keys '<A-x>' --moon JO01 --at ") + c.at, &errors), 0) << errors;
    EXPECT_EQ(errors.find("more than 100 years from now") != std::string::npos, c.note) << c.at << ": " << errors;
  }
}

// No Moon the ephemeris gives leaves the declination field's limits, so a
// made-up view tries both ends: the value is held at the limit and the line
// names the limit the field has.
TEST(MoonOption, ADeclinationBeyondTheFieldNamesItsLimit) {
  const struct {
    double declination;
    const char* held;
    const char* cause;
  } cases[] = {
      {50.0, "Moon declination limited to 45.000 deg", "the declination is beyond the field's +45 degrees"},
      {-50.0, "Moon declination limited to -45.000 deg", "the declination is beyond the field's -45 degrees"},
  };
  for (const auto& c : cases) {
    MoonView view;
    view.distanceKm = 380000.0;
    view.altitude = 30.0;
    view.declination = c.declination;
    view.dayOfLunarMonth = 10.0;
    std::vector<std::string> notes;
    moonInputs(view, notes);
    ASSERT_EQ(notes.size(), 1u) << c.declination;
    EXPECT_NE(notes[0].find(c.held), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find(c.cause), std::string::npos) << notes[0];
  }
}
#endif

}  // namespace
}  // namespace orbivex::testing
