// SPDX-License-Identifier: GPL-2.0-or-later
// The results trace of --csv: a header of named columns and one row per
// recalculation, through the whole program.

#include "shell/csv_trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "fields/field_names.h"
#include "support/process.h"
#ifdef ORBIVEX_HAVE_EPHEMERIS
#include "ephemeris/moon.h"
#include "ephemeris/utc_time.h"
#endif

namespace orbivex::testing {
namespace {

TEST(CsvTrace, OneRowPerRecalculationWithNamedColumns) {
  Scratch s;
  const std::string csv = s.path("sweep.csv");
  ASSERT_EQ(runBinary("--headless --csv " + csv + " --keys 'R1<Enter>R2<Enter>R4<Enter>'"), 0);
  std::istringstream in(readAll(csv));
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line + "\n", CsvTrace::header());
  EXPECT_EQ(line.rfind("recalculation,antennaType,stage1InputLoss,", 0), 0u) << line;
  EXPECT_NE(line.find(",rxAntennaSize,"), std::string::npos);
  EXPECT_NE(line.find(",emeSnr,"), std::string::npos);
  // The column of a field: count the commas before its name.
  auto column = [&](const std::string& name) {
    const std::size_t at = line.find("," + name + ",");
    return static_cast<int>(std::count(line.begin(), line.begin() + static_cast<long>(at), ',')) + 1;
  };
  const int size = column("rxAntennaSize");
  const int snr = column("emeSnr");
  std::vector<std::vector<std::string>> rows;
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream cs(line);
    for (std::string cell; std::getline(cs, cell, ',');) cells.push_back(cell);
    // Number, antenna type, the fields, the Moon noise, the event.
    EXPECT_EQ(cells.size(), 2u + field::kLastField + 2u) << line;
    rows.push_back(cells);
  }
  // Start-up's recalculation, then one per commit.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].back(), "start");
  for (std::size_t r = 1; r < rows.size(); ++r) EXPECT_EQ(rows[r].back(), "commit") << r;
  EXPECT_EQ(rows[1][static_cast<std::size_t>(size)], "1");
  EXPECT_EQ(rows[2][static_cast<std::size_t>(size)], "2");
  EXPECT_EQ(rows[3][static_cast<std::size_t>(size)], "4");
  // Twice the receiving dish's diameter is four times its gain: 6 dB more
  // EME signal, the noise nearly unchanged.
  const double gained =
      std::stod(rows[3][static_cast<std::size_t>(snr)]) - std::stod(rows[2][static_cast<std::size_t>(snr)]);
  EXPECT_NEAR(gained, 6.02, 0.1);
}

// A trace as cells under its header's names.
struct Trace {
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> rows;

  explicit Trace(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
      std::vector<std::string> cells;
      std::stringstream cs(line);
      for (std::string cell; std::getline(cs, cell, ',');) cells.push_back(cell);
      if (first)
        names = cells;
      else
        rows.push_back(cells);
      first = false;
    }
  }
  std::size_t column(const std::string& name) const {
    return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
  }
  std::string cell(std::size_t row, const std::string& name) const {
    const std::size_t c = column(name);
    return row < rows.size() && c < rows[row].size() ? rows[row][c] : std::string("(none)");
  }
};

// The program with its standard output kept in `out`; the exit status.
int runCapturingOutput(const std::string& args, const std::string& out, std::string* errors = nullptr) {
  const std::string err = out + ".stderr";
  const int raw = std::system((std::string(ORBIVEX_BINARY) + " " + args + " >" + out + " 2>" + err).c_str());
  if (errors) *errors = readAll(err);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Each row says what brought it about: the program's start, a stored entry,
// a refused one (the values stay those before it), the Doppler screen.
TEST(CsvTrace, EachRowNamesItsEvent) {
  struct Case {
    const char* keys;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"", {"start"}},
      {"R2<Enter>", {"start", "commit"}},
      {"R99999<Enter>", {"start", "refused"}},
      {"R0.1<Enter>", {"start", "refused"}},
      {"<F5>", {"start", "doppler"}},
      {"<F5>5<Enter>", {"start", "doppler", "doppler"}},
      {"<F5>99999<Enter>", {"start", "doppler", "refused"}},
      {"R2<Enter>R99999<Enter>R3<Enter>", {"start", "commit", "refused", "commit"}},
  };
  Scratch s;
  const std::string csv = s.path("t.csv");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ASSERT_EQ(runBinary("--headless --csv " + csv + " --keys '" + c.keys + "'"), 0);
    const Trace t(readAll(csv));
    ASSERT_EQ(t.rows.size(), c.events.size());
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
      EXPECT_EQ(t.cell(r, "event"), c.events[r]) << "row " << r;
      EXPECT_EQ(t.cell(r, "recalculation"), std::to_string(r + 1));
    }
    // A refused entry leaves the values as they were.
    for (std::size_t r = 1; r < t.rows.size(); ++r) {
      if (c.events[r] == "refused") {
        EXPECT_TRUE(std::equal(t.rows[r].begin() + 1, t.rows[r].end() - 1, t.rows[r - 1].begin() + 1)) << "row " << r;
      }
    }
  }
}

// The numbers read back to the very values the program holds: the same as
// its state report's, to the last bit.
TEST(CsvTrace, NumbersReadBackToTheProgramsValues) {
  Scratch s;
  const std::string csv = s.path("t.csv");
  const std::string report = s.path("r.json");
  ASSERT_EQ(runBinary("--headless --csv " + csv + " --report " + report + " --keys 'R1.3<Enter>A0.3<Enter>'"), 0);
  const Trace t(readAll(csv));
  const std::string r = readAll(report);
  ASSERT_FALSE(t.rows.empty());
  const std::size_t last = t.rows.size() - 1;
  EXPECT_EQ(t.cell(last, "rxAntennaSize"), "1.3");
  for (FieldId f = field::kFirstField; f <= field::kLastField; ++f) {
    const std::string name(fieldName(f).name);
    EXPECT_EQ(std::strtod(t.cell(last, name).c_str(), nullptr), reportField(r, f)) << name;
  }
}

// "-" is standard output, not a file of that name.
TEST(CsvTrace, ADashIsStandardOutput) {
  Scratch s;
  const std::string out = s.path("out.txt");
  ASSERT_EQ(runCapturingOutput("--headless --csv - --keys 'R2<Enter>'", out), 0);
  const Trace t(readAll(out));
  EXPECT_EQ(readAll(out).substr(0, CsvTrace::header().size()), CsvTrace::header());
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.cell(1, "rxAntennaSize"), "2");
  EXPECT_FALSE(fs::exists("-"));
  EXPECT_FALSE(fs::exists(s.path("-")));
}

// A trace that cannot be written ends the run with status 1, as every other
// output does, with one line; a file it would replace stays as it was.
TEST(CsvTrace, ATraceThatCannotBeWrittenExitsOneAndKeepsTheOldFile) {
  Scratch s;
  fs::create_directory(s.path("folder"));
  struct Case {
    std::string path;
    std::string shown;  // as the message shows it: escaped
    const char* reason;
  };
  const Case cases[] = {
      {s.path("missing/t.csv"), s.path("missing/t.csv"), "folder does not exist"},
      {s.path("folder"), s.path("folder"), "is a folder"},
      {s.path("new\nline\x1b[2J/t.csv"), s.path("new\\nline\\x1b[2J/t.csv"), "folder does not exist"},
  };
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_EQ(runBinary("--headless --csv '" + c.path + "' --keys 'R2<Enter>'", &errors), 1) << c.path;
    EXPECT_NE(errors.find("cannot write " + c.shown + ": "), std::string::npos) << errors;
    EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  }
  EXPECT_TRUE(fs::is_directory(s.path("folder")));

  // A full disk, as far as the program can tell: writes beyond 1 KiB fail
  // (the file size limit, its signal ignored) while the old trace is there.
  const std::string csv = s.path("old.csv");
  const std::string old = "the old trace\n";
  std::ofstream(csv) << old;
  std::string keys;
  for (int i = 1; i <= 20; ++i) keys += "R" + std::to_string(i) + "<Enter>";
  const std::string err = s.path("err.txt");
  const std::string command = "ulimit -f 1; trap '' XFSZ; exec " + std::string(ORBIVEX_BINARY) + " --headless --csv " +
                              csv + " --keys '" + keys + "' 2>" + err;
  const int raw = std::system(("sh -c \"" + command + "\"").c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  const std::string errors = readAll(err);
  EXPECT_NE(errors.find("cannot write " + csv + ": "), std::string::npos) << errors;
  EXPECT_NE(errors.find("left as it was"), std::string::npos) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_EQ(readAll(csv), old);
  // Nothing else is left in the folder.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(s.dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"err.txt", "folder", "old.csv"}));
}

// A trace replaces an old one whole, in the old one's place.
TEST(CsvTrace, ReplacesAnOldTraceWhole) {
  Scratch s;
  const std::string csv = s.path("t.csv");
  std::ofstream(csv) << std::string(100000, '@');
  ASSERT_EQ(runBinary("--headless --csv " + csv + " --keys 'R2<Enter>'"), 0);
  const Trace t(readAll(csv));
  EXPECT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(readAll(csv).find('@'), std::string::npos);
}

#ifdef ORBIVEX_HAVE_EPHEMERIS
// With --moon: the moment of the Moon's values and the echo Doppler the
// ephemeris gives at each row's frequency.
TEST(CsvTrace, WithTheMoonTheTimeAndTheEphemerisDoppler) {
  Scratch s;
  const std::string csv = s.path("t.csv");
  ASSERT_EQ(runBinary("--headless --moon JO01 --at 2026-12-22T18:00Z --csv " + csv + " --keys 'F2304<Enter>'"), 0);
  const Trace t(readAll(csv));
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.names.back(), "ephemerisEchoDoppler");
  const MoonView v = moonView(GeoPosition{51.5, 1.0}, julianDayFromCalendar(2026, 12, 22, 18, 0, 0));
  for (std::size_t r = 0; r < t.rows.size(); ++r) {
    EXPECT_EQ(t.cell(r, "time"), "2026-12-22T18:00:00Z");
    const double mhz = std::strtod(t.cell(r, "frequency").c_str(), nullptr);
    EXPECT_EQ(mhz, r == 0 ? 1296.0 : 2304.0);
    EXPECT_NEAR(std::strtod(t.cell(r, "ephemerisEchoDoppler").c_str(), nullptr), echoDopplerHz(v, mhz), 1e-6);
  }
}
#endif

}  // namespace
}  // namespace orbivex::testing
