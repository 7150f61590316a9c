// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A trace of results: one CSV row of every input and result per
// recalculation, under a header of named columns, so that a key script
// stepping one input tabulates how the link follows it.

#include <fstream>
#include <string>

#include "calc/calc_state.h"
#include "fields/field_table.h"

namespace orbivex {

class CsvTrace {
 public:
  // Creates (or empties) FILE and writes the header; false with `error` set
  // when it cannot be written.
  bool open(const std::string& path, std::string& error);
  // One row: its number, the antenna type, fields 1..47 and the Moon noise
  // temperature, each value to 12 significant digits.
  void row(const FieldState& fields, const CalcState& calc);
  // Closes the file; false when any row could not be written.
  bool close();

  static std::string header();
  static std::string rowText(long number, const FieldState& fields, const CalcState& calc);

 private:
  std::ofstream out_;
  long rows_ = 0;
};

}  // namespace orbivex
