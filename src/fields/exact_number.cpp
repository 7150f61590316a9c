// SPDX-License-Identifier: GPL-2.0-or-later
#include "fields/exact_number.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace orbivex {

namespace {

// A decimal of `count` significant digits: `digits` times ten to
// `exponent` (the exponent of the last digit).
struct Decimal {
  std::uint64_t digits;
  int count;
  int exponent;
};

int digitCount(std::uint64_t n) {
  int count = 1;
  while (n >= 10) {
    n /= 10;
    ++count;
  }
  return count;
}

bool readsBackTo(const Decimal& d, double magnitude) {
  char text[48];
  std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(d.digits), d.exponent);
  return std::strtod(text, nullptr) == magnitude;
}

// The decimal of `count` digits that reads back to `magnitude` and is
// nearest to it, if there is one. The correctly rounded one is the nearest;
// where the value is a power of two its neighbours below lie twice as close,
// so the interval that reads back is lopsided and the rounded decimal may
// fall out of it while the next one on the other side is in.
bool nearestOfDigits(double magnitude, int count, Decimal& out) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*e", count - 1, magnitude);
  std::uint64_t digits = 0;
  const char* p = text;
  for (; *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
  const int exponent = std::atoi(p + 1) - (count - 1);
  const Decimal rounded{digits, count, exponent};
  if (readsBackTo(rounded, magnitude)) {
    out = rounded;
    return true;
  }
  for (const std::int64_t step : {-1, 1}) {
    Decimal d{digits + static_cast<std::uint64_t>(step), count, exponent};
    if (d.digits == 0) continue;
    if (readsBackTo(d, magnitude)) {
      out = d;
      return true;
    }
  }
  return false;
}

std::string notation(const Decimal& d, bool negative) {
  // Trailing zeros of the digits carry nothing.
  Decimal n = d;
  while (n.digits % 10 == 0 && n.digits != 0) {
    n.digits /= 10;
    ++n.exponent;
  }
  n.count = digitCount(n.digits);
  const std::string digits = std::to_string(n.digits);
  const int point = n.count + n.exponent;  // digits before the decimal point
  std::string fixed;
  if (n.exponent > 0) {
    // A whole number is written with every digit it has, not the shortest
    // digits padded with zeros (2^55 is 36028797018963968): as long, and
    // exact.
    char whole[400];
    std::snprintf(whole, sizeof whole, "%.0f",
                  static_cast<double>(std::stod(digits + "e" + std::to_string(n.exponent))));
    fixed = whole;
  } else if (n.exponent == 0)
    fixed = digits;
  else if (point > 0)
    fixed = digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
  else
    fixed = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  const int scientificExponent = point - 1;
  std::string scientific = digits.substr(0, 1);
  if (n.count > 1) scientific += "." + digits.substr(1);
  const int e = std::abs(scientificExponent);
  scientific += scientificExponent < 0 ? "e-" : "e+";
  if (e < 10) scientific += '0';
  scientific += std::to_string(e);
  const std::string& shorter = scientific.size() < fixed.size() ? scientific : fixed;
  return negative ? "-" + shorter : shorter;
}

}  // namespace

std::string exactNumberText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  if (magnitude == 0) return negative ? "-0" : "0";
  // Seventeen digits always read back; whether fewer do grows with the
  // count, so the fewest are found by halving.
  Decimal best{};
  nearestOfDigits(magnitude, 17, best);
  int low = 1;
  int high = 17;
  while (low < high) {
    const int mid = (low + high) / 2;
    Decimal d{};
    if (nearestOfDigits(magnitude, mid, d)) {
      best = d;
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  if (best.count != low) nearestOfDigits(magnitude, low, best);
  return notation(best, negative);
}

}  // namespace orbivex
