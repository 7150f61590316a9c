// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Random key scripts that reach states of every kind: entries into every
// field (in and out of their limits, malformed ones among them), antenna
// types, frequency changes, the Doppler screen, the help, the colours.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace orbivex::testing {

// Keys that end a script on the main screen with no entry pending and the
// cursor on field 1, as a run that has just started shows it.
inline constexpr const char* kSettleKeys = "<Esc>G<Up><Down>";

// A number as a user types it into six cells: at most six characters,
// an exponent written "E5".
inline std::string typedNumber(double v) {
  for (int digits = 6; digits >= 1; --digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    std::string s = text;
    if (const std::size_t e = s.find('e'); e != std::string::npos)
      s = s.substr(0, e) + "E" + std::to_string(std::stoi(s.substr(e + 1)));
    if (s.size() <= 6) return s;
  }
  return "0";
}

inline std::string randomStationScript(std::mt19937_64& random) {
  const auto pick = [&](std::uint64_t n) { return static_cast<int>(random() % n); };
  const auto uniform = [&](double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(random() % 1000001) / 1e6;
  };
  // The field letters and the values their fields take.
  struct Letter {
    const char* key;
    double lo;
    double hi;
    bool decades;  // the range spans decades: drawn on a log scale
  };
  static constexpr Letter kLetters[] = {
      {"G", 0, 25, false},     {"C", -273, 2000, false}, {"H", 0, 25, false},      {"h", 0, 99999, true},
      {"J", 0, 50, false},     {"K", 0, 25, false},      {"L", 0, 25, false},      {"l", 0.01, 99999, true},
      {"N", 0, 50, false},     {"X", 0, 25, false},      {"Y", 0, 25, false},      {"y", 0.01, 99999, true},
      {"Z", 0, 50, false},     {"A", 1, 2000, true},     {"R", 0.05, 1000, true},  {"r", 0, 101, false},
      {"T", 0.05, 1000, true}, {"t", 0, 101, false},     {"B", 0.5, 1000, true},   {"F", 1, 50000, true},
      {"P", 0, 110, false},    {"W", 0.5, 1000, true},   {"D", 0.001, 1e10, true}, {"M", 358320, 407160, false},
  };
  static constexpr double kBands[] = {1.8, 3.5,  28,   50,   70,   144,   222,   432,
                                      902, 1296, 2320, 3400, 5760, 10368, 24048, 47088};
  const auto value = [&](double lo, double hi, bool decades) {
    double v = decades ? std::exp(uniform(std::log(std::max(lo, 1e-3)), std::log(hi))) : uniform(lo, hi);
    if (pick(10) == 0) v = pick(2) == 0 ? -v - 1 : hi * 3 + 1;  // out of its limits: refused
    if (pick(50) == 0) return std::string("-0");                // minus zero, held as such
    return typedNumber(v);
  };
  const auto ending = [&]() -> std::string {
    switch (pick(5)) {
      case 0:
        return "<Up>";
      case 1:
        return "<Down>";
      case 2:
        return "";  // the next field letter commits it
      default:
        return "<Enter>";
    }
  };
  // Blanks clear the rest of the field; without them the old text's tail stays.
  const auto cleared = [&](std::string s) {
    if (pick(4) != 0) s.resize(6, ' ');
    return s;
  };
  static constexpr const char* kMalformed[] = {"1..2", "1-2", "E5", "--", "1E", ".", "1 2"};
  std::string keys;
  const int steps = 1 + pick(12);
  for (int step = 0; step < steps; ++step) {
    const int what = pick(20);
    if (what < 10) {
      const Letter& l = kLetters[pick(std::size(kLetters))];
      keys += std::string(l.key) + cleared(value(l.lo, l.hi, l.decades)) + ending();
    } else if (what < 12) {
      keys += "F" + cleared(pick(3) == 0 ? value(1, 50000, true) : typedNumber(kBands[pick(std::size(kBands))])) +
              "<Enter>";
    } else if (what < 14) {
      keys += std::string("<F") + std::to_string(2 + pick(3)) + ">";
    } else if (what == 14) {
      keys += std::string(kLetters[pick(std::size(kLetters))].key) + cleared(kMalformed[pick(std::size(kMalformed))]) +
              "<Enter>";
    } else if (what == 15) {
      // The Doppler screen: latitude, declination, hour angle, day.
      static constexpr double kLo[] = {0, -45, -90, 0};
      static constexpr double kHi[] = {90, 45, 90, 27.32};
      keys += "<F5>";
      for (int k = 0; k < 4; ++k) {
        if (pick(2) == 0) keys += cleared(value(kLo[k], kHi[k], false)) + "<Enter>";
        keys += "<Down>";
      }
      keys += "<Esc>";
    } else if (what == 16) {
      keys += pick(2) == 0 ? "<F1><PgDn><RShift>" : "<F1><RShift>";
    } else if (what == 17) {
      static constexpr const char* kColours[] = {"<F9>", "<F10>", "<F11>", "<F12>"};
      keys += kColours[pick(4)];
    } else if (what == 18) {
      keys += pick(2) == 0 ? "<Up>" : "<Down>";
    } else {
      // A single character as the first entry of a field.
      keys += std::string(kLetters[pick(std::size(kLetters))].key) + std::to_string(pick(10)) + "<Enter>";
    }
  }
  return keys;
}

}  // namespace orbivex::testing
