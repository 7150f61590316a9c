// SPDX-License-Identifier: GPL-2.0-or-later
// The one way files given to the program are read.

#include "posix/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace orbivex {
namespace {

// Runs readInputFile on real directory entries and checks the outcome, the bytes or error text,
// and the time taken. Each test builds its own Folder, a fresh temporary directory removed with
// all its contents when the test's scope ends. The size limit is an argument of each call, so one
// file can be refused under one limit and read under another.
struct Folder {
  Folder() {
    // mkdtemp writes the unique name over the six X's in place, so it needs a writable buffer.
    std::string pattern = ::testing::TempDir() + "/orbivex-input-XXXXXX";
    dir = mkdtemp(pattern.data());
  }
  ~Folder() { std::filesystem::remove_all(dir); }
  std::string path(const std::string& name) const { return dir + "/" + name; }
  std::string dir;
};

TEST(InputFile, OnlyRegularFilesOfBoundedSizeAreRead) {
  Folder f;
  std::ofstream(f.path("small")) << "hello";
  // The limit is inclusive: with 64 passed below, 64 bytes are read and 65 are refused.
  std::ofstream(f.path("exact")) << std::string(64, 'x');
  std::ofstream(f.path("large")) << std::string(65, 'x');
  std::ofstream(f.path("empty"));
  std::filesystem::create_directory(f.path("folder"));
  // Opening a fifo for reading normally waits for a writer, and none comes here; hence the timing
  // check in the loop.
  ASSERT_EQ(mkfifo(f.path("fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(f.path("small"), f.path("link"));
  struct Case {
    std::string path;
    InputFile::Outcome outcome;
    // Compared with the error when Refused, otherwise with the bytes, so Missing expects no bytes.
    std::string bytesOrError;
  };
  const Case cases[] = {
      {f.path("small"), InputFile::Outcome::Read, "hello"},
      {f.path("link"), InputFile::Outcome::Read, "hello"},
      {f.path("exact"), InputFile::Outcome::Read, std::string(64, 'x')},
      {f.path("empty"), InputFile::Outcome::Read, ""},
      {f.path("none"), InputFile::Outcome::Missing, ""},
      {f.path("large"), InputFile::Outcome::Refused, "is larger than 64 bytes"},
      {f.path("folder"), InputFile::Outcome::Refused, "is not a regular file"},
      {f.path("fifo"), InputFile::Outcome::Refused, "is not a regular file"},
      {"/dev/zero", InputFile::Outcome::Refused, "is not a regular file"},
      {"/dev/null", InputFile::Outcome::Refused, "is not a regular file"},
  };
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const InputFile got = readInputFile(c.path, 64);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.path << " blocked";
    EXPECT_EQ(got.outcome, c.outcome) << c.path;
    EXPECT_EQ(c.outcome == InputFile::Outcome::Refused ? got.error : got.bytes, c.bytesOrError) << c.path;
  }
  EXPECT_EQ(readInputFile(f.path("large"), kMiB).bytes, std::string(65, 'x'));
  EXPECT_EQ(readInputFile(f.path("large"), 2 * kMiB - 1).outcome, InputFile::Outcome::Read);
  // Root reads files whatever their permission bits, so the refusal shows only for other users.
  if (geteuid() != 0) {
    std::filesystem::permissions(f.path("small"), std::filesystem::perms::none);
    const InputFile locked = readInputFile(f.path("small"), 64);
    EXPECT_EQ(locked.outcome, InputFile::Outcome::Refused);
    EXPECT_NE(locked.error.find("cannot be read"), std::string::npos) << locked.error;
  }
}

TEST(InputFile, SizesInMessagesAreInMiBWhenWhole) {
  Folder f;
  // At 1048577 bytes the file exceeds both limits, 1048576 and 1000; only the first is a whole
  // number of MiB.
  std::ofstream(f.path("big")) << std::string(kMiB + 1, 'x');
  EXPECT_EQ(readInputFile(f.path("big"), kMiB).error, "is larger than 1 MiB");
  EXPECT_EQ(readInputFile(f.path("big"), 1000).error, "is larger than 1000 bytes");
}

}  // namespace
}  // namespace orbivex
