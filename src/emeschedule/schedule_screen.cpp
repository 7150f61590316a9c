// SPDX-License-Identifier: GPL-2.0-or-later
#include "emeschedule/schedule_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "display/attributes.h"
#include "ephemeris/utc_time.h"
#include "platform/key_codes.h"
#include "platform/screen_geometry.h"

namespace orbivex {
namespace {

// Code page 437.
constexpr char kRule = '\xC4';        // a thin horizontal line
constexpr char kFull = '\xDB';        // a full block
constexpr char kLower = '\xDC';       // the lower half
constexpr char kDoubleRule = '\xCD';  // a double horizontal line
// Besides being drawn, this mark in column 1 of a table line is what drawScheduleScreen looks for
// to colour the row.
constexpr char kMutualMark = '\xFE';  // a small square
constexpr char kBestMark = '\x10';    // a triangle pointing right
constexpr char kShade = '\xB0';       // a light shade

constexpr int kWidth = screen::kColumns;
constexpr int kTitleRow = 0;
constexpr int kHeaderRow = 1;
constexpr int kFirstTableRow = 3;
constexpr int kChartLabelWidth = 7;
// 80 - 7 - 1 = 72 columns: the labels take columns 0..6, the bars 7..78, and column 79 stays
// blank.
constexpr int kChartColumns = kWidth - kChartLabelWidth - 1;
constexpr int kChartRowsEach = 3;
constexpr int kFirstChartRow = kFirstTableRow + kScheduleTableRows + 1;  // 16
constexpr int kMutualRow = kFirstChartRow + 3 * kChartRowsEach;          // 25
constexpr int kBestRow = 27;
constexpr int kSummaryRow = 28;
constexpr int kKeyRow = 29;

// The poll's step and longest sleep, as in the help viewer.
constexpr std::uint32_t kPollStepMicros = 10800;
constexpr std::uint32_t kLongestIdleMicros = 55000;

// Pads with blanks or cuts, so that the result is exactly one screen row wide. The chart code
// writes into rows by column index and relies on this.
std::string padded(std::string text) {
  text.resize(static_cast<std::size_t>(kWidth), ' ');
  return text;
}

// The attribute has the compiler check the arguments against the format text, as it does for
// printf. Text beyond 255 characters is cut.
std::string format(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* f, ...) {
  char text[256];
  va_list args;
  va_start(args, f);
  std::vsnprintf(text, sizeof text, f, args);
  va_end(args);
  return text;
}

// "12-23 02:10" of a UTC moment (the seconds rounded off).
std::string shortTime(double julianDay) {
  const std::string t = utcText(julianDay + 0.5 / 86400.0);  // YYYY-MM-DDTHH:MM:SSZ
  return t.substr(5, 5) + " " + t.substr(11, 5);
}

std::string longTime(double julianDay) {
  const std::string t = utcText(julianDay + 0.5 / 86400.0);
  return t.substr(0, 10) + " " + t.substr(11, 5);
}

// One chart: each column's value (nothing where there is none) drawn as
// bars of half-cells over `rows` rows, 0 at the bottom, `top` at the top.
void drawChart(std::vector<std::string>& lines, int firstRow, const std::vector<std::optional<double>>& values,
               double bottom, double top) {
  // Two half-cells in each of three rows give six steps. On the 0 to 90 scale an elevation of 45
  // has share 0.5 and h = 3: the bottom row gets a full block (filled = 3), the middle one a lower
  // half (1), and the top one keeps what it held (-1).
  const int halves = 2 * kChartRowsEach;
  for (int c = 0; c < kChartColumns; ++c) {
    const std::optional<double>& v = values[static_cast<std::size_t>(c)];
    if (!v) continue;
    // An empty or reversed scale would divide by zero or turn the bars over; a full bar is drawn
    // instead.
    const double share = top > bottom ? (*v - bottom) / (top - bottom) : 1.0;
    // At least a half-cell where there is a value at all.
    const int h = std::clamp(int(std::lround(share * halves)), 1, halves);
    for (int r = 0; r < kChartRowsEach; ++r) {
      const int fromBottom = kChartRowsEach - 1 - r;
      const int filled = h - 2 * fromBottom;
      char& cell = lines[static_cast<std::size_t>(firstRow + r)][static_cast<std::size_t>(kChartLabelWidth + c)];
      cell = filled >= 2 ? kFull : filled == 1 ? kLower : cell;
    }
  }
}

// The rows of a column of the chart: the span cut in equal parts.
std::size_t chartColumnOf(const Schedule& s, std::size_t row) {
  // With 336 rows, row 335 gives 335 * 72 / 336 = 71, and four or five rows share each column.
  // With fewer than 72 rows some columns get none and stay blank. The two bounds keep an empty
  // schedule from dividing by zero and a row past the end inside the chart.
  return std::min<std::size_t>(kChartColumns - 1, row * kChartColumns / std::max<std::size_t>(1, s.rows.size()));
}

// A moment's cells as wide as the table draws them.
struct PaddedMoment {
  std::string utc, homeAzimuth, homeElevation, dxAzimuth, dxElevation, echoDoppler, dxDoppler, polarization, pathLoss,
      snr;
};
// The one place where a moment's numbers become text: tableLines joins these cells as they are and
// scheduleMomentCells trims them, so the table and the separate cells agree in rounding and sign.
// The widths are minimums and line up with the header text in tableLines; change both together.
PaddedMoment paddedMoment(const ScheduleRow& r) {
  return {shortTime(r.julianDay),          format("%5.1f", r.homeAzimuth),         format("%5.1f", r.homeElevation),
          format("%5.1f", r.dxAzimuth),    format("%5.1f", r.dxElevation),         format("%+8.0f", r.echoDopplerHz),
          format("%+8.0f", r.dxDopplerHz), format("%+6.1f", r.polarizationOffset), format("%5.2f", r.pathLossChange),
          format("%+5.1f", r.emeSnr)};
}

struct PaddedDay {
  std::string day, mutualHours, bestLoss;
};
// The dash is padded to six characters, the width of the number it replaces, so the blocks after
// it start in the same column.
PaddedDay paddedDay(const ScheduleDay& d) {
  return {utcText(d.midnightJulianDay).substr(0, 10), format("%5.1f", d.mutualHours),
          d.bestPathLossChange ? format("%6.2f", *d.bestPathLossChange) : std::string("     -")};
}

std::string trimmed(const std::string& t) {
  const std::size_t first = t.find_first_not_of(' ');
  // Text that is all blanks has no first character to cut from, and substr would throw on npos.
  if (first == std::string::npos) return {};
  return t.substr(first, t.find_last_not_of(' ') - first + 1);
}

// Fills the header, the rule and up to twelve rows from state.top on. Rows past the schedule's end
// are left as the caller made them, which is blank.
void tableLines(std::vector<std::string>& lines, const Schedule& s, const ScheduleScreenState& state) {
  lines[kHeaderRow] = padded("  UTC         Home az    el  DX az    el  Echo Hz    DX Hz    Pol  Loss   SNR");
  lines[kHeaderRow + 1] = padded(std::string(kWidth, kRule));
  for (int i = 0; i < kScheduleTableRows; ++i) {
    const std::size_t n = static_cast<std::size_t>(state.top + i);
    if (n >= s.rows.size()) break;
    const ScheduleRow& r = s.rows[n];
    const PaddedMoment c = paddedMoment(r);
    std::string line = std::string(" ") + (r.mutual ? kMutualMark : ' ') + c.utc + "  " + c.homeAzimuth + " " +
                       c.homeElevation + "  " + c.dxAzimuth + " " + c.dxElevation + " " + c.echoDoppler + " " +
                       c.dxDoppler + " " + c.polarization + " " + c.pathLoss + " " + c.snr;
    // The best mark takes column 0 and the mutual mark column 1, so one row can carry both.
    if (s.best && *s.best == n) line[0] = kBestMark;
    lines[static_cast<std::size_t>(kFirstTableRow + i)] = padded(line);
  }
}

void dayLines(std::vector<std::string>& lines, const Schedule& s, const ScheduleScreenState& state) {
  lines[kHeaderRow] = padded("  Day (UTC)   Mutual h  Best loss dB   a block each half hour of mutual window");
  lines[kHeaderRow + 1] = padded(std::string(kWidth, kRule));
  for (int i = 0; i < kScheduleTableRows; ++i) {
    const std::size_t n = static_cast<std::size_t>(state.dayTop + i);
    if (n >= s.days.size()) break;
    const ScheduleDay& d = s.days[n];
    const PaddedDay c = paddedDay(d);
    std::string line = "  " + c.day + "   " + c.mutualHours + "     " + c.bestLoss + "   ";
    // The text before the blocks takes 34 columns, which leaves room for 46. A day of 5.3 hours
    // gets lround(10.6) = 11 blocks; one of 24 hours would need 48 and is cut to 46. The lower
    // bound of 0 below keeps a negative count from becoming a huge size.
    const int blocks = std::min(int(std::lround(d.mutualHours * 2.0)), kWidth - int(line.size()));
    line += std::string(static_cast<std::size_t>(std::max(0, blocks)), kFull);
    lines[static_cast<std::size_t>(kFirstTableRow + i)] = padded(line);
  }
}

// Gathers the rows into the 72 chart columns first, then writes the labels, then the bars. The
// order matters: the labels replace whole rows and would wipe out bars already drawn.
void chartLines(std::vector<std::string>& lines, const Schedule& s, const ScheduleScreenState& state) {
  std::vector<std::optional<double>> home(kChartColumns), dx(kChartColumns), snr(kChartColumns);
  std::vector<bool> mutual(kChartColumns, false);
  double lowest = 0.0;
  double highest = 0.0;
  bool any = false;
  for (std::size_t n = 0; n < s.rows.size(); ++n) {
    const ScheduleRow& r = s.rows[n];
    const std::size_t c = chartColumnOf(s, n);
    // Where several rows share a column the highest value wins, so a short peak still shows in a
    // long span.
    auto higher = [](std::optional<double>& slot, double v) {
      if (!slot || v > *slot) slot = v;
    };
    // With the Moon at or below the horizon the slot stays empty, and drawChart leaves a gap
    // instead of its smallest bar.
    if (r.homeElevation > 0) higher(home[c], r.homeElevation);
    if (r.dxElevation > 0) higher(dx[c], r.dxElevation);
    if (r.mutual) {
      higher(snr[c], r.emeSnr);
      mutual[c] = true;
      // The first mutual moment sets both limits. Starting from 0.0 instead would hold the highest
      // at 0 whenever all the SNRs are negative.
      lowest = any ? std::min(lowest, r.emeSnr) : r.emeSnr;
      highest = any ? std::max(highest, r.emeSnr) : r.emeSnr;
      any = true;
    }
  }
  lines[kFirstChartRow - 1] = padded(std::string(kWidth, kRule));
  const struct {
    const char* label;
    const char* scale;
  } labels[] = {{"Home el", " 0-90\xF8"}, {"DX el", " 0-90\xF8"}, {"SNR dB", ""}};
  for (int k = 0; k < 3; ++k) {
    const int row = kFirstChartRow + k * kChartRowsEach;
    lines[static_cast<std::size_t>(row)] = padded(labels[k].label);
    lines[static_cast<std::size_t>(row + 1)] = padded(labels[k].scale);
    for (int r = 2; r < kChartRowsEach; ++r) lines[static_cast<std::size_t>(row + r)] = padded("");
  }
  // These replace the blank second and third label rows of the SNR chart. The cut to six
  // characters keeps column 6 blank before the bars.
  if (any) {
    // The tallest bar is the best SNR, the shortest the weakest.
    lines[static_cast<std::size_t>(kFirstChartRow + 2 * kChartRowsEach + 1)] =
        padded(format("%+.1f", highest).substr(0, kChartLabelWidth - 1));
    lines[static_cast<std::size_t>(kFirstChartRow + 2 * kChartRowsEach + 2)] =
        padded(format("%+.1f", lowest).substr(0, kChartLabelWidth - 1));
  }
  // Both elevations use the same fixed scale, so the bars of the two ends can be compared
  // directly.
  drawChart(lines, kFirstChartRow, home, 0.0, 90.0);
  drawChart(lines, kFirstChartRow + kChartRowsEach, dx, 0.0, 90.0);
  // The weakest mutual moment gets the smallest bar, the best the tallest.
  drawChart(lines, kFirstChartRow + 2 * kChartRowsEach, snr, lowest - (highest - lowest) / 5.0 - 1e-9, highest);
  // Under the charts: the mutual window, and where the page of the table is.
  std::string under = padded("Mutual");
  for (int c = 0; c < kChartColumns; ++c)
    if (mutual[static_cast<std::size_t>(c)]) under[static_cast<std::size_t>(kChartLabelWidth + c)] = kDoubleRule;
  // Shades the columns of the rows now in the table, except where the mutual line already stands.
  // With 336 rows and top = 24 the page ends at row 35, which shades columns 5 to 7 of the chart.
  // The days view has no such page.
  if (!state.daysView && !s.rows.empty()) {
    const std::size_t last = std::min(s.rows.size() - 1, std::size_t(state.top + kScheduleTableRows - 1));
    for (std::size_t c = chartColumnOf(s, std::size_t(state.top)); c <= chartColumnOf(s, last); ++c)
      if (!mutual[c]) under[kChartLabelWidth + c] = kShade;
  }
  lines[kMutualRow] = under;
  // The days' midnights along the time line.
  std::string axis = padded("");
  if (!s.rows.empty()) {
    const double first = s.rows.front().julianDay;
    // A single row has no span; the tiny minimum avoids dividing by zero.
    const double span = std::max(1e-9, s.rows.back().julianDay - first);
    for (const ScheduleDay& d : s.days) {
      const double at = (d.midnightJulianDay - first) / span;
      // The first day's midnight usually lies before the first row, and is then left out.
      if (at < 0 || at > 1) continue;
      // In a span of 48 hours that starts at 18:00, the first midnight is at 6 / 48 = 0.125, chart
      // column 9. A midnight exactly at the end would give 72 and is held at 71.
      const int c = std::min(kChartColumns - 1, int(at * kChartColumns));
      axis[static_cast<std::size_t>(kChartLabelWidth + c)] = '|';
    }
    axis.replace(0, 6, "0h UTC");
  }
  lines[kMutualRow + 1] = axis;
}

}  // namespace

// Uses at(), so a row outside the schedule throws std::out_of_range instead of reading past the
// end.
ScheduleMomentCells scheduleMomentCells(const Schedule& s, std::size_t row) {
  const ScheduleRow& r = s.rows.at(row);
  const PaddedMoment c = paddedMoment(r);
  return {trimmed(c.utc),
          trimmed(c.homeAzimuth),
          trimmed(c.homeElevation),
          trimmed(c.dxAzimuth),
          trimmed(c.dxElevation),
          trimmed(c.echoDoppler),
          trimmed(c.dxDoppler),
          trimmed(c.polarization),
          trimmed(c.pathLoss),
          trimmed(c.snr),
          r.mutual,
          s.best && *s.best == row};
}

ScheduleDayCells scheduleDayCells(const Schedule& s, std::size_t day) {
  const PaddedDay c = paddedDay(s.days.at(day));
  return {trimmed(c.day), trimmed(c.mutualHours), trimmed(c.bestLoss)};
}

// Makes the texts that scheduleScreenLines puts into its title, best and summary lines, so anyone
// who asks for the cells gets the same wording. Without rows the start is empty, and without a
// best moment so are its two texts.
ScheduleSummaryCells scheduleSummaryCells(const Schedule& s, const ScheduleHeading& h) {
  ScheduleSummaryCells c;
  c.home = h.home.substr(0, 12);
  c.dx = h.dx.substr(0, 12);
  c.start = s.rows.empty() ? std::string() : longTime(s.rows.front().julianDay);
  c.spanHours = format("%.0f", h.spanHours);
  c.stepMinutes = format("%.0f", h.stepMinutes);
  if (s.best) {
    const ScheduleRow& b = s.rows[*s.best];
    c.bestUtc = shortTime(b.julianDay);
    c.bestSnr = format("%+.2f", b.emeSnr);
  }
  // Julian days count in days, so a window of 0.25 is 6 hours.
  double hours = 0;
  for (const MutualWindow& w : s.windows) hours += (w.endJulianDay - w.startJulianDay) * 24.0;
  c.windows = format("%zu", s.windows.size());
  c.windowHours = format("%.1f", hours);
  c.homeMinimum = format("%.0f", h.homeMinimumElevation);
  c.dxMinimum = format("%.0f", h.dxMinimumElevation);
  return c;
}

std::vector<std::string> scheduleScreenLines(const Schedule& s, const ScheduleHeading& h,
                                             const ScheduleScreenState& state) {
  // All 30 rows start as 80 blanks. The helpers then overwrite only their own rows, and what they
  // leave out, such as the rows after a short table, is already valid to draw.
  std::vector<std::string> lines(static_cast<std::size_t>(screen::kRows), padded(""));
  const ScheduleSummaryCells c = scheduleSummaryCells(s, h);
  lines[kTitleRow] = padded(" EME schedule " + c.home + " - " + c.dx + "  " + format("%.1f", h.frequencyMHz) +
                            " MHz  " + c.start + " UTC +" + c.spanHours + " h, " + c.stepMinutes + " min");
  if (state.daysView)
    dayLines(lines, s, state);
  else
    tableLines(lines, s, state);
  chartLines(lines, s, state);
  if (s.best) {
    const ScheduleRow& b = s.rows[*s.best];
    lines[kBestRow] = padded("Best " + c.bestUtc + " UTC  SNR " + c.bestSnr + " dB  " +
                             format("home %.1f/%.1f  DX %.1f/%.1f  pol %+.0f\xF8", b.homeAzimuth, b.homeElevation,
                                    b.dxAzimuth, b.dxElevation, b.polarizationOffset));
  } else {
    lines[kBestRow] = padded("Best: no mutual window in the span");
  }
  lines[kSummaryRow] = padded("Mutual: " + c.windows + " windows, " + c.windowHours + " h; lowest elevation home " +
                              c.homeMinimum + ", DX " + c.dxMinimum + " deg");
  lines[kKeyRow] = padded(std::string("  Page Up/Down, \x18\x19 or Space Bar: page   D: the ") +
                          (state.daysView ? "moments" : "days") + "   Esc: back");
  return lines;
}

void drawScheduleScreen(Display& display, const Schedule& schedule, const ScheduleHeading& heading,
                        const ScheduleScreenState& state) {
  const std::vector<std::string> lines = scheduleScreenLines(schedule, heading, state);
  display.clearScreen(palette::kBackground);
  // The bar has to be there before the title, which is drawn onto it with its own attribute.
  display.clearWindow(palette::kBar, 0, kTitleRow, screen::kLastColumn, kTitleRow);
  display.setTextAttr(attr::kWhiteOnBar);
  display.drawTextAttr(0, kTitleRow, lines[kTitleRow]);
  for (int r = 1; r < screen::kRows; ++r) {
    const std::string& line = lines[static_cast<std::size_t>(r)];
    // The colour is decided from the finished text, so the position of the mark in tableLines and
    // this test must change together. The row range keeps the header and the charts out of it.
    const bool mutualRow =
        !state.daysView && r >= kFirstTableRow && r < kFirstTableRow + kScheduleTableRows && (line[1] == kMutualMark);
    const bool best = r == kBestRow && schedule.best;
    if (mutualRow || best) {
      display.setTextAttr(best ? attr::kHelpHeading : attr::kInputField);
      display.drawTextAttr(0, r, line);
    } else {
      display.drawText(0, r, line);
    }
  }
}

// Each pass clamps the position, draws, tells the observer, then waits for one key. The state
// belongs to the caller and is changed in place, which is how the page and the view are kept for
// the next opening.
void showSchedule(Display& display, ScheduleScreenState& state, const Schedule& schedule,
                  const ScheduleHeading& heading, ScheduleScreenObserver* observer) {
  const int lastTop = std::max(0, int(schedule.rows.size()) - kScheduleTableRows);
  const int lastDayTop = std::max(0, int(schedule.days.size()) - kScheduleTableRows);
  Platform& platform = display.platform();
  std::optional<ScheduleScreenState> previous;
  for (;;) {
    // Needed at the start of each pass: the state may come from an earlier, longer schedule, and
    // Space may step past the end. With 30 rows lastTop is 18; Space at 12 gives 24, shown as 18,
    // and the next Space goes back to 0.
    state.top = std::clamp(state.top, 0, lastTop);
    state.dayTop = std::clamp(state.dayTop, 0, lastDayTop);
    drawScheduleScreen(display, schedule, heading, state);
    if (observer) {
      // Keys that change nothing still redraw the screen, but the observer hears only of the first
      // showing and of real changes.
      const bool moved = !previous || previous->top != state.top || previous->dayTop != state.dayTop ||
                         previous->daysView != state.daysView;
      if (moved) observer->shown(schedule, heading, state, previous);
    }
    previous = state;
    KeyboardService& keyboard = platform.keyboard();
    while (!keyboard.keyWaiting()) platform.timer().waitForKeyboardChange(kPollStepMicros, kLongestIdleMicros);
    const std::uint8_t ch = display.readKey();
    // The scan code belongs to the key just read, so fetch it before anything reads another one.
    const std::uint8_t scan = display.lastScanCode();
    if (ch == keychar::kEscape) break;
    // The keys page whichever list is shown.
    int& top = state.daysView ? state.dayTop : state.top;
    const int last = state.daysView ? lastDayTop : lastTop;
    const int before = top;
    if (ch == 'd' || ch == 'D') {
      state.daysView = !state.daysView;
    } else if (ch == ' ') {
      // Space runs on from the last page back to the first.
      top = top >= last ? 0 : top + kScheduleTableRows;
    } else if (ch == keychar::kNone || ch == keychar::kGreyKey) {
      if (scan == scan::kAltX) break;
      // The wanted position may lie outside the list; comparing it with the clamped one shows a
      // key that had no effect. Up at row 0 wants -1 and stays at 0, which is reported as the
      // first page. Page Down from 10 with a last top of 18 stops at 18, which counts as a move.
      int wanted = top;
      if (scan == scan::kUp) wanted -= 1;
      if (scan == scan::kDown) wanted += 1;
      if (scan == scan::kPageUp) wanted -= kScheduleTableRows;
      if (scan == scan::kPageDown) wanted += kScheduleTableRows;
      top = std::clamp(wanted, 0, last);
      // A key that would take the list past an end leaves it there, and says so.
      if (observer && wanted != before && top == before) observer->unmoved(state, wanted > before);
      if (observer && scan == scan::kF7) observer->everythingAsked(schedule, heading, state);
      if (observer && scan == scan::kF8) observer->repeatAsked();
    }
  }
  display.clearScreen(palette::kBackground);
}

}  // namespace orbivex
