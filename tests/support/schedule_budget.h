// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A schedule's budget as the calculator holds it after a recalculation at
// 1296 MHz (3 m dishes, 1 kW, 80 K, 50 Hz), for schedules built outside a
// session: the schedule's tests and its bench.

#include "calc/field_values.h"
#include "schedule/schedule.h"

namespace orbivex::testing {

inline void setExampleBudget(ScheduleRequest& r) {
  r.budget[field::kFrequency] = 1296.0;
  r.budget[field::kRxGain] = 29.7;
  r.budget[field::kTxGain] = 29.7;
  r.budget[field::kPowerDbm] = 60.0;
  r.budget[field::kSystemTemp] = 80.0;
  r.budget[field::kBandwidth] = 50.0;
  r.budget[field::kRxBeamwidth] = 5.4;
}

}  // namespace orbivex::testing
