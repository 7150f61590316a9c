// SPDX-License-Identifier: GPL-2.0-or-later
// The property a station file exists for: the state a run saves is the
// state the next run loads. Random key scripts reach states of every kind
// (each field, each antenna type, frequency changes, refused entries, the
// Doppler screen, the help, the colours); each state is written as a
// station, read back and loaded the way a start-up loads it, and every
// field must come back bit for bit, the picture pixel for pixel.

#include <gtest/gtest.h>

#include <random>

#include "headless/headless_platform.h"
#include "shell/calculator.h"
#include "shell/start_inputs.h"
#include "shell/station_file.h"
#include "station_scripts.h"
#include "support/state_difference.h"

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

using test_support::stateDifferences;

// Ten thousand scripts; under the sanitizers, whose bookkeeping makes each
// run some twenty times as slow, two thousand of the same.
constexpr int kScripts = ORBIVEX_ROUNDTRIP_SCRIPTS;

TEST(StationRoundTrip, EveryStateOfRandomKeyScriptsLoadsBackBitForBit) {
  std::mt19937_64 random(2222);
  int runs = 0;
  int identical = 0;
  int pictures = 0;
  InputSet previous;
  for (int i = 0; i < kScripts; ++i) {
    const std::string keys = randomStationScript(random) + kSettleKeys;
    // Half the runs type on from the station the run before saved, as a
    // user does from one session to the next.
    const InputSet start = i % 2 == 1 ? previous : InputSet{};
    KeyRun first(keys, start);
    ASSERT_FALSE(first.calc.ended()) << keys;
    const std::string text = stationText(first.calc.fields(), first.calc.calc());
    std::string error;
    const std::optional<InputSet> inputs = parseStation(text, error);
    ASSERT_TRUE(inputs.has_value()) << error << "\n" << keys << "\n" << text;
    previous = *inputs;
    FieldState tried;
    const std::string problem = dryRunStartInputs(*inputs, tried);
    ASSERT_EQ(problem, "") << keys << "\n" << text;
    KeyRun second(
        "", *inputs,
        {std::to_string(first.calc.colours().bgColourIndex), std::to_string(first.calc.colours().barColourIndex)});
    ++runs;
    const std::string diff = stateDifferences(first.calc.fields(), second.calc.fields());
    EXPECT_EQ(diff, "") << keys << "\n" << text;
    EXPECT_EQ(stateDifferences(tried, second.calc.fields()), "") << "the dry run gives the state the start gives\n"
                                                                 << keys;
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
