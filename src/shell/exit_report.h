// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The report shown at every end of the program but a plain one: a failed
// start-up check or a run-time error. It restores the display in any case.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calc/fault_check.h"
#include "display/display.h"
#include "shell/exit_codes.h"

namespace orbivex {

// Where a run-time error happened, as two numbers: for an arithmetic fault
// the step and the place within it, so that equal failures show equal
// addresses; for a failed allocation 0:0.
struct ErrorAddress {
  std::uint64_t segment = 0;
  std::uint64_t offset = 0;
};

// How the program ended.
struct Termination {
  int exitCode = 0;
  std::optional<ErrorAddress> errorAddress;  // set for run-time errors
};

// The report in sentences for a listener (none for a plain end), and
// whether a key is awaited after it: only where a picture shows it.
struct ExitReportWords {
  std::vector<std::string> sentences;
  bool waitsForKey = false;
};

// Draws the report of `how` (on the colour-3 fill once the graphics screen
// is ready, else on white), tells the console the same lines, waits for a
// key and gives the display back. A plain end only gives the display back.
// `told`, when set, hears the report in sentences before the wait for the key.
void showExitReport(Display& display, const Termination& how, bool graphicsReady,
                    const std::function<void(const ExitReportWords&)>& told = {});

}  // namespace orbivex
