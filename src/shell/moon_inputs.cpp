#include "shell/moon_inputs.h"

#include <cmath>
#include <cstdio>

#include "fields/field_names.h"
#include "fields/field_table.h"
#include "fields/number_text.h"

namespace orbivex {

namespace {

std::string fixed(double v, int decimals) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

}  // namespace

InputSet moonInputs(const MoonView& view, std::vector<std::string>& notes) {
  using namespace field;
  struct Item {
    FieldId field;
    double value;
    const char* what;
    const char* unit;
    int decimals;
    const char* belowWhy;
    const char* aboveWhy;
  };
  const bool down = view.altitude < 0;
  const char* setWhy = down ? "the Moon is below the horizon" : "the Moon is more than 90 degrees from the meridian";
  const Item items[] = {
      {kMoonDistance, view.distanceKm, "distance to the Moon", " km", 0,
       "the Moon is closer than the field allows", "the Moon is farther than the field allows"},
      {kLatitude, view.latitudeMagnitude, "station latitude", " deg", 3, "", ""},
      {kDeclination, view.declination, "Moon declination", " deg", 3,
       "the declination is beyond the field's -45 degrees", "the declination is beyond the field's +45 degrees"},
      {kHourAngle, view.hourAngle, "Moon hour angle", " deg", 2, setWhy, setWhy},
      {kMonthDay, view.dayOfLunarMonth, "lunar month day", " days", 2,
       "", "more days have passed since the last perigee than the field allows"},
  };
  InputSet inputs;
  for (const Item& item : items) {
    const auto entry = static_cast<std::size_t>(limitsEntryFor(item.field));
    const EntryLimits limits = entryLimits(initialLimitsText[entry], limitsDigits(item.field));
    double value = item.value;
    const char* why = nullptr;
    if (value < limits.minimum) {
      value = limits.minimum;
      why = item.belowWhy;
    } else if (value > limits.maximum) {
      value = limits.maximum;
      why = item.aboveWhy;
    }
    if (why != nullptr)
      notes.push_back(std::string(item.what) + " limited to " + fixed(value, item.decimals) + item.unit +
                      " (true value " + fixed(item.value, item.decimals) + item.unit + "): " + why);
    inputs.values.push_back({item.field, value});
    if (item.field == field::kHourAngle && why == nullptr && down)
      notes.push_back("the Moon is below the horizon then (altitude " + fixed(view.altitude, 1) +
                      " deg): no echo");
  }
  return inputs;
}

double echoDopplerHz(double rangeRateKmS, double frequencyMHz) {
  // The speed of light in km/s, exact by the definition of the metre.
  constexpr long double kLightKmS = 299792.458L;
  return static_cast<double>(-2.0L * rangeRateKmS * frequencyMHz * 1e6L / kLightKmS);
}

std::string echoDopplerLine(double rangeRateKmS, double frequencyMHz) {
  // Adding zero turns a negative zero into a positive one: "+0 Hz".
  const double hz = echoDopplerHz(rangeRateKmS, frequencyMHz) + 0.0;
  char text[160];
  if (rangeRateKmS == 0)
    std::snprintf(text, sizeof text, "echo Doppler from the ephemeris at %.1f MHz: %+.0f Hz (the Moon keeps its distance)",
                  frequencyMHz, hz);
  else
    std::snprintf(text, sizeof text, "echo Doppler from the ephemeris at %.1f MHz: %+.0f Hz (the Moon %s at %.3f km/s)",
                  frequencyMHz, hz, rangeRateKmS > 0 ? "recedes" : "approaches", std::fabs(rangeRateKmS));
  return text;
}

}  // namespace orbivex
