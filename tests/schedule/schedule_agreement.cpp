// SPDX-License-Identifier: GPL-2.0-or-later
// The schedule against a second, independent ephemeris: reads the table
// tools/schedule_reference.py writes (PyEphem for random pairs of places and
// moments) and sets beside each line what the schedule computes: each end's
// azimuth and elevation, the echo Doppler at home and the Doppler between
// the stations at 1296 MHz, the polarization offset, and the moments the
// mutual window opens and shuts. Prints the agreement of each and exits 1
// when one is beyond its limit.
//
// Usage: schedule_agreement TABLE

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "ephemeris/angles.h"
#include "schedule/schedule.h"
#include "support/agreement.h"

namespace {

using namespace orbivex;

constexpr double kFrequencyMHz = 1296.0;
constexpr double kSpeedOfLightMetresPerSecond = 299792458.0;
// Near the zenith the azimuth and the parallactic angle turn fast with the
// smallest change of place: they are compared below it.
constexpr double kSteepestCompared = 85.0;

double signedDifference(double degrees) { return angles::signedAngle(degrees); }

struct Agreement {
  const char* what;
  const char* unit;
  double limit;
  std::vector<double> differences;

  double rms() const { return test_support::rmsOf(differences); }
  double largest() const { return test_support::largestOf(differences); }
  bool report(std::size_t fewest) const {
    const bool ok = differences.size() >= fewest && largest() <= limit;
    std::printf("%-40s n=%4zu  RMS %9.5f  max %9.5f %-4s (limit %g)%s\n", what, differences.size(), rms(), largest(),
                unit, limit, ok ? "" : "  FAILED");
    return ok;
  }
};

ScheduleRequest request(GeoPosition home, GeoPosition dx, double jd) {
  ScheduleRequest r;
  r.home = home;
  r.dx = dx;
  r.startJulianDay = jd;
  r.spanHours = 0.0;
  r.budget[field::kFrequency] = kFrequencyMHz;
  r.budget[field::kSystemTemp] = 100.0;
  r.budget[field::kBandwidth] = 100.0;
  r.budget[field::kRxBeamwidth] = 2.0;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: schedule_agreement TABLE\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  Agreement azimuth{"azimuth (both ends)", "deg", 0.01, {}};
  Agreement elevation{"elevation (both ends)", "deg", 0.01, {}};
  Agreement echo{"echo Doppler at home, 1296 MHz", "Hz", 1.0, {}};
  Agreement between{"Doppler between the stations, 1296 MHz", "Hz", 1.0, {}};
  // The DX station's own echo: the row's two figures give its range rate.
  Agreement dxEcho{"echo Doppler at the DX station, 1296 MHz", "Hz", 1.0, {}};
  Agreement polarization{"polarization offset", "deg", 0.5, {}};
  Agreement edges{"mutual window opening and shutting", "s", 60.0, {}};
  int windowLines = 0;
  int edgeCountsWrong = 0;
  int moments = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    char kind = 0;
    f >> kind;
    if (kind == 'M') {
      double lat1, lon1, lat2, lon2, jd, az1, el1, az2, el2, rate1, rate2, pa1, pa2;
      f >> lat1 >> lon1 >> lat2 >> lon2 >> jd >> az1 >> el1 >> az2 >> el2 >> rate1 >> rate2 >> pa1 >> pa2;
      if (!f) {
        std::cerr << "schedule_agreement: unreadable line: " << line << "\n";
        return 2;
      }
      ++moments;
      const Schedule s = buildSchedule(request({lat1, lon1}, {lat2, lon2}, jd));
      const ScheduleRow& row = s.rows.at(0);
      elevation.differences.push_back(row.homeElevation - el1);
      elevation.differences.push_back(row.dxElevation - el2);
      if (std::fabs(el1) < kSteepestCompared) azimuth.differences.push_back(signedDifference(row.homeAzimuth - az1));
      if (std::fabs(el2) < kSteepestCompared) azimuth.differences.push_back(signedDifference(row.dxAzimuth - az2));
      const double hz = kFrequencyMHz * 1e6 / kSpeedOfLightMetresPerSecond;
      echo.differences.push_back(row.echoDopplerHz - (-2.0 * rate1 * hz));
      between.differences.push_back(row.dxDopplerHz - (-(rate1 + rate2) * hz));
      dxEcho.differences.push_back((2.0 * row.dxDopplerHz - row.echoDopplerHz) - (-2.0 * rate2 * hz));
      if (std::fabs(el1) < kSteepestCompared && std::fabs(el2) < kSteepestCompared)
        polarization.differences.push_back(row.polarizationOffset - polarizationOffset(pa1, pa2));
    } else if (kind == 'W') {
      double lat1, lon1, min1, lat2, lon2, min2, jd, hours, step;
      int n = 0;
      f >> lat1 >> lon1 >> min1 >> lat2 >> lon2 >> min2 >> jd >> hours >> step >> n;
      std::vector<double> reference(static_cast<std::size_t>(std::max(0, n)));
      for (double& e : reference) f >> e;
      if (!f) {
        std::cerr << "schedule_agreement: unreadable line: " << line << "\n";
        return 2;
      }
      ++windowLines;
      ScheduleRequest r = request({lat1, lon1}, {lat2, lon2}, jd);
      r.spanHours = hours;
      r.stepMinutes = step;
      r.homeMinimumElevation = min1;
      r.dxMinimumElevation = min2;
      const Schedule s = buildSchedule(r);
      std::vector<double> found;
      for (const MutualWindow& w : s.windows) {
        if (!w.fromStart) found.push_back(w.startJulianDay);
        if (!w.toEnd) found.push_back(w.endJulianDay);
      }
      if (found.size() != reference.size()) {
        ++edgeCountsWrong;
        std::printf("%zu edges against the reference's %zu: %s\n", found.size(), reference.size(), line.c_str());
        continue;
      }
      for (std::size_t i = 0; i < found.size(); ++i) edges.differences.push_back((found[i] - reference[i]) * 86400.0);
    }
  }
  bool ok = true;
  ok = azimuth.report(100) && ok;
  ok = elevation.report(200) && ok;
  ok = echo.report(100) && ok;
  ok = between.report(100) && ok;
  ok = dxEcho.report(100) && ok;
  ok = polarization.report(80) && ok;
  ok = edges.report(100) && ok;
  std::printf("moments %d, spans %d, spans whose edges did not pair off %d\n", moments, windowLines, edgeCountsWrong);
  if (moments < 100 || windowLines < 100 || edgeCountsWrong != 0) ok = false;
  return ok ? 0 : 1;
}
