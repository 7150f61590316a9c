// SPDX-License-Identifier: GPL-2.0-or-later
// What a user met with station files and outputs, each as a case: a saved
// station that reloaded to other figures or was refused, a save made
// though nothing changed, a change lost to another instance, outputs that
// replaced what was no file, runs ended by a signal without a word.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "shell/station_file.h"
#include "shell/station_io.h"
#include "support/process.h"

namespace orbivex::testing {
namespace {

std::vector<std::string> csvRows(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

// The inputs and main results of a trace row (its columns 3 to 43: fields
// 1 to 41), as written: shortest round-trip texts, so equal texts are equal
// doubles.
std::string valuesOf(const std::string& row) {
  std::vector<std::string> cells;
  std::istringstream in(row);
  for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
  std::string out;
  for (std::size_t i = 2; i < 2 + 40 && i < cells.size(); ++i) out += cells[i] + ",";
  return out;
}

// The state a run ends with (its last trace row) and the state the next
// start loads from the station it saved (the trace's start row).
struct Reload {
  std::string saved;
  std::string loaded;
  std::string file;
  int firstExit = -1;
  int secondExit = -1;
  std::string errors;
};

Reload saveAndReload(const std::string& keys, const std::string& station = "") {
  Scratch s;
  Reload r;
  const std::string file = s.path("s.json");
  if (!station.empty()) std::ofstream(file) << station;
  r.firstExit = runBinary("--headless --station " + file + " --csv " + s.path("a.csv") + " --keys '" + keys + "<A-x>'",
                          &r.errors);
  r.file = readAll(file);
  r.secondExit = runBinary("--headless --station " + file + " --csv " + s.path("b.csv"), &r.errors);
  const auto first = csvRows(readAll(s.path("a.csv")));
  const auto second = csvRows(readAll(s.path("b.csv")));
  if (!first.empty()) r.saved = valuesOf(first.back());
  if (second.size() >= 2) r.loaded = valuesOf(second[1]);
  return r;
}

const std::string kExample = [] {
  std::ifstream in(std::string(ORBIVEX_SOURCE_DIR) + "/packaging/example-station.json");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}();

TEST(StationFindings, WhatARunSavesLoadsBackToTheSameFigures) {
  struct Case {
    const char* keys;
    std::string station;  // empty: no file at first
  };
  const Case cases[] = {
      // The default dish (its size derived from the 20.114 dBi gain).
      {"A35    <Enter>", ""},
      // A frequency change, then typed further after the reload.
      {"<F3>f432   <Enter>", ""},
      // An antenna of type other keeps its gains (and the sizes for later).
      {"<F4>", kExample},
      // A Yagi gain typed, then a frequency whose limits it falls under.
      {"<F3>r14.003<Enter>F144   <Enter>", ""},
      {"<F4>", R"({"format":"orbivex-station-1","antennaType":"yagi","frequency":432,"rxAntennaSize":0.5})"},
      // A dish gain typed at 24 GHz.
      {"F24048 <Enter>r17.09 <Enter>", ""},
      // The power untouched: 40 dBm, not 10 W read back as 40.0000011 dBm.
      {"A35    <Enter>", R"({"format":"orbivex-station-1","powerWatts":10})"},
      // Minus zero, as typed.
      {"P-0    <Enter>", ""},
      // A single character as the first entry.
      {"R5<Enter>", ""},
      {"h7<Enter>", kExample},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const Reload r = saveAndReload(c.keys, c.station);
    EXPECT_EQ(r.firstExit, 0) << r.errors;
    EXPECT_EQ(r.secondExit, 0) << r.errors << "\n" << r.file;
    ASSERT_FALSE(r.saved.empty());
    EXPECT_EQ(r.loaded, r.saved) << r.file;
  }
}

TEST(StationFindings, TypingOnAfterAReloadIsTypingStraightThrough) {
  Scratch s;
  const std::string file = s.path("s.json");
  ASSERT_EQ(runBinary("--headless --station " + file + " --keys '<F3>f432   <Enter><A-x>'"), 0);
  ASSERT_EQ(runBinary("--headless --station " + file + " --csv " + s.path("a.csv") + " --keys 'f1296  <Enter>'"), 0);
  ASSERT_EQ(runBinary("--headless --csv " + s.path("b.csv") + " --keys '<F3>f432   <Enter>f1296  <Enter>'"), 0);
  EXPECT_EQ(valuesOf(csvRows(readAll(s.path("a.csv"))).back()), valuesOf(csvRows(readAll(s.path("b.csv"))).back()));
}

TEST(StationFindings, NothingChangedWritesNothing) {
  struct Case {
    const char* keys;
    bool exists;
  };
  const Case cases[] = {
      {"", false},               // a missing file is not created
      {"R5000  <Enter>", true},  // refused: the error tone, nothing stored
      {"R5000  <Enter>", false},
      {"R3     <Enter>", true},                                      // the value already held
      {"<Down><Up>GCHJ<F5><Down><Esc><F1><RShift><F9><F11>", true},  // moving between fields and screens
      {"<F2>", true},                                                // the antenna type it has
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Scratch s;
    const std::string file = s.path("s.json");
    if (c.exists) std::ofstream(file) << kExample;
    ASSERT_EQ(runBinary("--headless --station " + file + " --keys '" + c.keys + "<A-x>'"), 0);
    if (c.exists)
      EXPECT_EQ(readAll(file), kExample);
    else
      EXPECT_FALSE(fs::exists(file));
  }
}

// Two instances on one file, each typing its own change and ending within
// milliseconds of the other: one saves, the other finds the file changed
// on disk (exit status 1) or, having started after the first saved, saves
// both changes. No change is ever lost.
TEST(StationFindings, TwoInstancesLoseNoChange) {
  Scratch s;
  constexpr int kPairs = 400;
  const std::string script = s.path("race.sh");
  {
    std::ofstream out(script);
    out << "b='" << ORBIVEX_BINARY << "'\n"
        << "for i in $(seq 1 " << kPairs << "); do\n"
        << "  f=" << s.dir << "/s$i.json\n"
        << "  printf '{\"format\": \"orbivex-station-1\"}\\n' > $f\n"
        << "  $b --headless --station $f --keys 'F432   <Enter><A-x>' 2>/dev/null & p1=$!\n"
        << "  $b --headless --station $f --keys 'G1.5   <Enter><A-x>' 2>/dev/null & p2=$!\n"
        << "  wait $p1; e1=$?; wait $p2; e2=$?\n"
        << "  echo \"$e1 $e2 $(grep -c '\"frequency\": 432' $f) $(grep -c '\"stage1InputLoss\": 1.5' $f)\"\n"
        << "done > " << s.dir << "/outcomes.txt\n";
  }
  ASSERT_EQ(std::system(("bash " + script).c_str()), 0);
  std::istringstream outcomes(readAll(s.path("outcomes.txt")));
  int pairs = 0, bothSaved = 0, oneRefused = 0, lost = 0;
  for (int e1, e2, frequency, loss; outcomes >> e1 >> e2 >> frequency >> loss;) {
    ++pairs;
    if (e1 == 0 && e2 == 0) {
      ++bothSaved;
      if (frequency == 0 || loss == 0) ++lost;
    } else if (e1 + e2 == 1) {
      ++oneRefused;
      // The one saved is on disk.
      if ((e1 == 0 && frequency == 0) || (e2 == 0 && loss == 0)) ++lost;
    } else {
      ADD_FAILURE() << "exit statuses " << e1 << " " << e2;
    }
  }
  std::printf("race: %d pairs, %d with both changes saved, %d with one refused as changed on disk, %d lost\n", pairs,
              bothSaved, oneRefused, lost);
  EXPECT_EQ(pairs, kPairs);
  EXPECT_EQ(lost, 0);
}

TEST(StationFindings, OutputsThatAreNoFilesAreWrittenIntoNotReplaced) {
  Scratch s;
  // A FIFO nobody reads: refused in one line, and still a FIFO.
  const std::string fifo = s.path("f");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string errors;
  EXPECT_EQ(runBinary("--headless --csv " + fifo + " --keys ''", &errors), 1);
  EXPECT_EQ(errors, "orbivex: cannot write " + fifo + ": no process reads from it\n");
  struct stat st {};
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // A FIFO with a reader gets the rows. The reader holds the FIFO open
  // before the program starts (a reader started beside it may not have
  // opened it yet) and takes what came once the program has ended.
  std::ofstream(s.path("read.py")) << "import os, subprocess, sys\n"
                                   << "fd = os.open(sys.argv[1], os.O_RDWR)\n"
                                   << "rc = subprocess.call(sys.argv[3:])\n"
                                   << "os.set_blocking(fd, False)\n"
                                   << "data = b''\n"
                                   << "try:\n"
                                   << "    while True:\n"
                                   << "        data += os.read(fd, 65536)\n"
                                   << "except BlockingIOError:\n"
                                   << "    pass\n"
                                   << "open(sys.argv[2], 'wb').write(data)\n"
                                   << "sys.exit(rc)\n";
  ASSERT_EQ(std::system(("python3 " + s.path("read.py") + " " + fifo + " " + s.path("read.csv") + " " + ORBIVEX_BINARY +
                         " --headless --csv " + fifo + " --keys 'A35    <Enter>'")
                            .c_str()),
            0);
  EXPECT_EQ(csvRows(readAll(s.path("read.csv"))).size(), 3u);
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // /dev/stdout reaches standard output, through a pipe and into a file.
  std::string out;
  EXPECT_EQ(runBinaryOutput("--headless --csv /dev/stdout --keys 'A35    <Enter>'", out), 0);
  EXPECT_EQ(csvRows(out).size(), 3u) << out;
  // /dev/null stays the device.
  EXPECT_EQ(runBinary("--headless --csv /dev/null --keys 'A35    <Enter>'"), 0);
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(StationFindings, SignalsBecomeOneLineErrors) {
  Scratch s;
  const std::string station = s.path("s.json");
  std::ofstream(station) << kExample;
  std::string keys;
  for (int i = 0; i < 300; ++i) keys += "A" + std::to_string(20 + i) + "   <Enter>";
  // A file-size limit of 1 KiB: the trace cannot be written, the station can.
  const std::string limited = "bash -c \"ulimit -f 1; exec " + std::string(ORBIVEX_BINARY) + " --headless --station " +
                              station + " --csv " + s.path("t.csv") + " --keys '" + keys + "<A-x>'\" 2>" +
                              s.path("err.txt");
  int raw = std::system(limited.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(readAll(s.path("err.txt")),
            "orbivex: cannot write " + s.path("t.csv") + ": File too large (a file of that name is left as it was)\n");
  EXPECT_NE(readAll(station).find("\"antennaTemperature\": 319"), std::string::npos);
  EXPECT_EQ(s.names(), (std::vector<std::string>{"err.txt", "s.json"})) << "no temporary file left";
  // A reader that goes away: one line, exit status 1, the station saved.
  std::ofstream(station) << kExample;
  const std::string piped = "bash -c \"set -o pipefail; " + std::string(ORBIVEX_BINARY) +
                            " --headless --csv - --station " + station + " --keys '" + keys + keys + keys +
                            "<A-x>' 2>" + s.path("err.txt") + " | head -1 >/dev/null\"";
  raw = std::system(piped.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(readAll(s.path("err.txt")), "orbivex: cannot write -: Broken pipe\n");
  EXPECT_NE(readAll(station).find("\"antennaTemperature\": 319"), std::string::npos);
  // Announcements to a full disk.
  raw = std::system(
      (std::string(ORBIVEX_BINARY) + " --headless --announce --keys 'A35    <Enter>' >/dev/full 2>" + s.path("err.txt"))
          .c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(readAll(s.path("err.txt")),
            "orbivex: cannot write the announcements to standard output: No space left on device\n");
}

TEST(StationFindings, MessagesNameTheirKeyAndEscapeWhatTheyShow) {
  Scratch s;
  const std::string station = s.path("s.json");
  std::ofstream(station) << "{\"format\": \"orbivex-station-1\",\n  \"bandwidth\": 1e999}";
  std::string errors;
  EXPECT_EQ(runBinary("--headless --station " + station, &errors), 2);
  EXPECT_EQ(errors, "orbivex: " + station +
                        ": key \"bandwidth\": a number too large for a double (at most about 1.8e308) at line 2, "
                        "column 16\n");
  // A save that fails (a station larger than `ulimit -f 1` allows: its
  // notes are long) shows the inputs, DEL and U+009B escaped. Standard
  // error goes through a pipe, which the limit does not reach.
  std::ofstream(station) << "{\"format\": \"orbivex-station-1\", \"notes\": \"a\x7f"
                            "b\xc2\x9b"
                            "c"
                         << std::string(2000, 'n') << "\"}";
  const std::string limited = "bash -c \"(ulimit -f 1; exec " + std::string(ORBIVEX_BINARY) + " --headless --station " +
                              station + " --keys 'A35    <Enter><A-x>') 2>&1 >/dev/null | cat >" + s.path("err.txt") +
                              "; exit \\${PIPESTATUS[0]}\"";
  const int raw = std::system(limited.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  const std::string dump = readAll(s.path("err.txt"));
  EXPECT_NE(dump.find("cannot save the station to " + station + ": File too large"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"notes\": \"a\\u007fb\\u009bcnnn"), std::string::npos) << dump;
  EXPECT_EQ(dump.find('\x7f'), std::string::npos);
  EXPECT_EQ(dump.find("\xc2\x9b"), std::string::npos);
  // --help names every exit status.
  std::string help;
  ASSERT_EQ(runBinaryOutput("--help", help), 0);
  EXPECT_NE(help.find("1 an output or the station not"), std::string::npos) << help;
}

}  // namespace
}  // namespace orbivex::testing
