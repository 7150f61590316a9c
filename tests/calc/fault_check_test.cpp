// SPDX-License-Identifier: GPL-2.0-or-later
// The fault monitor: each step answers for the exception flags its own
// arithmetic raised, with the code, the step and the place of the first
// non-finite result.

#include "calc/fault_check.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <limits>
#include <optional>

namespace orbivex {
namespace {

// Runs end() and gives back the fault it threw, if any.
std::optional<ArithmeticFault> endOf(FaultMonitor& monitor, Step step, std::initializer_list<double> results) {
  // end() reports a fault by throwing and returns normally otherwise. Turning that into an
  // optional lets a test check both outcomes the same way.
  try {
    monitor.end(step, results);
  } catch (const ArithmeticFault& fault) {
    return fault;
  }
  return std::nullopt;
}

#if defined(FE_INVALID) && defined(FE_DIVBYZERO) && defined(FE_OVERFLOW)

TEST(FaultMonitor, BeginForgetsFlagsRaisedBeforeTheStep) {
  FaultMonitor monitor;
  // Raised ahead of begin(), which must clear them; otherwise this step would answer for
  // arithmetic done elsewhere.
  std::feraiseexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
  monitor.begin();
  const auto fault = endOf(monitor, Step::Eme, {1.0, 2.0});
  // The message is evaluated only when the expectation fails, and then there is a fault to read
  // the code from.
  EXPECT_FALSE(fault.has_value()) << "a step failed with code " << fault->code << " for flags raised before it";
}

TEST(FaultMonitor, EachFlagGivesItsCodeAndTheFirstOfSeveralWins) {
  struct Case {
    int raised;
    int code;
  };
  // Division by zero and overflow come before an invalid operation; of the
  // two, division by zero comes first.
  const Case cases[] = {
      {FE_DIVBYZERO, 200},
      {FE_OVERFLOW, 205},
      {FE_INVALID, 207},
      {FE_INVALID | FE_OVERFLOW, 205},
      {FE_INVALID | FE_DIVBYZERO, 200},
      {FE_OVERFLOW | FE_DIVBYZERO, 200},
      {FE_INVALID | FE_OVERFLOW | FE_DIVBYZERO, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "flags 0x" << std::hex << c.raised);
    FaultMonitor monitor;
    monitor.begin();
    // The flags are set by hand and the results passed below are finite, so the flags alone must
    // be enough to make the step fail.
    std::feraiseexcept(c.raised);
    const auto fault = endOf(monitor, Step::LineOfSight, {1.0, 2.0});
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->code, c.code);
    EXPECT_EQ(static_cast<int>(fault->step), static_cast<int>(Step::LineOfSight));
    EXPECT_EQ(fault->place, 0) << "every result was finite";
    // The flags must be cleared even when end() leaves by throwing, so a caught fault is not
    // charged to later work.
    EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0) << "end() leaves the flags clear";
  }
}

TEST(FaultMonitor, PlaceIsTheFirstNonFiniteResult) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::initializer_list<double> results;
    std::uint16_t place;
  };
  // Places count from 1, and 0 means that no result was infinite or NaN. In {1, 2, NaN, inf} the
  // NaN comes first, so the place is 3; negative infinity counts too.
  const Case cases[] = {{{inf}, 1}, {{1.0, 2.0, nan, inf}, 3}, {{1.0, -inf, 0.0}, 2}, {{0.0, 0.0}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    FaultMonitor monitor;
    monitor.begin();
    // Infinity and NaN passed as values raise nothing by themselves, so a flag is raised to make
    // end() throw.
    std::feraiseexcept(FE_OVERFLOW);
    const auto fault = endOf(monitor, Step::Cascade, c.results);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->place, c.place);
  }
}

TEST(FaultMonitor, RealOperationsAreSeenAsTheirKind) {
  // The hardware raises the flags here, as in the link arithmetic.
  volatile double big = std::numeric_limits<double>::max();
  // volatile forces the operations below to happen at run time. Folded by the compiler, they would
  // raise no flags.
  volatile double zero = 0.0;
  struct Case {
    double (*operation)(volatile double&, volatile double&);
    int code;
  };
  // Doubling the largest double overflows, 1 / 0 is a division by zero, and 0 / 0 is an invalid
  // operation rather than a division by zero.
  const Case cases[] = {
      {[](volatile double& b, volatile double&) { return b * 2.0; }, 205},
      {[](volatile double&, volatile double& z) { return 1.0 / z; }, 200},
      {[](volatile double&, volatile double& z) { return z / z; }, 207},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    FaultMonitor monitor;
    monitor.begin();
    // Must run between begin() and end(), since begin() clears the flags and end() reads them.
    const double result = c.operation(big, zero);
    const auto fault = endOf(monitor, Step::FarField, {1.0, result});
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->code, c.code);
    EXPECT_EQ(static_cast<int>(fault->step), static_cast<int>(Step::FarField));
    EXPECT_EQ(fault->place, 2);
  }
}

#endif  // the platform keeps exception flags

// Stands after the #endif, so an injected fault has to be reported even where the platform keeps
// no exception flags.
TEST(FaultMonitor, InjectionFailsOnlyTheNamedStepAndOnlyOnce) {
  FaultMonitor monitor;
  monitor.inject(FaultInjection{Step::Eme, FaultKind::Invalid});
  monitor.begin();
  // The injection must stay armed while another step ends, and wait for the step it names.
  EXPECT_FALSE(endOf(monitor, Step::LineOfSight, {1.0}).has_value()) << "another step";
  monitor.begin();
  const auto fault = endOf(monitor, Step::Eme, {1.0, 2.0});
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->code, 207);
  EXPECT_EQ(static_cast<int>(fault->step), static_cast<int>(Step::Eme));
  // Two results are passed, so the injected one is third.
  EXPECT_EQ(fault->place, 3) << "the injected value follows the step's own results";
  monitor.begin();
  EXPECT_FALSE(endOf(monitor, Step::Eme, {1.0, 2.0}).has_value()) << "an injection fires once";
}

// Also outside the #if, so the self-test is expected to succeed on platforms without the flags as
// well.
TEST(FaultMonitor, SelfTestSeesAnOverflow) { EXPECT_TRUE(FaultMonitor::selfTest()); }

}  // namespace
}  // namespace orbivex
