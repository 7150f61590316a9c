// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// File-system services both back ends share.

#include <cstdint>
#include <string>
#include <string_view>

namespace orbivex {

// Free blocks available to an unprivileged writer on the file system that
// holds `directory` (the stand-in for free clusters); 0 when unknown.
std::uint64_t freeBlocksOf(const std::string& directory);

// Writes `data` to a new file beside `directory`/`name`, flushes it to disk
// and renames it over `name`. On any failure the temporary file is removed,
// an existing `name` is left as it was, and false is returned (errno says
// why). A symbolic link named `name` is itself replaced; its target is never
// written. A regular file replaced keeps its mode (and owner and group where
// the process may set them). Temporary files that a killed run left beside
// `name` are removed first.
bool replaceFileAtomically(const std::string& directory, const std::string& name, std::string_view data);

// The same replacement written piece by piece, for output that grows while
// the program runs: the temporary file is made by `begin`, filled by
// `write`, and renamed over `name` by `commit`. Until `commit` succeeds an
// existing `name` is untouched; a replacement abandoned, or destroyed
// without a commit, removes its temporary file. Every call after a failure
// fails too, and errno then says why the first one did.
class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement() { abandon(); }

  bool begin(const std::string& directory, const std::string& name);
  bool write(std::string_view data);
  // Flushes the file to disk and renames it over `name`.
  bool commit();
  void abandon();

 private:
  bool fail();

  int fd_ = -1;
  int firstErrno_ = 0;
  std::string dir_;
  std::string target_;
  std::string tmpPath_;
};

}  // namespace orbivex
