// SPDX-License-Identifier: GPL-2.0-or-later
#include "ephemeris/place.h"

#include <cstdlib>

namespace orbivex {
namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

std::string positionText(std::size_t index) { return std::to_string(index + 1); }

// A plain decimal number: optional sign, digits with at most one point, at
// least one digit. Blanks around it are allowed. Exponents, "inf" and "nan"
// are not degrees.
std::optional<double> parseDegrees(std::string_view text) {
  std::size_t begin = text.find_first_not_of(' ');
  std::size_t end = text.find_last_not_of(' ');
  if (begin == std::string_view::npos) return std::nullopt;
  text = text.substr(begin, end - begin + 1);
  std::size_t i = 0;
  if (text[0] == '+' || text[0] == '-') i = 1;
  bool digit = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  // The text is now a plain decimal number; strtod reads it with the point
  // as the separator, as the program never leaves the "C" locale it starts
  // in. (A string stream would do the same and bring the whole locale
  // machinery into the browser build, a third of its size.)
  const std::string digits(text);
  return std::strtod(digits.c_str(), nullptr);
}

}  // namespace

std::optional<GeoPosition> parseLocator(std::string_view text, std::string& error) {
  const std::string prefix = "invalid Maidenhead locator '" + std::string(text) + "': ";
  if (text.size() != 4 && text.size() != 6) {
    error = prefix + "wrong length (" + std::to_string(text.size()) + " characters, expected 4 or 6)";
    return std::nullopt;
  }
  // Each pair of characters refines longitude then latitude: fields of
  // 20 x 10 degrees, squares of 2 x 1 degrees, subsquares of 5 x 2.5 minutes.
  struct Level {
    char first;
    char last;
    double lonStep;
    double latStep;
    const char* what;
  };
  const Level levels[] = {
      {'A', 'R', 20.0, 10.0, "field letters are A to R"},
      {'0', '9', 2.0, 1.0, "square characters are digits 0 to 9"},
      {'A', 'X', 2.0 / 24.0, 1.0 / 24.0, "subsquare letters are A to X"},
  };
  double lon = -180.0;
  double lat = -90.0;
  double lonCell = 0.0;
  double latCell = 0.0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Level& level = levels[i / 2];
    char c = upper(text[i]);
    if (c < level.first || c > level.last) {
      error = prefix + "invalid character '" + std::string(1, text[i]) + "' at position " + positionText(i) + " (" +
              level.what + ")";
      return std::nullopt;
    }
    int n = c - level.first;
    if (i % 2 == 0) {
      lon += n * level.lonStep;
      lonCell = level.lonStep;
    } else {
      lat += n * level.latStep;
      latCell = level.latStep;
    }
  }
  error.clear();
  return GeoPosition{lat + latCell / 2.0, lon + lonCell / 2.0};
}

std::optional<GeoPosition> parseLocator(std::string_view text) {
  std::string error;
  return parseLocator(text, error);
}

std::optional<GeoPosition> parseLatLon(std::string_view text, std::string& error) {
  const std::string prefix = "invalid position '" + std::string(text) + "': ";
  std::size_t comma = text.find(',');
  if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) {
    error = prefix + "expected LAT,LON in decimal degrees";
    return std::nullopt;
  }
  std::optional<double> lat = parseDegrees(text.substr(0, comma));
  if (!lat) {
    error = prefix + "the latitude is not a decimal number";
    return std::nullopt;
  }
  std::optional<double> lon = parseDegrees(text.substr(comma + 1));
  if (!lon) {
    error = prefix + "the longitude is not a decimal number";
    return std::nullopt;
  }
  if (*lat < -90.0 || *lat > 90.0) {
    error = prefix + "latitude out of range (-90 to 90)";
    return std::nullopt;
  }
  if (*lon < -180.0 || *lon > 180.0) {
    error = prefix + "longitude out of range (-180 to 180)";
    return std::nullopt;
  }
  error.clear();
  return GeoPosition{*lat, *lon};
}

std::optional<GeoPosition> parseLatLon(std::string_view text) {
  std::string error;
  return parseLatLon(text, error);
}

std::optional<GeoPosition> parsePlace(std::string_view text, std::string& error) {
  if (text.find(',') != std::string_view::npos) return parseLatLon(text, error);
  return parseLocator(text, error);
}

}  // namespace orbivex
