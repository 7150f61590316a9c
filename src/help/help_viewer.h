// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The full-screen help viewer and the export of the help text to a file.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"

namespace orbivex {

// Survives from one opening of the viewer to the next, so that F1 reopens
// the help where it was left.
struct HelpState {
  int helpTop = 0;  // help line shown on screen row 0; 0..92 between keys
};

inline constexpr std::string_view kHelpFileName = "ORBI-VEX.DOC";
inline constexpr int kHelpPageRows = 28;  // rows 0..27; row 28 stays blank
inline constexpr int kHelpLastTop = 92;   // the last page shows lines 92..119
inline constexpr int kHelpPageStep = 27;  // consecutive pages share one line

// Takes over the whole screen and pages through `helpLines` (the 120 lines
// of buildHelpText) until a key without a function in the viewer, a held
// right-hand shift or lock key, or a key that gives no keystroke closes it.
// Space, Page Up/Down and Up/Down move the page; W writes the file and
// sounds the error tone if that failed. Leaves the whole screen cleared to
// colour 0; the caller then has the main screen drawn and recalculated.
// `pageShown`, when set, hears of every page drawn: its top line and the one
// before (negative for the first page of this opening).
using HelpPageObserver = std::function<void(int top, int previousTop)>;
// `keyHeard`, when set, hears of the keys that draw nothing new: a paging
// key at the first or the last page, and W with the export's outcome.
enum class HelpKeyOutcome { AtFirstPage, AtLastPage, Exported, ExportFailed };
using HelpKeyObserver = std::function<void(HelpKeyOutcome)>;
void showHelp(Display& display, HelpState& help, const std::vector<std::string>& helpLines,
              const HelpPageObserver& pageShown = {}, const HelpKeyObserver& keyHeard = {});

// Writes the lines, each followed by CR LF, to ORBI-VEX.DOC in the current
// directory, replacing any old file only once the new one is complete.
// False, with nothing changed, when 20 or fewer free blocks are left or the
// file cannot be written.
bool exportHelp(DiskService& disk, const std::vector<std::string>& helpLines);

}  // namespace orbivex
