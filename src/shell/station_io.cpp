// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/station_io.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "posix/posix_files.h"

namespace orbivex {

std::optional<LoadedStation> loadStationFile(const std::string& path, std::string& error) {
  InputFile file = readInputFile(path, kMaxStationBytes);
  LoadedStation loaded;
  switch (file.outcome) {
    case InputFile::Outcome::Missing:
      return loaded;
    case InputFile::Outcome::Refused:
      error = file.error;
      return std::nullopt;
    case InputFile::Outcome::Read:
      break;
  }
  std::optional<StationDocument> station = parseStationDocument(file.bytes, error);
  if (!station) return std::nullopt;
  loaded.exists = true;
  loaded.bytes = std::move(file.bytes);
  loaded.station = std::move(*station);
  return loaded;
}

bool stationFileUnchanged(const std::string& path, const LoadedStation& loaded) {
  const InputFile now = readInputFile(path, kMaxStationBytes);
  if (now.outcome == InputFile::Outcome::Missing) return !loaded.exists;
  return loaded.exists && now.outcome == InputFile::Outcome::Read && now.bytes == loaded.bytes;
}

StationSave saveStationAfterRun(const std::string& path, const LoadedStation& loaded, const StationRun& run,
                                std::string& text, std::string& error) {
  if (loaded.exists && !stationChangedByUser(run)) return StationSave::NothingChanged;
  text = stationTextAfterRun(run);
  if (!stationFileUnchanged(path, loaded)) return StationSave::ChangedOnDisk;
  return saveStationFile(path, text, error) ? StationSave::Saved : StationSave::Failed;
}

bool saveStationFile(const std::string& path, const std::string& text, std::string& error) {
  const std::filesystem::path p(path);
  const std::string directory = p.has_parent_path() ? p.parent_path().string() : std::string(".");
  const std::string name = p.filename().string();
  if (name.empty()) {
    error = "not a file name";
    return false;
  }
  errno = 0;
  if (!replaceFileAtomically(directory, name, text)) {
    error = errno != 0 ? std::strerror(errno) : "the file could not be replaced";
    return false;
  }
  return true;
}

}  // namespace orbivex
