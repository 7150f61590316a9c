// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Reading and writing station files on disk.

#include <optional>
#include <string>

#include "posix/input_file.h"
#include "shell/station_file.h"

namespace orbivex {

// A station file is a few hundred bytes; anything near this is no station.
inline constexpr std::size_t kMaxStationBytes = kMiB;

struct LoadedStation {
  bool exists = false;
  std::string bytes;        // the file as it was read
  StationDocument station;  // empty when the file does not exist
};

// Loads FILE: nullopt with `error` set on failure (a file that is not a
// regular one, too large, or no station); a station without inputs when
// FILE does not exist.
std::optional<LoadedStation> loadStationFile(const std::string& path, std::string& error);

// True when FILE is still what `loaded` read: the same bytes, or still
// missing. Another instance or an editor may have written it since.
bool stationFileUnchanged(const std::string& path, const LoadedStation& loaded);

enum class StationSave { NothingChanged, Saved, ChangedOnDisk, Failed };

// The end of a run on FILE: nothing is written (nor created) when the user
// changed no input; nothing either when FILE's bytes changed on disk since it
// was loaded, checked under a lock every instance takes around its check
// and replacement (ChangedOnDisk: another instance or an editor wrote it, and
// their change stays). `text` receives the station's text whenever it was
// to be written, and `error` the reason of a failure.
StationSave saveStationAfterRun(const std::string& path, const LoadedStation& loaded, const StationRun& run,
                                std::string& text, std::string& error);

// Writes `text` to FILE atomically: a temporary file in the same folder,
// flushed, renamed over it (a symbolic link is followed: the file it leads
// to is replaced and keeps its mode, the link stays); the file's mode, owner
// and group are kept where the process may set them; what is not a regular
// file is not replaced. False with `error` set on failure, and FILE is then
// as it was.
bool saveStationFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace orbivex
