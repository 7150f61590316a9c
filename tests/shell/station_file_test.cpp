// SPDX-License-Identifier: GPL-2.0-or-later
// Station files: the parser, the text the program writes, the commit of
// their values, and --station through the whole program.

#include "shell/station_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "calc/antenna.h"
#include "fields/field_names.h"
#include "support/process.h"

namespace orbivex::testing {
namespace {

TEST(StationFile, BadFilesAreRefusedWithTheKeyAndTheReason) {
  struct Case {
    const char* text;
    const char* error;  // a part of the message
  };
  const Case cases[] = {
      {"", "not JSON"},
      {"{\"format\": \"orbivex-station-1\",", "not JSON"},
      {"[1, 2]", "one JSON object"},
      {"{\"frequency\": 1296}", "key \"format\" is missing"},
      {"{\"format\": \"orbivex-station-2\"}", "key \"format\""},
      {"{\"format\": \"orbivex-station-1\", \"freq\": 1296}", "key \"freq\": not a station input"},
      {"{\"format\": \"orbivex-station-1\", \"mds\": -140}", "key \"mds\": not a station input"},
      {"{\"format\": \"orbivex-station-1\", \"frequency\": \"1296\"}", "key \"frequency\": a number expected"},
      {"{\"format\": \"orbivex-station-1\", \"frequency\": true}", "key \"frequency\": a number expected"},
      {"{\"format\": \"orbivex-station-1\", \"antennaType\": \"horn\"}", "key \"antennaType\""},
      {"{\"format\": \"orbivex-station-1\", \"antennaType\": 2}", "key \"antennaType\""},
      {"{\"format\": \"orbivex-station-1\", \"frequency\": 1, \"frequency\": 2}", "key \"frequency\": given twice"},
      {"{\"format\": \"orbivex-station-1\", \"powerDbm\": 30, \"powerWatts\": 1}", "key \"powerWatts\""},
      // Either member of the pair may be the one named first.
      {"{\"format\": \"orbivex-station-1\", \"rxAntennaSize\": 3, \"rxAntennaGain\": 30}", "give one of the two"},
      {"{\"format\": \"orbivex-station-1\", \"stage2NoiseTemperature\": 35, \"stage2NoiseFigure\": 0.5}",
       "give one of the two"},
      {"{\"format\": \"orbivex-station-1\", \"place\": 51.5}", "key \"place\": a place expected"},
      {"{\"format\": \"orbivex-station-1\", \"dxPlace\": [1, 2]}", "key \"dxPlace\": a place expected"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parseStation(c.text, error).has_value()) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos)
        << c.text << "\n  expected a part: " << c.error << "\n  got: " << error;
  }
}

// The two places of the EME schedule are kept as the file gives them and
// written back in the same words, beside the notes.
TEST(StationFile, ThePlacesAreKeptAsWritten) {
  const std::string text = R"({"format": "orbivex-station-1", "place": "JO01ab", "dxPlace": "42.5,-71.25",
                               "notes": "home and DX", "frequency": 1296})";
  std::string error;
  const std::optional<StationDocument> doc = parseStationDocument(text, error);
  ASSERT_TRUE(doc.has_value()) << error;
  EXPECT_EQ(doc->place, std::optional<std::string>("JO01ab"));
  EXPECT_EQ(doc->dxPlace, std::optional<std::string>("42.5,-71.25"));
  StationRun run;
  run.file = &*doc;
  const std::string written = stationTextAfterRun(run);
  EXPECT_NE(written.find("\"place\": \"JO01ab\""), std::string::npos) << written;
  EXPECT_NE(written.find("\"dxPlace\": \"42.5,-71.25\""), std::string::npos) << written;
  const std::optional<StationDocument> again = parseStationDocument(written, error);
  ASSERT_TRUE(again.has_value()) << error;
  EXPECT_EQ(again->place, doc->place);
  EXPECT_EQ(again->dxPlace, doc->dxPlace);
  // A place longer than any locator or pair of numbers is no place.
  EXPECT_FALSE(
      parseStationDocument(R"({"format": "orbivex-station-1", "place": ")" + std::string(101, '1') + "\"}", error));
}

// A station with every input away from its start-up value.
InputSet fullStation(AntennaType type) {
  using namespace field;
  InputSet s;
  s.antennaType = type;
  const bool other = type == AntennaType::Other;
  // Sizes that fit 10 GHz: a Yagi boom there is at most 24.5 wavelengths.
  const double rx = type == AntennaType::Yagi ? 0.6 : 3;
  const double tx = type == AntennaType::Yagi ? 0.45 : 2.4;
  s.values = {{kStage1Loss, 0.2},
              {kStage1LossCelsius, -20},
              {kStage1NoiseFigure, 0.35},
              {kStage1Gain, 28},
              {kStage2Loss, 1.5},
              {kStage2NoiseTemp, 120},
              {kStage2Gain, 15},
              {kStage3Loss, 3},
              {kStage3NoiseFigure, 6},
              {kStage3Gain, 40},
              {kAntennaTemp, 35},
              {other ? kRxGain : kRxSize, other ? 33 : rx},
              {other ? kTxGain : kTxSize, other ? 31.5 : tx},
              {kBandwidth, 2500},
              {kFrequency, 10368},
              {kPowerWatts, 1500},
              {kPathDistance, 250},
              {kMoonDistance, 405000},
              {kLatitude, 52.5},
              {kDeclination, -12.25},
              {kHourAngle, -30},
              {kMonthDay, 14.5}};
  return s;
}

TEST(StationFile, TheTextOfAStationLoadsBackToTheSameState) {
  for (AntennaType type : {AntennaType::Dish, AntennaType::Yagi, AntennaType::Other}) {
    SCOPED_TRACE(std::string(antennaTypeName(type)));
    FieldState first;
    ASSERT_FALSE(checkInputs(fullStation(type), first).has_value());
    // The calculator's own state for it, the linear factors included.
    FieldState firstAgain;
    CalcState calc;
    FaultMonitor monitor;
    firstAgain.antennaType = type;
    firstPassArithmetic(firstAgain, calc, monitor);
    InputSet values = fullStation(type);
    values.antennaType.reset();
    ASSERT_FALSE(applyInputs(firstAgain, calc, monitor, values).has_value());
    const std::string text = stationText(firstAgain, calc);
    std::string error;
    const std::optional<InputSet> loaded = parseStation(text, error);
    ASSERT_TRUE(loaded.has_value()) << error << "\n" << text;
    FieldState second;
    ASSERT_FALSE(checkInputs(*loaded, second).has_value()) << text;
    EXPECT_EQ(second.antennaType, type);
    for (FieldId f = field::kFirstField; f <= field::kLastDopplerInput; ++f)
      EXPECT_EQ(second.fieldValues[static_cast<std::size_t>(f)], firstAgain.fieldValues[static_cast<std::size_t>(f)])
          << fieldName(f).name << "\n"
          << text;
    // Of each pair the member given, which the other was derived from.
    EXPECT_NE(text.find("\"stage2NoiseTemperature\": 120"), std::string::npos) << text;
    EXPECT_EQ(text.find("\"stage2NoiseFigure\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"stage1NoiseFigure\": 0.35"), std::string::npos) << text;
    EXPECT_NE(text.find("\"powerWatts\": 1500"), std::string::npos) << text;
    EXPECT_EQ(text.find("\"powerDbm\""), std::string::npos) << text;
    // Sizes for a dish or Yagi given sizes; an antenna of type other keeps
    // both, its sizes being no longer derived.
    EXPECT_NE(text.find("\"rxAntennaSize\""), std::string::npos) << text;
    EXPECT_EQ(text.find("\"rxAntennaGain\"") != std::string::npos, type == AntennaType::Other) << text;
  }
}

TEST(StationFile, ValuesAreCheckedAgainstTheLimitsOfTheirFrequencyAndType) {
  using namespace field;
  struct Case {
    InputSet inputs;
    FieldId refused;  // 0: all accepted
  };
  const Case cases[] = {
      // A 50 m dish is too large at 10 GHz only after the frequency is in:
      // the frequency goes first, whatever the file's order.
      {{AntennaType::Dish, {{kRxSize, 50}, {kFrequency, 10368}}}, 0},
      {{AntennaType::Yagi, {{kRxSize, 50}, {kFrequency, 10368}}}, kRxSize},
      {{AntennaType::Yagi, {{kRxSize, 10}, {kFrequency, 144}}}, 0},
      {{std::nullopt, {{kFrequency, 60000}}}, kFrequency},
      {{std::nullopt, {{kStage1LossCelsius, -274}}}, kStage1LossCelsius},
      {{std::nullopt, {{kBandwidth, 1e8}}}, 0},
      {{std::nullopt, {{kBandwidth, 1.0000001e8}}}, kBandwidth},
      {{std::nullopt, {{kMoonDistance, 358319}}}, kMoonDistance},
      {{std::nullopt, {{kHourAngle, 90.5}}}, kHourAngle},
  };
  for (const Case& c : cases) {
    FieldState fields;
    CalcState calc;
    FaultMonitor monitor;
    const auto refused = applyInputs(fields, calc, monitor, c.inputs);
    EXPECT_EQ(refused ? refused->field : 0, c.refused) << (refused ? refused->limits : "");
  }
}

TEST(StationProcess, RoundTripThroughTheProgram) {
  Scratch s;
  const std::string station = s.path("station.json");
  // Typed in the program: 10368 MHz, a 3 m dish, 100 W (typing replaces
  // from the cursor: blanks clear the rest of the field); Alt+X saves.
  ASSERT_EQ(runBinary("--headless --station " + station + " --keys 'F10368 <Enter>R3<Enter>W100  <Enter><A-x>'"), 0);
  const std::string saved = readAll(station);
  EXPECT_NE(saved.find("\"format\": \"orbivex-station-1\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"frequency\": 10368"), std::string::npos) << saved;
  // The size was typed, so the size is what the file keeps.
  EXPECT_NE(saved.find("\"rxAntennaSize\": 3,"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("\"rxAntennaGain\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"powerWatts\": 100"), std::string::npos) << saved;

  // The next start shows them, and an end with nothing changed leaves the
  // file as it is (the same inode: it was not replaced).
  struct stat before {};
  ASSERT_EQ(stat(station.c_str(), &before), 0);
  const std::string report = s.path("r.json");
  ASSERT_EQ(runBinary("--headless --station " + station + " --keys '<A-x>' --report " + report), 0);
  const std::string r = readAll(report);
  EXPECT_EQ(reportField(r, field::kFrequency), 10368);
  EXPECT_NEAR(reportField(r, field::kRxSize), 3, 1e-12);
  EXPECT_EQ(reportField(r, field::kPowerWatts), 100);
  struct stat after {};
  ASSERT_EQ(stat(station.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "unchanged inputs are not written";
  EXPECT_EQ(readAll(station), saved);

  // Without Alt+X (a script that just runs out) nothing is written.
  ASSERT_EQ(runBinary("--headless --station " + station + " --keys 'F144<Enter>'"), 0);
  EXPECT_EQ(readAll(station), saved);
}

TEST(StationProcess, TheExampleStationLoads) {
  Scratch s;
  const std::string station = s.path("example.json");
  fs::copy_file(ORBIVEX_SOURCE_DIR "/packaging/example-station.json", station);
  const std::string report = s.path("r.json");
  std::string errors;
  ASSERT_EQ(runBinary("--headless --station " + station + " --report " + report, &errors), 0) << errors;
  const std::string r = readAll(report);
  EXPECT_EQ(reportField(r, field::kBandwidth), 50);
  EXPECT_NEAR(reportField(r, field::kRxSize), 3, 1e-9);
  EXPECT_EQ(reportField(r, field::kPowerWatts), 500);
}

TEST(StationProcess, ABadFileStopsTheProgramAndStaysAsItWas) {
  Scratch s;
  const std::string station = s.path("bad.json");
  const std::string text = "{\"format\": \"orbivex-station-1\", \"frequency\": 60000}";
  std::ofstream(station) << text;
  const std::string report = s.path("never.json");
  std::string errors;
  EXPECT_EQ(runBinary("--headless --station " + station + " --keys '<A-x>' --report " + report, &errors), 2);
  EXPECT_NE(errors.find(station + ": key \"frequency\": 60000 is outside the limits 1.000 to 50000 MHz"),
            std::string::npos)
      << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << "one line: " << errors;
  EXPECT_FALSE(fs::exists(report)) << "nothing ran";
  EXPECT_EQ(readAll(station), text);
}

TEST(StationProcess, ALinkedStationIsSavedInItsTargetWhichKeepsItsMode) {
  Scratch s;
  const std::string target = s.path("shared.json");
  std::ofstream(target) << "{\"format\": \"orbivex-station-1\", \"frequency\": 144}\n";
  ASSERT_EQ(chmod(target.c_str(), 0600), 0);
  const std::string link = s.path("station.json");
  fs::create_symlink(target, link);
  ASSERT_EQ(runBinary("--headless --station " + link + " --keys 'F432   <Enter><A-x>'"), 0);
  EXPECT_TRUE(fs::is_symlink(link)) << "the link stays a link";
  EXPECT_NE(readAll(target).find("\"frequency\": 432"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u) << "the target keeps its mode";
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(s.dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"shared.json", "station.json"})) << "no temporary file left";
}

TEST(StationProcess, AFolderThatCannotBeWrittenIsReportedAndNothingIsLost) {
  Scratch s;
  // Root writes into any folder whatever its mode; /proc takes no new file
  // from anybody.
  std::string station = "/proc/orbivex-station-test.json";
  if (geteuid() != 0) {
    fs::create_directory(s.path("locked"));
    station = s.path("locked/station.json");
    fs::permissions(s.path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  }
  std::string errors;
  EXPECT_EQ(runBinary("--headless --station " + station + " --keys 'F432<Enter><A-x>'", &errors), 1);
  EXPECT_NE(errors.find("cannot save the station to " + station), std::string::npos) << errors;
  // The inputs are on standard error, ready to be saved by hand.
  EXPECT_NE(errors.find("\"frequency\": 432"), std::string::npos) << errors;
  EXPECT_FALSE(fs::exists(station));
}

}  // namespace
}  // namespace orbivex::testing
