// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// File-system services both back ends share.

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

namespace orbivex {

// Free blocks available to an unprivileged writer on the file system that
// holds `directory` (the stand-in for free clusters); 0 when unknown.
std::uint64_t freeBlocksOf(const std::string& directory);

// The error number a replacement fails with when its target exists and is
// no regular file (a FIFO, a device, a folder): such a thing is never
// replaced. replacementError() words it.
inline constexpr int kNotARegularFile = EISDIR;

// Why a replacement failed, from its errno: "it is not a regular file" for
// kNotARegularFile, else the system's text.
std::string replacementError(int error);

// What a replacement does with a symbolic link under the name: replace the
// link itself, its target never written (a fixed name in the working
// folder, where a link may have been planted), or follow it and replace
// the file it leads to, in that file's folder, the link staying a link (a
// file the user named).
enum class Links { Replace, Follow };

// Writes `data` to a new file beside `directory`/`name`, flushes it to disk
// and renames it over `name`. On any failure the temporary file is removed,
// an existing `name` is left as it was, and false is returned (errno says
// why). A symbolic link named `name` is replaced or followed as `links`
// says. A regular file replaced keeps its mode (and owner and group where
// the process may set them); anything else that exists under the name is
// not replaced (errno kNotARegularFile). Temporary files that a killed run
// left beside the file are removed first.
bool replaceFileAtomically(const std::string& directory, const std::string& name, std::string_view data,
                           Links links = Links::Replace);

// The file a path names once its symbolic links are followed, split into
// its folder and name; the path itself when it names nothing (yet) or a
// link leads nowhere.
void resolvedTarget(const std::string& directory, const std::string& name, std::string& resolvedDirectory,
                    std::string& resolvedName);

// An advisory lock on a folder, held from construction to destruction, that
// every instance of the program takes around reading a file back and
// replacing it: two instances saving the same station do so one after the
// other, so that the second sees the first one's change. Not held (and no
// error: the save then goes on unguarded) where the folder cannot be opened
// or the file system has no locks.
class FolderLock {
 public:
  explicit FolderLock(const std::string& directory);
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// Output written into what is there rather than replacing it: a FIFO, a
// device, a terminal, or anything named through /dev or /proc (such as
// /dev/stdout, which may lead to the very file the shell redirected into).
bool writesInPlace(const std::string& path);

// Opens such a path for writing without creating anything and without
// waiting for a reader: -1 with errno set on failure (ENXIO: a FIFO no
// process reads).
int openInPlace(const std::string& path);

// Writes all of `data` to `fd`; false with errno set on failure.
bool writeAll(int fd, std::string_view data);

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

  bool begin(const std::string& directory, const std::string& name, Links links = Links::Replace);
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
