// SPDX-License-Identifier: GPL-2.0-or-later
#include "schedule/schedule.h"

#include <algorithm>
#include <cmath>

#include "calc/link.h"
#include "ephemeris/moon.h"

namespace orbivex {
namespace {

constexpr double kSpeedOfLightKmPerSecond = 299792.458;
constexpr double kMinutesPerDay = 1440.0;
// A window's edges are placed by bisection to a second.
constexpr double kEdgeToleranceDays = 1.0 / 86400.0;
constexpr int kEdgeBisections = 40;

// The moment between `a` and `b` where the station's elevation crosses
// `minimum`.
double crossing(const MoonTrack& track, GeoPosition station, double minimum, double a, double b) {
  const bool upAtA = moonSight(track, station, a).elevation >= minimum;
  for (int i = 0; i < kEdgeBisections && std::fabs(b - a) > kEdgeToleranceDays / 8.0; ++i) {
    const double middle = (a + b) / 2.0;
    if ((moonSight(track, station, middle).elevation >= minimum) == upAtA)
      a = middle;
    else
      b = middle;
  }
  return (a + b) / 2.0;
}

// A station's elevation crossing its minimum: when, and whether it is up
// after.
struct Crossing {
  double julianDay;
  bool up;
  int station;  // 0 home, 1 DX
};

// The EME SNR of the budget with `distanceKm` in place of its Moon distance.
double emeSnrAt(const ScheduleRequest& r, double distanceKm) {
  FieldValues values = r.budget;
  values[field::kMoonDistance] = distanceKm;
  double moonNoise = 0.0;
  computeEme(r.antennaType, values, moonNoise);
  return values[field::kEmeSnr];
}

}  // namespace

double polarizationOffset(double homeParallacticAngle, double dxParallacticAngle) {
  // A linear polarization is the same turned through 180 degrees.
  double a = std::fmod(homeParallacticAngle - dxParallacticAngle, 180.0);
  if (a > 90.0) a -= 180.0;
  if (a <= -90.0) a += 180.0;
  return a;
}

namespace {

// The request with its span and step held to their limits, and the number
// of its moments.
ScheduleRequest heldToLimits(const ScheduleRequest& request, std::size_t& count) {
  ScheduleRequest r = request;
  r.spanHours = std::clamp(std::isfinite(r.spanHours) ? r.spanHours : 0.0, 0.0, kScheduleMaxSpanHours);
  r.stepMinutes = std::clamp(std::isfinite(r.stepMinutes) ? r.stepMinutes : kScheduleMinStepMinutes,
                             kScheduleMinStepMinutes, kScheduleMaxStepMinutes);
  const double stepDays = r.stepMinutes / kMinutesPerDay;
  count = std::min(kScheduleMaxRows, static_cast<std::size_t>(std::floor(r.spanHours / 24.0 / stepDays + 1e-9)) + 1);
  return r;
}

}  // namespace

double scheduleEndJulianDay(const ScheduleRequest& request) {
  std::size_t count = 0;
  const ScheduleRequest r = heldToLimits(request, count);
  return r.startJulianDay + double(count - 1) * r.stepMinutes / kMinutesPerDay;
}

namespace {

// One row a step from the start, `count` of them: each station's Moon, the
// Dopplers, the polarization offset, the budget at the two distances, and
// the path loss against the closest moment of the span.
std::vector<ScheduleRow> scheduleRows(const ScheduleRequest& r, const MoonTrack& track, std::size_t count) {
  const double stepDays = r.stepMinutes / kMinutesPerDay;
  const double mhz = r.budget[field::kFrequency];
  std::vector<ScheduleRow> rows;
  rows.reserve(count);
  double closestProduct = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    ScheduleRow row;
    row.julianDay = r.startJulianDay + double(i) * stepDays;
    const MoonSight home = moonSight(track, r.home, row.julianDay);
    const MoonSight dx = moonSight(track, r.dx, row.julianDay);
    row.homeAzimuth = home.azimuth;
    row.homeElevation = home.elevation;
    row.dxAzimuth = dx.azimuth;
    row.dxElevation = dx.elevation;
    row.mutual = home.elevation >= r.homeMinimumElevation && dx.elevation >= r.dxMinimumElevation;
    // f x 2 x rate / c for the echo, f x (rate out + rate back) / c between
    // the stations, MHz to Hz: negative while the path grows.
    row.echoDopplerHz = -mhz * 1e6 * 2.0 * home.rangeRateKmPerSecond / kSpeedOfLightKmPerSecond;
    row.dxDopplerHz = -mhz * 1e6 * (home.rangeRateKmPerSecond + dx.rangeRateKmPerSecond) / kSpeedOfLightKmPerSecond;
    row.polarizationOffset = polarizationOffset(home.parallacticAngle, dx.parallacticAngle);
    row.homeDistanceKm = home.distanceKm;
    row.dxDistanceKm = dx.distanceKm;
    row.emeSnr = emeSnrAt(r, std::sqrt(home.distanceKm * dx.distanceKm));
    const double product = home.distanceKm * dx.distanceKm;
    if (i == 0 || product < closestProduct) closestProduct = product;
    rows.push_back(row);
  }
  for (ScheduleRow& row : rows)
    row.pathLossChange = 20.0 * std::log10(row.homeDistanceKm * row.dxDistanceKm / closestProduct);
  return rows;
}

// The windows: each end's crossings of its minimum, bracketed by the rows
// and placed by bisection, taken in order; a window can open and shut
// between two rows.
std::vector<MutualWindow> mutualWindows(const ScheduleRequest& r, const MoonTrack& track,
                                        const std::vector<ScheduleRow>& rows) {
  std::vector<MutualWindow> windows;
  if (rows.empty()) return windows;
  std::vector<Crossing> crossings;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const ScheduleRow& before = rows[i - 1];
    const ScheduleRow& after = rows[i];
    const bool homeBefore = before.homeElevation >= r.homeMinimumElevation;
    const bool homeAfter = after.homeElevation >= r.homeMinimumElevation;
    const bool dxBefore = before.dxElevation >= r.dxMinimumElevation;
    const bool dxAfter = after.dxElevation >= r.dxMinimumElevation;
    if (homeBefore != homeAfter)
      crossings.push_back(
          {crossing(track, r.home, r.homeMinimumElevation, before.julianDay, after.julianDay), homeAfter, 0});
    if (dxBefore != dxAfter)
      crossings.push_back({crossing(track, r.dx, r.dxMinimumElevation, before.julianDay, after.julianDay), dxAfter, 1});
  }
  std::stable_sort(crossings.begin(), crossings.end(),
                   [](const Crossing& a, const Crossing& b) { return a.julianDay < b.julianDay; });
  bool up[2] = {rows.front().homeElevation >= r.homeMinimumElevation, rows.front().dxElevation >= r.dxMinimumElevation};
  bool both = up[0] && up[1];
  if (both) windows.push_back({rows.front().julianDay, rows.front().julianDay, true, false});
  for (const Crossing& c : crossings) {
    up[c.station] = c.up;
    const bool now = up[0] && up[1];
    if (now && !both) windows.push_back({c.julianDay, c.julianDay, false, false});
    if (!now && both) windows.back().endJulianDay = c.julianDay;
    both = now;
  }
  if (both) {
    windows.back().endJulianDay = rows.back().julianDay;
    windows.back().toEnd = true;
  }
  return windows;
}

// The days, from the UTC midnight of the start to `endJulianDay`: the
// mutual hours of each and its best path loss in a mutual window.
std::vector<ScheduleDay> scheduleDays(const Schedule& s, double startJulianDay, double endJulianDay) {
  std::vector<ScheduleDay> days;
  const double firstMidnight = std::floor(startJulianDay - 0.5) + 0.5;
  for (double midnight = firstMidnight; midnight <= endJulianDay; midnight += 1.0) {
    ScheduleDay day;
    day.midnightJulianDay = midnight;
    for (const MutualWindow& w : s.windows) {
      const double from = std::max(w.startJulianDay, midnight);
      const double to = std::min(w.endJulianDay, midnight + 1.0);
      if (to > from) day.mutualHours += (to - from) * 24.0;
    }
    days.push_back(day);
  }
  for (const ScheduleRow& row : s.rows) {
    if (!row.mutual) continue;
    ScheduleDay& day = days[static_cast<std::size_t>(std::floor(row.julianDay - firstMidnight))];
    if (!day.bestPathLossChange || row.pathLossChange < *day.bestPathLossChange)
      day.bestPathLossChange = row.pathLossChange;
  }
  return days;
}

}  // namespace

Schedule buildSchedule(const ScheduleRequest& request, const MoonTrack& track) {
  std::size_t count = 0;
  const ScheduleRequest r = heldToLimits(request, count);
  Schedule s;
  s.rows = scheduleRows(r, track, count);
  s.windows = mutualWindows(r, track, s.rows);
  for (std::size_t i = 0; i < s.rows.size(); ++i)
    if (s.rows[i].mutual && (s.best == std::nullopt || s.rows[i].emeSnr > s.rows[*s.best].emeSnr)) s.best = i;
  s.days = scheduleDays(s, r.startJulianDay, scheduleEndJulianDay(request));
  return s;
}

}  // namespace orbivex
