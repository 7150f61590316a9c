// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The PC's interval-timer arithmetic, the one place every back end takes it
// from: the 8253/8254 counts at 1,193,182 Hz; the BIOS tick count moves once
// per 65,536 counts of channel 0 (about 18.2 a second); channel 2 drives the
// speaker with a square wave of the clock divided by its count.

#include <cstdint>

namespace orbivex {

inline constexpr std::uint64_t kTimerClockHz = 1193182;
// A count of 0 makes the timer count the full 16 bits: 65,536.
inline constexpr std::uint64_t kFullTimerCount = 65536;
// A deadline that never comes: a wait that only a key ends.
inline constexpr std::uint64_t kForeverMicros = ~std::uint64_t{0};

// The BIOS tick count reached `micros` after it was 0 (exact for the first
// 178 days: micros * kTimerClockHz stays within 64 bits).
constexpr std::uint64_t ticksAtMicros(std::uint64_t micros) {
  return micros * kTimerClockHz / (kFullTimerCount * 1000000);
}

// The first microsecond at which the tick count has reached `tick`.
constexpr std::uint64_t microsOfTick(std::uint64_t tick) {
  return (tick * kFullTimerCount * 1000000 + kTimerClockHz - 1) / kTimerClockHz;
}

// The speaker's frequency for a channel-2 count, 0 standing for 65,536.
constexpr double toneHz(std::uint16_t divisor) {
  return static_cast<double>(kTimerClockHz) / static_cast<double>(divisor == 0 ? kFullTimerCount : divisor);
}

}  // namespace orbivex
