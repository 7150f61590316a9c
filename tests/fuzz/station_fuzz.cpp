// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target: any bytes as a station file. The reader gives a station or
// an error, never a crash; an error is one printable line of at most 200
// characters; a station's text reads back to the same inputs.

#include <cstdint>
#include <string>

#include "fuzz_checks.h"
#include "shell/station_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbivex;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<StationDocument> doc = parseStationDocument(text, error);
  if (!doc) {
    if (error.empty()) fuzz::fail("a refused station without a reason");
    fuzz::checkMessage(error, "station");
    return 0;
  }
  if (!error.empty()) fuzz::fail("a station with an error: " + error);
  // What was read is written and read again: the same inputs, the notes kept.
  FieldState fields;
  try {
    if (checkInputs(doc->inputs, fields)) return 0;  // refused by the limits: the program says so
  } catch (const ArithmeticFault&) {
    return 0;  // reported by the program as such
  }
  StationRun run;
  run.file = &*doc;
  run.fromFile = fields;
  run.atFirstKey = fields;
  run.atEnd = fields;
  const std::string written = stationTextAfterRun(run);
  const std::optional<StationDocument> again = parseStationDocument(written, error);
  if (!again) fuzz::fail("the text written does not load: " + error);
  if (again->notes != doc->notes) fuzz::fail("the notes changed");
  for (const InputValue& v : doc->inputs.values) {
    bool found = false;
    for (const InputValue& w : again->inputs.values) found = found || (w.field == v.field && w.value == v.value);
    if (!found) fuzz::fail("an input of the file is not written as it was");
  }
  return 0;
}
