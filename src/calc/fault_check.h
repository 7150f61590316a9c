// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Arithmetic faults. An invalid operation, a division by zero or an overflow
// in any step of the link arithmetic ends the program with run-time error
// 207, 200 or 205. Each step runs with the floating-point exception flags
// cleared and reads them when it ends, before its results are stored,
// formatted or drawn; where the platform keeps no such flags, a non-finite
// result of the step stands for them. No signal, no trap.

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace orbivex {

// The steps, numbered for the error address of the exit report. The
// wavelength (with the stage-1 loss factor) opens every recalculation; the
// cascade got a number of its own after the others.
enum class Step : std::uint16_t {
  NumberParser = 1,
  CommitConversion = 2,
  Antennas = 3,
  FarField = 4,
  Wavelength = 5,
  LineOfSight = 6,
  Eme = 7,
  OverallGain = 8,
  Doppler = 9,
  Cascade = 10,
};

// The run-time error codes of the three faults, which are the program's
// exit status after one.
enum FaultCode : int {
  kDivideByZero = 200,
  kFloatingPointOverflow = 205,
  kInvalidOperation = 207,
};

// Thrown when a step ends with a fault; the program ends with `code`.
struct ArithmeticFault {
  int code;             // a FaultCode
  Step step;            // where: the step ...
  std::uint16_t place;  // ... and the first non-finite result in it (1-based; 0: none was)
};

enum class FaultKind : std::uint8_t { Overflow, DivideByZero, Invalid };

// For tests: the step whose end raises the fault, through a real operation of
// that kind, as if its arithmetic had.
struct FaultInjection {
  Step step;
  FaultKind kind;
};

class FaultMonitor {
 public:
  // Called when a step starts: clears the watched exception flags (invalid,
  // division by zero, overflow), so a step answers only for its own
  // arithmetic. The others (inexact, underflow) mean nothing here.
  void begin();
  // Called when the step ends, with the values it produced: throws
  // ArithmeticFault when the flags (or, without flags, the results) show an
  // invalid operation, a division by zero or an overflow. Division by zero and
  // overflow come before an invalid operation, which is mostly their
  // consequence (infinity minus infinity, zero times infinity).
  void end(Step step, std::initializer_list<double> results);

  void inject(std::optional<FaultInjection> fault) { injection_ = fault; }

  // The start-up check: a deliberate overflow must be seen as one. False when
  // this build cannot see faults (then the program does not start).
  static bool selfTest();

 private:
  std::optional<FaultInjection> injection_;
};

}  // namespace orbivex
