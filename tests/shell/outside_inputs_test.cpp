// SPDX-License-Identifier: GPL-2.0-or-later
// Inputs that arrive from outside the keyboard while the program runs (the
// page's Moon button): tried on a copy of the state, then committed and
// shown on the screen in use, or refused with nothing changed.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "headless/headless_platform.h"
#include "shell/calculator.h"
#include "support/picture_reading.h"

namespace orbivex::testing {
namespace {

struct Outcome {
  std::string refusal;
  std::vector<double> moonFields;  // the five Moon inputs when told
};

constexpr FieldId kMoonFields[] = {field::kMoonDistance, field::kLatitude, field::kDeclination, field::kHourAngle,
                                   field::kMonthDay};

InputSet moonSet(double distance, double latitude, double declination, double hourAngle, double day) {
  InputSet s;
  s.values = {{field::kMoonDistance, distance},
              {field::kLatitude, latitude},
              {field::kDeclination, declination},
              {field::kHourAngle, hourAngle},
              {field::kMonthDay, day}};
  return s;
}

// Runs `keys` with `offer` made at the first wait of the main loop with no
// key waiting, once.
struct OfferRun {
  OfferRun(const std::string& keys, const InputSet& offer) {
    platform.setEchoConsole(false);
    EXPECT_TRUE(platform.addScript(keys)) << keys;
    calc.setInputSource([this, offer]() -> std::optional<Calculator::InputOffer> {
      ++asked;
      if (offered) return std::nullopt;
      offered = true;
      Calculator::InputOffer o;
      o.inputs = offer;
      o.outcome = [this](const std::string& refusal, const FieldState& state) {
        Outcome told{refusal, {}};
        for (FieldId f : kMoonFields) told.moonFields.push_back(state.fieldValues[f]);
        outcomes.push_back(told);
      };
      return o;
    });
    status = calc.run({});
  }
  double field(FieldId f) const { return calc.fields().fieldValues[static_cast<std::size_t>(f)]; }
  std::string cells(int column, int row, int count) const {
    return test_support::cellsText(platform.vga(), column, row, count);
  }

  HeadlessPlatform platform;
  Calculator calc{platform};
  int status = -1;
  int asked = 0;
  bool offered = false;
  std::vector<Outcome> outcomes;
};

TEST(OutsideInputs, AreCommittedOnTheScreenInUseOrRefusedWithNothingChanged) {
  struct Case {
    const char* keys;
    InputSet offer;
    bool taken;
    double frequency;  // after the run
  };
  const Case cases[] = {
      {"<wait:400>", moonSet(380000, 51.0625, 12.5, 33.25, 4.5), true, 1296},
      // A half-typed entry is committed first, as leaving the field would.
      {"F432   <wait:400>", moonSet(370000, 20, -30, -60, 20), true, 432},
      {"<F5><wait:400>", moonSet(400000, 33.9, 25, 80, 13.7), true, 1296},
      {"<F5>45<wait:400>", moonSet(400000, 33.9, 25, 80, 13.7), true, 1296},
      // One value outside its limits: nothing of the five is taken.
      {"<wait:400>", moonSet(380000, 95, 12.5, 33.25, 4.5), false, 1296},
      {"<F5><wait:400>", moonSet(380000, 45, 12.5, 33.25, 40), false, 1296},
      {"<wait:400>", moonSet(300000, 45, 12.5, 33.25, 4), false, 1296},
  };
  for (const Case& c : cases) {
    OfferRun before(c.keys, InputSet{});
    OfferRun run(c.keys, c.offer);
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(run.calc.ended());
    ASSERT_EQ(run.outcomes.size(), 1u) << "told once";
    EXPECT_GT(run.asked, 1) << "asked again after the offer";
    EXPECT_EQ(run.field(field::kFrequency), c.frequency);
    const Outcome& told = run.outcomes[0];
    EXPECT_EQ(told.refusal.empty(), c.taken) << told.refusal;
    for (std::size_t i = 0; i < c.offer.values.size(); ++i) {
      const InputValue& v = c.offer.values[i];
      const double expected = c.taken ? v.value : before.field(v.field);
      EXPECT_EQ(run.field(v.field), expected) << "field " << v.field;
      EXPECT_EQ(told.moonFields[i], expected) << "field " << v.field;
    }
    if (!c.taken) {
      EXPECT_NE(told.refusal.find("is outside the limits"), std::string::npos) << told.refusal;
      for (int r = 0; r < 30; ++r)
        EXPECT_EQ(run.cells(0, r, 80), before.cells(0, r, 80)) << "row " << r << " unchanged";
    }
  }
}

TEST(OutsideInputs, TheScreenInUseShowsWhatWasTaken) {
  // The main screen shows the Moon distance; the Doppler screen its four
  // inputs and results from them.
  OfferRun main("<wait:400>", moonSet(381234, 10, 10, 10, 10));
  EXPECT_NE(main.cells(0, 26, 80).find("381234"), std::string::npos) << main.cells(0, 26, 80);

  OfferRun doppler("<F5><wait:400>", moonSet(381234, 12.5, 20.25, 45.5, 3.25));
  OfferRun typed("<F5>12.5<Enter><Down>20.25<Enter><Down>45.5<Enter><Down>3.25<Enter><Up><Up><Up>", InputSet{});
  ASSERT_EQ(typed.field(field::kLatitude), 12.5);
  ASSERT_EQ(typed.field(field::kDeclination), 20.25);
  ASSERT_EQ(typed.field(field::kHourAngle), 45.5);
  ASSERT_EQ(typed.field(field::kMonthDay), 3.25);
  EXPECT_EQ(doppler.field(field::kRawShift), typed.field(field::kRawShift));
  EXPECT_EQ(doppler.field(field::kCorrection), typed.field(field::kCorrection));
  EXPECT_NE(doppler.field(field::kRawShift), OfferRun("<F5><wait:400>", InputSet{}).field(field::kRawShift));
  for (int r = 6; r <= 11; ++r) EXPECT_EQ(doppler.cells(0, r, 80), typed.cells(0, r, 80)) << "row " << r;
}

}  // namespace
}  // namespace orbivex::testing
