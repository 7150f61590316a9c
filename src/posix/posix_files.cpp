#include "posix/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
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

bool replaceFileAtomically(const std::string& directory, const std::string& name, std::string_view data) {
  const std::string dir = directory.empty() ? "." : directory;
  const std::string target = dir + "/" + name;
  const int savedErrno = errno;
  removeLeftOvers(dir, name);
  errno = savedErrno;
  std::string pattern = dir + "/" + tempPrefix(name) + std::to_string(getpid()) + "-XXXXXX";
  std::vector<char> tmpl(pattern.begin(), pattern.end());
  tmpl.push_back('\0');
  const int fd = mkstemp(tmpl.data());
  if (fd < 0) return false;
  const std::string tmpPath(tmpl.data());

  // mkstemp makes the file private. A file that is replaced keeps its mode,
  // and its owner and group where this process may give them; a new one
  // gets the mode a plainly created file gets.
  bool ok = true;
  struct stat old {};
  if (lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // Not ours to give: the file is then the writer's, as an edited copy would be.
    }
    ok = fchmod(fd, old.st_mode & 07777) == 0;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    ok = fchmod(fd, 0666 & ~mask) == 0;
  }

  std::size_t done = 0;
  while (ok && done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  if (ok && rename(tmpPath.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) {
    const int why = errno;
    unlink(tmpPath.c_str());
    errno = why;
    return false;
  }
  // Make the rename itself durable; a failure here leaves a complete file.
  const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return true;
}

}  // namespace orbivex
