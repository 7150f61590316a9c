// SPDX-License-Identifier: GPL-2.0-or-later
// The natural exponential and logarithm of long double for the browser
// build. WebAssembly's long double is a 128-bit quad computed in software,
// and the C library of the toolchain implements expl and logl for it by the
// double functions, 53 bits of 113. The calculator's arithmetic is written
// for 64-bit x87 results: a value that lies exactly half-way between two
// shown digits (1000.5 W shown in kW) then rounds the other way. These two
// keep the full quad precision, so the results round as the native ones do.
// Linked into the browser program only, in place of the library's.

#include <array>
#include <cmath>
#include <cstddef>

namespace {

constexpr long double kLn2 = 0.69314718055994530941723212145817656807550013436L;
constexpr long double kInvLn2 = 1.4426950408889634073599246810018921374266459541530L;
constexpr long double kSqrtHalf = 0.70710678118654752440084436210484903928483593768847L;

// exp(r) = exp(r / 256)^256: with |r| <= ln 2 / 2 the series of exp(r / 256)
// needs 10 terms for 113 bits. The quad arithmetic is done in software, so
// the coefficients are worked out by the compiler and there is no division.
constexpr int kSquarings = 8;
constexpr int kExpTerms = 10;
constexpr auto kInvFactorial = [] {
  std::array<long double, kExpTerms + 1> c{};
  c[0] = 1.0L;
  for (int n = 1; n <= kExpTerms; ++n) c[static_cast<std::size_t>(n)] = c[static_cast<std::size_t>(n - 1)] / n;
  return c;
}();

// log m = 2 (s + s^3/3 + s^5/5 ...) with s = (m - 1) / (m + 1), |s| <= 0.172
// for sqrt(1/2) <= m < sqrt(2): 22 terms for 113 bits.
constexpr int kLogTerms = 22;
constexpr auto kInvOdd = [] {
  std::array<long double, kLogTerms + 1> c{};
  for (int n = 0; n <= kLogTerms; ++n) c[static_cast<std::size_t>(n)] = 1.0L / (2 * n + 1);
  return c;
}();

}  // namespace

extern "C" long double expl(long double x) {
  if (std::isnan(x)) return x;
  if (x > 11357.3L) return HUGE_VALL;  // beyond the largest long double
  if (x < -11433.0L) return 0.0L;      // below the smallest
  // x = k ln 2 + r with |r| <= ln 2 / 2; exp(x) = 2^k exp(r).
  const long double k = std::nearbyint(x * kInvLn2);
  const long double r = std::ldexp(x - k * kLn2, -kSquarings);
  long double sum = kInvFactorial[kExpTerms];
  for (int n = kExpTerms - 1; n >= 0; --n) sum = sum * r + kInvFactorial[static_cast<std::size_t>(n)];
  for (int i = 0; i < kSquarings; ++i) sum *= sum;
  return std::ldexp(sum, static_cast<int>(k));
}

extern "C" long double logl(long double x) {
  if (std::isnan(x)) return x;
  if (x < 0.0L) return std::nanl("");
  if (x == 0.0L) return -HUGE_VALL;
  if (std::isinf(x)) return x;
  int e = 0;
  long double m = std::frexp(x, &e);
  if (m < kSqrtHalf) {
    m *= 2;
    --e;
  }
  const long double s = (m - 1) / (m + 1);
  const long double s2 = s * s;
  long double sum = kInvOdd[kLogTerms];
  for (int n = kLogTerms - 1; n >= 0; --n) sum = sum * s2 + kInvOdd[static_cast<std::size_t>(n)];
  return 2 * s * sum + e * kLn2;
}
