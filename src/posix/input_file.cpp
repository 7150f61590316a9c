// SPDX-License-Identifier: GPL-2.0-or-later
#include "posix/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orbivex {

namespace {

std::string sizeText(std::size_t bytes) {
  if (bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

InputFile refused(std::string why) {
  InputFile f;
  f.outcome = InputFile::Outcome::Refused;
  f.error = std::move(why);
  return f;
}

}  // namespace

InputFile readInputFile(const std::string& path, std::size_t maxBytes) {
  // O_NONBLOCK: opening a FIFO without a writer returns at once, so fstat
  // can refuse it; on a regular file the flag changes nothing.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) {
      InputFile f;
      f.outcome = InputFile::Outcome::Missing;
      return f;
    }
    return refused(std::string("cannot be read: ") + std::strerror(errno));
  }
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat info {};
  if (fstat(fd, &info) != 0) return refused(std::string("cannot be read: ") + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return refused("is not a regular file");
  const std::string tooLarge = "is larger than " + sizeText(maxBytes);
  if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) return refused(tooLarge);

  // One pass, bounded even if the file grows while it is read.
  InputFile f;
  f.bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t done = 0;
  for (;;) {
    if (done == f.bytes.size()) {
      if (f.bytes.size() > maxBytes) return refused(tooLarge);
      f.bytes.resize(std::min(maxBytes + 1, f.bytes.size() * 2));
    }
    const ssize_t n = read(fd, f.bytes.data() + done, f.bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refused(std::string("cannot be read: ") + std::strerror(errno));
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done > maxBytes) return refused(tooLarge);
  f.bytes.resize(done);
  f.outcome = InputFile::Outcome::Read;
  return f;
}

}  // namespace orbivex
