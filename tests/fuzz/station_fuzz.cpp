// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target: any bytes as a station file. The reader gives a station or
// an error, never a crash; an error is one printable line of at most 200
// characters; the state a station loads to is written as a text that loads
// to the same state bit for bit, the notes kept.

#include <cstdint>
#include <string>

#include "fuzz_checks.h"
#include "shell/station_file.h"
#include "support/state_difference.h"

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
  // What was read is loaded, written and loaded again: the same state.
  FieldState fields;
  CalcState calc;
  try {
    if (checkInputs(doc->inputs, fields, &calc)) return 0;  // refused by the limits: the program says so
  } catch (const ArithmeticFault&) {
    return 0;  // reported by the program as such
  }
  StationRun run;
  run.file = &*doc;
  run.fromFile = fields;
  run.atFirstKey = fields;
  run.atEnd = fields;
  run.calcAtEnd = calc;
  const std::string written = stationTextAfterRun(run);
  const std::optional<StationDocument> again = parseStationDocument(written, error);
  if (!again) fuzz::fail("the text written does not parse: " + error);
  if (again->notes != doc->notes) fuzz::fail("the notes changed");
  FieldState reloaded;
  if (checkInputs(again->inputs, reloaded)) fuzz::fail("the text written is refused:\n" + written);
  if (const std::string d = test_support::stateDifferences(fields, reloaded); !d.empty())
    fuzz::fail("loaded back other:" + d + "\n" + written);
  return 0;
}
