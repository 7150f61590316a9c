// SPDX-License-Identifier: GPL-2.0-or-later
// The EME schedule screen heard: key sequences on it, run as the program,
// with the sentences --announce writes checked against the cells of the
// screen the run ends on (read from its --text dump), so that each value
// said is the value shown.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"

namespace orbivex::testing {
namespace {

// The schedule rests on the Moon ephemeris, which a build may go without.
#ifdef ORBIVEX_HAVE_EPHEMERIS

const std::string kPair = "--headless --announce --moon JO01ab --dx FN42aa --at 2026-12-22T18:00Z";

struct Session {
  std::vector<std::string> said;    // one sentence a line
  std::vector<std::string> screen;  // the 30 lines, UTF-8
};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

Session run(const std::string& options, const std::string& keys) {
  Scratch s;
  std::string out;
  EXPECT_EQ(runBinaryOutput(kPair + " " + options + " --text " + s.path("screen.txt") + " --keys '" + keys + "'", out),
            0);
  return {linesOf(out), linesOf(readAll(s.path("screen.txt")))};
}

std::vector<std::string> tokens(const std::string& line) {
  std::vector<std::string> t;
  std::istringstream in(line);
  for (std::string w; in >> w;) t.push_back(w);
  return t;
}

// A number as a sentence says it: a minus sign for the hyphen.
std::string spoken(const std::string& shown) { return shown.rfind('-', 0) == 0 ? "\u2212" + shown.substr(1) : shown; }

std::string month(const std::string& mm) {
  const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                         "July",    "August",   "September", "October", "November", "December"};
  return names[std::stoi(mm) - 1];
}

// "12-22" as a listener hears it.
std::string date(const std::string& monthDay) {
  return month(monthDay.substr(0, 2)) + " " + std::to_string(std::stoi(monthDay.substr(3)));
}

// A row of the table: its cells, and the mark before its time (a square
// for a mutual moment, a triangle for the best).
struct RowCells {
  std::vector<std::string> cells;
  bool mutual = false;
  bool best = false;
};
RowCells rowCells(const std::string& line) {
  RowCells r;
  r.cells = tokens(line);
  if (r.cells.empty()) return r;
  std::string& first = r.cells.front();
  for (const char* mark : {"\u25BA", "\u25A0"}) {
    const std::string m = mark;
    if (first.rfind(m, 0) == 0) {
      r.best = r.best || m == "\u25BA";
      r.mutual = true;
      first.erase(0, m.size());
    }
  }
  return r;
}

// The sentence of the table's row on screen line `line`, from its cells:
// date, time, home az/el, DX az/el, Dopplers, polarization, loss, SNR.
std::string rowSaid(const Session& r, int line, bool withDate) {
  const RowCells row = rowCells(r.screen.at(static_cast<std::size_t>(line)));
  const std::vector<std::string>& t = row.cells;
  const bool best = row.best;
  const bool mutual = row.mutual;
  EXPECT_EQ(t.size(), 11u) << r.screen[static_cast<std::size_t>(line)];
  if (t.size() != 11u) return {};
  std::string s = (withDate ? date(t[0]) + " " : std::string()) + t[1] + ", elevation home " + spoken(t[3]) + ", DX " +
                  spoken(t[5]) + " degrees, " + (mutual ? "mutual" : "not mutual") + ", SNR " + spoken(t[10]) + " dB";
  return best ? s + ", best" : s;
}

// The days view's row on screen line `line`.
std::string daySaid(const Session& r, int line) {
  const std::vector<std::string> t = tokens(r.screen.at(static_cast<std::size_t>(line)));
  EXPECT_GE(t.size(), 3u);
  if (t.size() < 3) return {};
  const std::string d = date(t[0].substr(5));
  if (t[2] == "-") return d + ", no mutual window";
  return d + ", " + t[1] + " hours mutual, best path loss " + t[2] + " dB";
}

// The last `n` sentences said.
std::vector<std::string> last(const Session& r, std::size_t n) {
  if (r.said.size() < n) return r.said;
  return {r.said.end() - static_cast<std::ptrdiff_t>(n), r.said.end()};
}

constexpr int kFirstRow = 3;  // the screen line of the table's first row

TEST(ScheduleSpeech, KeysSayTheRowsTheScreenShows) {
  struct Case {
    const char* options;
    const char* keys;
    const char* where;  // the sentence before the rows, or "" for none
    int firstRow;       // the table's rows said, from its top
    int rows;
    bool dateOnFirst;
    const char* after;  // the sentence after the rows, or ""
  };
  const Case cases[] = {
      {"", "<F6><Down>", "", 11, 1, true, ""},
      {"", "<F6><PgDn>", "moments 13 to 24 of 1009", 0, 12, true, ""},
      {"", "<F6> ", "moments 13 to 24 of 1009", 0, 12, true, ""},
      {"", "<F6><PgDn><PgDn><Up>", "", 0, 1, true, ""},
      {"", "<F6><PgDn><PgUp>", "moments 1 to 12 of 1009", 0, 12, true, ""},
      {"--span 4", "<F6><Down><PgDn>", "moments 14 to 25 of 25, the last page", 0, 12, true, ""},
      {"--span 4", "<F6><PgDn><Down>", "", 11, 1, true, "the last page"},
      {"--span 4", "<F6><Down><PgDn> ", "back to the first page, moments 1 to 12 of 25", 0, 12, true, ""},
      {"", "<F6>dd", "moments 1 to 12 of 1009", 0, 12, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const Session r = run(c.options, c.keys);
    std::vector<std::string> expected;
    if (*c.where) expected.push_back(c.where);
    std::string previousDay;
    for (int i = 0; i < c.rows; ++i) {
      const std::string monthDay =
          rowCells(r.screen.at(static_cast<std::size_t>(kFirstRow + c.firstRow + i))).cells.at(0);
      expected.push_back(rowSaid(r, kFirstRow + c.firstRow + i, (i == 0 && c.dateOnFirst) || monthDay != previousDay));
      previousDay = monthDay;
    }
    if (*c.after) expected.push_back(c.after);
    EXPECT_EQ(last(r, expected.size()), expected) << c.keys;
  }
}

TEST(ScheduleSpeech, OpeningSaysThePairTheBestMomentAndTheFirstRow) {
  const Session r = run("", "<F6>");
  ASSERT_GE(r.said.size(), 3u);
  // "Best 12-24 02:50 UTC  SNR -45.36 dB ..." and "Mutual: 7 windows, ..."
  const std::vector<std::string> best = tokens(r.screen.at(27));
  const std::vector<std::string> mutual = tokens(r.screen.at(28));
  ASSERT_GE(best.size(), 6u);
  ASSERT_GE(mutual.size(), 2u);
  EXPECT_EQ(last(r, 3)[0], "E M E schedule JO01ab to FN42aa, 168 hours");
  EXPECT_EQ(last(r, 3)[1], "best " + date(best[1]) + " " + best[2] + " UTC, SNR " + spoken(best[5]) + " dB, " +
                               mutual[1] + " mutual windows");
  EXPECT_EQ(r.said.back(), rowSaid(r, kFirstRow, true));
  // Without a mutual moment the opening says so.
  const Session none = run("--span 1", "<F6>");
  EXPECT_NE(none.screen.at(27).find("no mutual window"), std::string::npos);
  ASSERT_GE(none.said.size(), 2u);
  EXPECT_EQ(none.said[none.said.size() - 2], "E M E schedule JO01ab to FN42aa, 1 hour, no mutual window");
}

TEST(ScheduleSpeech, TheDaysAreSaidAsTheirRowsShowThem) {
  const Session r = run("", "<F6>d");
  std::vector<std::string> expected = {"days 1 to 8 of 8, the last page"};
  for (int i = 0; i < 8; ++i) expected.push_back(daySaid(r, kFirstRow + i));
  EXPECT_EQ(last(r, expected.size()), expected);
}

TEST(ScheduleSpeech, AnEndOfTheListIsSaidAndEscapeBringsTheMainScreenBack) {
  struct Case {
    const char* options;
    const char* keys;
    const char* lastSaid;
  };
  const Case cases[] = {{"", "<F6><Up>", "the first page"},
                        {"", "<F6><PgUp>", "the first page"},
                        {"--span 4", "<F6><PgDn><PgDn><Down>", "the last page"},
                        {"", "<F6>d<PgDn>", "the last page"}};
  for (const Case& c : cases) EXPECT_EQ(run(c.options, c.keys).said.back(), c.lastSaid) << c.keys;
  const Session back = run("", "<F6><Esc>");
  ASSERT_GE(back.said.size(), 2u);
  EXPECT_EQ(back.said[back.said.size() - 2].rfind("Main screen, antenna type dish, ", 0), 0u)
      << back.said[back.said.size() - 2];
}

TEST(ScheduleSpeech, F7SaysEveryColumnOfThePageAndF8RepeatsTheLastSentence) {
  const Session r = run("", "<F6><F7>");
  ASSERT_GE(r.said.size(), 15u);
  for (int i = 0; i < 12; ++i) {
    const RowCells row = rowCells(r.screen.at(static_cast<std::size_t>(kFirstRow + i)));
    const std::vector<std::string>& t = row.cells;
    const bool best = row.best;
    const bool mutual = row.mutual;
    ASSERT_EQ(t.size(), 11u);
    std::string expected = date(t[0]) + " " + t[1] + " UTC, home azimuth " + t[2] + " degrees, elevation " +
                           spoken(t[3]) + " degrees, DX azimuth " + t[4] + " degrees, elevation " + spoken(t[5]) +
                           " degrees, " + (mutual ? "mutual" : "not mutual") + ", echo Doppler " + spoken(t[6]) +
                           " hertz, DX Doppler " + spoken(t[7]) + " hertz, polarization offset " + spoken(t[8]) +
                           " degrees, path loss change " + t[9] + " dB, SNR " + spoken(t[10]) + " dB";
    if (best) expected += ", the best moment";
    EXPECT_EQ(r.said[r.said.size() - 12 + static_cast<std::size_t>(i)], expected);
  }
  EXPECT_EQ(r.said[r.said.size() - 13], "moments 1 to 12 of 1009");
  EXPECT_EQ(r.said[r.said.size() - 14], last(run("", "<F6>"), 3)[1]);  // the best moment
  EXPECT_NE(
      r.said[r.said.size() - 15].find(", from December 22 18:00 UTC, 1296.0 megahertz, a moment each 10 minutes, "),
      std::string::npos)
      << r.said[r.said.size() - 15];
  const Session again = run("", "<F6><Down><F8>");
  ASSERT_GE(again.said.size(), 2u);
  EXPECT_EQ(again.said.back(), again.said[again.said.size() - 2]);
  EXPECT_EQ(again.said.back(), rowSaid(again, kFirstRow + 11, true));
}

TEST(ScheduleSpeech, TheScheduleIsQuietWithoutAnnounce) {
  Scratch s;
  std::string out;
  ASSERT_EQ(runBinaryOutput("--headless --moon JO01ab --dx FN42aa --at 2026-12-22T18:00Z --keys '<F6><PgDn><F7>'", out),
            0);
  EXPECT_EQ(out, "");
}

#endif

}  // namespace
}  // namespace orbivex::testing
