// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The error tone as every sound back end plays the speaker's square wave
// (its pitch comes from the timer divisor, timer_ticks.h).

#include <cstdint>

namespace orbivex::tone {

// A quarter of full scale: the speaker's square wave is harsh enough.
inline constexpr double kGain = 0.25;

// The silence that keeps a tone that follows another straight away a tone
// of its own, as switching the speaker off and on again does.
inline constexpr std::uint32_t kGapMicros = 10000;

}  // namespace orbivex::tone
