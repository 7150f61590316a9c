// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/schedule_speech.h"

#include <algorithm>
#include <array>

#include "fields/field_names.h"

namespace orbivex {
namespace {

// Puts the schedule screen into sentences and hands them to the announcer. The text comes from the
// cells made for the screen, so speech and display agree; the static word functions turn one group
// of cells into words, and the observer methods choose which rows to say. After a key that moves
// the list, shown() compares the new state with the previous one to say only what came into view.
// The class keeps no state but the announcer reference, so the caller must supply the previous
// state and keep the announcer alive.
constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};

std::string said(const std::string& shown) { return Announcer::spokenText(shown); }
std::string unit(std::string_view written) { return std::string(spokenWord(written)); }
std::string degrees(const std::string& shown) { return said(shown) + " " + unit("\u00B0"); }
std::string decibels(const std::string& shown) { return said(shown) + " dB"; }

// Where the list shown stands: "moments 13 to 24 of 2017", with the last
// page said.
std::string whereWords(const char* what, int top, std::size_t count, bool wrapped) {
  // top counts from 0 and the words from 1. The minimum shortens a last page that is not full:
  // with 12 rows a page, top 2016 of 2017 gives "2017 to 2017 of 2017".
  const int last = std::min<int>(top + kScheduleTableRows, int(count));
  std::string where = std::string(what) + " " + std::to_string(top + 1) + " to " + std::to_string(last) + " of " +
                      std::to_string(count);
  if (wrapped) return "back to the first page, " + where;
  if (last == int(count)) where += ", the last page";
  return where;
}

}  // namespace

std::string ScheduleSpeech::dateWords(const std::string& shown) {
  // MM-DD HH:MM or YYYY-MM-DD: the month by its name, the rest as shown.
  const std::size_t dash = shown.size() >= 10 && shown[4] == '-' ? 4 : std::string::npos;
  const std::string monthDay = dash == std::string::npos ? shown.substr(0, 5) : shown.substr(5, 5);
  const std::string rest = dash == std::string::npos && shown.size() > 6 ? " " + shown.substr(6) : std::string();
  // Text of another shape is said as it stands. With the month check below, this also keeps the
  // index into kMonths within its twelve names.
  if (monthDay.size() != 5 || monthDay[2] != '-') return said(shown);
  const int month = (monthDay[0] - '0') * 10 + (monthDay[1] - '0');
  if (month < 1 || month > 12) return said(shown);
  // A leading zero is dropped: "03-05" becomes "March 5".
  const std::string day = monthDay[3] == '0' ? monthDay.substr(4, 1) : monthDay.substr(3, 2);
  return std::string(kMonths[static_cast<std::size_t>(month - 1)]) + " " + day + rest;
}

// Returns one sentence when there is no best moment and two otherwise, never none; everythingAsked
// relies on this when it takes front() and back().
std::vector<std::string> ScheduleSpeech::openingWords(const ScheduleSummaryCells& c) {
  // Two sentences, so that a place given as latitude and longitude still
  // leaves the best moment its own.
  std::vector<std::string> s = {said("EME") + " schedule " + c.home + " to " + c.dx + ", " + c.spanHours +
                                (c.spanHours == "1" ? " hour" : " hours")};
  if (c.bestUtc.empty()) {
    s.back() += ", no mutual window";
  } else {
    s.push_back("best " + dateWords(c.bestUtc) + " UTC, SNR " + decibels(c.bestSnr) + ", " + c.windows +
                (c.windows == "1" ? " mutual window" : " mutual windows"));
  }
  return s;
}

// Without the date, the first six characters of the cell, "MM-DD ", are cut: "12-22 18:00" is said
// as "18:00". The cell must be at least that long, or substr throws.
std::string ScheduleSpeech::momentWords(const ScheduleMomentCells& c, bool withDate, bool everything) {
  std::string s = withDate ? dateWords(c.utc) : c.utc.substr(6);
  if (everything) {
    s += " UTC, home azimuth " + degrees(c.homeAzimuth) + ", elevation " + degrees(c.homeElevation) + ", DX azimuth " +
         degrees(c.dxAzimuth) + ", elevation " + degrees(c.dxElevation) + ", " + (c.mutual ? "mutual" : "not mutual") +
         ", echo Doppler " + said(c.echoDoppler) + " " + unit("Hz") + ", DX Doppler " + said(c.dxDoppler) + " " +
         unit("Hz") + ", polarization offset " + degrees(c.polarization) + ", path loss change " +
         decibels(c.pathLoss) + ", SNR " + decibels(c.snr);
  } else {
    // The short form says the degree unit once, after the second elevation, to keep a row brief
    // while the user pages.
    s += ", elevation home " + said(c.homeElevation) + ", DX " + degrees(c.dxElevation) + ", " +
         (c.mutual ? "mutual" : "not mutual") + ", SNR " + decibels(c.snr);
  }
  if (c.best) s += everything ? ", the best moment" : ", best";
  return s;
}

std::string ScheduleSpeech::dayWords(const ScheduleDayCells& c) {
  // A best loss of "-" marks a day without a mutual window, so neither hours nor decibels are said
  // for it.
  if (c.bestLoss == "-") return dateWords(c.day) + ", no mutual window";
  return dateWords(c.day) + ", " + said(c.mutualHours) + " hours mutual, best path loss " + decibels(c.bestLoss);
}

// Works out a first row and a number of rows to say, then says them. An empty `previous` means the
// screen has just opened; otherwise the change in the top row tells a step of one row from a
// larger move or a change of view.
void ScheduleSpeech::shown(const Schedule& s, const ScheduleHeading& h, const ScheduleScreenState& state,
                           const std::optional<ScheduleScreenState>& previous) {
  std::vector<std::string> sentences;
  const bool days = state.daysView;
  const int top = days ? state.dayTop : state.top;
  const std::size_t count = days ? s.days.size() : s.rows.size();
  const int shownRows = std::min<int>(kScheduleTableRows, int(count) - top);
  // Which rows came into view: one at the bottom or the top for a step of
  // a row, the whole page otherwise; only the first on opening.
  int first = top;
  int rows = shownRows;
  if (!previous) {
    for (std::string& o : openingWords(scheduleSummaryCells(s, h))) sentences.push_back(std::move(o));
    // An empty list stays at 0 rows, so the opening is then said without a row.
    rows = std::min(rows, 1);
    if (days && rows > 0)
      sentences.push_back("days " + std::to_string(top + 1) + " to " + std::to_string(top + shownRows) + " of " +
                          std::to_string(count));
  } else {
    const int before = days ? previous->dayTop : previous->top;
    // The two views keep separate tops, so a difference of one counts as a step only if the view
    // stayed the same.
    const bool sameList = previous->daysView == days;
    if (sameList && top == before + 1) {
      // A step down brings in the bottom row: with 12 rows a page, going from top 0 to 1 gives
      // first = 1 + 12 - 1 = 12, the thirteenth row.
      first = top + shownRows - 1;
      rows = 1;
    } else if (sameList && top == before - 1) {
      // A step up brings in the top row, which `first` already names.
      rows = 1;
    } else {
      // Counts as a wrap when the list is back at 0 from a page that reached its end, as from top
      // 2016 of 2017.
      const bool wrapped = sameList && top == 0 && before > 0 && before + kScheduleTableRows >= int(count);
      sentences.push_back(whereWords(days ? "days" : "moments", top, count, wrapped));
    }
  }
  // For moments, i == 0 is tested before the row ahead is looked up, so n - 1 is read only when n
  // is at least 1.
  for (int i = 0; i < rows; ++i) {
    const std::size_t n = static_cast<std::size_t>(first + i);
    if (n >= count) break;
    if (days) {
      sentences.push_back(dayWords(scheduleDayCells(s, n)));
    } else {
      // The date with the first row said and wherever a day begins.
      const bool withDate =
          i == 0 || scheduleMomentCells(s, n).utc.substr(0, 5) != scheduleMomentCells(s, n - 1).utc.substr(0, 5);
      sentences.push_back(momentWords(scheduleMomentCells(s, n), withDate, false));
    }
  }
  // A step of a row that reaches the end says so after the row.
  const bool stepped =
      previous && previous->daysView == days && rows == 1 && top != (days ? previous->dayTop : previous->top);
  // A one-row step skips whereWords, so the end of the list is told here: with 12 rows a page, top
  // 2005 of 2017 reaches it.
  if (stepped && top > 0 && top + kScheduleTableRows >= int(count)) sentences.push_back("the last page");
  announcer_.saySentences(sentences, false);
}

void ScheduleSpeech::unmoved(const ScheduleScreenState&, bool atLastPage) {
  announcer_.saySentences({atLastPage ? "the last page" : "the first page"}, false);
}

void ScheduleSpeech::everythingAsked(const Schedule& s, const ScheduleHeading& h, const ScheduleScreenState& state) {
  const ScheduleSummaryCells c = scheduleSummaryCells(s, h);
  std::vector<std::string> sentences;
  const std::vector<std::string> opening = openingWords(c);
  // Cutting "YYYY-" from the start leaves the month-first form, for which dateWords keeps the
  // time; given the year as well, it would drop the time.
  std::string title = opening.front() + ", from " + dateWords(c.start.substr(5)) + " UTC, " +
                      Announcer::valueWords(h.frequencyMHz, field::kFrequency) + ", a moment each " + c.stepMinutes +
                      " minutes, " + c.windowHours + " hours of mutual window, lowest elevation home " +
                      degrees(c.homeMinimum) + ", DX " + degrees(c.dxMinimum);
  sentences.push_back(title);
  // With a single sentence, back() is the same as front(), which the title already holds.
  if (opening.size() > 1) sentences.push_back(opening.back());
  const bool days = state.daysView;
  const int top = days ? state.dayTop : state.top;
  const std::size_t count = days ? s.days.size() : s.rows.size();
  sentences.push_back(whereWords(days ? "days" : "moments", top, count, false));
  // Each moment carries its date and all its columns here, unlike the brief rows of shown(). The
  // break ends a page that is not full.
  for (int i = 0; i < kScheduleTableRows; ++i) {
    const std::size_t n = static_cast<std::size_t>(top + i);
    if (n >= count) break;
    sentences.push_back(days ? dayWords(scheduleDayCells(s, n)) : momentWords(scheduleMomentCells(s, n), true, true));
  }
  announcer_.saySentences(sentences, true);
}

void ScheduleSpeech::repeatAsked() { announcer_.repeat(); }

}  // namespace orbivex
