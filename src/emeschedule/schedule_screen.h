// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The EME schedule screen: the table of a schedule's moments a page at a
// time, a chart of both ends' elevations and the SNR over the span, the best
// moment, and a view of the days.

#include <string>
#include <vector>

#include "display/display.h"
#include "schedule/schedule.h"

namespace orbivex {

// Survives from one opening of the screen to the next.
struct ScheduleScreenState {
  int top = 0;            // the row of the table shown first
  int dayTop = 0;         // the day shown first in the days view
  bool daysView = false;  // D switches between the moments and the days
};

// What the screen names besides the rows.
struct ScheduleHeading {
  std::string home;  // the places as given
  std::string dx;
  double frequencyMHz = 0.0;
  double spanHours = 0.0;
  double stepMinutes = 0.0;
  double homeMinimumElevation = 0.0;
  double dxMinimumElevation = 0.0;
};

inline constexpr int kScheduleTableRows = 12;
// The screen shows two weeks at the most; --schedule writes longer spans.
inline constexpr double kScheduleScreenMaxHours = 14.0 * 24.0;

// The 30 lines of the screen as code page 437 text, each 80 characters:
// what showSchedule draws, for its tests and the announcements.
std::vector<std::string> scheduleScreenLines(const Schedule& schedule, const ScheduleHeading& heading,
                                             const ScheduleScreenState& state);

// The whole screen of `state`.
void drawScheduleScreen(Display& display, const Schedule& schedule, const ScheduleHeading& heading,
                        const ScheduleScreenState& state);

// Takes over the whole screen until Esc (or Alt+X): Space, Page Up/Down
// and Up/Down page the table as in the help, D shows the days or the
// moments again. Leaves the screen cleared; the caller has the main screen
// drawn again.
void showSchedule(Display& display, ScheduleScreenState& state, const Schedule& schedule,
                  const ScheduleHeading& heading);

}  // namespace orbivex
