// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/schedule_csv.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "ephemeris/utc_time.h"
#include "posix/posix_files.h"

namespace orbivex {

// Turns a computed schedule into CSV text and delivers it to standard output or a file. The whole
// text is built in memory before any output starts. The names here must keep the order of the
// values formatted in scheduleCsv, since nothing else ties a column to its name.
std::string scheduleCsvHeader() {
  return "utc,homeAzimuth,homeElevation,dxAzimuth,dxElevation,mutual,echoDoppler,dxDoppler,polarizationOffset,"
         "pathLossChange,emeSnr,homeDistance,dxDistance\n";
}

std::string scheduleCsv(const Schedule& schedule) {
  std::string out = scheduleCsvHeader();
  out.reserve(out.size() + schedule.rows.size() * 110);
  char line[256];
  for (const ScheduleRow& r : schedule.rows) {
    // The buffer is reused for each row, and snprintf's size bound keeps a long row inside it.
    std::snprintf(line, sizeof line, "%s,%.3f,%.3f,%.3f,%.3f,%d,%.1f,%.1f,%.2f,%.3f,%.2f,%.1f,%.1f\n",
                  utcText(r.julianDay).c_str(), r.homeAzimuth, r.homeElevation, r.dxAzimuth, r.dxElevation,
                  r.mutual ? 1 : 0, r.echoDopplerHz, r.dxDopplerHz, r.polarizationOffset, r.pathLossChange, r.emeSnr,
                  r.homeDistanceKm, r.dxDistanceKm);
    out += line;
  }
  return out;
}

bool writeScheduleCsv(const std::string& path, const Schedule& schedule, std::string& error) {
  const std::string text = scheduleCsv(schedule);
  if (path == "-") {
    std::cout << text;
    // Buffered output may fail only when flushed, so the stream is tested afterwards.
    std::cout.flush();
    if (!std::cout) error = "standard output cannot be written";
    return static_cast<bool>(std::cout);
  }
  const std::filesystem::path p(path);
  std::error_code ec;
  // A bare name such as "out.csv" has no parent path, so its folder is the current one.
  const std::filesystem::path folder = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
  if (!p.has_filename() || !std::filesystem::is_directory(folder, ec) || std::filesystem::is_directory(p, ec)) {
    error = "no folder for the file, or the name is a folder";
    return false;
  }
  // Cleared so that an errno left by an earlier call is not reported as the reason.
  errno = 0;
  if (!replaceFileAtomically(folder.string(), p.filename().string(), text)) {
    error = errno != 0 ? std::strerror(errno) : "the file could not be replaced";
    return false;
  }
  return true;
}

}  // namespace orbivex
