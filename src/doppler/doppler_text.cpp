// SPDX-License-Identifier: GPL-2.0-or-later
#include "doppler/doppler_text.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>

namespace orbivex {

namespace {

// Holds the Doppler screen's explanation and hands it out line by line as blank-padded text. The
// wording is kept here unpadded; padLines() turns it into fixed-width lines while the program is
// being compiled, and dopplerTextLine() returns views into that table. Nothing is built or copied
// at run time, so there is no order of calls to keep.
constexpr std::array<std::string_view, kDopplerTextLineCount> kWording = {
    // Doppler screen, rows 15..22.
    "  The Doppler shift is calculated from information and a formula given in",
    "a published amateur-radio microwave handbook.  It applies to an EME radar",
    "path, that is to the echoes of your own signals.  It depends on frequency,",
    "hour angle, latitude (enter a south latitude without its sign), the Moon's",
    "declination and the lunar month day; it is least with the Moon at its",
    "zenith.  The hour angle is 90 degrees at moonrise, 0 at the zenith and -90",
    "degrees at moonset.  The shift between two EME stations is the sum of half",
    "of each one's radar-path shift; on opposite sides of the world it can cancel.",
    // Doppler screen, rows 24..28.
    "  The correction factor is a sine function of the lunar month day.  This",
    "part of the shift comes from the Moon moving away from and towards the",
    "Earth, as its orbit is not a circle, and it is the same everywhere on Earth.",
    "The handbook gives only a graph for it, so its value was estimated for",
    "1296 MHz and the curve was taken to be a sine wave.",
};

using Line = std::array<char, kDopplerTextLineWidth>;

// Each line blank-padded to 77 characters. A wording longer than a line
// stops the build rather than being cut, and so does a missing one.
constexpr std::array<Line, kDopplerTextLineCount> padLines() {
  std::array<Line, kDopplerTextLineCount> lines{};
  for (std::size_t i = 0; i < kWording.size(); ++i) {
    // A throw reached while a constant is being computed is a compile error, which is how this
    // check stops the build.
    if (kWording[i].size() > static_cast<std::size_t>(kDopplerTextLineWidth)) throw "Doppler line too long";
    // An array given too few initialisers fills up with empty views, so a dropped line shows up
    // here as an empty one.
    if (kWording[i].empty()) throw "Doppler line missing";
    lines[i].fill(' ');
    std::copy(kWording[i].begin(), kWording[i].end(), lines[i].begin());
  }
  return lines;
}

constexpr std::array<Line, kDopplerTextLineCount> kLines = padLines();

}  // namespace

std::string_view dopplerTextLine(int i) {
  assert(i >= 0 && i < kDopplerTextLineCount);
  const Line& line = kLines[static_cast<std::size_t>(i)];
  // The view covers all 77 characters and has no final 0, so use its size and never treat data()
  // as a C string.
  return {line.data(), line.size()};
}

}  // namespace orbivex
