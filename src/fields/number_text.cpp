// SPDX-License-Identifier: GPL-2.0-or-later
#include "fields/number_text.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fields/limits_text.h"

namespace orbivex {

namespace {

// Unsigned big integers, little-endian 32-bit limbs, no leading zero limbs.
// Just enough arithmetic to divide one scaled power of ten by another exactly.
using BigNumber = std::vector<std::uint32_t>;

void trim(BigNumber& a) {
  while (!a.empty() && a.back() == 0) a.pop_back();
}

void multiplyAdd(BigNumber& a, std::uint32_t factor, std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (auto& limb : a) {
    const std::uint64_t t = static_cast<std::uint64_t>(limb) * factor + carry;
    limb = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  if (carry != 0) a.push_back(static_cast<std::uint32_t>(carry));
}

void multiplyByPowerOfTen(BigNumber& a, int power) {
  for (; power >= 9; power -= 9) multiplyAdd(a, 1000000000u, 0);
  static constexpr std::uint32_t small[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
  if (power > 0) multiplyAdd(a, small[power], 0);
  trim(a);
}

int bitLength(const BigNumber& a) {
  if (a.empty()) return 0;
  int bits = static_cast<int>(a.size() - 1) * 32;
  for (std::uint32_t top = a.back(); top != 0; top >>= 1) ++bits;
  return bits;
}

void shiftLeft(BigNumber& a, int bits) {
  if (a.empty() || bits <= 0) return;
  const auto limbs = static_cast<std::size_t>(bits / 32);
  const int rest = bits % 32;
  if (rest != 0) {
    std::uint32_t carry = 0;
    for (auto& limb : a) {
      const std::uint32_t next = limb >> (32 - rest);
      limb = (limb << rest) | carry;
      carry = next;
    }
    if (carry != 0) a.push_back(carry);
  }
  a.insert(a.begin(), limbs, 0u);
}

void shiftRightOne(BigNumber& a) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    a[i] >>= 1;
    if (i + 1 < a.size()) a[i] |= a[i + 1] << 31;
  }
  trim(a);
}

int compare(const BigNumber& a, const BigNumber& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

void subtract(BigNumber& a, const BigNumber& b) {  // requires a >= b
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::int64_t t = static_cast<std::int64_t>(a[i]) - borrow - (i < b.size() ? b[i] : 0);
    borrow = t < 0 ? 1 : 0;
    if (t < 0) t += std::int64_t{1} << 32;
    a[i] = static_cast<std::uint32_t>(t);
  }
  trim(a);
}

// digits x 10^exponent (digits without leading zeros, not empty), rounded to
// the nearest extended-precision value, ties to even. The quotient of the
// scaled numerator and denominator is taken to 65 or 66 bits, which with the
// remainder as sticky bit is enough to round a 64-bit significand exactly.
long double nearestExtended(const std::string& digits, int exponent) {
  BigNumber numerator;
  for (char c : digits) multiplyAdd(numerator, 10, static_cast<std::uint32_t>(c - '0'));
  trim(numerator);
  BigNumber denominator{1};
  if (exponent >= 0) {
    multiplyByPowerOfTen(numerator, exponent);
  } else {
    multiplyByPowerOfTen(denominator, -exponent);
  }

  // Scale so that the quotient lies in [2^64, 2^66).
  const int shift = 65 - (bitLength(numerator) - bitLength(denominator));
  if (shift >= 0) {
    shiftLeft(numerator, shift);
  } else {
    shiftLeft(denominator, -shift);
  }

  std::uint64_t quotientLow = 0;   // bits 0..63
  std::uint64_t quotientHigh = 0;  // bits 64 and 65
  BigNumber divisor = denominator;
  shiftLeft(divisor, 65);
  for (int bit = 65; bit >= 0; --bit) {
    if (compare(numerator, divisor) >= 0) {
      subtract(numerator, divisor);
      if (bit >= 64) {
        quotientHigh |= std::uint64_t{1} << (bit - 64);
      } else {
        quotientLow |= std::uint64_t{1} << bit;
      }
    }
    shiftRightOne(divisor);
  }
  const bool sticky = !numerator.empty();

  const int dropped = quotientHigh >= 2 ? 2 : 1;
  std::uint64_t significand = (quotientHigh << (64 - dropped)) | (quotientLow >> dropped);
  const std::uint64_t rest = quotientLow & ((std::uint64_t{1} << dropped) - 1);
  const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
  int binaryExponent = dropped - shift;
  if (rest > half || (rest == half && (sticky || (significand & 1) != 0))) {
    if (++significand == 0) {  // rounded up to 2^64
      significand = std::uint64_t{1} << 63;
      ++binaryExponent;
    }
  }
  return std::ldexp(static_cast<long double>(significand), binaryExponent);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

constexpr int exponentLimit = 4999;

NumberConversion failedAt(std::size_t index) { return {0.0, static_cast<int>(index) + 1}; }

}  // namespace

NumberConversion convertNumber(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  std::string digits;  // significant digits, integer and fraction together
  int pointShift = 0;  // minus the number of fraction digits
  bool mantissa = false;
  for (; i < n && isDigit(text[i]); ++i) {
    digits += text[i];
    mantissa = true;
  }
  if (i < n && text[i] == '.') {
    ++i;
    mantissa = true;
    for (; i < n && isDigit(text[i]); ++i) {
      digits += text[i];
      --pointShift;
    }
  }
  if (!mantissa) return failedAt(i);

  int exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    if (i >= n || !isDigit(text[i])) return failedAt(i);
    for (; i < n && isDigit(text[i]); ++i) {
      if (exponent < exponentLimit) exponent = exponent * 10 + (text[i] - '0');
    }
    if (exponent >= exponentLimit) return failedAt(n);
    if (negativeExponent) exponent = -exponent;
  }
  if (i != n) return failedAt(i);

  // Only the significant digits matter for the value.
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return {negative ? -0.0 : 0.0, 0};
  digits.erase(0, first);
  const std::size_t last = digits.find_last_not_of('0');
  const int trailingZeros = static_cast<int>(digits.size() - 1 - last);
  digits.erase(last + 1);

  // The value lies in [10^(top-1), 10^top). Anything from 1e309 up cannot be
  // held in 64 bits; anything below 1e-400 becomes zero there, however the
  // extended value in between rounds.
  const long decimalExponent = static_cast<long>(exponent) + pointShift + trailingZeros;
  const long top = decimalExponent + static_cast<long>(digits.size());
  if (top - 1 >= 309) return failedAt(n);
  if (top < -400) return {negative ? -0.0 : 0.0, 0};

  // A value that overflows in the narrowing is a refused entry, not a fault
  // of the parser's step: the flags it raises are dropped with the
  // environment restored.
  std::fenv_t environment;
  std::feholdexcept(&environment);
  const long double extended = nearestExtended(digits, static_cast<int>(decimalExponent));
  const double value = static_cast<double>(extended);
  std::fesetenv(&environment);

  if (!std::isfinite(value)) return failedAt(n);
  return {negative ? -value : value, 0};
}

EntryLimits entryLimits(std::string_view limitsText, int digits) {
  const auto width = static_cast<std::size_t>(digits);
  std::string_view maximumText = limitsText.substr(kLimitsMaximumAt, width);
  if (!maximumText.empty() && static_cast<unsigned char>(maximumText.back()) <= 32) maximumText.remove_suffix(1);
  const std::string_view minimumText = limitsText.substr(kLimitsMinimumAt, width);
  return {convertNumber(minimumText).value, convertNumber(maximumText).value};
}

}  // namespace orbivex
