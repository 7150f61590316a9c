// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/csv_trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "fields/field_names.h"

namespace orbivex {

namespace {
std::string number(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.12g", v);
  return text;
}
}  // namespace

std::string CsvTrace::header() {
  std::string h = "recalculation,antennaType";
  for (FieldId f = field::kFirstField; f <= field::kLastField; ++f) h += "," + std::string(fieldName(f).name);
  h += ",moonNoiseTemperature\n";
  return h;
}

std::string CsvTrace::rowText(long n, const FieldState& fields, const CalcState& calc) {
  std::string r = std::to_string(n) + "," + std::string(antennaTypeName(fields.antennaType));
  for (FieldId f = field::kFirstField; f <= field::kLastField; ++f) r += "," + number(fields.fieldValues[static_cast<std::size_t>(f)]);
  r += "," + number(calc.moonNoiseTemp) + "\n";
  return r;
}

bool CsvTrace::open(const std::string& path, std::string& error) {
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) {
    error = std::strerror(errno);
    return false;
  }
  out_ << header();
  return static_cast<bool>(out_);
}

void CsvTrace::row(const FieldState& fields, const CalcState& calc) {
  if (out_.is_open()) out_ << rowText(++rows_, fields, calc);
}

bool CsvTrace::close() {
  if (!out_.is_open()) return true;
  out_.close();
  return static_cast<bool>(out_);
}

}  // namespace orbivex
