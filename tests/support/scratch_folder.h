// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A folder of its own for each test, removed with everything in it (even
// after the test took its write permission away) when the test ends.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace orbivex::test_support {

struct ScratchFolder {
  explicit ScratchFolder(const std::string& prefix = "orbivex-test") {
    std::string pattern = ::testing::TempDir() + "/" + prefix + "-XXXXXX";
    dir = mkdtemp(pattern.data());
  }
  ~ScratchFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string path(const std::string& name) const { return dir + "/" + name; }
  // The names in the folder, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator(dir)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
  }

  std::string dir;
};

}  // namespace orbivex::test_support
