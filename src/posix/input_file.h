// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The one way the program reads a file it is given (a station, a key
// script): opened without blocking, taken only when it is a regular file of
// at most the size its use needs, and read in one pass. A directory, a FIFO
// or a device is refused at once instead of hanging in open or growing
// memory without end.

#include <cstddef>
#include <string>

namespace orbivex {

struct InputFile {
  enum class Outcome { Read, Missing, Refused };
  Outcome outcome = Outcome::Refused;
  std::string bytes;  // the whole file when Read
  std::string error;  // when Refused: the reason, to follow the file's name
};

inline constexpr std::size_t kMiB = std::size_t{1} << 20;

// Reads `path` whole. Missing when there is no such file; Refused with a
// reason ("is not a regular file", "is larger than 1 MiB", a system error)
// for anything else that is not a regular file of at most `maxBytes`.
InputFile readInputFile(const std::string& path, std::size_t maxBytes);

}  // namespace orbivex
