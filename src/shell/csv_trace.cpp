// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/csv_trace.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "fields/exact_number.h"
#include "fields/field_names.h"
#include "posix/posix_files.h"

namespace orbivex {

namespace {

void appendNumber(std::string& out, double v) { out += exactNumberText(v); }

std::string_view eventName(Recalculation event) {
  switch (event) {
    case Recalculation::Start:
      return "start";
    case Recalculation::Commit:
      return "commit";
    case Recalculation::Refused:
      return "refused";
    case Recalculation::Doppler:
      return "doppler";
  }
  return "commit";
}

}  // namespace

std::string CsvTrace::header(bool moonColumns) {
  std::string h = "recalculation,antennaType";
  for (FieldId f = field::kFirstField; f <= field::kLastField; ++f) {
    h += ',';
    h += fieldName(f).name;
  }
  h += ",moonNoiseTemperature,event";
  if (moonColumns) h += ",time,ephemerisEchoDoppler";
  h += '\n';
  return h;
}

void CsvTrace::appendRow(std::string& out, long number, const FieldState& fields, const CalcState& calc,
                         Recalculation event, const MoonTraceColumns* moon) {
  char count[24];
  out.append(count, std::to_chars(count, count + sizeof count, number).ptr);
  out += ',';
  out += antennaTypeName(fields.antennaType);
  for (FieldId f = field::kFirstField; f <= field::kLastField; ++f) {
    out += ',';
    appendNumber(out, fields.fieldValues[static_cast<std::size_t>(f)]);
  }
  out += ',';
  appendNumber(out, calc.moonNoiseTemp);
  out += ',';
  out += eventName(event);
  if (moon != nullptr) {
    out += ',';
    out += moon->time;
    out += ',';
    appendNumber(out, moon->echoDopplerHz(fields.fieldValues[field::kFrequency]));
  }
  out += '\n';
}

bool CsvTrace::open(const std::string& path, std::string& error, std::optional<MoonTraceColumns> moon) {
  path_ = path;
  moon_ = std::move(moon);
  toStandardOutput_ = path == kStandardOutput;
  if (!toStandardOutput_ && writesInPlace(path)) {
    // A FIFO, a device, a terminal, /dev/stdout: never replaced, the rows
    // go into it as they come.
    inPlaceFd_ = openInPlace(path);
    if (inPlaceFd_ < 0) {
      error = errno == ENXIO ? "no process reads from it" : std::strerror(errno);
      return false;
    }
  } else if (!toStandardOutput_) {
    // What can be known now is checked now, so that a long session does
    // not end in vain; the rows go to a temporary file beside the trace as
    // they come, and it replaces the trace when the run ends.
    std::error_code ec;
    const std::filesystem::path p(path);
    const std::filesystem::path folder = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
    if (std::filesystem::is_directory(p, ec)) {
      error = "it is a folder";
      return false;
    }
    if (!std::filesystem::is_directory(folder, ec) || !p.has_filename()) {
      error = "its folder does not exist";
      return false;
    }
    errno = 0;
    if (!file_.begin(folder.string(), p.filename().string(), Links::Follow)) {
      error = replacementError(errno);
      return false;
    }
  }
  open_ = true;
  pending_.clear();
  emit(header(moon_.has_value()));
  return true;
}

void CsvTrace::emit(std::string_view text) {
  if (toStandardOutput_) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return;
  }
  if (inPlaceFd_ >= 0) {
    // The first failure is kept and reported when the trace ends.
    if (inPlaceErrno_ == 0 && !writeAll(inPlaceFd_, text)) inPlaceErrno_ = errno != 0 ? errno : EIO;
    return;
  }
  // Rows are handed to the file in blocks: a write per row would cost more
  // than the row itself. A failed write is remembered by the file and
  // reported when the trace ends.
  pending_ += text;
  if (pending_.size() >= kBlock) {
    file_.write(pending_);
    pending_.clear();
  }
}

void CsvTrace::row(const FieldState& fields, const CalcState& calc, Recalculation event) {
  if (!open_) return;
  std::string& line = row_;
  line.clear();
  appendRow(line, ++rows_, fields, calc, event, moon_ ? &*moon_ : nullptr);
  emit(line);
}

bool CsvTrace::close(std::string& error) {
  if (!open_) return true;
  open_ = false;
  if (toStandardOutput_) {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      error = errno != 0 ? std::strerror(errno) : "standard output could not be written";
      return false;
    }
    return true;
  }
  if (inPlaceFd_ >= 0) {
    const bool closed = ::close(inPlaceFd_) == 0;
    if (inPlaceErrno_ == 0 && !closed) inPlaceErrno_ = errno;
    inPlaceFd_ = -1;
    if (inPlaceErrno_ != 0) error = std::strerror(inPlaceErrno_);
    return inPlaceErrno_ == 0;
  }
  errno = 0;
  const bool written = file_.write(pending_) && file_.commit();
  if (!written) error = replacementError(errno);
  pending_.clear();
  return written;
}

}  // namespace orbivex
