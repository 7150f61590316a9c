// SPDX-License-Identifier: GPL-2.0-or-later
#include "ephemeris/moon.h"

#include <gtest/gtest.h>
#include <libnova/lunar.h>
#include <libnova/sidereal_time.h>

#include <cmath>

#include "ephemeris/utc_time.h"

namespace orbivex {
namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

double utc(const char* text) {
  std::string error;
  std::optional<double> jd = parseUtcTime(text, error);
  EXPECT_TRUE(jd.has_value()) << error;
  return jd.value_or(0.0);
}

double signedAngle(double degrees) {
  double a = std::fmod(degrees, 360.0);
  if (a > 180.0) a -= 360.0;
  if (a <= -180.0) a += 360.0;
  return a;
}

// The published worked example of the Moon's position: 1992 April 12 at
// 0h dynamical time, apparent right ascension 134.688470 degrees, declination
// +13.768368 degrees, 368409.7 km from the centre of the Earth; nutation in
// longitude +16.595 arc seconds, true obliquity 23.440636 degrees.
constexpr double kExampleTT = 2448724.5;
constexpr double kExampleRa = 134.688470;
constexpr double kExampleDec = 13.768368;
constexpr double kExampleDistanceKm = 368409.7;

TEST(MoonGeocentric, MatchesThePublishedApparentPosition) {
  EquatorialPosition moon = moonGeocentric(kExampleTT);
  EXPECT_NEAR(moon.rightAscension, kExampleRa, 0.01);
  EXPECT_NEAR(moon.declination, kExampleDec, 0.01);
  EXPECT_NEAR(moon.distanceKm, kExampleDistanceKm, 10.0);
}

// Far from J2000, with the Moon near right ascension 90 and 270 degrees,
// where a turn from the ecliptic through the obliquity of the date instead
// of that of J2000 tilts the declination most: by 0.013 degree at 1900 and
// 2100. The reference is PyEphem (Debian's python3-ephem), the topocentric
// declination of date without refraction, at the UTC moments given.
TEST(MoonView, DeclinationFarFromJ2000MatchesPyEphem) {
  struct Case {
    double julianDay, latitude, longitude, declination;
  };
  const Case cases[] = {
      {2415033.25000000, 0.0, 0.0, 22.69333},  {2415033.25000000, 51.5, -0.1, 21.97003},
      {2415047.79166667, 0.0, 0.0, -22.78347}, {2415047.79166667, 51.5, -0.1, -23.38114},
      {2488091.95833333, 0.0, 0.0, 28.04162},  {2488091.95833333, 51.5, -0.1, 27.54917},
      {2488077.54166667, 0.0, 0.0, -28.02055}, {2488077.54166667, 51.5, -0.1, -28.81605},
  };
  for (const Case& c : cases) {
    const MoonView v = moonView(GeoPosition{c.latitude, c.longitude}, c.julianDay);
    EXPECT_NEAR(v.declination, c.declination, 0.001) << c.julianDay << " at " << c.latitude << ", " << c.longitude;
  }
}

// TT - UT as observed at the start of 1990, 2000 and 2020. A minute off
// would move the Moon by 0.01 degree.
TEST(DynamicalTime, FollowsTheObservedDifferenceFromUniversalTime) {
  struct Case {
    const char* date;
    double seconds;
  };
  const Case cases[] = {
      {"1990-01-01T00:00Z", 56.86},
      {"2000-01-01T00:00Z", 63.83},
      {"2020-01-01T00:00Z", 69.36},
  };
  for (const Case& c : cases) {
    double ut = utc(c.date);
    EXPECT_NEAR((dynamicalJulianDay(ut) - ut) * 86400.0, c.seconds, 3.0) << c.date;
  }
}

// From the pole the station lies on the Earth's axis, 6356.755 km from the
// centre, so it sees the Moon at its geocentric right ascension: the hour
// angle is the Greenwich apparent sidereal time less that right ascension,
// with the screen's sign, and only the declination (the altitude there) is
// lowered by the parallax. The sidereal time here comes from its published
// formula, not from the library the code under test uses.
TEST(MoonView, HourAngleFromThePoleMatchesThePublishedRightAscension) {
  double ut = kExampleTT - (dynamicalJulianDay(kExampleTT) - kExampleTT);
  double d = ut - 2451545.0;
  double t = d / 36525.0;
  double meanSidereal = 280.46061837 + 360.98564736629 * d + 0.000387933 * t * t - t * t * t / 38710000.0;
  double apparentSidereal = meanSidereal + 16.595 / 3600.0 * std::cos(23.440636 * kDegree);
  double expected = signedAngle(-(apparentSidereal - kExampleRa));
  const double polarRadiusKm = 6356.755;
  double declination = std::atan2(kExampleDistanceKm * std::sin(kExampleDec * kDegree) - polarRadiusKm,
                                  kExampleDistanceKm * std::cos(kExampleDec * kDegree)) /
                       kDegree;

  for (double longitude : {0.0, 100.0, -100.0}) {
    SCOPED_TRACE(::testing::Message() << "longitude " << longitude);
    MoonView view = moonView(GeoPosition{90.0, longitude}, ut);
    EXPECT_NEAR(view.hourAngle, signedAngle(expected - longitude), 0.01);
    EXPECT_NEAR(view.declination, declination, 0.01);
    EXPECT_NEAR(view.altitude, declination, 0.01);
    EXPECT_DOUBLE_EQ(view.latitudeMagnitude, 90.0);
  }
}

struct Station {
  const char* name;
  GeoPosition place;
};

const Station kStations[] = {
    {"52N 0E", {52.0, 0.0}},
    {"40N 75W", {40.0, -75.0}},
    {"34S 151E", {-33.9, 151.2}},
};

// Rise, transit and set times come from the library's own rise-and-set
// search, which knows nothing of the screen's sign: an hour before the
// upper transit the Moon stands east of the meridian, an hour after west.
// The Moon's hour angle moves about 14.5 degrees an hour.
TEST(MoonView, HourAngleIsPositiveBeforeTheTransitAndNegativeAfter) {
  for (const Station& s : kStations) {
    SCOPED_TRACE(s.name);
    ln_lnlat_posn observer{s.place.longitude, s.place.latitude};
    ln_rst_time rst;
    ASSERT_EQ(ln_get_lunar_rst(utc("2026-12-22T18:00Z"), &observer, &rst), 0);
    MoonView before = moonView(s.place, rst.transit - 1.0 / 24.0);
    MoonView at = moonView(s.place, rst.transit);
    MoonView after = moonView(s.place, rst.transit + 1.0 / 24.0);
    EXPECT_GT(before.hourAngle, 13.0);
    EXPECT_LT(before.hourAngle, 16.0);
    EXPECT_NEAR(at.hourAngle, 0.0, 1.0);
    EXPECT_LT(after.hourAngle, -13.0);
    EXPECT_GT(after.hourAngle, -16.0);
    EXPECT_GT(at.altitude, before.altitude);
    EXPECT_GT(at.altitude, after.altitude);
    EXPECT_DOUBLE_EQ(at.latitudeMagnitude, std::fabs(s.place.latitude));
  }
}

// The time near `guess` when the Moon's centre crosses the horizon.
double horizonCrossing(GeoPosition station, double guess) {
  double t0 = guess;
  double t1 = guess + 0.005;
  double a0 = moonView(station, t0).altitude;
  double a1 = moonView(station, t1).altitude;
  for (int i = 0; i < 5 && std::fabs(t1 - t0) > 1e-8; ++i) {
    double t2 = t1 - a1 * (t1 - t0) / (a1 - a0);
    t0 = t1;
    a0 = a1;
    t1 = t2;
    a1 = moonView(station, t1).altitude;
  }
  return t1;
}

// On the equator the Moon's centre rises exactly at an hour angle of +90
// and sets at -90, whatever its declination. The library's rise and set
// times, for the upper limb with refraction, come a few minutes earlier and
// later.
TEST(MoonView, OnTheEquatorTheMoonRisesAtPlus90AndSetsAtMinus90) {
  GeoPosition equator{0.0, 30.0};
  ln_lnlat_posn observer{equator.longitude, equator.latitude};
  ln_rst_time rst;
  ASSERT_EQ(ln_get_lunar_rst(utc("2026-12-22T18:00Z"), &observer, &rst), 0);

  double rise = horizonCrossing(equator, rst.rise);
  MoonView atRise = moonView(equator, rise);
  EXPECT_NEAR(atRise.altitude, 0.0, 1e-6);
  EXPECT_NEAR(atRise.hourAngle, 90.0, 0.01);
  EXPECT_NEAR(rise, rst.rise, 10.0 / 1440.0);
  EXPECT_GT(moonView(equator, rise + 0.02).altitude, 0.0);

  double set = horizonCrossing(equator, rst.set);
  MoonView atSet = moonView(equator, set);
  EXPECT_NEAR(atSet.altitude, 0.0, 1e-6);
  EXPECT_NEAR(atSet.hourAngle, -90.0, 0.01);
  EXPECT_NEAR(set, rst.set, 10.0 / 1440.0);
  EXPECT_LT(moonView(equator, set + 0.02).altitude, 0.0);
}

// Half a lunar day (24 h 50 min) after the upper transit the Moon is at its
// lower transit, well below the horizon at these stations for a Moon 27
// degrees north.
TEST(MoonView, AtTheLowerTransitTheMoonIsBelowTheHorizon) {
  for (const Station& s : kStations) {
    SCOPED_TRACE(s.name);
    ln_lnlat_posn observer{s.place.longitude, s.place.latitude};
    ln_rst_time rst;
    ASSERT_EQ(ln_get_lunar_rst(utc("2026-12-22T18:00Z"), &observer, &rst), 0);
    MoonView down = moonView(s.place, rst.transit + 0.5175);
    EXPECT_LT(down.altitude, -5.0);
    EXPECT_GT(std::fabs(down.hourAngle), 170.0);
  }
}

// Seen from the point beneath the Moon the distance is one Earth radius
// (6357 to 6378 km, with the latitude) less than from the centre; from the
// opposite point one radius more.
TEST(MoonView, TopocentricDistanceDiffersByAnEarthRadius) {
  double ut = utc("2026-12-22T18:00Z");
  EquatorialPosition geo = moonView(GeoPosition{0.0, 0.0}, ut).geocentric;
  double greenwichSidereal = ln_get_apparent_sidereal_time(ut) * 15.0;
  GeoPosition beneath{geo.declination, signedAngle(geo.rightAscension - greenwichSidereal)};
  GeoPosition opposite{-beneath.latitude, signedAngle(beneath.longitude + 180.0)};

  MoonView overhead = moonView(beneath, ut);
  EXPECT_GT(overhead.altitude, 89.5);
  EXPECT_GT(geo.distanceKm - overhead.distanceKm, 6356.0);
  EXPECT_LT(geo.distanceKm - overhead.distanceKm, 6379.0);

  MoonView nadir = moonView(opposite, ut);
  EXPECT_LT(nadir.altitude, -89.5);
  EXPECT_GT(nadir.distanceKm - geo.distanceKm, 6356.0);
  EXPECT_LT(nadir.distanceKm - geo.distanceKm, 6379.0);
}

// The geocentric distance from the full lunar series, straight from the
// library: the yardstick for the apogee search, which mostly uses cut series.
double fullSeriesDistanceKm(double julianDay) {
  ln_rect_posn r;
  ln_get_lunar_geo_posn(dynamicalJulianDay(julianDay), &r, 0.0);
  return std::sqrt(r.X * r.X + r.Y * r.Y + r.Z * r.Z);
}

// The perigee of 2016 November 14 near 11:22 UTC at 356509 km, the closest
// of its year, lies half a month from the apogees either side of it; the
// day counts from the earlier one and starts again at the later one.
TEST(LunarMonthDay, CountsFromTheApogeeBeforeThePublishedPerigee) {
  const double perigee = utc("2016-11-14T11:22Z");
  EXPECT_NEAR(fullSeriesDistanceKm(perigee), 356509.0, 10.0);
  const double moment = utc("2016-11-20T00:00Z");
  MoonView later = moonView(GeoPosition{52.0, 0.0}, moment);
  EXPECT_GT(perigee - later.lastApogee, 12.5);
  EXPECT_LT(perigee - later.lastApogee, 15.0);
  EXPECT_DOUBLE_EQ(later.dayOfLunarMonth, moment - later.lastApogee);
  EXPECT_GT(fullSeriesDistanceKm(later.lastApogee), 404000.0);

  const double next = lastApogeeBefore(perigee + 20.0);
  EXPECT_GT(next - perigee, 12.5);
  EXPECT_LT(next - perigee, 15.0);
  // Just after an apogee the count starts again; just before it counts
  // from the one before, 26.9 to 27.9 days earlier.
  EXPECT_NEAR(lastApogeeBefore(next + 0.001), next, 2e-4);
  EXPECT_NEAR(lastApogeeBefore(next - 0.001), later.lastApogee, 2e-4);
  EXPECT_GT(next - later.lastApogee, 26.9);
  EXPECT_LT(next - later.lastApogee, 27.9);
}

// The search places each apogee where the full series has its maximum: a
// golden-section search on the full series alone, to a tenth of a second,
// agrees within two seconds, month after month.
TEST(LunarMonthDay, PlacesTheApogeeAtTheFullSeriesMaximum) {
  const double start = utc("1995-03-01T00:00Z");
  for (int i = 0; i < 12; ++i) {
    const double jd = start + i * 611.3;
    SCOPED_TRACE(::testing::Message() << "Julian day " << jd);
    const double found = lastApogeeBefore(jd);
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    double a = found - 0.1;
    double b = found + 0.1;
    while (b - a > 0.1 / 86400.0) {
      const double c = b - ratio * (b - a);
      const double d = a + ratio * (b - a);
      if (fullSeriesDistanceKm(c) > fullSeriesDistanceKm(d)) {
        b = d;
      } else {
        a = c;
      }
    }
    EXPECT_NEAR(found, (a + b) / 2.0, 2.0 / 86400.0);
  }
}

// Over a year the count never runs past the longest month between apogees,
// and every apogee found is a true one: farther than any perigee goes.
TEST(LunarMonthDay, StaysWithinOneAnomalisticMonthOverAYear) {
  double start = utc("2026-01-01T00:00Z");
  for (int i = 0; i < 30; ++i) {
    double jd = start + i * 12.3;
    SCOPED_TRACE(::testing::Message() << "Julian day " << jd);
    double apogee = lastApogeeBefore(jd);
    EXPECT_LE(apogee, jd);
    EXPECT_LT(jd - apogee, 27.9);
    EXPECT_GT(fullSeriesDistanceKm(apogee), 404000.0);
  }
}

// Two-way: twice the range rate over the speed of light, times the
// frequency; an approaching Moon raises the echo's frequency.
TEST(EchoDoppler, IsTwiceTheRangeRateOverTheSpeedOfLightWithTheSignOfApproach) {
  struct Case {
    double rangeRateKmPerSecond;
    double frequencyMHz;
    double hertz;
  };
  const Case cases[] = {
      {0.1, 1296.0, -864.5981}, {-0.1, 1296.0, 864.5981}, {0.0435, 10368.0, -3008.8015}, {0.0, 144.0, 0.0}};
  for (const Case& c : cases) {
    MoonView view;
    view.rangeRateKmPerSecond = c.rangeRateKmPerSecond;
    EXPECT_NEAR(echoDopplerHz(view, c.frequencyMHz), c.hertz, 1e-3) << c.rangeRateKmPerSecond;
  }
}

// The range rate is the change of the station's distance: over a minute,
// the distance moves by the mean of the rates at its ends.
TEST(MoonView, RangeRateIsTheChangeOfTheDistance) {
  for (const Station& s : kStations) {
    SCOPED_TRACE(s.name);
    const double t = utc("2026-12-22T18:00Z");
    const double minute = 60.0 / 86400.0;
    const MoonView early = moonView(s.place, t);
    const MoonView late = moonView(s.place, t + minute);
    const double moved = late.distanceKm - early.distanceKm;
    EXPECT_NEAR(moved, (early.rangeRateKmPerSecond + late.rangeRateKmPerSecond) / 2.0 * 60.0, 0.002);
    EXPECT_GT(std::fabs(moved), 0.5);
  }
}

}  // namespace
}  // namespace orbivex

namespace orbivex {
namespace {

// A track interpolates what the view computes at each moment: over two
// weeks, at places from pole to pole, the Moon's distance, altitude,
// declination and hour angle, and the range rate to the few millimetres a
// second of the cut series moonView differentiates, agree with its.
TEST(MoonTrack, InterpolatesTheViewOfEachMoment) {
  const double from = utc("2031-03-01T00:00Z");
  const double to = from + 14.0;
  const MoonTrack track = moonTrack(from, to);
  const GeoPosition places[] = {{51.5, -0.1}, {-33.9, 151.2}, {0.0, 0.0}, {78.2, 15.6}, {-77.8, 166.7}};
  int count = 0;
  for (double jd = from; jd <= to; jd += 0.173) {
    for (const GeoPosition& p : places) {
      const MoonView v = moonView(p, jd);
      const MoonSight s = moonSight(track, p, jd);
      SCOPED_TRACE(::testing::Message() << jd << " at " << p.latitude << ", " << p.longitude);
      EXPECT_NEAR(s.distanceKm, v.distanceKm, 0.01);
      EXPECT_NEAR(s.elevation, v.altitude, 1e-5);
      EXPECT_NEAR(s.declination, v.declination, 1e-5);
      EXPECT_NEAR(signedAngle(-s.westHourAngle - v.hourAngle), 0.0, 1e-5);
      EXPECT_NEAR(s.rangeRateKmPerSecond, v.rangeRateKmPerSecond, 5e-6);
      ++count;
    }
  }
  EXPECT_GT(count, 300);
}

}  // namespace
}  // namespace orbivex
