// SPDX-License-Identifier: GPL-2.0-or-later
// The schedule with the Moon of the native ephemeris.
#include "ephemeris/moon.h"
#include "schedule/schedule.h"

namespace orbivex {

Schedule buildSchedule(const ScheduleRequest& request) {
  return buildSchedule(request, moonTrack(request.startJulianDay, scheduleEndJulianDay(request)));
}

}  // namespace orbivex
