#include "shell/station_io.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "posix/posix_files.h"
#include "shell/station_file.h"

namespace orbivex {

std::optional<InputSet> loadStationFile(const std::string& path, bool& exists, std::string& error) {
  std::error_code ec;
  exists = std::filesystem::exists(path, ec);
  if (!exists) {
    if (ec) {
      error = "cannot read it: " + ec.message();
      return std::nullopt;
    }
    return InputSet{};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::string("cannot read it: ") + std::strerror(errno);
    return std::nullopt;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return parseStation(buffer.str(), error);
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
