// SPDX-License-Identifier: GPL-2.0-or-later
// The schedule's options: --dx, the minimum elevations, --span, --step and
// --schedule, on their own and through the whole program.

#include <gtest/gtest.h>

#include "shell/options.h"
#include "support/process.h"

namespace orbivex::testing {
namespace {

TEST(ScheduleOptions, NumbersAreHeldToTheirRanges) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  // a part of the message; empty: accepted
  };
  // The limits themselves are accepted: 17568 hours, which is 732 days, passes and 17569 does not.
  // A leading space or trailing letter is refused even where the number, 10, is in range. The word
  // nan needs its own case because it compares false with both limits. The last two rows give
  // standard output two writers at once, which is an error.
  const Case cases[] = {
      {{"--span", "24"}, ""},
      {{"--span", "17568"}, ""},
      {{"--span", "17569"}, "--span takes a number from 0 to 17568 hours"},
      {{"--span", "-1"}, "--span takes a number"},
      {{"--step", "10"}, ""},
      {{"--step", "120"}, ""},
      {{"--step", "9.9"}, "--step takes a number from 10 to 120 minutes"},
      {{"--step", "1e3"}, "--step takes a number"},
      {{"--step", "nan"}, "--step takes a number"},
      {{"--step", " 10"}, "--step takes a number"},
      {{"--step", "10x"}, "--step takes a number"},
      {{"--step", ""}, "--step takes a number"},
      {{"--min-elevation", "5"}, ""},
      {{"--min-elevation", "61"}, "--min-elevation takes a number from 0 to 60 degrees"},
      {{"--dx-min-elevation", "inf"}, "--dx-min-elevation takes a number"},
      {{"--span"}, "needs a value"},
      {{"--dx", ""}, "--dx needs a place"},
      {{"--schedule", ""}, "--schedule needs a file name"},
      {{"--schedule", "-", "--csv", "-"}, "both write to standard output"},
      {{"--schedule", "-", "--announce"}, "both write to standard output"},
  };
  for (const Case& c : cases) {
    const Options o = parseOptions(c.args);
    if (*c.error == 0)
      EXPECT_EQ(o.error, "") << c.args[0];
    else
      EXPECT_NE(o.error.find(c.error), std::string::npos) << c.args[0] << ": " << o.error;
  }
  // All four numbers are given together with different values, so one stored in another's place
  // would show. The 12.5 also shows that a fraction is kept.
  const Options o =
      parseOptions({"--span", "48", "--step", "30", "--min-elevation", "5", "--dx-min-elevation", "12.5"});
  EXPECT_EQ(o.spanHours, 48);
  EXPECT_EQ(o.stepMinutes, 30);
  EXPECT_EQ(o.homeMinimumElevation, 5);
  EXPECT_EQ(o.dxMinimumElevation, 12.5);
  // With no arguments the span and step come from the named defaults, and the home station's
  // minimum elevation is 0.
  const Options d = parseOptions({});
  EXPECT_EQ(d.spanHours, kDefaultSpanHours);
  EXPECT_EQ(d.stepMinutes, kDefaultStepMinutes);
  EXPECT_EQ(d.homeMinimumElevation, 0);
}

#ifdef ORBIVEX_HAVE_EPHEMERIS
// One row a step from the start to the end of the span, under the header
// of named columns; each moment's UTC; mutual 1 or 0.
TEST(ScheduleOption, WritesTheTableAsCsv) {
  // A dash as the file name sends the table to standard output, which is captured here. The
  // command has neither --headless nor keys, yet it has to finish with status 0.
  std::string out;
  ASSERT_EQ(runBinaryOutput("--moon JO01ab --dx FN42aa --at 2026-12-22T18:00Z --span 24 --step 60 --schedule -", out),
            0);
  std::istringstream in(out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // A span of 24 hours in steps of 60 minutes gives 25 moments, since both ends are included, and
  // the header makes 26 lines. The last row is therefore exactly one day after the first.
  ASSERT_EQ(lines.size(), 26u) << out;
  EXPECT_EQ(lines[0],
            "utc,homeAzimuth,homeElevation,dxAzimuth,dxElevation,mutual,echoDoppler,dxDoppler,polarizationOffset,"
            "pathLossChange,emeSnr,homeDistance,dxDistance");
  EXPECT_EQ(lines[1].rfind("2026-12-22T18:00:00Z,", 0), 0u) << lines[1];
  EXPECT_EQ(lines[25].rfind("2026-12-23T18:00:00Z,", 0), 0u) << lines[25];
  int mutual = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    int commas = 0;
    for (char ch : lines[i]) commas += ch == ',';
    // Twelve commas separate the thirteen columns named in the header.
    EXPECT_EQ(commas, 12) << lines[i];
    // Stepping past five commas lands on the first character of the sixth column, mutual.
    const std::size_t at = [&] {
      std::size_t p = 0;
      for (int k = 0; k < 5; ++k) p = lines[i].find(',', p) + 1;
      return p;
    }();
    ASSERT_TRUE(lines[i][at] == '0' || lines[i][at] == '1') << lines[i];
    mutual += lines[i][at] == '1';
  }
  // The table has 25 rows, so these bounds fail a column that is stuck at 0 or at 1.
  EXPECT_GT(mutual, 3);
  EXPECT_LT(mutual, 25);
}

// The places may come from the station file; a file replaced whole; the
// errors name what is missing or wrong.
TEST(ScheduleOption, PlacesFromTheStationAndErrors) {
  Scratch s;
  const std::string station = s.path("station.json");
  // The unnamed stream is destroyed at the end of this statement, which closes the file before the
  // program reads it.
  std::ofstream(station) << R"({"format":"orbivex-station-1","place":"JO01ab","dxPlace":"FN42aa"})";
  const std::string csv = s.path("table.csv");
  std::string errors;
  // No --dx is given here, so the DX place has to come from the station file's dxPlace.
  EXPECT_EQ(
      runBinary("--station " + station + " --moon JO01ab --at 2026-12-22T18:00Z --span 2 --schedule " + csv, &errors),
      0)
      << errors;
  EXPECT_EQ(readAll(csv).rfind("utc,homeAzimuth,", 0), 0u);
  struct Case {
    std::string args;
    const char* error;
  };
  // Each command is wrong in one way: no DX station, no home place, a malformed DX locator, or a
  // table in a directory this test never creates. None passes --station, so the file written above
  // cannot fill the gap.
  const Case cases[] = {
      {"--moon JO01ab --schedule " + csv, "--schedule needs a DX station"},
      {"--dx FN42aa --schedule " + csv, "needs the home station's place"},
      {"--moon JO01ab --dx ZZ99 --schedule " + csv, "--dx: "},
      {"--moon JO01ab --dx FN42aa --schedule " + s.path("none/table.csv"), "cannot write"},
  };
  for (const Case& c : cases) {
    const int status = runBinary(c.args, &errors);
    // Only failure is required here, not one particular status; the message tells the cases apart.
    EXPECT_NE(status, 0) << c.args;
    EXPECT_NE(errors.find(c.error), std::string::npos) << c.args << ": " << errors;
  }
}
#endif

}  // namespace
}  // namespace orbivex::testing
