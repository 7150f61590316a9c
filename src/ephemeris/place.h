// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A station's place on the Earth, given as a Maidenhead locator or as
// decimal latitude and longitude.

#include <optional>
#include <string>
#include <string_view>

namespace orbivex {

// Geodetic latitude and longitude in degrees, north and east positive.
struct GeoPosition {
  double latitude = 0.0;
  double longitude = 0.0;
};

// A Maidenhead locator of 4 ("JO01") or 6 ("JO01ab") characters, letters in
// either case: field letters A to R, square digits, subsquare letters A to X.
// Gives the centre of the square or subsquare. On failure `error` holds one
// line naming the text and the reason.
std::optional<GeoPosition> parseLocator(std::string_view text, std::string& error);
std::optional<GeoPosition> parseLocator(std::string_view text);

// "LAT,LON" in decimal degrees, latitude -90 to 90, longitude -180 to 180,
// blanks allowed around either number ("52.5,-1.25", "-33.9, 151.2").
std::optional<GeoPosition> parseLatLon(std::string_view text, std::string& error);
std::optional<GeoPosition> parseLatLon(std::string_view text);

// Either form: a text with a comma is read as "LAT,LON", any other as a
// locator.
std::optional<GeoPosition> parsePlace(std::string_view text, std::string& error);

}  // namespace orbivex
