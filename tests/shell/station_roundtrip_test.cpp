// SPDX-License-Identifier: GPL-2.0-or-later
// The property a station file exists for: the state a run saves is the
// state the next run loads. Random key scripts reach states of every kind
// (each field, each antenna type, frequency changes, refused entries, the
// Doppler screen, the help, the colours); each state is written as a
// station, read back and loaded the way a start-up loads it, and every
// field must come back bit for bit, the picture pixel for pixel.

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "calc/antenna.h"
#include "calc/doppler.h"
#include "fields/field_names.h"
#include "headless/headless_platform.h"
#include "shell/calculator.h"
#include "shell/start_inputs.h"
#include "shell/station_file.h"
#include "station_scripts.h"

namespace orbivex::testing {
namespace {

struct KeyRun {
  explicit KeyRun(const std::string& keys, const InputSet& start = {}, const std::vector<std::string>& colours = {}) {
    platform.setEchoConsole(false);
    EXPECT_TRUE(platform.addScript(keys)) << keys;
    calc.setStartInputs(start);
    calc.run(colours);
  }
  HeadlessPlatform platform;
  Calculator calc{platform};
};

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The fields of a state that differ from another's, by name. The transmit
// beamwidth is a value of a dish only (for the others it is what the last
// dish left, never shown), and the Doppler results are computed as the
// Doppler screen opens: they are compared as it would compute them.
std::string differences(const FieldState& a, const FieldState& b) {
  std::string out;
  if (a.antennaType != b.antennaType) out += " antennaType";
  FieldValues va = a.fieldValues;
  FieldValues vb = b.fieldValues;
  computeDoppler(va, wavelengthFor(va[field::kFrequency]));
  computeDoppler(vb, wavelengthFor(vb[field::kFrequency]));
  for (FieldId f = field::kFirstField; f <= field::kLastField; ++f) {
    if (f == field::kTxBeamwidth && a.antennaType != AntennaType::Dish) continue;
    const auto i = static_cast<std::size_t>(f);
    if (!sameBits(va[i], vb[i]))
      out +=
          " " + std::string(fieldName(f).name) + " (" + exactNumberText(va[i]) + " vs " + exactNumberText(vb[i]) + ")";
  }
  return out;
}

TEST(StationRoundTrip, EveryStateOfTenThousandKeyScriptsLoadsBackBitForBit) {
  std::mt19937_64 random(2222);
  int runs = 0;
  int identical = 0;
  int pictures = 0;
  for (int i = 0; i < 10000; ++i) {
    const std::string keys = randomStationScript(random) + kSettleKeys;
    KeyRun first(keys);
    ASSERT_FALSE(first.calc.ended()) << keys;
    const std::string text = stationText(first.calc.fields(), first.calc.calc());
    std::string error;
    const std::optional<InputSet> inputs = parseStation(text, error);
    ASSERT_TRUE(inputs.has_value()) << error << "\n" << keys << "\n" << text;
    FieldState tried;
    const std::string problem = dryRunStartInputs(*inputs, tried);
    ASSERT_EQ(problem, "") << keys << "\n" << text;
    KeyRun second(
        "", *inputs,
        {std::to_string(first.calc.colours().bgColourIndex), std::to_string(first.calc.colours().barColourIndex)});
    ++runs;
    const std::string diff = differences(first.calc.fields(), second.calc.fields());
    EXPECT_EQ(diff, "") << keys << "\n" << text;
    EXPECT_EQ(differences(tried, second.calc.fields()), "") << "the dry run gives the state the start gives\n" << keys;
    if (diff.empty()) ++identical;
    EXPECT_EQ(stationText(second.calc.fields(), second.calc.calc()), text) << "a second save writes the same\n" << keys;
    bool samePicture = true;
    for (int y = 0; y < 480 && samePicture; ++y)
      for (int x = 0; x < 640 && samePicture; ++x)
        samePicture = first.platform.vga().pixel(x, y) == second.platform.vga().pixel(x, y);
    EXPECT_TRUE(samePicture) << keys;
    if (samePicture) ++pictures;
    if (::testing::Test::HasFailure()) break;
  }
  std::printf("station round trip: %d runs, %d states identical, %d pictures identical\n", runs, identical, pictures);
  EXPECT_EQ(identical, runs);
}

}  // namespace
}  // namespace orbivex::testing
