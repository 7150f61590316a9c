// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The exit statuses of the program besides the arithmetic's fault codes
// (FaultCode), in a header of their own: the entry points need them and
// nothing else of the exit report.

namespace orbivex {

enum ExitCode : int {
  kExitNormal = 0,
  kExitOutputFailed = 1,         // an output file or the station could not be written
  kExitBadCommandLine = 2,       // a bad option or outside input, before anything is shown
  kHaltNoFaultDetection = 3,     // start-up check: this build cannot see arithmetic faults
  kHaltNoDisplay = 4,            // start-up check: no display to open
  kExitOutOfMemory = 203,        // run-time error: heap exhausted
  kExitUncaughtException = 217,  // run-time error: a C++ exception nothing caught (browser)
};

}  // namespace orbivex
