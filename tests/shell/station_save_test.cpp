// SPDX-License-Identifier: GPL-2.0-or-later
// What the end of a run writes to a station file: nothing unless the user
// changed an input, and then the file's own values for everything else, the
// member of each pair last given, the notes, the file's mode; never over a
// change another writer made meanwhile.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "fields/field_names.h"
#include "shell/station_file.h"
#include "shell/station_io.h"
#include "support/process.h"

namespace orbivex::testing {
namespace {

// A station as a person writes one: odd spacing, numbers the screen rounds
// (0.0049 shows as 0.005), a number with a fraction part of zeros, notes,
// its own Doppler figures.
const std::string kHandWritten =
    "{ \"format\":\"orbivex-station-1\",\n"
    "  \"notes\": \"G4XYZ IO91wm, 3 m dish \\u00e9\",\n"
    "  \"antennaType\": \"dish\", \"frequency\": 1296.0,\n"
    "  \"stage1InputLoss\": 0.0049, \"stage1NoiseFigure\": 0.29,\n"
    "  \"rxAntennaSize\": 3, \"txAntennaSize\": 2.4, \"powerWatts\": 750,\n"
    "  \"stationLatitude\": 51.4779, \"moonDeclination\": 12.3456, \"moonHourAngle\": -33.33,\n"
    "  \"lunarMonthDay\": 3.1415, \"moonDistance\": 384401}\n";

ino_t inodeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0);
  return st.st_ino;
}

TEST(StationSave, NothingTypedLeavesTheFileAsItWas) {
  // Keys that move, look, open screens and commit what is shown, but type
  // no new value.
  const char* scripts[] = {"<A-x>",          "<Enter><A-x>", "<Down><Down><Up><A-x>", "<F5><Down><Down><Up><Esc><A-x>",
                           "<F1><Esc><A-x>", "<F2><A-x>",    "<F9><F10><A-x>",        "F<Enter>R<Enter><A-x>"};
  for (const char* keys : scripts) {
    SCOPED_TRACE(keys);
    Scratch s;
    const std::string station = s.path("station.json");
    std::ofstream(station) << kHandWritten;
    const ino_t before = inodeOf(station);
    std::string errors;
    ASSERT_EQ(runBinary("--headless --station " + station + " --keys '" + keys + "'", &errors), 0) << errors;
    EXPECT_EQ(readAll(station), kHandWritten);
    EXPECT_EQ(inodeOf(station), before) << "not even replaced by the same bytes";
  }
}

// The saved file after typing `keys` into the hand-written station.
std::string savedAfter(const std::string& keys, const std::string& extra = "") {
  Scratch s;
  const std::string station = s.path("station.json");
  std::ofstream(station) << kHandWritten;
  std::string errors;
  EXPECT_EQ(runBinary("--headless --station " + station + " " + extra + " --keys '" + keys + "<A-x>'", &errors), 0)
      << errors;
  return readAll(station);
}

TEST(StationSave, ATypedChangeKeepsTheFilesOtherValues) {
  struct Case {
    const char* keys;
    std::vector<std::string> present;  // lines the saved file has
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      // The antenna temperature typed: everything else as the file gave
      // it, the notes kept, numbers in their shortest form. (A typed value
      // is followed by blanks that clear the rest of the field.)
      {"A35    <Enter>",
       {"\"antennaTemperature\": 35,", "\"stage1InputLoss\": 0.0049,", "\"stage1NoiseFigure\": 0.29,",
        "\"frequency\": 1296,", "\"rxAntennaSize\": 3,", "\"txAntennaSize\": 2.4,", "\"powerWatts\": 750,",
        "\"stationLatitude\": 51.4779,", "\"moonDeclination\": 12.3456,", "\"moonHourAngle\": -33.33,",
        "\"lunarMonthDay\": 3.1415", "\"moonDistance\": 384401,", "\"notes\": \"G4XYZ IO91wm, 3 m dish \xc3\xa9\","},
       {"rxAntennaGain", "powerDbm", "00000"}},
      // A typed frequency keeps the dishes, as on the screen.
      {"F2320  <Enter>", {"\"frequency\": 2320,", "\"rxAntennaSize\": 3,", "\"txAntennaSize\": 2.4,"}, {"AntennaGain"}},
      // The member typed last is the one written: 55 dBm stays 55 dBm.
      {"P55   <Enter>", {"\"powerDbm\": 55,"}, {"powerWatts"}},
      {"P55   <Enter>W100   <Enter>", {"\"powerWatts\": 100,"}, {"powerDbm"}},
      // A typed gain: both sizes are then derived from the gains.
      {"r33   <Enter>", {"\"rxAntennaGain\": 33,", "\"txAntennaGain\": "}, {"AntennaSize"}},
      {"h35   <Enter>", {"\"stage1NoiseTemperature\": 35,"}, {"stage1NoiseFigure"}},
      // A typed 0.3 is written 0.3, not in 17 digits.
      {"G0.3   <Enter>", {"\"stage1InputLoss\": 0.3,"}, {"0.299999"}},
      // The Doppler screen: the typed declination, and what the screen
      // itself stored as it opened and closed (the latitude and the first
      // field as shown): the state as it is written is the state it held.
      {"<F5><Down>-5     <Enter><Esc>",
       {"\"moonDeclination\": -5,", "\"stationLatitude\": 51.48,", "\"moonHourAngle\": -33.33,",
        "\"stage1InputLoss\": 0.005,"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const std::string saved = savedAfter(c.keys);
    EXPECT_NE(saved, kHandWritten);
    for (const std::string& p : c.present) EXPECT_NE(saved.find(p), std::string::npos) << p << "\n" << saved;
    for (const std::string& a : c.absent) EXPECT_EQ(saved.find(a), std::string::npos) << a << "\n" << saved;
  }
}

TEST(StationSave, AFrequencyEditedInTheFileKeepsTheDish) {
  // The file gives the dishes as sizes, and a typed change keeps them so:
  // the frequency edited in the file afterwards keeps the dish.
  std::string text = savedAfter("A35    <Enter>");
  const std::string from = "\"frequency\": 1296";
  ASSERT_NE(text.find(from), std::string::npos) << text;
  text.replace(text.find(from), from.size(), "\"frequency\": 10368");
  Scratch s;
  const std::string station = s.path("station.json");
  std::ofstream(station) << text;
  const std::string report = s.path("r.json");
  ASSERT_EQ(runBinary("--headless --station " + station + " --report " + report), 0);
  EXPECT_NE(text.find("\"rxAntennaSize\": 3,"), std::string::npos) << text;
  EXPECT_EQ(reportField(readAll(report), field::kRxSize), 3);
  EXPECT_EQ(reportField(readAll(report), field::kFrequency), 10368);
}

TEST(StationSave, ASavedFileKeepsItsModeAndNoTemporaryFileStays) {
  Scratch s;
  const std::string station = s.path("station.json");
  std::ofstream(station) << kHandWritten;
  ASSERT_EQ(chmod(station.c_str(), 0600), 0);
  // The left-over of a killed run (a process id nobody has).
  std::ofstream(s.path("station.json.orbivex-99999999-Ab12Cd")) << "half";
  ASSERT_EQ(runBinary("--headless --station " + station + " --keys 'A35    <Enter><A-x>'"), 0);
  struct stat st {};
  ASSERT_EQ(stat(station.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(s.dir)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"station.json"});
}

#ifdef ORBIVEX_HAVE_EPHEMERIS
TEST(StationSave, MoonValuesAreWrittenOnlyWhenTyped) {
  const std::string moon = "--moon JO01ab --at 2026-12-22T18:00Z";
  // Another input typed: the file's own Moon figures stay.
  std::string saved = savedAfter("A35    <Enter>", moon);
  for (const char* p : {"\"moonDistance\": 384401,", "\"stationLatitude\": 51.4779,", "\"moonDeclination\": 12.3456,",
                        "\"moonHourAngle\": -33.33,", "\"lunarMonthDay\": 3.1415"})
    EXPECT_NE(saved.find(p), std::string::npos) << p << "\n" << saved;
  // A Moon field typed after --moon filled it is written.
  saved = savedAfter("<F5><Down>-5     <Enter><Esc>", moon);
  EXPECT_NE(saved.find("\"moonDeclination\": -5,"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"moonHourAngle\": -33.33,"), std::string::npos) << saved;
  // And nothing typed leaves the file alone.
  EXPECT_EQ(savedAfter("", moon), kHandWritten);
}
#endif

TEST(StationSave, AFileChangedOnDiskIsNotOverwritten) {
  Scratch s;
  const std::string station = s.path("station.json");
  std::ofstream(station) << kHandWritten;
  std::string error;
  const std::optional<LoadedStation> loaded = loadStationFile(station, error);
  ASSERT_TRUE(loaded.has_value()) << error;
  StationRun run;
  run.file = &loaded->station;
  ASSERT_FALSE(checkInputs(loaded->station.inputs, run.fromFile).has_value());
  run.atFirstKey = run.fromFile;
  run.atEnd = run.fromFile;
  run.atEnd.fieldValues[field::kBandwidth] = 2500;
  run.userStoredInput = true;

  // Another writer (an instance, an editor) saved in the meantime: a file
  // of its own, or one digit changed, the length and the time of day
  // perhaps the same, the bytes not.
  std::string oneDigit = kHandWritten;
  oneDigit.replace(oneDigit.find("1296"), 4, "2320");
  std::string text;
  for (const std::string& theirs :
       {std::string("{\"format\": \"orbivex-station-1\", \"frequency\": 432}\n"), oneDigit}) {
    std::ofstream(station) << theirs;
    EXPECT_EQ(saveStationAfterRun(station, *loaded, run, text, error), StationSave::ChangedOnDisk) << theirs;
    EXPECT_EQ(readAll(station), theirs) << "their change stays";
    EXPECT_NE(text.find("\"bandwidth\": 2500"), std::string::npos) << "ours is still at hand:\n" << text;
  }

  // Removed meanwhile counts as changed too; unchanged is saved.
  fs::remove(station);
  EXPECT_EQ(saveStationAfterRun(station, *loaded, run, text, error), StationSave::ChangedOnDisk);
  std::ofstream(station) << kHandWritten;
  EXPECT_EQ(saveStationAfterRun(station, *loaded, run, text, error), StationSave::Saved) << error;
  EXPECT_NE(readAll(station).find("\"bandwidth\": 2500"), std::string::npos);
  // And a run that changed nothing writes nothing.
  run.atEnd = run.fromFile;
  run.userStoredInput = false;
  std::ofstream(station) << kHandWritten;
  EXPECT_EQ(saveStationAfterRun(station, *loaded, run, text, error), StationSave::NothingChanged);
}

}  // namespace
}  // namespace orbivex::testing
