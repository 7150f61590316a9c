// SPDX-License-Identifier: GPL-2.0-or-later
// The Moon of --moon against a second, independent ephemeris: reads the
// table tools/moon_reference.py writes (PyEphem at random places and times)
// and sets beside each line what this program computes there: the distance,
// declination, hour angle, days since the last apogee and range rate, and the
// Doppler screen's sum at 1296 MHz against the echo Doppler the reference's
// range rate gives, and its correction against the echo Doppler of the
// Moon's own motion. Prints the agreement (RMS, largest difference) of each and
// exits 1 when one is beyond what the two theories and the screen's formula
// allow.
//
// Usage: moon_agreement TABLE

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "calc/antenna.h"
#include "calc/doppler.h"
#include "ephemeris/angles.h"
#include "ephemeris/moon.h"
#include "shell/moon_inputs.h"
#include "support/agreement.h"

namespace {

using namespace orbivex;

struct Reference {
  double latitude, longitude, julianDay;
  double distanceKm, declination, hourAngle, altitude, daysSinceApogee, rangeRateMetresPerSecond;
  double geocentricRateMetresPerSecond;
};

// The frequency the screen's formula was fitted at.
constexpr double kFrequencyMHz = 1296.0;

double signedDifference(double degrees) { return angles::signedAngle(degrees); }

// The RMS and the largest size of a set of differences, and the check that
// they lie within bounds.
struct Agreement {
  const char* what;
  const char* unit;
  double rmsLimit;
  double maxLimit;
  std::vector<double> differences;

  double rms() const { return test_support::rmsOf(differences); }
  double largest() const { return test_support::largestOf(differences); }
  bool report() const {
    const bool ok = !differences.empty() && rms() <= rmsLimit && largest() <= maxLimit;
    std::printf("%-48s n=%3zu  RMS %10.4f  max %10.4f %-4s (limits %g, %g)%s\n", what, differences.size(), rms(),
                largest(), unit, rmsLimit, maxLimit, ok ? "" : "  FAILED");
    return ok;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: moon_agreement TABLE\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  std::vector<Reference> table;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Reference r{};
    fields >> r.latitude >> r.longitude >> r.julianDay >> r.distanceKm >> r.declination >> r.hourAngle >> r.altitude >>
        r.daysSinceApogee >> r.rangeRateMetresPerSecond >> r.geocentricRateMetresPerSecond;
    if (!fields) {
      std::cerr << "moon_agreement: unreadable line: " << line << "\n";
      return 2;
    }
    table.push_back(r);
  }
  if (table.size() < 100) {
    std::cerr << "moon_agreement: " << table.size() << " reference lines, at least 100 wanted\n";
    return 2;
  }

  // The limits: the reference keeps distances in single precision (steps of
  // some 20 m) and angles to a fraction of an arc second, and its lunar
  // theory is shorter than the one here. The screen's formula is a fit to
  // a handbook's graph: it misses the true echo Doppler by up to some 300 Hz
  // at 1296 MHz, which is why its sign is checked only beyond that.
  Agreement distance{"topocentric distance", "km", 0.5, 1.5, {}};
  Agreement declination{"topocentric declination", "deg", 0.0005, 0.0015, {}};
  Agreement hourAngle{"hour angle", "deg", 0.003, 0.01, {}};
  Agreement altitude{"altitude", "deg", 0.003, 0.01, {}};
  Agreement day{"days since the last apogee", "s", 30.0, 90.0, {}};
  Agreement rate{"range rate", "m/s", 0.02, 0.06, {}};
  Agreement echo{"echo Doppler at 1296 MHz from the range rate", "Hz", 0.2, 0.6, {}};
  // With the day counted from the wrong end of the month the correction
  // takes the opposite sign: its difference from the Moon's own Doppler
  // would be some 700 Hz RMS, the sum's some 750 Hz.
  Agreement correction{"screen's correction less the Moon's own Doppler", "Hz", 180.0, 380.0, {}};
  Agreement screen{"screen's Doppler sum less the echo Doppler", "Hz", 250.0, 600.0, {}};
  const double signMargin = screen.maxLimit;
  int signChecked = 0;
  int signWrong = 0;
  int correctionChecked = 0;
  int correctionWrong = 0;

  for (const Reference& r : table) {
    const MoonView v = moonView(GeoPosition{r.latitude, r.longitude}, r.julianDay);
    distance.differences.push_back(v.distanceKm - r.distanceKm);
    declination.differences.push_back(v.declination - r.declination);
    hourAngle.differences.push_back(signedDifference(v.hourAngle - r.hourAngle));
    altitude.differences.push_back(v.altitude - r.altitude);
    day.differences.push_back((v.dayOfLunarMonth - r.daysSinceApogee) * 86400.0);
    rate.differences.push_back(v.rangeRateKmPerSecond * 1000.0 - r.rangeRateMetresPerSecond);

    MoonView reference = v;
    reference.rangeRateKmPerSecond = r.rangeRateMetresPerSecond / 1000.0;
    const double trueEcho = echoDopplerHz(reference, kFrequencyMHz);
    echo.differences.push_back(echoDopplerHz(v, kFrequencyMHz) - trueEcho);

    // The screen's sum where --moon fills the fields with the true values:
    // the Moon up, within 90 degrees of the meridian and the field's days.
    std::vector<std::string> notes;
    const InputSet inputs = moonInputs(v, notes);
    if (!notes.empty() || v.altitude <= 0.0) continue;
    FieldValues values{};
    for (const InputValue& input : inputs.values) values[static_cast<std::size_t>(input.field)] = input.value;
    values[field::kFrequency] = kFrequencyMHz;
    computeDoppler(values, wavelengthFor(kFrequencyMHz));
    const double sum = dopplerSum(values);
    MoonView own = v;
    own.rangeRateKmPerSecond = r.geocentricRateMetresPerSecond / 1000.0;
    const double ownEcho = echoDopplerHz(own, kFrequencyMHz);
    correction.differences.push_back(values[field::kCorrection] - ownEcho);
    if (std::fabs(ownEcho) > correction.maxLimit) {
      ++correctionChecked;
      if ((values[field::kCorrection] > 0) != (ownEcho > 0)) ++correctionWrong;
    }
    screen.differences.push_back(sum - trueEcho);
    if (std::fabs(trueEcho) > signMargin) {
      ++signChecked;
      if ((sum > 0) != (trueEcho > 0)) {
        ++signWrong;
        std::printf("wrong sign at %.4f, %.4f, JD %.5f: screen %+.0f Hz, echo %+.0f Hz\n", r.latitude, r.longitude,
                    r.julianDay, sum, trueEcho);
      }
    }
  }

  bool ok = true;
  for (const Agreement* a : {&distance, &declination, &hourAngle, &altitude, &day, &rate, &echo, &correction, &screen})
    ok = a->report() && ok;
  std::printf("sign of the screen's correction where the Moon's own Doppler exceeds %g Hz: %d of %d right\n",
              correction.maxLimit, correctionChecked - correctionWrong, correctionChecked);
  if (correctionChecked < 20 || correctionWrong != 0) ok = false;
  std::printf("sign of the screen's Doppler sum where the echo Doppler exceeds %g Hz: %d of %d right\n", signMargin,
              signChecked - signWrong, signChecked);
  if (signChecked < 20 || signWrong != 0) ok = false;
  return ok ? 0 : 1;
}
