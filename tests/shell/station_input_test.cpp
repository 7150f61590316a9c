// SPDX-License-Identifier: GPL-2.0-or-later
// Station files that are careless or hostile: every one is refused with one
// short printable line, and none crashes, hangs or floods.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/outside_text.h"
#include "shell/station_file.h"
#include "shell/station_io.h"
#include "support/process.h"

namespace orbivex::testing {
namespace {

// Checks refusal at two levels: station texts go straight to parseStationDocument, while files,
// key scripts and command-line words go through the built program, whose exit status and standard
// error are compared. Most tests are tables of input and expected message, run by one loop each.
// Program tests build their inputs in a scratch folder first, then start the binary, through
// runBinary or, where raw control bytes must arrive untouched, through runWords. The head below is
// 32 characters long, so a member appended to it starts at column 33, which the expected columns
// depend on.
const std::string kHead = "{\"format\": \"orbivex-station-1\", ";

// A newline fails too, being below 0x20. Bytes from 0x80 up fail whether char is signed (they are
// negative) or unsigned (they exceed 0x7e). An empty string passes, so callers must check
// separately that there is a message.
bool onePrintableLine(const std::string& s) {
  for (char c : s)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

TEST(StationInput, HostileTextsAreRefusedWithOneShortPrintableLine) {
  struct Case {
    std::string text;
    std::string error;  // a part of the message
  };
  const std::string longKey(5000, 'k');
  // Columns count from 1. In the deep nesting case the object is level 1 and the first bracket, at
  // column 12, level 2, so the bracket at column 19 opens level 9; the next case has seven
  // brackets, reaches level 8 exactly and fails on its value instead. For " trailing" the t is at
  // column 52, and the literal stops matching "true" at the a, column 54. The raw NUL is appended
  // as a std::string of length 1, because a C string literal would end there.
  const Case cases[] = {
      {kHead + "\"frequency\": 1e309}", "a number too large for a double"},
      {kHead + "\"frequency\": -1e309}", "a number too large for a double"},
      {kHead + "\"frequency\": " + std::string(401, '9') + "}", "a number too large for a double"},
      {kHead + "\"frequency\": " + std::string(300, '9') + "}", "outside"},  // readable, but no frequency
      {"{\"format\": " + std::string(70000, '[') + std::string(70000, ']') + "}",
       "nested deeper than 8 levels at line 1, column 19"},
      {"{\"format\": [[[[[[[1]]]]]]]}", "\"orbivex-station-1\" expected, not [[[[[[[1]]]]]]]"},
      {"{\"format\": \"" + std::string(200000, 'x') + "\"}", "not \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\""},
      {kHead + "\"" + longKey + "\": 1}", "key \"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...\": not a station input"},
      {kHead + "\"fre\\u001b]0;pwned\\u0007\\u001b[2Jq\": 1}", "key \"fre\\x1b]0;pwned\\x07\\x1b[2Jq\""},
      {kHead + "\"a\\nb\": 1}", "key \"a\\nb\": not a station input"},
      {kHead + "\"a\\u0000b\": 1}", "key \"a\\x00b\": not a station input"},
      {kHead + "\"antennaType\": \"\xff\xfe\"}", "ill-formed UTF-8"},
      {kHead + "\"notes\": \"\xc3\"}", "ill-formed UTF-8"},
      {kHead + "\"frequency\": 1296}" + std::string(1, '\0') + "this is not json {{{",
       "a NUL byte at line 1, column 51"},
      {kHead + "\"frequency\": 1296} trailing",
       "not JSON at line 1, column 54: syntax error while parsing value - invalid literal; expected end of input"},
      {kHead + "\n  \"frequency\": 12x}", "not JSON at line 2, column 18"},
      {kHead + "\"frequency\": 1296,\n\n   }", "not JSON at line 3, column 4"},
      {"\xef\xbb\xbf", "not JSON"},
      {kHead + "\"notes\": 5}", "key \"notes\": a text expected, not 5"},
      {kHead + "\"notes\": \"a\", \"notes\": \"b\"}", "key \"notes\": given twice"},
  };
  for (const Case& c : cases) {
    // Cut to 80 characters, since some texts run to 200000 and would swamp a failure report.
    SCOPED_TRACE(c.text.substr(0, 80));
    std::string error;
    const bool parsed = parseStationDocument(c.text, error).has_value();
    // "outside" is a marker, not message text: it picks the one case that must parse.
    if (c.error == "outside") {
      // A 300-digit number is a double, and the limits refuse it later.
      EXPECT_TRUE(parsed) << error;
      continue;
    }
    EXPECT_FALSE(parsed);
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    EXPECT_TRUE(onePrintableLine(error)) << error;
    // The 5000-character key and the 200000-character value would break this bound if echoed
    // whole.
    EXPECT_LE(error.size(), 200u) << error;
    EXPECT_EQ(error.find("last read"), std::string::npos) << "no raw input from the library: " << error;
  }
}

TEST(StationInput, NotesAreTextKeptAsTheyAre) {
  std::string error;
  const auto doc =
      parseStationDocument(kHead + "\"notes\": \"G4XYZ IO91wm \\u00e9 \\\"3 m\\\"\", \"frequency\": 432}", error);
  ASSERT_TRUE(doc.has_value()) << error;
  EXPECT_EQ(doc->notes, "G4XYZ IO91wm \xc3\xa9 \"3 m\"");
  // Just the frequency counts as an input; format and notes do not.
  ASSERT_EQ(doc->inputs.values.size(), 1u);
}

// The program refuses every such file in one line and exit status 2,
// without blocking, and leaves the file as it was.
TEST(StationInput, TheProgramRefusesOddFilesInOneLine) {
  Scratch s;
  struct Case {
    std::string name;
    std::string make;  // shell command that makes it in the scratch folder
    std::string error;
  };
  // 1048577 is 1024 * 1024 + 1, one byte over the limit. The escapes in esc.json pass through C++
  // and then printf, so four backslashes here leave one in the file. In big.json there are no
  // spaces, which puts the number at column 43.
  const Case cases[] = {
      {"huge.json", "head -c 1048577 /dev/zero | tr '\\0' ' ' > huge.json", "huge.json is larger than 1 MiB"},
      {"folder.json", "mkdir folder.json", "folder.json is not a regular file"},
      {"fifo.json", "mkfifo fifo.json", "fifo.json is not a regular file"},
      {"nul.json",
       "(cat " ORBIVEX_SOURCE_DIR "/packaging/example-station.json; printf '\\0this is not json {{{') > nul.json",
       "nul.json: not JSON: a NUL byte at line 27, column 1"},
      {"esc.json", "printf '{\"format\":\"orbivex-station-1\",\"fre\\\\u001b]0;pwned\\\\u0007q\":1}' > esc.json",
       "esc.json: key \"fre\\x1b]0;pwned\\x07q\": not a station input"},
      {"big.json", "printf '{\"format\":\"orbivex-station-1\",\"frequency\":1e309}' > big.json",
       "big.json: key \"frequency\": a number too large for a double (at most about 1.8e308) at line 1, column 43"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stops the test if the file could not be made, as the run after it would then prove nothing.
    // The cd affects just the shell that system starts.
    ASSERT_EQ(std::system(("cd " + s.dir + " && " + c.make).c_str()), 0);
    std::string errors;
    // The Alt+X script ends the run should the file be accepted, so a wrong acceptance shows as a
    // different status.
    EXPECT_EQ(runBinary("--headless --station " + s.path(c.name) + " --keys '<A-x>'", &errors), 2);
    EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  }
  std::string errors;
  EXPECT_EQ(runBinary("--headless --station /dev/zero --keys '<A-x>'", &errors), 2);
  EXPECT_EQ(errors, "orbivex: /dev/zero is not a regular file\n");
}

TEST(KeyFileInput, OnlyARegularFileOfBoundedSizeIsAScript) {
  Scratch s;
  fs::create_directory(s.path("folder"));
  ASSERT_EQ(mkfifo(s.path("fifo").c_str(), 0600), 0);
  // The temporary stream closes at the end of this statement, so the script is on disk before the
  // program starts.
  std::ofstream(s.path("keys")) << "F432 <Enter>\n<A-x>\n";
  struct Case {
    std::string path;
    int status;
    std::string error;
  };
  // The last row is the control: an ordinary file runs to status 0 with nothing on standard error.
  const Case cases[] = {
      {"/dev/zero", 2, "orbivex: the key script /dev/zero is not a regular file\n"},
      {s.path("folder"), 2, "orbivex: the key script " + s.path("folder") + " is not a regular file\n"},
      {s.path("fifo"), 2, "orbivex: the key script " + s.path("fifo") + " is not a regular file\n"},
      {s.path("none"), 2, "orbivex: cannot read the key script " + s.path("none") + ": no such file\n"},
      {s.path("keys"), 0, ""},
  };
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_EQ(runBinary("--headless --keys-file " + c.path, &errors), c.status) << c.path;
    EXPECT_EQ(errors, c.error);
  }
  // 16 MiB and one byte more is no key script.
  ASSERT_EQ(std::system(("head -c 16777217 /dev/zero | tr '\\0' a > " + s.path("large")).c_str()), 0);
  std::string errors;
  EXPECT_EQ(runBinary("--headless --keys-file " + s.path("large"), &errors), 2);
  EXPECT_EQ(errors, "orbivex: the key script " + s.path("large") + " is larger than 16 MiB\n");
}

// Runs the program with exactly these words (no shell between), and
// returns its exit status and standard error.
int runWords(const std::vector<std::string>& words, std::string& errors) {
  // The process id keeps test processes running in parallel apart; later calls in one process
  // reuse the file, which O_TRUNC empties.
  const std::string err = ::testing::TempDir() + "/orbivex_words_stderr_" + std::to_string(getpid()) + ".txt";
  const pid_t child = fork();
  if (child == 0) {
    const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    std::vector<char*> argv{const_cast<char*>(ORBIVEX_BINARY)};
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    execv(ORBIVEX_BINARY, argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and buffered output inherited
    // from the test process, and 127 cannot be mistaken for the expected 2.
    _exit(127);
  }
  int status = 0;
  // Waiting first means the error file is complete when it is read.
  waitpid(child, &status, 0);
  errors = readAll(err);
  // A child killed by a signal gives -1, so a crash never matches an expected status.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CommandLineInput, ValuesAreEchoedEscapedInOneLine) {
  // Grows from 8 characters in steps of 9 to 305. Short components keep each name within the usual
  // file name limit.
  std::string longPath = "/no-such";
  while (longPath.size() < 300) longPath += "/dddddddd";
  struct Case {
    std::vector<std::string> words;
    std::string error;
  };
  const Case cases[] = {
      {{"--bo\x1b[2Jgus"}, "orbivex: unknown option --bo\\x1b[2Jgus (try --help)\n"},
      {{"-q\nx"}, "orbivex: unknown option -q\\nx (try --help)\n"},
      {{"--scale", "9\x07"}, "orbivex: --scale takes a whole number from 1 to 16, not \"9\\x07\" (try --help)\n"},
      {{"--headless", "--keys", "<F\x1b[0m>"}, "orbivex: unknown key name <F\\x1b[0m> in the key script\n"},
      {{"--headless", "--keys-file", "/no-such\x1b[2J"},
       "orbivex: cannot read the key script /no-such\\x1b[2J: no such file\n"},
      {{"--headless", "--keys-file", longPath},
       "orbivex: cannot read the key script " + longPath.substr(0, kShownPathLength) + "...: no such file\n"},
  };
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_EQ(runWords(c.words, errors), 2) << c.words[0];
    // Compares the start only; as each expected text ends in a newline, the count below rules out
    // a second line.
    EXPECT_EQ(errors.substr(0, c.error.size()), c.error);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  }
}

}  // namespace
}  // namespace orbivex::testing
