// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The command line: two colour numbers and the options beside them.

#include <optional>
#include <string>
#include <vector>

namespace orbivex {

struct Options {
  bool headless = false;
  std::string keys;                 // --keys
  std::string keysFile;             // --keys-file
  std::string screenshot;           // --screenshot FILE
  std::string text;                 // --text FILE
  std::string report;               // --report FILE
  int scale = 0;                    // --scale N; 0 = fit the desktop
  bool fullscreen = false;
  bool pageHelp = false;            // --page-help: the browser page's help wording
  std::string station;              // --station FILE
  std::string csv;                  // --csv FILE
  std::string moon;                 // --moon LOCATOR or LAT,LON
  std::string at;                   // --at TIME (UTC); empty: now
  bool announce = false;            // --announce
  bool help = false;
  bool version = false;
  std::vector<std::string> colourArgs;  // words that are not options
  std::string error;                // set when the command line is unusable
};

Options parseOptions(const std::vector<std::string>& args);

// Reads a colour parameter of the command line: optional sign, decimal
// digits or '$' and hex digits, nothing after them, 0..15. Anything else is
// no colour (and is ignored by the caller).
std::optional<int> parseColourParameter(const std::string& text);

// The usage text of --help.
std::string usageText();

}  // namespace orbivex
