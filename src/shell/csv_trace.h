// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A trace of results: one CSV row of every input and result per
// recalculation, under a header of named columns, so that a key script
// stepping one input tabulates how the link follows it.

#include <functional>
#include <optional>
#include <string>

#include "calc/calc_state.h"
#include "fields/field_table.h"
#include "fields/recalculation.h"
#include "posix/posix_files.h"

namespace orbivex {

// The columns --moon adds: the moment of the Moon's values, and the echo
// Doppler the ephemeris gives at a frequency in MHz.
struct MoonTraceColumns {
  std::string time;
  std::function<double(double)> echoDopplerHz;
};

class CsvTrace {
 public:
  // The trace goes to standard output, as the rows come.
  static constexpr const char* kStandardOutput = "-";

  // Starts the trace for FILE, or for standard output when FILE is "-".
  // A FIFO, a device or a terminal (or a name under /dev or /proc, such as
  // /dev/stdout) is written into as the rows come, never replaced. False
  // with `error` set when FILE cannot become a file: its folder is missing
  // or cannot be written, FILE is a folder itself, or a FIFO nobody reads.
  bool open(const std::string& path, std::string& error, std::optional<MoonTraceColumns> moon = std::nullopt);
  // One row: its number, the antenna type, fields 1..47, the Moon noise
  // temperature, what brought the recalculation about and, with --moon,
  // the Moon's columns. Each number in the shortest form that reads back to
  // the same value.
  void row(const FieldState& fields, const CalcState& calc, Recalculation event);
  // Ends the trace: a file is replaced whole (the rows went to a temporary
  // file beside it, now renamed over it), so that a failure, a full disk
  // among them, leaves the old file as it was. False with `error` set when
  // it could not be written.
  bool close(std::string& error);

  static std::string header(bool moonColumns = false);
  // Appends one row's text to `out`.
  static void appendRow(std::string& out, long number, const FieldState& fields, const CalcState& calc,
                        Recalculation event, const MoonTraceColumns* moon = nullptr);

 private:
  void emit(std::string_view text);

  std::string path_;
  bool toStandardOutput_ = false;
  bool open_ = false;
  static constexpr std::size_t kBlock = 64 * 1024;
  FileReplacement file_;
  // A FIFO, a device or a terminal is written into, never replaced.
  int inPlaceFd_ = -1;
  int inPlaceErrno_ = 0;
  std::string pending_;  // rows not yet handed to the file
  std::string row_;      // the row being built, kept for its capacity
  std::optional<MoonTraceColumns> moon_;
  long rows_ = 0;
};

}  // namespace orbivex
