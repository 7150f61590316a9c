// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The command line: two colour numbers and the options beside them.

#include <optional>
#include <string>
#include <vector>

namespace orbivex {

// The schedule's span and step unless the command line gives them, and
// their limits: a step of 10 minutes to 2 hours, a span of up to two years
// (the screen shows two weeks of it at the most).
inline constexpr double kDefaultSpanHours = 7.0 * 24.0;
inline constexpr double kDefaultStepMinutes = 10.0;
inline constexpr double kMinStepMinutes = 10.0;
inline constexpr double kMaxStepMinutes = 120.0;
inline constexpr double kMaxSpanHours = 2.0 * 366.0 * 24.0;
inline constexpr double kMaxMinimumElevation = 60.0;

struct Options {
  bool headless = false;
  std::string keys;        // --keys
  std::string keysFile;    // --keys-file
  std::string screenshot;  // --screenshot FILE
  std::string text;        // --text FILE
  std::string report;      // --report FILE
  int scale = 0;           // --scale N; 0 = fit the desktop
  bool fullscreen = false;
  bool pageHelp = false;  // --page-help: the browser page's help wording
  std::string station;    // --station FILE
  std::string csv;        // --csv FILE
  std::string moon;       // --moon LOCATOR or LAT,LON
  std::string at;         // --at TIME (UTC); empty: now
  // The EME schedule between the --moon station and a second one.
  std::string dx;                            // --dx LOCATOR or LAT,LON
  double homeMinimumElevation = 0;           // --min-elevation DEGREES
  double dxMinimumElevation = 0;             // --dx-min-elevation DEGREES
  double spanHours = kDefaultSpanHours;      // --span HOURS
  double stepMinutes = kDefaultStepMinutes;  // --step MINUTES
  std::string schedule;                      // --schedule FILE, or - for standard output
  bool announce = false;                     // --announce
  bool help = false;
  bool version = false;
  std::vector<std::string> colourArgs;  // words that are not options
  std::string error;                    // set when the command line is unusable
};

Options parseOptions(const std::vector<std::string>& args);

// Reads a colour parameter of the command line: optional sign, decimal
// digits or '$' and hex digits, nothing after them, 0..15. Anything else is
// no colour (and is ignored by the caller).
std::optional<int> parseColourParameter(const std::string& text);

// The usage text of --help.
std::string usageText();

}  // namespace orbivex
