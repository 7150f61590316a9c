// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/station_io.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "posix/posix_files.h"

namespace orbivex {

// Loads a station file together with its exact bytes, so that a later save can tell whether the
// disk still holds what was loaded. The save at the end of a run passes three gates in order: a
// change by the user, unchanged bytes under a folder lock, then the atomic replacement. A missing
// file loads successfully with exists false, while a refused or unparsable one gives nullopt.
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

// A file that appeared after a load that found none counts as changed, as does one that has
// vanished or is now refused.
bool stationFileUnchanged(const std::string& path, const LoadedStation& loaded) {
  const InputFile now = readInputFile(path, kMaxStationBytes);
  if (now.outcome == InputFile::Outcome::Missing) return !loaded.exists;
  return loaded.exists && now.outcome == InputFile::Outcome::Read && now.bytes == loaded.bytes;
}

namespace {

void splitPath(const std::string& path, std::string& directory, std::string& name) {
  const std::filesystem::path p(path);
  // A bare name such as "a.json" has no parent path, so its folder becomes "."; a path ending in a
  // slash gives an empty name, which saveStationFile refuses.
  directory = p.has_parent_path() ? p.parent_path().string() : std::string(".");
  name = p.filename().string();
}

}  // namespace

StationSave saveStationAfterRun(const std::string& path, const LoadedStation& loaded, const StationRun& run,
                                std::string& text, std::string& error) {
  if (!stationChangedByUser(run)) return StationSave::NothingChanged;
  // Filled before the disk check, so the caller holds the text even after ChangedOnDisk or Failed.
  text = stationTextAfterRun(run);
  std::string directory;
  std::string name;
  splitPath(path, directory, name);
  std::string realDirectory;
  std::string realName;
  resolvedTarget(directory, name, realDirectory, realName);
  // The check and the replacement under one lock that every instance
  // takes: another one saving the same file meanwhile is either done
  // before the check (and seen) or waits until the replacement is done.
  const FolderLock lock(realDirectory);
  if (!stationFileUnchanged(path, loaded)) return StationSave::ChangedOnDisk;
  return saveStationFile(path, text, error) ? StationSave::Saved : StationSave::Failed;
}

bool saveStationFile(const std::string& path, const std::string& text, std::string& error) {
  std::string directory;
  std::string name;
  splitPath(path, directory, name);
  if (name.empty()) {
    error = "not a file name";
    return false;
  }
  // Cleared so that replacementError cannot be handed a stale errno from an earlier call.
  errno = 0;
  if (!replaceFileAtomically(directory, name, text, Links::Follow)) {
    error = replacementError(errno);
    return false;
  }
  return true;
}

}  // namespace orbivex
