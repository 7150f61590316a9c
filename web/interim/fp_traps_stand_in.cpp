// Interim, for the browser build only, until the shell detects arithmetic
// faults from the exception flags instead of signals: the browser has
// neither signals nor floating-point traps, so this stands in for
// shell/fp_traps.cpp by running each body as it is and reporting no trap.

#include "shell/fp_traps.h"

namespace orbivex {

bool enableFloatingPointTraps() { return true; }
void disableFloatingPointTraps() {}
void raisePendingFloatingPointTraps() {}

std::optional<TrapReport> runTrapped(const std::function<void()>& body) {
  body();
  return std::nullopt;
}

void describeCodeAddress(std::uintptr_t address, std::uint64_t& module, std::uint64_t& offset) {
  module = 0;
  offset = address;
}

}  // namespace orbivex
