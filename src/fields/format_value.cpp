// SPDX-License-Identifier: GPL-2.0-or-later
#include "fields/format_value.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace orbivex {

namespace {

// A value's decimal expansion to 18 significant digits, as the text
// conversion sees it: |x| = d0.d1...d17 x 10^exponent. All digits are '0'
// (and the exponent 0) for zero.
struct Expansion {
  bool negative = false;
  std::array<char, 18> digits{};
  int exponent = 0;
};

Expansion expand(long double x) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17Le", x);
  Expansion e;
  e.negative = x < 0;
  const char* p = buffer;
  if (*p == '-') ++p;
  std::size_t n = 0;
  // Digits up to the exponent letter; whatever separates the first digit
  // from the rest is skipped, so the decimal-point character does not matter.
  for (; *p != '\0' && *p != 'e' && *p != 'E'; ++p) {
    if (*p >= '0' && *p <= '9' && n < e.digits.size()) e.digits[n++] = *p;
  }
  if (*p != '\0') ++p;
  bool negativeExponent = false;
  if (*p == '-' || *p == '+') negativeExponent = *p++ == '-';
  int exponent = 0;
  for (; *p >= '0' && *p <= '9'; ++p) exponent = exponent * 10 + (*p - '0');
  e.exponent = negativeExponent ? -exponent : exponent;
  return e;
}

// Adds one unit in the last place of a digit string; a carry out of the
// first digit lengthens it ("999" -> "1000").
void incrementDigits(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

// The expansion rounded half away from zero to n significant digits (n <= 18).
struct Significant {
  std::string digits;
  int exponent;
};

Significant roundSignificant(const Expansion& e, int n) {
  Significant s{std::string(e.digits.begin(), e.digits.begin() + n), e.exponent};
  if (n < static_cast<int>(e.digits.size()) && e.digits[n] >= '5') {
    incrementDigits(s.digits);
    if (static_cast<int>(s.digits.size()) > n) {  // carried into a new leading digit: 1.00... one decade up
      s.digits.pop_back();
      ++s.exponent;
    }
  }
  return s;
}

std::string fixedFromExpansion(const Expansion& e, int width, int decimals) {
  // The magnitude times 10^decimals, rounded to a whole number, as digits.
  const int kept = e.exponent + decimals + 1;  // digits worth at least 10^-decimals
  const int available = static_cast<int>(e.digits.size());
  std::string units;
  char next = '0';
  if (kept >= available) {
    units.assign(e.digits.begin(), e.digits.end());
    units.append(static_cast<std::size_t>(kept - available), '0');
  } else if (kept > 0) {
    units.assign(e.digits.begin(), e.digits.begin() + kept);
    next = e.digits[static_cast<std::size_t>(kept)];
  } else if (kept == 0) {
    next = e.digits[0];
  }
  if (next >= '5') incrementDigits(units);
  const std::size_t firstNonZero = units.find_first_not_of('0');
  units.erase(0, firstNonZero == std::string::npos ? units.size() : firstNonZero);
  const auto d = static_cast<std::size_t>(decimals);
  if (units.size() <= d) units.insert(0, d + 1 - units.size(), '0');

  std::string text = e.negative ? "-" : "";
  text.append(units, 0, units.size() - d);
  if (d > 0) {
    text += '.';
    text.append(units, units.size() - d, d);
  }
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

// Three significant digits and a bare exponent ("1.23E6"); from an exponent
// of 10 on, two digits so that the text stays six characters ("2.5E13").
std::string shortScientific(const Expansion& e) {
  Significant s = roundSignificant(e, 3);
  if (s.exponent >= 10) s = roundSignificant(e, 2);
  std::string text;
  text += s.digits[0];
  text += '.';
  text.append(s.digits, 1, std::string::npos);
  text += 'E';
  text += std::to_string(s.exponent);
  return text;
}

int decimalsForExponent(int exponent) {
  if (exponent >= 3) return 0;  // 3..7, and the negative values of -1e8 or less
  if (exponent == 2) return 1;
  if (exponent == 1) return 2;
  return 3;  // 0 down to -39, and anything smaller, which rounds to 0.000
}

bool rescaledToUnit(FieldId f) {
  return f >= field::kFirstField && f <= field::kLastField && fieldRecord(f).shownUnit != ShownUnit::None;
}

}  // namespace

std::string rightAligned(int value, std::size_t width) {
  std::string s = std::to_string(value);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

std::string fixedText(long double value, int width, int decimals) {
  return fixedFromExpansion(expand(value), width, decimals);
}

ShownValue formatValueInUnit(double value, FieldId f) {
  ShownValue out;
  // Zero is shown as the tiny value it is replaced by, so that the unit
  // choice below has a logarithm to take.
  double x = value == 0.0 ? 1e-38 : value;

  // The first five significant digits at 15-digit precision, for the carry
  // test below.
  const Expansion probe = expand(x);
  const Significant probe15 = roundSignificant(probe, 15);
  int leadingFive = 0;
  for (int i = 0; i < 5; ++i) leadingFive = leadingFive * 10 + (probe15.digits[static_cast<std::size_t>(i)] - '0');
  const bool probeAboveCarryLimit = !probe.negative && leadingFive > 99995;

  // Engineering unit: one index per factor of 1000, slightly biased so that a
  // value a few millionths short of a power of 1000 already counts as it.
  const long double decades = std::log(std::fabs(static_cast<long double>(x)) * 1000005100000.0L) / 2.3025851L;
  const auto wholeDecades = static_cast<long long>(decades);
  long long index = wholeDecades / 3;
  if (index < 0) index = 0;
  if (index > 6) index = 6;
  const auto unitIndex = static_cast<std::int16_t>(index);

  bool rescaled = false;
  if (rescaledToUnit(f)) {
    out.unit = unitIndex;
    x = static_cast<double>(static_cast<long double>(x) * std::exp((4 - unitIndex) * 6.907755278982137L));
    rescaled = true;
  }
  if (f == field::kRangeFor10dB) out.distanceUnit = kilometresText;
  if (f == field::kRangeFor10dB && x > 1e10) {
    x = static_cast<double>(static_cast<long double>(x) / 9460730472851.0L);  // km per light year
    rescaled = true;
    out.distanceUnit = lightYearsText;
  }

  const Expansion shown = rescaled ? expand(x) : probe;
  if (x >= 1e6) {
    out.text = shortScientific(shown);
    return out;
  }

  int decimals = decimalsForExponent(roundSignificant(shown, 15).exponent);
  // Values just under 10, 100 and 1000 that round up would show a fifth
  // significant digit; one decimal fewer keeps them at four.
  if (probeAboveCarryLimit && x > 9.9L && decimals > 0) --decimals;
  // Frequencies get one decimal more so that they fill all six cells.
  if (f == field::kFrequency && x < 9999.5) ++decimals;
  out.text = fixedFromExpansion(shown, kFieldCells, decimals);
  return out;
}

std::string formatPlainValue(double value) {
  constexpr FieldId kNoField = 0;
  return formatValue(value, kNoField);
}

std::string shownValue(double value, FieldId f) {
  std::string text = formatValue(value, f);
  if (text.size() > kShownValueCells) text.resize(kShownValueCells);
  return text;
}

}  // namespace orbivex
