// SPDX-License-Identifier: GPL-2.0-or-later
#include "posix/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace orbivex {

std::uint64_t freeBlocksOf(const std::string& directory) {
  struct statvfs info {};
  if (statvfs(directory.empty() ? "." : directory.c_str(), &info) != 0) return 0;
  return static_cast<std::uint64_t>(info.f_bavail);
}

namespace {

// The temporary file of a save is NAME.orbivex-PID-XXXXXX: marked as this
// program's, and by the process that writes it, so a later save can tell
// the left-over of a killed run from a save still under way.
std::string tempPrefix(const std::string& name) { return name + ".orbivex-"; }

void removeLeftOvers(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return;
  const std::string prefix = tempPrefix(name);
  while (const dirent* entry = readdir(d)) {
    const std::string_view n(entry->d_name);
    if (n.size() < prefix.size() + 8 || n.substr(0, prefix.size()) != prefix) continue;
    const std::string_view rest = n.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || rest.size() - dash - 1 != 6) continue;
    long pid = 0;
    bool digits = true;
    for (const char c : rest.substr(0, dash)) {
      if (c < '0' || c > '9' || pid > 100000000) {
        digits = false;
        break;
      }
      pid = pid * 10 + (c - '0');
    }
    if (!digits || pid <= 0) continue;
    // Another process may still be saving; only a writer that is gone left it.
    if (static_cast<pid_t>(pid) != getpid() && (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) continue;
    unlinkat(dirfd(d), entry->d_name, 0);
  }
  closedir(d);
}

}  // namespace

bool FileReplacement::fail() {
  if (firstErrno_ == 0) firstErrno_ = errno != 0 ? errno : EIO;
  abandon();
  errno = firstErrno_;
  return false;
}

std::string replacementError(int error) {
  if (error == kNotARegularFile) return "it is not a regular file";
  return error != 0 ? std::strerror(error) : "the file could not be replaced";
}

void resolvedTarget(const std::string& directory, const std::string& name, std::string& resolvedDirectory,
                    std::string& resolvedName) {
  const std::string dir = directory.empty() ? "." : directory;
  resolvedDirectory = dir;
  resolvedName = name;
  const std::string path = dir + "/" + name;
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return;
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return;
  const std::string target = real;
  std::free(real);
  const std::size_t slash = target.rfind('/');
  if (slash == std::string::npos) return;
  resolvedDirectory = slash == 0 ? "/" : target.substr(0, slash);
  resolvedName = target.substr(slash + 1);
}

FolderLock::FolderLock(const std::string& directory) {
  fd_ = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  int r;
  do {
    r = flock(fd_, LOCK_EX);
  } while (r != 0 && errno == EINTR);
  held_ = r == 0;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) close(fd_);  // closing releases the lock
}

bool writesInPlace(const std::string& path) {
  if (path.rfind("/dev/", 0) == 0 || path.rfind("/proc/", 0) == 0) return true;
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

int openInPlace(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  // Non-blocking only so that opening a FIFO nobody reads fails at once.
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

bool writeAll(int fd, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool FileReplacement::begin(const std::string& directory, const std::string& name, Links links) {
  abandon();
  firstErrno_ = 0;
  std::string realName = name;
  dir_ = directory.empty() ? "." : directory;
  if (links == Links::Follow) resolvedTarget(directory, name, dir_, realName);
  target_ = dir_ + "/" + realName;
  struct stat existing {};
  const int found = links == Links::Follow ? stat(target_.c_str(), &existing) : lstat(target_.c_str(), &existing);
  if (found == 0 && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
    errno = kNotARegularFile;
    return fail();
  }
  const int savedErrno = errno;
  removeLeftOvers(dir_, realName);
  errno = savedErrno;
  std::string pattern = dir_ + "/" + tempPrefix(realName) + std::to_string(getpid()) + "-XXXXXX";
  std::vector<char> tmpl(pattern.begin(), pattern.end());
  tmpl.push_back('\0');
  fd_ = mkstemp(tmpl.data());
  if (fd_ < 0) return fail();
  tmpPath_ = tmpl.data();

  // mkstemp makes the file private. A file that is replaced keeps its mode,
  // and its owner and group where this process may give them; a new one
  // gets the mode a plainly created file gets.
  struct stat old {};
  bool ok = true;
  if ((links == Links::Follow ? stat(target_.c_str(), &old) : lstat(target_.c_str(), &old)) == 0 &&
      S_ISREG(old.st_mode)) {
    if (fchown(fd_, old.st_uid, old.st_gid) != 0 && fchown(fd_, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // Not ours to give: the file is then the writer's, as an edited copy would be.
    }
    ok = fchmod(fd_, old.st_mode & 07777) == 0;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    ok = fchmod(fd_, 0666 & ~mask) == 0;
  }
  return ok || fail();
}

bool FileReplacement::write(std::string_view data) {
  if (fd_ < 0) {
    errno = firstErrno_ != 0 ? firstErrno_ : EBADF;
    return false;
  }
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return fail();
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool FileReplacement::commit() {
  if (fd_ < 0) {
    errno = firstErrno_ != 0 ? firstErrno_ : EBADF;
    return false;
  }
  if (fsync(fd_) != 0) return fail();
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0 || rename(tmpPath_.c_str(), target_.c_str()) != 0) {
    fd_ = -1;
    return fail();
  }
  tmpPath_.clear();
  // Make the rename itself durable; a failure here leaves a complete file.
  const int dirFd = open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return true;
}

void FileReplacement::abandon() {
  const int savedErrno = errno;
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!tmpPath_.empty()) unlink(tmpPath_.c_str());
  tmpPath_.clear();
  errno = savedErrno;
}

bool replaceFileAtomically(const std::string& directory, const std::string& name, std::string_view data, Links links) {
  FileReplacement file;
  return file.begin(directory, name, links) && file.write(data) && file.commit();
}

}  // namespace orbivex
