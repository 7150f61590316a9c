/*
 * Passes Moon requests and results between the page and the program through properties of Module.
 * A request is copied out piece by piece and then cleared, the page's own function computes the
 * Moon's position, and the outcome goes back as text lines and stored values. Texts travel as
 * UTF-8 in buffers that the C++ side owns.
 */
#include "display/platform/web/web_moon.h"

#include <emscripten.h>

#include <array>
#include <cmath>
#include <string>

namespace orbivex {

namespace {

// The request's text `which` (0 the place, 1 the time) in UTF-8 bytes, or
// -1 when no request waits.
EM_JS(int, jsMoonRequestLength, (int which), {
  const request = Module.orbivexMoonRequest;
  if (!request) return -1;
  return lengthBytesUTF8(String(which === 0 ? request.place : request.time));
});

EM_JS(void, jsCopyMoonRequest, (int which, char* buffer, int size), {
  const request = Module.orbivexMoonRequest || {};
  stringToUTF8(String((which === 0 ? request.place : request.time) || ""), buffer, size);
});

// The page's clock at the request, in milliseconds since 1970; the request
// is taken.
EM_JS(double, jsTakeMoonRequest, (), {
  const request = Module.orbivexMoonRequest;
  Module.orbivexMoonRequest = null;
  return request ? Number(request.nowMillis) : NaN;
});

// Fills `out` with the six values of PageMoon in their order; 0 when the
// page has no ephemeris or it threw, with the reason copied into `error`.
EM_JS(int, jsMoonAt, (double latitude, double longitude, double julianDay, double* out, char* error, int size), {
  try {
    // Thrown into the catch below, so a missing function and a failing one reach the caller the
    // same way, as 0 with a reason.
    if (typeof Module.orbivexMoonAt !== "function") throw new Error("the page has no Moon ephemeris");
    const m = Module.orbivexMoonAt(latitude, longitude, julianDay);
    // This order has to match the indices with which pageMoonAt fills PageMoon.
    const values = [m.distanceKm, m.declination, m.hourAngle, m.altitude, m.daysSinceApogee, m.rangeRateKmS];
    // The shift turns a byte address into an index of 8-byte doubles, so address 4096 is element
    // 512. Number makes a missing property NaN, which pageMoonAt then rejects.
    for (let i = 0; i < values.length; ++i) HEAPF64[(out >> 3) + i] = Number(values[i]);
    return 1;
  } catch (e) {
    // stringToUTF8 cuts a long message to fit, terminating zero included.
    stringToUTF8(String(e && e.message ? e.message : e), error, size);
    return 0;
  }
});

// The values are copied into a JavaScript array, so the page can keep them after the C++ vector is
// gone. The answer count rises with every call, even when the text is the same as before.
EM_JS(void, jsMoonOutcome, (const char* lines, int filled, const double* stored, int count), {
  const text = UTF8ToString(lines);
  const status = Module.orbivexStatus || (Module.orbivexStatus = {});
  const values = [];
  for (let i = 0; i < count; ++i) values.push(HEAPF64[(stored >> 3) + i]);
  status.moon = {answers: ((status.moon && status.moon.answers) || 0) + 1, filled: filled !== 0, lines: text, stored: values};
  if (Module.onOrbivexMoon) Module.onOrbivexMoon(text === "" ? [] : text.split("\n"), filled !== 0);
});

std::string requestText(int which) {
  const int length = jsMoonRequestLength(which);
  // An empty text and an absent request both give an empty string; takeMoonRequest tells them
  // apart beforehand.
  if (length <= 0) return {};
  // The extra byte is for the terminating zero that stringToUTF8 writes.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  jsCopyMoonRequest(which, text.data(), length + 1);
  // Shortens the string to what precedes the first zero byte, which drops the terminator.
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

}  // namespace

std::optional<MoonRequest> takeMoonRequest() {
  // Only a negative length means that no request waits; a length of 0 is a request with an empty
  // place.
  if (jsMoonRequestLength(0) < 0) return std::nullopt;
  MoonRequest request;
  request.place = requestText(0);
  request.time = requestText(1);
  // Has to come after both texts are read, because it clears the request they are read from.
  request.nowUnixSeconds = jsTakeMoonRequest() / 1000.0;
  return request;
}

std::optional<PageMoon> pageMoonAt(double latitude, double longitude, double julianDay, std::string& error) {
  std::array<double, 6> v{};
  std::array<char, 160> reason{};
  if (jsMoonAt(latitude, longitude, julianDay, v.data(), reason.data(), static_cast<int>(reason.size())) == 0) {
    error = reason.data();
    return std::nullopt;
  }
  // One NaN or infinity rejects the whole answer, so a returned PageMoon holds finite numbers
  // only.
  for (double x : v)
    if (!std::isfinite(x)) {
      error = "the page's ephemeris gave no number";
      return std::nullopt;
    }
  return PageMoon{v[0], v[1], v[2], v[3], v[4], v[5]};
}

void showMoonOutcome(const std::vector<std::string>& lines, bool filled, const std::vector<double>& stored) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  // The pointers need to stay valid only during this call, as the JavaScript side copies both the
  // text and the values.
  jsMoonOutcome(text.c_str(), filled ? 1 : 0, stored.data(), static_cast<int>(stored.size()));
}

}  // namespace orbivex
