// SPDX-License-Identifier: GPL-2.0-or-later
#include "calc/fault_check.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace orbivex {

namespace {

#if defined(FE_INVALID) && defined(FE_DIVBYZERO) && defined(FE_OVERFLOW)
constexpr bool kHaveFlags = true;
constexpr int kWatched = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
#else
constexpr bool kHaveFlags = false;
#endif

// Performs one operation of the given kind on values the compiler cannot see
// through, so the flag is raised by the hardware as a real fault raises it.
double faultyOperation(FaultKind kind) {
  volatile double big = std::numeric_limits<double>::max();
  volatile double zero = 0.0;
  switch (kind) {
    case FaultKind::Overflow:
      return big * 2.0;
    case FaultKind::DivideByZero:
      return 1.0 / zero;
    case FaultKind::Invalid:
      return zero / zero;
  }
  return 0.0;
}

}  // namespace

void FaultMonitor::begin() {
  // Testing the flags is cheap, clearing them is not (the x87 environment is
  // stored and loaded again): clear only what arithmetic between two steps
  // left raised. A clean end() leaves nothing to clear.
#if defined(FE_INVALID) && defined(FE_DIVBYZERO) && defined(FE_OVERFLOW)
  if (std::fetestexcept(kWatched) != 0) std::feclearexcept(kWatched);
#endif
}

void FaultMonitor::end(Step step, std::initializer_list<double> results) {
  std::optional<double> injected;
  if (injection_ && injection_->step == step) {
    const FaultKind kind = injection_->kind;
    injection_.reset();
    injected = faultyOperation(kind);
    // Without flags only the value tells; a division by zero then reads as
    // the overflow it resembles.
  }

  std::uint16_t place = 0;
  std::uint16_t index = 0;
  bool infinite = false;
  bool notANumber = false;
  auto look = [&](double v) {
    ++index;
    if (std::isfinite(v)) return;
    if (place == 0) place = index;
    if (std::isnan(v))
      notANumber = true;
    else
      infinite = true;
  };
  for (double v : results) look(v);
  if (injected) look(*injected);

  int code = 0;
#if defined(FE_INVALID) && defined(FE_DIVBYZERO) && defined(FE_OVERFLOW)
  const int raised = std::fetestexcept(kWatched);
  if (raised != 0) std::feclearexcept(kWatched);
  if (raised & FE_DIVBYZERO)
    code = kDivideByZero;
  else if (raised & FE_OVERFLOW)
    code = kFloatingPointOverflow;
  else if (raised & FE_INVALID)
    code = kInvalidOperation;
#endif
  if (!kHaveFlags) {
    if (infinite)
      code = kFloatingPointOverflow;
    else if (notANumber)
      code = kInvalidOperation;
  }
  if (code != 0) throw ArithmeticFault{code, step, place};
}

bool FaultMonitor::selfTest() {
  FaultMonitor probe;
  probe.inject(FaultInjection{Step::NumberParser, FaultKind::Overflow});
  probe.begin();
  try {
    probe.end(Step::NumberParser, {});
  } catch (const ArithmeticFault& fault) {
    return fault.code == kFloatingPointOverflow;
  }
  return false;
}

}  // namespace orbivex
