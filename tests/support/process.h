// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The program as a whole process, for the tests of what only a run of the
// binary shows: command-line options, files read and written.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "calc/field_values.h"
#include "support/scratch_folder.h"

namespace orbivex::testing {

namespace fs = std::filesystem;

inline std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A folder of its own for each test.
struct Scratch : test_support::ScratchFolder {
  Scratch() : ScratchFolder("orbivex-station") {}
};

inline int runBinary(const std::string& args, std::string* errors = nullptr) {
  const std::string err = ::testing::TempDir() + "/orbivex_station_stderr_" + std::to_string(getpid()) + ".txt";
  const std::string cmd = std::string(ORBIVEX_BINARY) + " " + args + " >/dev/null 2>" + err;
  const int raw = std::system(cmd.c_str());
  if (errors) *errors = readAll(err);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The same, keeping what the program writes to standard output.
inline int runBinaryOutput(const std::string& args, std::string& output) {
  const std::string out = ::testing::TempDir() + "/orbivex_stdout_" + std::to_string(getpid()) + ".txt";
  const std::string cmd = std::string(ORBIVEX_BINARY) + " " + args + " >" + out + " 2>/dev/null";
  const int raw = std::system(cmd.c_str());
  output = readAll(out);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// A field's value in a state report of the program.
inline double reportField(const std::string& report, FieldId f) {
  const std::string key = "\"" + std::to_string(f) + "\":";
  const std::size_t at = report.find(key);
  if (at == std::string::npos) return NAN;
  return std::strtod(report.c_str() + at + key.size(), nullptr);
}

}  // namespace orbivex::testing
