// The natural exponential and logarithm of long double for the browser
// build. WebAssembly's long double is a 128-bit quad computed in software,
// and the C library of the toolchain implements expl and logl for it by the
// double functions, 53 bits of 113. The calculator's arithmetic is written
// for 64-bit x87 results: a value that lies exactly half-way between two
// shown digits (1000.5 W shown in kW) then rounds the other way. These two
// keep the full quad precision, so the results round as the native ones do.
// Linked into the browser program only, in place of the library's.

#include <cmath>

namespace {

constexpr long double kLn2 = 0.69314718055994530941723212145817656807550013436L;
constexpr long double kSqrtHalf = 0.70710678118654752440084436210484903928483593768847L;
constexpr int kSquarings = 4;  // exp(r) = exp(r / 16)^16
constexpr int kExpTerms = 16;  // |r / 16| <= 0.0217: the terms past 16 are below 1e-40
constexpr int kLogTerms = 26;  // s^2 <= 0.0295: the terms past 26 are below 1e-40

}  // namespace

extern "C" long double expl(long double x) {
  if (std::isnan(x)) return x;
  if (x > 11357.3L) return HUGE_VALL;  // beyond the largest long double
  if (x < -11433.0L) return 0.0L;      // below the smallest
  // x = k ln 2 + r with |r| <= ln 2 / 2; exp(x) = 2^k exp(r).
  const long double k = std::nearbyint(x / kLn2);
  const long double r = (x - k * kLn2) / (1 << kSquarings);
  long double term = 1.0L;
  long double sum = 1.0L;
  for (int n = 1; n <= kExpTerms; ++n) {
    term *= r / n;
    sum += term;
  }
  for (int i = 0; i < kSquarings; ++i) sum *= sum;
  return std::ldexp(sum, static_cast<int>(k));
}

extern "C" long double logl(long double x) {
  if (std::isnan(x)) return x;
  if (x < 0.0L) return std::nanl("");
  if (x == 0.0L) return -HUGE_VALL;
  if (std::isinf(x)) return x;
  // x = m 2^e with sqrt(1/2) <= m < sqrt(2); log m = 2 atanh((m - 1) / (m + 1)).
  int e = 0;
  long double m = std::frexp(x, &e);
  if (m < kSqrtHalf) {
    m *= 2;
    --e;
  }
  const long double s = (m - 1) / (m + 1);
  const long double s2 = s * s;
  long double power = s;
  long double sum = s;
  for (int n = 1; n <= kLogTerms; ++n) {
    power *= s2;
    sum += power / (2 * n + 1);
  }
  return 2 * sum + e * kLn2;
}
