// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The EME schedule screen: the table of a schedule's moments a page at a
// time, a chart of both ends' elevations and the SNR over the span, the best
// moment, and a view of the days.

#include <optional>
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

// The texts of one moment's cells as the table shows them (blanks cut off).
struct ScheduleMomentCells {
  std::string utc;  // "12-23 02:10"
  std::string homeAzimuth, homeElevation, dxAzimuth, dxElevation;
  std::string echoDoppler, dxDoppler, polarization, pathLoss, snr;
  bool mutual = false;
  bool best = false;
};
ScheduleMomentCells scheduleMomentCells(const Schedule& schedule, std::size_t row);

// The texts of one day's cells in the days view.
struct ScheduleDayCells {
  std::string day;          // "2026-12-22"
  std::string mutualHours;  // "5.3"
  std::string bestLoss;     // "0.12", or "-" without a mutual moment
};
ScheduleDayCells scheduleDayCells(const Schedule& schedule, std::size_t day);

// What the title, the best line and the summary line show.
struct ScheduleSummaryCells {
  std::string home, dx;  // as the title cuts them
  std::string start;     // "2026-12-22 18:00"
  std::string spanHours, stepMinutes;
  std::string bestUtc, bestSnr;  // empty without a mutual window
  std::string windows, windowHours;
  std::string homeMinimum, dxMinimum;  // the lowest elevations, degrees
};
ScheduleSummaryCells scheduleSummaryCells(const Schedule& schedule, const ScheduleHeading& heading);

// Told what the screen does, for those who cannot see it (the
// announcements): the layers that speak implement it.
class ScheduleScreenObserver {
 public:
  virtual ~ScheduleScreenObserver() = default;
  // The screen opened (no `previous`) or a key changed what it shows.
  virtual void shown(const Schedule& schedule, const ScheduleHeading& heading, const ScheduleScreenState& state,
                     const std::optional<ScheduleScreenState>& previous) = 0;
  // A paging key found the list already at its first or its last page.
  virtual void unmoved(const ScheduleScreenState& state, bool atLastPage) = 0;
  // F7: everything the screen shows; F8: the last sentence again.
  virtual void everythingAsked(const Schedule& schedule, const ScheduleHeading& heading,
                               const ScheduleScreenState& state) = 0;
  virtual void repeatAsked() = 0;
};

// The 30 lines of the screen as code page 437 text, each 80 characters:
// what showSchedule draws, for its tests and the announcements.
std::vector<std::string> scheduleScreenLines(const Schedule& schedule, const ScheduleHeading& heading,
                                             const ScheduleScreenState& state);

// The whole screen of `state`.
void drawScheduleScreen(Display& display, const Schedule& schedule, const ScheduleHeading& heading,
                        const ScheduleScreenState& state);

// Takes over the whole screen until Esc (or Alt+X): Space, Page Up/Down
// and Up/Down page the table as in the help, D shows the days or the
// moments again; F7 and F8 go to the observer. Leaves the screen cleared;
// the caller has the main screen drawn again.
void showSchedule(Display& display, ScheduleScreenState& state, const Schedule& schedule,
                  const ScheduleHeading& heading, ScheduleScreenObserver* observer = nullptr);

}  // namespace orbivex
