// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "calc/antenna.h"
#include "calc/link.h"
#include "fields/field_table.h"

namespace orbivex {
namespace {

// The load values with the results a first recalculation puts into the
// fields that the link steps read.
FieldValues startUpInputs() {
  FieldValues fv = initialFieldValues;
  fv[27] = 290.0;  // antenna 290 K plus a noiseless receiver
  return fv;
}

// Gain of a 3 m dish at 10368 MHz (47.722 dBi), to full precision.
double threeMetreDishGainAt10368() {
  FieldValues fv = initialFieldValues;
  fv[17] = 3.0;
  sizeToGain(AntennaType::Dish, wavelengthFor(10368.0), fv);
  return fv[15];
}

TEST(FarField, DistanceOfTheLargerAntenna) {
  const double dish3m = threeMetreDishGainAt10368();
  ASSERT_NEAR(dish3m, 47.722, 0.0005);
  struct Case {
    double freqMHz;
    double gain15;
    double gain16;
    double distance;
    double tolerance;
  };
  const Case cases[] = {
      {1296.0, 20.114, 20.114, 0.0086389, 0.00000005},
      {10368.0, dish3m, dish3m, 0.62251, 0.000005},
      {10368.0, dish3m, 10.0, 0.62251, 0.000005},
      {10368.0, 10.0, dish3m, 0.62251, 0.000005},
      {1296.0, 0.0, 0.0, 0.001, 0.0},  // raised to the floor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.freqMHz << " MHz, gains " << c.gain15 << " and " << c.gain16);
    FieldValues fv = startUpInputs();
    fv[15] = c.gain15;
    fv[16] = c.gain16;
    EXPECT_NEAR(farFieldDistance(fv, wavelengthFor(c.freqMHz)), c.distance, c.tolerance);
  }
}

TEST(LineOfSight, TenfoldBandwidthCostsTenDecibels) {
  FieldValues narrow = startUpInputs();
  computeLineOfSight(narrow);
  FieldValues wide = startUpInputs();
  wide[19] = 10 * narrow[19];
  computeLineOfSight(wide);
  EXPECT_NEAR(wide[28] - narrow[28], 10.0, 1e-12);
  EXPECT_NEAR(wide[30] - narrow[30], -10.0, 1e-12);
  EXPECT_NEAR(narrow[29] / wide[29], std::sqrt(10.0), 1e-12);
  EXPECT_NEAR(wide[36] / narrow[36], std::sqrt(10.0), 1e-12);
  EXPECT_EQ(wide[31], narrow[31]) << "the received signal does not depend on the bandwidth";
}

TEST(LineOfSight, SnrIsSignalOverMdsEvenAboveZeroDbm) {
  FieldValues fv = startUpInputs();
  fv[27] = 1e20;
  fv[19] = 1e8;
  computeLineOfSight(fv);
  EXPECT_GT(fv[28], 0.0);
  EXPECT_DOUBLE_EQ(fv[30], fv[31] - fv[28]);
}

TEST(LineOfSight, VoltagesAreAcrossFiftyOhms) {
  FieldValues fv = startUpInputs();
  fv[23] = 1.0;
  computeLineOfSight(fv);
  for (FieldId dbmField : {28, 31}) {
    const FieldId voltField = dbmField == 28 ? 36 : 38;
    SCOPED_TRACE(voltField);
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
  const Case cases[] = {
      {0.3, 225.0, 0.0},          // the Moon fills the beam
      {0.52, 225.0, 1e-12},       // just fills it
      {0.67469, 133.654, 0.0005},  //
      {16.199, 0.23185, 0.000005}, //
      {34.999, 0.0497, 0.00005},   // last value before the jump
      {35.0, 0.0001, 0.0},         //
      {90.0, 0.0001, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.beamwidth);
    FieldValues fv = startUpInputs();
    fv[40] = c.beamwidth;
    double moon = -1.0;
    computeEme(AntennaType::Dish, fv, moon);
    EXPECT_NEAR(moon, c.moonKelvin, c.tolerance);
    EXPECT_EQ(fv[40], c.beamwidth) << "a dish keeps the beamwidth of its size";
    EXPECT_NEAR(fv[35], 10 * std::log10(moon / 290.0 + 1), 1e-12);
  }
}

TEST(Eme, ABeamNarrowerThanTheMoonSeesExactly225K) {
  // Beamwidths just inside 0.52 degrees, where (0.52 / b)^2 x 225 would
  // already be above 225 K, and far inside it.
  for (double beam : {0.519, 0.5, 0.1, 0.01}) {
    SCOPED_TRACE(beam);
    // Yagi and other take the beamwidth from the gain: b = sqrt(38000 / 10^(g/10)).
    for (AntennaType type : {AntennaType::Yagi, AntennaType::Other}) {
      FieldValues fv = startUpInputs();
      fv[15] = 10 * std::log10(38000 / (beam * beam));
      double moon = -1.0;
      computeEme(type, fv, moon);
      EXPECT_NEAR(fv[40], beam, 1e-9);
      EXPECT_EQ(moon, 225.0) << "type " << int(type);
    }
    FieldValues fv = startUpInputs();
    fv[40] = beam;
    double moon = -1.0;
    computeEme(AntennaType::Dish, fv, moon);
    EXPECT_EQ(moon, 225.0) << "dish";
  }
  // Just outside, the Moon no longer fills the beam.
  FieldValues fv = startUpInputs();
  fv[40] = 0.521;
  double moon = -1.0;
  computeEme(AntennaType::Dish, fv, moon);
  EXPECT_NEAR(moon, 225.0 * (0.52 / 0.521) * (0.52 / 0.521), 1e-9);
}

TEST(Eme, YagiBeamwidthIsRecomputedFromItsGain) {
  for (AntennaType type : {AntennaType::Yagi, AntennaType::Other}) {
    SCOPED_TRACE(int(type));
    FieldValues fv = startUpInputs();
    fv[20] = 144.0;
    fv[15] = 14.538;
    double moon = -1.0;
    computeEme(type, fv, moon);
    EXPECT_NEAR(fv[40], 36.559, 0.0005);
    EXPECT_EQ(moon, 0.0001);
    EXPECT_NEAR(fv[35], 0.0, 2e-6);
  }
}

TEST(Eme, FartherMoonLosesTwoPointTwoDecibels) {
  FieldValues nearMoon = startUpInputs();
  nearMoon[24] = 358320.0;
  FieldValues farMoon = startUpInputs();
  farMoon[24] = 407160.0;
  double moon = 0.0;
  computeEme(AntennaType::Dish, nearMoon, moon);
  computeEme(AntennaType::Dish, farMoon, moon);
  EXPECT_NEAR(nearMoon[33] - farMoon[33], 2.22, 0.005);
  EXPECT_NEAR(nearMoon[34] - farMoon[34], 2.22, 0.005);
  EXPECT_NEAR(nearMoon[33] - farMoon[33], 40 * std::log10(407160.0 / 358320.0), 1e-9);
}

}  // namespace
}  // namespace orbivex
