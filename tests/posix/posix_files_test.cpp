// SPDX-License-Identifier: GPL-2.0-or-later
// Replacing a file: what the replaced file had is kept, and nothing of a
// save is left lying beside it.

#include "posix/posix_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/scratch_folder.h"

namespace orbivex {
namespace {

namespace fs = std::filesystem;

struct Folder : test_support::ScratchFolder {
  Folder() : ScratchFolder("orbivex-replace") {}
};

std::string contents(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

mode_t modeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// Written piece by piece (the results trace grows while the program runs):
// the old file stays whole until the commit, and a replacement given up or
// dropped leaves nothing beside it.
TEST(ReplaceFile, PieceByPieceTheOldFileStaysUntilTheCommit) {
  Folder f;
  std::ofstream(f.path("t.csv")) << "old";
  {
    FileReplacement file;
    ASSERT_TRUE(file.begin(f.dir, "t.csv"));
    ASSERT_TRUE(file.write("a,b\n"));
    ASSERT_TRUE(file.write("1,2\n"));
    EXPECT_EQ(contents(f.path("t.csv")), "old");
    EXPECT_EQ(f.names().size(), 2u);
    ASSERT_TRUE(file.commit());
  }
  EXPECT_EQ(contents(f.path("t.csv")), "a,b\n1,2\n");
  EXPECT_EQ(f.names(), std::vector<std::string>{"t.csv"});

  for (const bool dropped : {false, true}) {
    FileReplacement file;
    ASSERT_TRUE(file.begin(f.dir, "t.csv"));
    ASSERT_TRUE(file.write("new"));
    if (!dropped) {
      file.abandon();
      EXPECT_FALSE(file.write("more"));
      EXPECT_FALSE(file.commit());
    }
  }
  EXPECT_EQ(contents(f.path("t.csv")), "a,b\n1,2\n");
  EXPECT_EQ(f.names(), std::vector<std::string>{"t.csv"});
}

TEST(ReplaceFile, AReplacedFileKeepsItsMode) {
  for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0604}, mode_t{0755}}) {
    Folder f;
    std::ofstream(f.path("s.json")) << "old";
    ASSERT_EQ(chmod(f.path("s.json").c_str(), mode), 0);
    ASSERT_TRUE(replaceFileAtomically(f.dir, "s.json", "new"));
    EXPECT_EQ(contents(f.path("s.json")), "new");
    EXPECT_EQ(modeOf(f.path("s.json")), mode);
    EXPECT_EQ(f.names(), std::vector<std::string>{"s.json"});
  }
  // A new file gets the mode a plainly created one gets.
  Folder f;
  const mode_t mask = umask(022);
  ASSERT_TRUE(replaceFileAtomically(f.dir, "fresh", "x"));
  umask(mask);
  EXPECT_EQ(modeOf(f.path("fresh")), mode_t{0644});
}

TEST(ReplaceFile, LeftOversOfADeadWriterGoAndNothingElse) {
  Folder f;
  // A process id no process has: above the kernel's largest.
  const std::string dead = "s.json.orbivex-99999999-a1b2c3";
  const std::string living = "s.json.orbivex-" + std::to_string(getppid()) + "-a1b2c3";
  const std::vector<std::string> others = {"s.json.orbivex-x", "s.json.bak", "t.json.orbivex-99999999-a1b2c3",
                                           "s.json.orbivex-99999999-toolong"};
  for (const std::string& n : others) std::ofstream(f.path(n)) << "keep";
  std::ofstream(f.path(dead)) << "half a file";
  std::ofstream(f.path(living)) << "being written";
  ASSERT_TRUE(replaceFileAtomically(f.dir, "s.json", "new"));
  std::vector<std::string> want = others;
  want.push_back(living);
  want.push_back("s.json");
  std::sort(want.begin(), want.end());
  EXPECT_EQ(f.names(), want);
}

TEST(ReplaceFile, AFailedSaveLeavesNoTemporaryFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  Folder f;
  std::ofstream(f.path("s.json")) << "old";
  fs::permissions(f.dir, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(replaceFileAtomically(f.dir, "s.json", "new"));
  fs::permissions(f.dir, fs::perms::owner_all);
  EXPECT_EQ(f.names(), std::vector<std::string>{"s.json"});
  EXPECT_EQ(contents(f.path("s.json")), "old");
}

TEST(ReplaceFile, AWriteThatFailsKeepsTheOldFileAndLeavesNoTemporaryFile) {
  // A file size limit stands in for a full disk: the write fails with EFBIG
  // after the temporary file was made, whoever runs the test.
  Folder f;
  std::ofstream(f.path("s.json")) << "old";
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool replaced = replaceFileAtomically(f.dir, "s.json", std::string(4096, 'n'));
    _exit(replaced ? 1 : errno == EFBIG ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: replaced anyway, 2: failed for another reason";
  EXPECT_EQ(f.names(), std::vector<std::string>{"s.json"});
  EXPECT_EQ(contents(f.path("s.json")), "old");
}

TEST(ReplaceFile, ARenameThatFailsLeavesNoTemporaryFile) {
  // A file cannot be renamed over a folder that holds something.
  Folder f;
  fs::create_directory(f.path("taken"));
  std::ofstream(f.path("taken/inside")) << "x";
  EXPECT_FALSE(replaceFileAtomically(f.dir, "taken", "new"));
  EXPECT_EQ(f.names(), std::vector<std::string>{"taken"});
}

}  // namespace
}  // namespace orbivex
