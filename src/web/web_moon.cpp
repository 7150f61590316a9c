// SPDX-License-Identifier: GPL-2.0-or-later
#include "web/web_moon.h"

#include <array>
#include <cmath>
#include <string>

#include "web/web_glue.h"

namespace orbivex {

namespace {

// Asks the page for the length first, then has the text copied into a buffer one byte longer, for
// the closing zero. `which` is 0 for the place and 1 for the time; a length of zero or less gives
// an empty text.
std::string requestText(int which) {
  const int length = jsMoonRequestLength(which);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  jsCopyMoonRequest(which, text.data(), length + 1);
  // Cuts the buffer at the first zero byte, so neither the terminator nor unused room stays in the
  // string.
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

}  // namespace

std::optional<MoonRequest> takeMoonRequest() {
  // Only a negative length means that there is no request; a length of 0 is a request whose place
  // was left empty.
  if (jsMoonRequestLength(0) < 0) return std::nullopt;
  MoonRequest request;
  request.place = requestText(0);
  request.time = requestText(1);
  // Both texts are read before this call, since it takes the request. Its answer is the page's
  // clock in milliseconds.
  request.nowUnixSeconds = jsTakeMoonRequest() / 1000.0;
  return request;
}

std::optional<PageMoon> pageMoonAt(double latitude, double longitude, double julianDay, std::string& error) {
  std::string names;
  // Joins the names with commas, "distanceKm,declination,..." in table order, so that v[i] below
  // belongs to kPageMoonMembers[i].
  for (const PageMoonMember& m : kPageMoonMembers) {
    if (!names.empty()) names += ',';
    names += m.name;
  }
  std::array<double, kPageMoonMembers.size()> v{};
  std::array<char, 160> reason{};
  // An answer of 0 is a failure. `reason` starts zero-filled, so it reads as an empty text if the
  // page writes nothing there.
  if (jsMoonAt(latitude, longitude, julianDay, names.c_str(), v.data(), reason.data(),
               static_cast<int>(reason.size())) == 0) {
    error = reason.data();
    return std::nullopt;
  }
  PageMoon moon;
  for (std::size_t i = 0; i < v.size(); ++i) {
    // A single NaN or infinity refuses the whole answer; the caller gets no partly filled
    // PageMoon.
    if (!std::isfinite(v[i])) {
      error = "the page's ephemeris gave no number";
      return std::nullopt;
    }
    moon.*kPageMoonMembers[i].member = v[i];
  }
  return moon;
}

std::optional<SchedulePlaces> pageSchedulePlaces() {
  const int length = jsSchedulePlacesLength();
  if (length < 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  SchedulePlaces p;
  p.nowUnixSeconds = jsCopySchedulePlaces(text.data(), length + 1) / 1000.0;
  text.resize(std::char_traits<char>::length(text.c_str()));
  // The page sends place, DX and time as three lines. With "AB\nCDE\n12:00", first is 2 and second
  // 6: the DX text is 3 characters from 3, the time all from 7.
  const std::size_t first = text.find('\n');
  const std::size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
  // Fewer than two line ends is no answer. An empty time still passes, as its line end is there.
  if (second == std::string::npos) return std::nullopt;
  p.place = text.substr(0, first);
  p.dx = text.substr(first + 1, second - first - 1);
  p.time = text.substr(second + 1);
  return p;
}

std::optional<std::vector<double>> pageMoonTrack(double firstJulianDay, double stepDays, int count,
                                                 std::string& error) {
  // Four numbers a node, so a count of 3 needs room for 12; `count` must not be negative.
  std::vector<double> nodes(static_cast<std::size_t>(4 * count));
  std::array<char, 160> reason{};
  if (jsMoonTrack(firstJulianDay, stepDays, count, nodes.data(), reason.data(), static_cast<int>(reason.size())) == 0) {
    error = reason.data();
    return std::nullopt;
  }
  for (double x : nodes)
    if (!std::isfinite(x)) {
      error = "the page's ephemeris gave no number";
      return std::nullopt;
    }
  return nodes;
}

void showMoonOutcome(const std::vector<std::string>& lines, bool filled, const std::vector<double>& stored) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  jsMoonOutcome(text.c_str(), filled ? 1 : 0, stored.data(), static_cast<int>(stored.size()));
}

}  // namespace orbivex
