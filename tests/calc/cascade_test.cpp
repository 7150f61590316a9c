// SPDX-License-Identifier: GPL-2.0-or-later
#include "calc/cascade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/decibel.h"
#include "fields/field_table.h"

namespace orbivex {
namespace {

TEST(Decibel, ConversionsInvertEachOther) {
  struct Case {
    double db;
    double linear;
  };
  // Power ratios. dB20 takes a voltage ratio instead, so it is fed the square root: for 100 that
  // is 10, which is again 20 dB.
  const Case cases[] = {{0.0, 1.0}, {3.0, 1.9952623149688795}, {-10.0, 0.1}, {20.0, 100.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.db);
    EXPECT_NEAR(pow10(c.db / 10), c.linear, c.linear * 1e-7);
    EXPECT_NEAR(static_cast<double>(undB10(c.db)), c.linear, c.linear * 1e-7);
    EXPECT_NEAR(static_cast<double>(dB10(c.linear)), c.db, 1e-6);
    EXPECT_NEAR(static_cast<double>(dB20(std::sqrt(c.linear))), c.db, 1e-6);
  }
}

TEST(Decibel, Pow10LandsOnTheNearestDoubleForWholeDecades) {
  // Taken in extended precision, e^(k ln 10) is close enough to round to the
  // double nearest 10^k; with a 64-bit ln 10 it misses by several units.
  for (int k = -15; k <= 15; ++k) {
    SCOPED_TRACE(k);
    // Parsing the decimal text gives a reference that does not depend on pow10's own arithmetic.
    EXPECT_EQ(pow10(k), std::stod("1e" + std::to_string(k)));
  }
}

// Fields of a chain, committed one by one as the user would type them.
struct Chain {
  // The committed and derived field values, starting from the load state.
  FieldState state;
  // Linear quantities kept beside the fields, such as the stage-1 loss gain and the cascade noise
  // factor.
  CascadeState cascade;

  // The value is stored before the conversion runs, because convertCommittedField gets only the
  // field's id and must read the new value from the table.
  void commit(FieldId f, double value) {
    state.fieldValues[static_cast<std::size_t>(f)] = value;
    convertCommittedField(f, state.fieldValues, cascade);
  }
  // The order matters: the cascade builds on the stage-1 loss factor, so that factor has to be
  // current first. A commit alone does not refresh the totals; the tests call this before reading
  // them.
  void recompute() {
    computeStage1LossFactor(state.fieldValues, cascade);
    computeCascade(state.fieldValues, cascade);
    computeOverallGain(state.fieldValues);
  }
  double field(FieldId f) const { return state.fieldValues[static_cast<std::size_t>(f)]; }
};

TEST(Cascade, LoadStateIsANoiselessChain) {
  Chain chain;
  chain.recompute();
  EXPECT_DOUBLE_EQ(chain.cascade.cascadeNoiseFactor, 1.0);
  EXPECT_DOUBLE_EQ(chain.field(field::kCascadeNoiseFigure), 0.0);
  EXPECT_DOUBLE_EQ(chain.field(field::kCascadeNoiseTemp), 0.0);
  // The load antenna temperature of 290 K plus 0 K from the receiver.
  EXPECT_DOUBLE_EQ(chain.field(field::kSystemTemp), 290.0);
  EXPECT_DOUBLE_EQ(chain.field(field::kOverallGain), 0.0);
}

TEST(Cascade, NoiseFigureAndTemperatureFollowEachOtherInEveryStage) {
  struct Case {
    FieldId committed;
    double value;
    FieldId derived;
    double expected;
    double tolerance;
  };
  // The noise factor is 1 + T / 290. So 290 K gives 2, or 3.0103 dB, and 3 dB gives (1.99526 - 1)
  // x 290 = 288.626 K. A figure of 0 dB must give exactly 0 K, hence the zero tolerance.
  const Case cases[] = {
      {field::kStage1NoiseTemp, 290.0, field::kStage1NoiseFigure, 3.0103, 0.00005},
      {field::kStage2NoiseTemp, 290.0, field::kStage2NoiseFigure, 3.0103, 0.00005},
      {field::kStage3NoiseTemp, 290.0, field::kStage3NoiseFigure, 3.0103, 0.00005},
      {field::kStage1NoiseFigure, 3.0, field::kStage1NoiseTemp, 288.626, 0.0005},
      {field::kStage2NoiseFigure, 3.0, field::kStage2NoiseTemp, 288.626, 0.0005},
      {field::kStage3NoiseFigure, 3.0, field::kStage3NoiseTemp, 288.626, 0.0005},
      {field::kStage1NoiseTemp, 99999.0, field::kStage1NoiseFigure, 25.39, 0.005},
      {field::kStage1NoiseFigure, 0.0, field::kStage1NoiseTemp, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "field " << c.committed << " = " << c.value);
    // A fresh chain for each case keeps an earlier commit from supplying the derived value.
    Chain chain;
    chain.commit(c.committed, c.value);
    EXPECT_NEAR(chain.field(c.derived), c.expected, c.tolerance);
  }
}

TEST(Cascade, StageNoiseFactorFollowsWhicheverViewWasCommittedLast) {
  Chain chain;
  chain.commit(field::kStage1NoiseFigure, 6.0);  // about 864.5 K
  chain.commit(field::kStage1NoiseTemp, 290.0);  // back to 3.0103 dB
  chain.recompute();
  // The other stages are still noiseless and lossless, so the cascade factor is stage 1's own: 1 +
  // 290 / 290 = 2. A leftover from the 6 dB commit would give 3.98.
  EXPECT_NEAR(chain.cascade.cascadeNoiseFactor, 2.0, 1e-12);
  EXPECT_NEAR(chain.field(field::kStage1NoiseFigure), 3.0103, 0.00005);
}

TEST(Cascade, WorkedThreeStageExamples) {
  struct Case {
    double lossCelsius;
    double antennaKelvin;
    double noiseFactor;
    double cascadeFigure;
    double cascadeTemp;
    double systemTemp;
  };
  // At 17 C the stage-1 loss factor is 10^0.05 = 1.12202. Times the stage-1 noise factor that is
  // 1.25893; stage 2 adds 1.51189 / 89.125 = 0.01696 and stage 3 adds 5.30957 / 2238.7 = 0.00237,
  // together 1.27826. At 100 C the excess is scaled by 373 / 290, so the loss factor becomes 1 +
  // 0.12202 x 1.28621 = 1.15694.
  const Case cases[] = {
      {17.0, 290.0, 1.27826, 1.0662, 80.696, 370.696},
      {100.0, 30.0, 1.31805, 1.1993, 92.233, 122.233},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "loss at " << c.lossCelsius << " C, antenna " << c.antennaKelvin << " K");
    Chain chain;
    chain.commit(field::kStage1Loss, 0.5);
    chain.commit(field::kStage1LossCelsius, c.lossCelsius);
    chain.commit(field::kStage1NoiseFigure, 0.5);
    chain.commit(field::kStage1Gain, 20.0);
    chain.commit(field::kStage2Loss, 1.0);
    chain.commit(field::kStage2NoiseFigure, 3.0);
    chain.commit(field::kStage2Gain, 15.0);
    chain.commit(field::kStage3Loss, 2.0);
    chain.commit(field::kStage3NoiseFigure, 6.0);
    chain.commit(field::kStage3Gain, 10.0);
    chain.commit(field::kAntennaTemp, c.antennaKelvin);
    chain.recompute();
    // Only at 17 C does the loss factor equal the plain 10^0.05.
    if (c.lossCelsius == 17.0) {
      EXPECT_NEAR(1.0 / chain.cascade.stage1LossGain, 1.12202, 0.000005);
    }
    EXPECT_NEAR(chain.cascade.cascadeNoiseFactor, c.noiseFactor, 0.000005);
    EXPECT_NEAR(chain.field(field::kCascadeNoiseFigure), c.cascadeFigure, 0.00005);
    // The temperature is (factor - 1) x 290, so 0.27826 gives 80.696 K; the system temperature
    // adds the antenna's.
    EXPECT_NEAR(chain.field(field::kCascadeNoiseTemp), c.cascadeTemp, 0.0005);
    EXPECT_NEAR(chain.field(field::kSystemTemp), c.systemTemp, 0.0005);
    // Gains less losses in dB: 20 + 15 + 10 - 0.5 - 1 - 2 = 41.5. The temperature of the loss
    // plays no part here.
    EXPECT_NEAR(chain.field(field::kOverallGain), 41.5, 1e-12);
  }
}

// 17 C is 290 K with the offset of 273 used here, the reference temperature at which the scaling
// of the loss becomes 1.
TEST(Cascade, LossAtSeventeenCelsiusIsTheOrdinaryLossFactor) {
  for (double lossDb : {0.1, 0.5, 3.0, 25.0}) {
    SCOPED_TRACE(lossDb);
    Chain chain;
    chain.commit(field::kStage1Loss, lossDb);
    chain.recompute();
    EXPECT_NEAR(chain.cascade.stage1LossGain, std::pow(10.0, -lossDb / 10), 1e-15);
  }
}

TEST(Cascade, LossAtAbsoluteZeroAddsNothing) {
  Chain chain;
  chain.commit(field::kStage1Loss, 10.0);
  // -273 C is exactly 0 K under that offset, so the factor is 1 + (10 - 1) x 0 / 290 = 1 whatever
  // the loss.
  chain.commit(field::kStage1LossCelsius, -273.0);
  chain.commit(field::kStage1NoiseFigure, 2.0);
  chain.commit(field::kStage2NoiseFigure, 6.0);
  chain.commit(field::kStage2Gain, 10.0);
  chain.recompute();
  EXPECT_EQ(chain.cascade.stage1LossGain, 1.0);
  // Only the stage-2 term adds, unattenuated by the stage-1 loss.
  const double expected = std::pow(10.0, 0.2) + (std::pow(10.0, 0.6) - 1.0);
  EXPECT_NEAR(chain.cascade.cascadeNoiseFactor, expected, 1e-14);
}

TEST(Cascade, TransmitterPowerInDbmAndWatts) {
  struct Case {
    FieldId committed;
    double value;
    FieldId derived;
    double expected;
  };
  // Watts to dBm carries an extra 0.000001 dB, so 1 W reads 30.000001; the way back does not, and
  // 40 dBm is 10 W.
  const Case cases[] = {
      {field::kPowerWatts, 1.0, field::kPowerDbm, 30.000001},  {field::kPowerDbm, 40.0, field::kPowerWatts, 10.0},
      {field::kPowerWatts, 0.001, field::kPowerDbm, 0.000001}, {field::kPowerDbm, 110.0, field::kPowerWatts, 1e8},
      {field::kPowerDbm, 0.0, field::kPowerWatts, 0.001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "field " << c.committed << " = " << c.value);
    Chain chain;
    chain.commit(c.committed, c.value);
    // The relative part suits 1e8 W, and the absolute part keeps a usable margin for results near
    // zero.
    EXPECT_NEAR(chain.field(c.derived), c.expected, std::fabs(c.expected) * 1e-13 + 1e-13);
  }
}

// Stage 3 is the last one, so no later noise is divided by its gain. Its own noise is set to
// something other than zero to make the third term take part.
TEST(Cascade, ThirdStageGainChangesOnlyTheOverallGain) {
  Chain before;
  before.commit(field::kStage3NoiseFigure, 6.0);
  before.commit(field::kStage3Loss, 2.0);
  before.recompute();
  // The copy takes the fields and the linear state together, so the two chains differ by the one
  // commit that follows.
  Chain after = before;
  after.commit(field::kStage3Gain, 30.0);
  after.recompute();
  // Exact equality: the same inputs must run through the same arithmetic.
  EXPECT_EQ(after.cascade.cascadeNoiseFactor, before.cascade.cascadeNoiseFactor);
  EXPECT_EQ(after.field(field::kCascadeNoiseFigure), before.field(field::kCascadeNoiseFigure));
  EXPECT_EQ(after.field(field::kCascadeNoiseTemp), before.field(field::kCascadeNoiseTemp));
  EXPECT_DOUBLE_EQ(after.field(field::kOverallGain) - before.field(field::kOverallGain), 30.0);
}

}  // namespace
}  // namespace orbivex
