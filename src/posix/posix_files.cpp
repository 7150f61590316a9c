#include "posix/posix_files.h"

#include <fcntl.h>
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

bool replaceFileAtomically(const std::string& directory, const std::string& name, std::string_view data) {
  const std::string dir = directory.empty() ? "." : directory;
  const std::string target = dir + "/" + name;
  std::string pattern = target + ".XXXXXX";
  std::vector<char> tmpl(pattern.begin(), pattern.end());
  tmpl.push_back('\0');
  const int fd = mkstemp(tmpl.data());
  if (fd < 0) return false;
  const std::string tmpPath(tmpl.data());

  // mkstemp makes the file private; give it the mode a plainly created file gets.
  const mode_t mask = umask(0);
  umask(mask);
  bool ok = fchmod(fd, 0666 & ~mask) == 0;

  std::size_t done = 0;
  while (ok && done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  if (ok && rename(tmpPath.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) {
    unlink(tmpPath.c_str());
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
