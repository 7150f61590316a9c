// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The EME schedule screen in words: what it shows as it opens and as its
// keys page it, said through the announcer from the screen's own cells.

#include <optional>
#include <string>
#include <vector>

#include "announce/announcer.h"
#include "emeschedule/schedule_screen.h"

namespace orbivex {

class ScheduleSpeech : public ScheduleScreenObserver {
 public:
  explicit ScheduleSpeech(Announcer& announcer) : announcer_(announcer) {}

  void shown(const Schedule& schedule, const ScheduleHeading& heading, const ScheduleScreenState& state,
             const std::optional<ScheduleScreenState>& previous) override;
  void unmoved(const ScheduleScreenState& state, bool atLastPage) override;
  void everythingAsked(const Schedule& schedule, const ScheduleHeading& heading,
                       const ScheduleScreenState& state) override;
  void repeatAsked() override;

  // The sentences, for the announcer and its tests: the opening's, a
  // moment's row (briefly, or with every column), a day's row.
  static std::vector<std::string> openingWords(const ScheduleSummaryCells& summary);
  static std::string momentWords(const ScheduleMomentCells& cells, bool withDate, bool everything);
  static std::string dayWords(const ScheduleDayCells& cells);
  // "12-22 18:00" as "December 22 18:00", "2026-12-22" as "December 22".
  static std::string dateWords(const std::string& shown);

 private:
  Announcer& announcer_;
};

}  // namespace orbivex
