// SPDX-License-Identifier: GPL-2.0-or-later
#include "calc/antenna.h"

#include <gtest/gtest.h>

#include "fields/field_table.h"

namespace orbivex {
namespace {

using namespace field;

// Copies the load values and replaces the frequency alone. It has to sit in the table because
// gainToSize gets no wavelength argument and works it out from kFrequency, while sizeToGain is
// handed the wavelength by its caller.
FieldValues loadValuesAt(double freqMHz) {
  FieldValues fv = initialFieldValues;
  fv[kFrequency] = freqMHz;
  return fv;
}

TEST(Antenna, SizeToGainMatchesKnownAntennas) {
  struct Case {
    AntennaType type;
    double freqMHz;
    double size;
    double gain;
    double gainTolerance;
    double beamwidth;  // dish only
    double beamTolerance;
  };
  // A dish's beamwidth is 70 wavelengths divided by its size. At 1296 MHz the wavelength is
  // 299.793 / 1296 = 0.23132 m, so a 1 m dish gives 70 x 0.23132 / 1 = 16.19 degrees.
  const Case cases[] = {
      {AntennaType::Dish, 1296.0, 1.0, 20.1175, 0.00005, 16.19, 0.005},
      {AntennaType::Dish, 10368.0, 3.0, 47.722, 0.0005, 0.67469, 0.000005},
      {AntennaType::Yagi, 144.0, 5.0, 14.538, 0.0005, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << int(c.type) << " at " << c.freqMHz << " MHz, " << c.size << " m");
    FieldValues fv = loadValuesAt(c.freqMHz);
    fv[kRxSize] = c.size;
    fv[kTxSize] = c.size;
    sizeToGain(c.type, wavelengthFor(c.freqMHz), fv);
    EXPECT_NEAR(fv[kRxGain], c.gain, c.gainTolerance);
    // Both sides got the same size, so their gains must agree to the last bit; no tolerance is
    // needed.
    EXPECT_EQ(fv[kTxGain], fv[kRxGain]);
    if (c.type == AntennaType::Dish) {
      EXPECT_NEAR(fv[kRxBeamwidth], c.beamwidth, c.beamTolerance);
      EXPECT_EQ(fv[kTxBeamwidth], fv[kRxBeamwidth]);
    } else {
      // sizeToGain must leave a Yagi's beamwidth at its load value; computeEme later derives it
      // from the gain.
      EXPECT_EQ(fv[kRxBeamwidth], initialFieldValues[kRxBeamwidth]) << "a Yagi has no size-derived beamwidth";
    }
  }
}

TEST(Antenna, GainToSizeMatchesKnownAntennas) {
  struct Case {
    AntennaType type;
    double freqMHz;
    double gain;
    double size;
    double sizeTolerance;
  };
  const Case cases[] = {
      {AntennaType::Dish, 1296.0, 20.114, 0.99959, 0.000005},
      {AntennaType::Yagi, 144.0, 15.0, 5.7066, 0.00005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << int(c.type) << " at " << c.freqMHz << " MHz, " << c.gain << " dBi");
    FieldValues fv = loadValuesAt(c.freqMHz);
    fv[kRxGain] = c.gain;
    fv[kTxGain] = c.gain;
    // The returned wavelength is part of the contract, checked below against 299.793 / MHz.
    const double wavelength = gainToSize(c.type, fv);
    EXPECT_DOUBLE_EQ(wavelength, 299.793 / c.freqMHz);
    EXPECT_NEAR(fv[kRxSize], c.size, c.sizeTolerance);
    EXPECT_EQ(fv[kTxSize], fv[kRxSize]);
    if (c.type == AntennaType::Dish) {
      // The beamwidth must come from the size just computed, not the one that was there before: 70
      // x 0.23132 / 0.99959 = 16.199.
      EXPECT_NEAR(fv[kRxBeamwidth], 70 * wavelength / fv[kRxSize], 1e-12);
      EXPECT_NEAR(fv[kRxBeamwidth], 16.199, 0.0005);
    }
  }
}

// Some combinations lie outside what antennaRanges allows, such as a 0.7 m Yagi at 1 MHz, where
// the minimum is 68.952 m. The round trip therefore holds only while neither conversion clamps its
// input or result.
TEST(Antenna, GainAndSizeFormulasAreInverse) {
  for (AntennaType type : {AntennaType::Dish, AntennaType::Yagi}) {
    for (double freq : {1.0, 50.0, 1296.0, 24048.0}) {
      for (double size : {0.7, 3.0, 42.0, 99.0}) {
        SCOPED_TRACE(::testing::Message() << "type " << int(type) << " at " << freq << " MHz, " << size << " m");
        FieldValues fv = loadValuesAt(freq);
        fv[kRxSize] = size;
        // A different size on the transmit side shows up any mix-up of the two sides.
        fv[kTxSize] = 2 * size;
        sizeToGain(type, wavelengthFor(freq), fv);
        gainToSize(type, fv);
        EXPECT_NEAR(fv[kRxSize], size, size * 1e-12);
        EXPECT_NEAR(fv[kTxSize], 2 * size, size * 1e-12);
      }
    }
  }
}

TEST(Antenna, OtherTypeKeepsGainsAndSizes) {
  FieldValues fv = loadValuesAt(1296.0);
  fv[kRxSize] = 3.0;
  // Taken after the size is set, so the comparison covers the whole table, beamwidths included,
  // and not just the gains and sizes.
  const FieldValues before = fv;
  sizeToGain(AntennaType::Other, wavelengthFor(1296.0), fv);
  gainToSize(AntennaType::Other, fv);
  EXPECT_EQ(fv, before);
}

TEST(Antenna, RangesFollowFrequencyAndType) {
  struct Case {
    AntennaType type;
    double freqMHz;
    double maxGain;
    double minSize;
    double maxSize;
    double tolerance;  // half a unit of the last digit of the figures above
  };
  // The minimum size is a fixed number of wavelengths with a floor for the dish: about 3.02
  // wavelengths is 0.699 m at 1296 MHz, but only 0.087 m at 10368 MHz, where 0.1 m applies. For a
  // Yagi it is 0.23 wavelengths, 0.479 m at 144 MHz. At 24048 MHz the 100 dBi cap, not 999.949 m,
  // sets the largest dish. Other has no sizes, yet shares the dish's maximum gain.
  const Case cases[] = {
      {AntennaType::Dish, 1296.0, 80.11, 0.699, 999.949, 0.005},
      {AntennaType::Dish, 1.0, 17.86, 905.37, 999.949, 0.005},
      {AntennaType::Dish, 10368.0, 98.18, 0.1, 999.949, 0.005},
      {AntennaType::Dish, 24048.0, 100.0, 0.1, 531.7, 0.05},
      {AntennaType::Yagi, 144.0, 23.0, 0.479, 51.006, 0.0005},
      {AntennaType::Yagi, 50.0, 21.52, 1.379, 100.0, 0.005},
      {AntennaType::Yagi, 1.0, 8.38, 68.952, 100.0, 0.005},
      {AntennaType::Other, 1296.0, 80.11, 0.0, 0.0, 0.005},
      {AntennaType::Other, 24048.0, 100.0, 0.0, 0.0, 0.005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << int(c.type) << " at " << c.freqMHz << " MHz");
    const AntennaRanges r = antennaRanges(c.type, c.freqMHz, wavelengthFor(c.freqMHz));
    EXPECT_NEAR(r.maxGain, c.maxGain, c.tolerance);
    EXPECT_NEAR(r.minSize, c.minSize, c.tolerance);
    EXPECT_NEAR(r.maxSize, c.maxSize, c.tolerance);
  }
}

TEST(Antenna, RangeCapsApplyExactly) {
  // Below 75 MHz a Yagi is limited by the 100 m boom (just over 23 dBi at
  // 74.9 MHz), from 75 MHz on by 23 dBi.
  EXPECT_NEAR(antennaRanges(AntennaType::Yagi, 74.9, wavelengthFor(74.9)).maxGain, 23.0016, 0.00005);
  // Exact comparisons, because a cap in force must be returned as the constant itself and not as a
  // rounded formula result.
  EXPECT_EQ(antennaRanges(AntennaType::Yagi, 75.0, wavelengthFor(75.0)).maxGain, 23.0);
  // 12649 and 12650 MHz bracket the frequency from which a dish's maximum gain reads exactly 100
  // dBi.
  EXPECT_LT(antennaRanges(AntennaType::Dish, 12649.0, wavelengthFor(12649.0)).maxGain, 100.0);
  EXPECT_EQ(antennaRanges(AntennaType::Dish, 12650.0, wavelengthFor(12650.0)).maxGain, 100.0);
  EXPECT_EQ(antennaRanges(AntennaType::Dish, 1296.0, wavelengthFor(1296.0)).maxSize, 999.949);
  EXPECT_EQ(antennaRanges(AntennaType::Dish, 24048.0, wavelengthFor(24048.0)).minSize, 0.1);
  EXPECT_EQ(antennaRanges(AntennaType::Yagi, 50.0, wavelengthFor(50.0)).maxSize, 100.0);
}

TEST(Antenna, ClampLandsJustInsideTheRange) {
  // The initializer is positional: maximum gain, minimum size, maximum size.
  const AntennaRanges r{80.0, 0.5, 200.0};
  struct Case {
    double size;
    double clamped;
  };
  // A size outside the range lands half a percent inside the limit it crossed: 0.5 x 1.005 =
  // 0.5025 and 200 x 0.995 = 199. A size equal to a limit is already valid and stays as it is.
  const Case cases[] = {{0.1, 0.5025}, {0.5, 0.5}, {10.0, 10.0}, {200.0, 200.0}, {250.0, 199.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    FieldValues fv = initialFieldValues;
    fv[kRxSize] = c.size;
    fv[kTxSize] = c.size;
    clampSizes(r, fv);
    EXPECT_DOUBLE_EQ(fv[kRxSize], c.clamped);
    EXPECT_DOUBLE_EQ(fv[kTxSize], c.clamped);
  }
}

TEST(Antenna, YagiAndOtherBeamwidthFromGain) {
  // The beamwidth is sqrt(38000 / 10^(gain/10)): 14.538 dBi is a factor of 28.43, and sqrt(38000 /
  // 28.43) = 36.559.
  EXPECT_NEAR(yagiOtherBeamwidth(14.538), 36.559, 0.0005);
  EXPECT_NEAR(yagiOtherBeamwidth(0.0), 194.936, 0.0005);  // sqrt(38000)
  EXPECT_NEAR(yagiOtherBeamwidth(20.0), 19.4936, 0.00005);
}

}  // namespace
}  // namespace orbivex
