// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The Moon for the page: the place and time the user gave with the page's
// "Moon now" control, the ephemeris the page bundles (its own lunar theory,
// in JavaScript), and the lines the page shows under the picture about the
// result. Plain values only: what they mean to the calculator is the entry
// point's business.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace orbivex {

// The texts as the user typed them (cut to a bounded length by the page, not
// yet checked) and the page's clock when the button was pressed.
struct MoonRequest {
  std::string place;
  std::string time;  // empty: now
  double nowUnixSeconds = 0.0;
};

// The request made since the last call, if any; each is taken once.
std::optional<MoonRequest> takeMoonRequest();

// The Moon from a station at sea level, as the page's ephemeris gives it.
struct PageMoon {
  double distanceKm = 0.0;   // station to the Moon's centre
  double declination = 0.0;  // topocentric, equator of date, degrees
  double hourAngle = 0.0;    // degrees east of the meridian, -180 to 180
  double altitude = 0.0;     // degrees, without refraction
  double daysSinceApogee = 0.0;
  double rangeRateKmS = 0.0;  // the distance's rate of change, km/s
};

// Each member of PageMoon and the name the page's ephemeris gives it by
// (web/moon.js): the page's answer is read by these names, so the two sides
// share no order.
struct PageMoonMember {
  const char* name;
  double PageMoon::*member;
};
inline constexpr std::array<PageMoonMember, 6> kPageMoonMembers{{
    {"distanceKm", &PageMoon::distanceKm},
    {"declination", &PageMoon::declination},
    {"hourAngle", &PageMoon::hourAngle},
    {"altitude", &PageMoon::altitude},
    {"daysSinceApogee", &PageMoon::daysSinceApogee},
    {"rangeRateKmS", &PageMoon::rangeRateKmS},
}};
// A member added to PageMoon needs its name above.
static_assert(sizeof(PageMoon) == kPageMoonMembers.size() * sizeof(double));

// Nothing when the page has no ephemeris or it fails (an error is then in
// `error`). `latitude` and `longitude` in degrees north and east.
std::optional<PageMoon> pageMoonAt(double latitude, double longitude, double julianDay, std::string& error);

// The places and the time the page's boxes hold for the EME schedule (as
// typed, not yet checked), and the page's clock; nothing when the page has
// no DX box.
struct SchedulePlaces {
  std::string place;
  std::string dx;
  std::string time;  // empty: now
  double nowUnixSeconds = 0.0;
};
std::optional<SchedulePlaces> pageSchedulePlaces();

// The Moon's track from the page's ephemeris: `count` nodes `stepDays`
// apart from `firstJulianDay` (UTC), four numbers each (the geocentric
// Moon in km on the true equator and equinox of date, the apparent
// sidereal angle of Greenwich in degrees); nothing, with the reason in
// `error`, when the page cannot give them.
std::optional<std::vector<double>> pageMoonTrack(double firstJulianDay, double stepDays, int count, std::string& error);

// The lines to show under the picture; `filled` tells whether the inputs
// were filled, `stored` the values then in use (for the page's status).
void showMoonOutcome(const std::vector<std::string>& lines, bool filled, const std::vector<double>& stored);

}  // namespace orbivex
