// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/moon_inputs.h"

#include <cmath>
#include <cstdio>

#include "calc/antenna.h"
#include "calc/doppler.h"
#include "fields/field_names.h"
#include "fields/field_table.h"
#include "fields/number_text.h"

namespace orbivex {

namespace {

// Rounds for the notes only; the inputs themselves keep their full precision.
std::string fixed(double v, int decimals) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

// The limits a field starts with, those the Moon's values are held to.
EntryLimits startLimits(FieldId f) {
  const auto entry = static_cast<std::size_t>(limitsEntryFor(f));
  return entryLimits(initialLimitsText[entry], limitsDigits(f));
}

// A limit in whole degrees with its sign: "-45", "+45".
std::string signedDegrees(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%+.0f", v);
  return text;
}

// Beyond this the ephemeris is an extrapolation.
constexpr double kAccurateDays = 100.0 * 365.25;

}  // namespace

// Goes through a table of five values, holds each to its field's starting limits and adds it to
// the result in table order. Notes are appended, so lines already in the vector stay.
InputSet moonInputs(const MoonView& view, std::vector<std::string>& notes) {
  using namespace field;
  struct Item {
    FieldId field;
    double value;
    const char* what;
    const char* unit;
    int decimals;
    std::string belowWhy;
    std::string aboveWhy;
  };
  const bool down = view.altitude < 0;
  // One reason serves both ends of the hour angle. The Moon can be up beyond 90 degrees when its
  // declination has the sign of the latitude: at latitude 50, declination 20 and hour angle 100
  // its altitude is about 9 degrees.
  const std::string setWhy =
      down ? "the Moon is below the horizon" : "the Moon is up but more than 90 degrees from the meridian";
  const Item items[] = {
      {kMoonDistance, view.distanceKm, "distance to the Moon", " km", 0,
       "the Moon is closer to the station than the field's minimum",
       "the Moon is farther from the station than the field's maximum"},
      {kLatitude, view.latitudeMagnitude, "station latitude", " deg", 3, "", ""},
      {kDeclination, view.declination, "Moon declination", " deg", 3,
       "the declination is beyond the field's " + signedDegrees(startLimits(kDeclination).minimum) + " degrees",
       "the declination is beyond the field's " + signedDegrees(startLimits(kDeclination).maximum) + " degrees"},
      {kHourAngle, view.hourAngle, "Moon hour angle", " deg", 2, setWhy, setWhy},
      {kMonthDay, view.dayOfLunarMonth, "lunar month day", " days", 2, "",
       "more days have passed since the last apogee than the field's maximum"},
  };
  InputSet inputs;
  for (const Item& item : items) {
    const EntryLimits limits = startLimits(item.field);
    double value = item.value;
    // Stays null while the value is within its limits; otherwise it points at the reason, which
    // also marks the value as changed.
    const std::string* why = nullptr;
    if (value < limits.minimum) {
      value = limits.minimum;
      why = &item.belowWhy;
    } else if (value > limits.maximum) {
      value = limits.maximum;
      why = &item.aboveWhy;
    }
    // With a maximum of 400000 and a true distance of 405000, the line begins "distance to the
    // Moon limited to 400000 km (true value 405000 km)".
    if (why != nullptr)
      notes.push_back(std::string(item.what) + " limited to " + fixed(value, item.decimals) + item.unit +
                      " (true value " + fixed(item.value, item.decimals) + item.unit + "): " + *why);
    inputs.values.push_back({item.field, value});
    // Added only when the hour angle was not limited; a limited one has already given the horizon
    // as its reason, and the fact would be told twice.
    if (item.field == field::kHourAngle && why == nullptr && down)
      notes.push_back("the Moon is below the horizon then (altitude " + fixed(view.altitude, 1) + " deg): no echo");
  }
  return inputs;
}

std::string dopplerComparison(const MoonView& view, const FieldValues& values) {
  // The calculation works on a copy, so the caller's fields keep their values. computeDoppler has
  // to run on it before dopplerSum reads it.
  FieldValues v = values;
  const double mhz = v[field::kFrequency];
  computeDoppler(v, wavelengthFor(mhz));
  char text[200];
  // The range rate is turned from kilometres to metres per second: 0.25 prints as +250.0 m/s.
  std::snprintf(text, sizeof text,
                "echo Doppler at %.6g MHz: %+.0f Hz from the ephemeris (range rate %+.1f m/s), "
                "%+.0f Hz by the Doppler screen's formula",
                mhz, echoDopplerHz(view, mhz), view.rangeRateKmPerSecond * 1000.0, dopplerSum(v));
  return text;
}

std::string ephemerisRangeNote(double julianDay, double nowJulianDay) {
  // The distance in time counts in both directions, and exactly 36525 days still gives no note.
  if (std::fabs(julianDay - nowJulianDay) <= kAccurateDays) return "";
  return "the time is more than 100 years from now: the ephemeris loses accuracy that far away";
}

}  // namespace orbivex
