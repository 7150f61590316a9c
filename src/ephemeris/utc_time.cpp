// SPDX-License-Identifier: GPL-2.0-or-later
#include "ephemeris/utc_time.h"

#include <cmath>
#include <cstdio>

namespace orbivex {
namespace {

// Converts calendar dates, Unix seconds and UTC text to Julian days, and Julian days back to text,
// through plain functions that share no state. parseUtcTime checks the layout first, then the
// zone, then the ranges, and only then calls julianDayFromCalendar, which checks nothing itself.
// utcText rounds once and then works in integers. Both directions count days of exactly 86400
// seconds.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads `count` digits at `pos`; false when any of them is not a digit.
bool readNumber(std::string_view text, std::size_t pos, std::size_t count, int& value) {
  // Tested before any character is read, so a text that ends early fails here; parseUtcTime relies
  // on this for the year, which it reads before its own length test.
  if (pos + count > text.size()) return false;
  value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (!isDigit(text[i])) return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, since it indexes the table; parseUtcTime tests the month before it
// calls this.
int daysInMonth(int year, int month) {
  static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

}  // namespace

double julianDayFromCalendar(int year, int month, int day, int hour, int minute, double second) {
  // January and February count as months 13 and 14 of the year before, so
  // that the leap day comes last; the Gregorian correction drops three leap
  // days in four centuries.
  if (month <= 2) {
    year -= 1;
    month += 12;
  }
  // For 2000-01-01 12:00 the year is now 1999 and the month 13: century 19, correction 2 - 19 + 4
  // = -13, day number 2452653 + 428 + 1 - 13 - 1524.5 = 2451544.5, and the half day makes
  // 2451545.0.
  int century = year / 100;
  int gregorian = 2 - century + century / 4;
  double dayNumber = std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + gregorian - 1524.5;
  return dayNumber + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

double julianDayFromUnixSeconds(double seconds) { return 2440587.5 + seconds / 86400.0; }

std::string utcText(double julianDay) {
  // Rounding comes before the split, so 23:59:59.7 carries into the next date instead of showing a
  // second 60.
  const long long seconds = std::llround((julianDay - 2440587.5) * 86400.0);
  long long days = seconds / 86400;
  long long secondOfDay = seconds % 86400;
  // Division truncates toward zero: one second before 1970 gives day 0 and second -1, turned here
  // into day -1 and second 86399.
  if (secondOfDay < 0) {
    secondOfDay += 86400;
    days -= 1;
  }
  // Count from 0000-03-01 in whole Gregorian cycles of 400 years (146097
  // days), so that the leap day is the last day of each counted year.
  const long long fromMarch = days + 719468;
  // Rounds down for negative counts too, which keeps dayOfCycle within 0 to 146096.
  const long long cycle = (fromMarch >= 0 ? fromMarch : fromMarch - 146096) / 146097;
  const long long dayOfCycle = fromMarch - cycle * 146097;
  // Takes out the leap days so that 365 divides evenly. The last term holds the cycle's final day
  // in year 399: (146096 - 100 + 4 - 1) / 365 is 399, not 400.
  const long long yearOfCycle = (dayOfCycle - dayOfCycle / 1460 + dayOfCycle / 36524 - dayOfCycle / 146096) / 365;
  const long long dayOfYear = dayOfCycle - (365 * yearOfCycle + yearOfCycle / 4 - yearOfCycle / 100);
  // Five months from March span 153 days. Day 306 gives month 10 and day 1, which is 1 January, so
  // the year below goes up by one.
  const long long monthFromMarch = (5 * dayOfYear + 2) / 153;
  const long long day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
  const long long month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
  const long long year = yearOfCycle + cycle * 400 + (month <= 2 ? 1 : 0);
  char text[128];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ", year, month, day, secondOfDay / 3600,
                secondOfDay / 60 % 60, secondOfDay % 60);
  return text;
}

std::optional<double> parseUtcTime(std::string_view text, std::string& error) {
  const std::string prefix = "invalid time '" + std::string(text) + "': ";
  const std::string form = "expected YYYY-MM-DDTHH:MM[:SS]Z (UTC), for example 2026-12-22T18:00Z";
  auto fail = [&](const std::string& reason) {
    error = prefix + reason;
    return std::nullopt;
  };
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  // The length test must stay ahead of the indexed separators, the last of which is text[13].
  if (!readNumber(text, 0, 4, year) || text.size() < 16 || text[4] != '-' || !readNumber(text, 5, 2, month) ||
      text[7] != '-' || !readNumber(text, 8, 2, day) || (text[10] != 'T' && text[10] != 't') ||
      !readNumber(text, 11, 2, hour) || text[13] != ':' || !readNumber(text, 14, 2, minute)) {
    return fail(form);
  }
  std::size_t pos = 16;
  double second = 0.0;
  if (pos < text.size() && text[pos] == ':') {
    int whole = 0;
    if (!readNumber(text, pos + 1, 2, whole)) return fail(form);
    pos += 3;
    second = whole;
    if (pos < text.size() && text[pos] == '.') {
      double scale = 0.1;
      std::size_t start = ++pos;
      for (; pos < text.size() && isDigit(text[pos]); ++pos, scale /= 10.0) second += (text[pos] - '0') * scale;
      // A point needs at least one digit after it.
      if (pos == start) return fail(form);
    }
  }
  std::string_view zone = text.substr(pos);
  if (zone.empty()) return fail("no time zone: end it with Z or +00:00 (UTC)");
  // A well-formed offset such as +02:00, and -00:00 too, gets its own message; anything else
  // counts as a wrong form.
  if (zone != "Z" && zone != "z" && zone != "+00:00") {
    bool offset = zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && isDigit(zone[1]) && isDigit(zone[2]) &&
                  zone[3] == ':' && isDigit(zone[4]) && isDigit(zone[5]);
    if (offset) return fail("only UTC is accepted: end it with Z or +00:00");
    return fail(form);
  }
  if (year < 1583) return fail("year out of range (1583 or later, the Gregorian calendar)");
  if (month < 1 || month > 12) return fail("month out of range (01 to 12)");
  if (day < 1 || day > daysInMonth(year, month)) {
    return fail("day out of range (01 to " + std::to_string(daysInMonth(year, month)) + ")");
  }
  if (hour > 23) return fail("hour out of range (00 to 23)");
  if (minute > 59) return fail("minute out of range (00 to 59)");
  if (second >= 60.0) return fail("second out of range (00 to 59)");
  error.clear();
  return julianDayFromCalendar(year, month, day, hour, minute, second);
}

}  // namespace orbivex
