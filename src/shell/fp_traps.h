#pragma once
// Floating-point traps: invalid operation, division by zero and overflow end
// the program as run-time errors 207, 200 and 205.

#include <cstdint>
#include <functional>
#include <optional>

namespace orbivex {

struct TrapReport {
  int code = 0;                  // 207, 200 or 205
  std::uintptr_t address = 0;    // the instruction that reported the trap
};

// Unmasks the three exceptions for the calling thread; false when the
// floating-point unit cannot trap them.
bool enableFloatingPointTraps();
// Masks every exception again and clears the sticky flags.
void disableFloatingPointTraps();

// Makes an exception of the last extended-precision operation trap now.
void raisePendingFloatingPointTraps();

// Runs `body`; when a trap fires inside it, abandons it and returns what
// trapped. Exceptions thrown by `body` pass through.
std::optional<TrapReport> runTrapped(const std::function<void()>& body);

// Splits a code address into module (0 the program, 1 anything else) and the
// offset within that module, so the same failure shows the same address in
// every run whatever address the loader chose.
void describeCodeAddress(std::uintptr_t address, std::uint64_t& module, std::uint64_t& offset);

}  // namespace orbivex
