// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// An EME schedule between two stations: for the moments of a span, where
// the Moon stands for each, whether both see it, the Doppler shifts, the
// polarization offset, the path loss against the span's best and the SNR
// the calculator's own budget gives. Arithmetic only: nothing here knows a
// screen or a file.

#include <cstddef>
#include <optional>
#include <vector>

#include "calc/field_values.h"
#include "ephemeris/moon.h"
#include "ephemeris/place.h"

namespace orbivex {

struct ScheduleRequest {
  GeoPosition home;
  GeoPosition dx;
  double startJulianDay = 0.0;  // UTC
  double spanHours = 24.0;
  double stepMinutes = 10.0;
  // Each end's lowest usable elevation, degrees.
  double homeMinimumElevation = 0.0;
  double dxMinimumElevation = 0.0;
  // The calculator's values after a recalculation (the frequency, the
  // antennas, the power, the system temperature, the bandwidth) and its
  // antenna type: the budget whose Moon distance each moment replaces.
  FieldValues budget{};
  AntennaType antennaType = AntennaType::Dish;
};

// The longest span and the step's range: a table of some 50,000 moments at
// most for a year at ten minutes.
inline constexpr double kScheduleMaxSpanHours = 24.0 * 366.0 * 2.0;
inline constexpr double kScheduleMinStepMinutes = 1.0;
inline constexpr double kScheduleMaxStepMinutes = 24.0 * 60.0;
inline constexpr std::size_t kScheduleMaxRows = 200000;

struct ScheduleRow {
  double julianDay = 0.0;  // UTC
  // Degrees: azimuth from north through east, elevation without refraction.
  double homeAzimuth = 0.0;
  double homeElevation = 0.0;
  double dxAzimuth = 0.0;
  double dxElevation = 0.0;
  // Both ends at or above their minimum elevations.
  bool mutual = false;
  // Hz at the budget's frequency: the home station's own echo (negative
  // while the Moon recedes), and the DX station's signal heard at home.
  double echoDopplerHz = 0.0;
  double dxDopplerHz = 0.0;
  // Degrees, -90 to 90: the angle between the two stations' linear
  // polarizations (each parallel to its horizon) as they meet at the Moon;
  // the home station's parallactic angle less the DX station's.
  double polarizationOffset = 0.0;
  // dB: the path loss less the smallest of the span (home distance times DX
  // distance, squared); 0 at the span's closest Moon.
  double pathLossChange = 0.0;
  // dB: the budget's EME SNR with the Moon distance of its formula the
  // geometric mean of the two stations' distances.
  double emeSnr = 0.0;
  double homeDistanceKm = 0.0;
  double dxDistanceKm = 0.0;
};

// A stretch of time when both ends see the Moon, UTC; a window open at
// the span's start or end is cut there (`fromStart`, `toEnd`).
struct MutualWindow {
  double startJulianDay = 0.0;
  double endJulianDay = 0.0;
  bool fromStart = false;
  bool toEnd = false;
};

// One UTC day of the span: the hours of mutual window in it and the best
// (smallest) path-loss change of its mutual moments.
struct ScheduleDay {
  double midnightJulianDay = 0.0;
  double mutualHours = 0.0;
  std::optional<double> bestPathLossChange;
};

struct Schedule {
  std::vector<ScheduleRow> rows;
  std::vector<MutualWindow> windows;
  // The row with the highest SNR among the mutual ones.
  std::optional<std::size_t> best;
  std::vector<ScheduleDay> days;
};

// The schedule of `request`; the span and step are held to the limits
// above. The Moon comes from `track`, which must cover the moments from
// the start to scheduleEndJulianDay; without one, from the native
// ephemeris.
Schedule buildSchedule(const ScheduleRequest& request, const MoonTrack& track);
Schedule buildSchedule(const ScheduleRequest& request);

// The schedule's last moment (UTC), its span and step held to the limits.
double scheduleEndJulianDay(const ScheduleRequest& request);

// The spatial polarization offset between two stations' linear antennas
// from their parallactic angles, folded into -90 to 90 degrees.
double polarizationOffset(double homeParallacticAngle, double dxParallacticAngle);

}  // namespace orbivex
