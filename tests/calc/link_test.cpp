// SPDX-License-Identifier: GPL-2.0-or-later
#include "calc/link.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/antenna.h"
#include "fields/field_table.h"

namespace orbivex {
namespace {

using namespace field;

// The load values with the results a first recalculation puts into the
// fields that the link steps read.
FieldValues startUpInputs() {
  FieldValues fv = initialFieldValues;
  // The computeLineOfSight and computeEme steps read this field but do not fill it; in a
  // recalculation the cascade supplies it.
  fv[kSystemTemp] = 290.0;  // antenna 290 K plus a noiseless receiver
  return fv;
}

// Gain of a 3 m dish at 10368 MHz (47.722 dBi), to full precision.
double threeMetreDishGainAt10368() {
  FieldValues fv = initialFieldValues;
  fv[kRxSize] = 3.0;
  sizeToGain(AntennaType::Dish, wavelengthFor(10368.0), fv);
  return fv[kRxGain];
}

TEST(FarField, DistanceOfTheLargerAntenna) {
  const double dish3m = threeMetreDishGainAt10368();
  // Stops the test here if the helper is off, since three of the cases depend on this gain.
  ASSERT_NEAR(dish3m, 47.722, 0.0005);
  struct Case {
    double freqMHz;
    double rxGain;
    double txGain;
    double distance;
    double tolerance;
  };
  // The distance is 2 D^2 / wavelength in kilometres, with D the dish size that matches the gain.
  // For 3 m at 10368 MHz it is 2 x 9 / 0.028915 = 622.5 m, or 0.62251 km. Swapping the two gains
  // must not change it, because the larger one decides.
  const Case cases[] = {
      {1296.0, 20.114, 20.114, 0.0086389, 0.00000005},
      {10368.0, dish3m, dish3m, 0.62251, 0.000005},
      {10368.0, dish3m, 10.0, 0.62251, 0.000005},
      {10368.0, 10.0, dish3m, 0.62251, 0.000005},
      {1296.0, 0.0, 0.0, 0.001, 0.0},  // raised to the floor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.freqMHz << " MHz, gains " << c.rxGain << " and " << c.txGain);
    FieldValues fv = startUpInputs();
    fv[kRxGain] = c.rxGain;
    fv[kTxGain] = c.txGain;
    // The frequency field keeps its load value, so the result has to follow the wavelength
    // argument.
    EXPECT_NEAR(farFieldDistance(fv, wavelengthFor(c.freqMHz)), c.distance, c.tolerance);
  }
}

TEST(LineOfSight, TenfoldBandwidthCostsTenDecibels) {
  FieldValues narrow = startUpInputs();
  computeLineOfSight(narrow);
  FieldValues wide = startUpInputs();
  wide[kBandwidth] = 10 * narrow[kBandwidth];
  computeLineOfSight(wide);
  // Noise power grows in step with bandwidth, so ten times the bandwidth raises the MDS by 10 dB
  // and lowers the SNR by as much. Range and voltage go with the square root of power and change
  // by sqrt(10) = 3.162.
  EXPECT_NEAR(wide[kMds] - narrow[kMds], 10.0, 1e-12);
  EXPECT_NEAR(wide[kPathSnr] - narrow[kPathSnr], -10.0, 1e-12);
  EXPECT_NEAR(narrow[kRangeFor10dB] / wide[kRangeFor10dB], std::sqrt(10.0), 1e-12);
  EXPECT_NEAR(wide[kMdsVolts] / narrow[kMdsVolts], std::sqrt(10.0), 1e-12);
  EXPECT_EQ(wide[kPathSignal], narrow[kPathSignal]) << "the received signal does not depend on the bandwidth";
}

TEST(LineOfSight, SnrIsSignalOverMdsEvenAboveZeroDbm) {
  FieldValues fv = startUpInputs();
  // Together with the bandwidth below this makes kTB about 1.4e5 W, or some 81 dBm. The MDS turns
  // positive, and a formula that counted on a negative value would show.
  fv[kSystemTemp] = 1e20;
  fv[kBandwidth] = 1e8;
  computeLineOfSight(fv);
  EXPECT_GT(fv[kMds], 0.0);
  EXPECT_DOUBLE_EQ(fv[kPathSnr], fv[kPathSignal] - fv[kMds]);
}

TEST(LineOfSight, VoltagesAreAcrossFiftyOhms) {
  FieldValues fv = startUpInputs();
  fv[kPathDistance] = 1.0;
  computeLineOfSight(fv);
  for (FieldId dbmField : {kMds, kPathSignal}) {
    const FieldId voltField = dbmField == kMds ? kMdsVolts : kPathSignalVolts;
    SCOPED_TRACE(voltField);
    // dBm is relative to a milliwatt, hence the division by 1000. At 0 dBm the voltage is
    // sqrt(0.001 x 50) = 0.2236 V.
    const double watts = std::pow(10.0, fv[dbmField] / 10) / 1000;
    EXPECT_NEAR(fv[voltField], std::sqrt(watts * 50), fv[voltField] * 1e-12);
  }
}

TEST(Eme, ReflectionCoefficientFallsToItsFloor) {
  struct Case {
    double freqMHz;
    double r;
    double tolerance;
  };
  // The coefficient falls in a straight line by about 0.0000016 per MHz and meets 0.05 near
  // 10210.3 MHz. From there on it is held at exactly 0.05, so the last two cases allow no
  // tolerance.
  const Case cases[] = {
      {1.0, 0.0662984, 0.00000005}, {1296.0, 0.064231, 0.0000005}, {10210.0, 0.0500005, 0.0000001},
      {10210.32, 0.05, 0.0000001},  {10368.0, 0.05, 0.0},          {50000.0, 0.05, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.freqMHz);
    EXPECT_NEAR(reflectionCoefficient(c.freqMHz), c.r, c.tolerance);
  }
}

TEST(Eme, MoonNoiseFollowsTheReceivingBeamwidth) {
  struct Case {
    double beamwidth;
    double moonKelvin;
    double tolerance;
  };
  // Between the limits the Moon adds 225 x (0.52 / b)^2 K: for 0.67469 degrees that is 225 x 0.594
  // = 133.65. From 35 degrees on a constant 0.0001 K takes over.
  const Case cases[] = {
      {0.3, 225.0, 0.0},            // the Moon fills the beam
      {0.52, 225.0, 1e-12},         // just fills it
      {0.67469, 133.654, 0.0005},   //
      {16.199, 0.23185, 0.000005},  //
      {34.999, 0.0497, 0.00005},    // last value before the jump
      {35.0, 0.0001, 0.0},          //
      {90.0, 0.0001, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.beamwidth);
    FieldValues fv = startUpInputs();
    fv[kRxBeamwidth] = c.beamwidth;
    // No noise temperature is negative, so a value left at -1 shows that computeEme did not write
    // its output.
    double moon = -1.0;
    computeEme(AntennaType::Dish, fv, moon);
    EXPECT_NEAR(moon, c.moonKelvin, c.tolerance);
    EXPECT_EQ(fv[kRxBeamwidth], c.beamwidth) << "a dish keeps the beamwidth of its size";
    // The loss is the rise over 290 K in dB; a full 225 K gives 10 log10(1.77586) = 2.49 dB.
    EXPECT_NEAR(fv[kMoonNoiseLoss], 10 * std::log10(moon / 290.0 + 1), 1e-12);
  }
}

TEST(Eme, ABeamNarrowerThanTheMoonSeesExactly225K) {
  // Beamwidths just inside 0.52 degrees, where (0.52 / b)^2 x 225 would
  // already be above 225 K, and far inside it.
  for (double beam : {0.519, 0.5, 0.1, 0.01}) {
    // Without the cap, 0.519 degrees would give 225 x (0.52 / 0.519)^2 = 225.87 K.
    SCOPED_TRACE(beam);
    // Yagi and other take the beamwidth from the gain: b = sqrt(38000 / 10^(g/10)).
    for (AntennaType type : {AntennaType::Yagi, AntennaType::Other}) {
      FieldValues fv = startUpInputs();
      // Inverts the beamwidth formula: 0.5 degrees needs 38000 / 0.25 = 152000, or 51.82 dBi.
      fv[kRxGain] = 10 * std::log10(38000 / (beam * beam));
      double moon = -1.0;
      computeEme(type, fv, moon);
      // The trip through the logarithm leaves rounding in the beamwidth, but the capped noise must
      // still be exactly 225.
      EXPECT_NEAR(fv[kRxBeamwidth], beam, 1e-9);
      EXPECT_EQ(moon, 225.0) << "type " << int(type);
    }
    FieldValues fv = startUpInputs();
    // For a dish the beamwidth is an input, so it is set directly.
    fv[kRxBeamwidth] = beam;
    double moon = -1.0;
    computeEme(AntennaType::Dish, fv, moon);
    EXPECT_EQ(moon, 225.0) << "dish";
  }
  // Just outside, the Moon no longer fills the beam.
  FieldValues fv = startUpInputs();
  fv[kRxBeamwidth] = 0.521;
  double moon = -1.0;
  computeEme(AntennaType::Dish, fv, moon);
  // About 224.14 K, which shows that the cap ends right at 0.52.
  EXPECT_NEAR(moon, 225.0 * (0.52 / 0.521) * (0.52 / 0.521), 1e-9);
}

TEST(Eme, YagiBeamwidthIsRecomputedFromItsGain) {
  for (AntennaType type : {AntennaType::Yagi, AntennaType::Other}) {
    SCOPED_TRACE(int(type));
    FieldValues fv = startUpInputs();
    fv[kFrequency] = 144.0;
    fv[kRxGain] = 14.538;
    double moon = -1.0;
    computeEme(type, fv, moon);
    EXPECT_NEAR(fv[kRxBeamwidth], 36.559, 0.0005);
    // 36.559 degrees is past 35, so the constant applies. Its loss is about 0.0000015 dB, which is
    // why the next check allows 0.000002.
    EXPECT_EQ(moon, 0.0001);
    EXPECT_NEAR(fv[kMoonNoiseLoss], 0.0, 2e-6);
  }
}

TEST(Eme, FartherMoonLosesTwoPointTwoDecibels) {
  FieldValues nearMoon = startUpInputs();
  nearMoon[kMoonDistance] = 358320.0;
  FieldValues farMoon = startUpInputs();
  farMoon[kMoonDistance] = 407160.0;
  double moon = 0.0;
  computeEme(AntennaType::Dish, nearMoon, moon);
  computeEme(AntennaType::Dish, farMoon, moon);
  // The path loss is stored as a negative number of dB, so the nearer Moon has the larger value
  // and the difference is positive.
  EXPECT_NEAR(nearMoon[kEmePathLoss] - farMoon[kEmePathLoss], 2.22, 0.005);
  EXPECT_NEAR(nearMoon[kEmeSignal] - farMoon[kEmeSignal], 2.22, 0.005);
  // The signal travels out and back, so power falls with the fourth power of distance: 40
  // log10(1.1363) = 2.22 dB.
  EXPECT_NEAR(nearMoon[kEmePathLoss] - farMoon[kEmePathLoss], 40 * std::log10(407160.0 / 358320.0), 1e-9);
}

}  // namespace
}  // namespace orbivex
