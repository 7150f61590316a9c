// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Moments in time as Julian days on the UTC scale (the day count that
// starts at noon, 4713 BC; 2451545.0 is 2000-01-01 12:00 UTC).

#include <optional>
#include <string>
#include <string_view>

namespace orbivex {

// "YYYY-MM-DDTHH:MM", optionally ":SS" and a fraction of a second, ended by
// "Z" or "+00:00" (only UTC is accepted), for example "2026-12-22T18:00Z".
// The date is in the Gregorian calendar, year 1583 or later. On failure
// `error` holds one line naming the text and the reason.
std::optional<double> parseUtcTime(std::string_view text, std::string& error);

// The Julian day of a Gregorian calendar date and a UTC time of day.
double julianDayFromCalendar(int year, int month, int day, int hour, int minute, double second);

// The Julian day of a count of seconds since 1970-01-01 00:00 UTC, the
// system clock's epoch; leap seconds are not counted, as by the clock.
double julianDayFromUnixSeconds(double seconds);

// The moment as "YYYY-MM-DDTHH:MM:SSZ", to the nearest second, for Julian
// days of the years 1583 to 9999.
std::string utcText(double julianDay);

}  // namespace orbivex
