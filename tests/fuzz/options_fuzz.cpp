// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target: any bytes as a command line (words split at NUL bytes). The
// options, the colour numbers, the key script, the Moon's place and time and
// the DX station's place are read as the program reads them; the schedule's
// numbers stay in their ranges; every message is one printable line
// of at most 200 characters.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "platform/key_script.h"
#include "platform/outside_text.h"
#include "shell/options.h"
#ifdef ORBIVEX_HAVE_EPHEMERIS
#include "ephemeris/place.h"
#include "ephemeris/utc_time.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbivex;
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      words.emplace_back();
    else
      words.back() += static_cast<char>(data[i]);
  }
  const Options o = parseOptions(words);
  fuzz::checkMessage(o.error, "options");
  for (const std::string& c : o.colourArgs) {
    const std::optional<int> colour = parseColourParameter(c);
    if (colour && (*colour < 0 || *colour > 15)) fuzz::fail("colour " + std::to_string(*colour));
  }
  const KeyScript script = parseKeyScript(o.keys);
  fuzz::checkMessage(script.error, "key script");
#ifdef ORBIVEX_HAVE_EPHEMERIS
  std::string error;
  if (!o.moon.empty() && !parsePlace(o.moon, error)) fuzz::checkMessage(escapedMessage(error, o.moon), "--moon");
  error.clear();
  if (!o.at.empty() && !parseUtcTime(o.at, error)) fuzz::checkMessage(escapedMessage(error, o.at), "--at");
  error.clear();
  if (!o.dx.empty() && !parsePlace(o.dx, error)) fuzz::checkMessage(escapedMessage(error, o.dx), "--dx");
#endif
  // The schedule's numbers are within their ranges whenever they are taken.
  if (o.error.empty()) {
    if (!(o.stepMinutes >= kMinStepMinutes && o.stepMinutes <= kMaxStepMinutes)) fuzz::fail("--step out of range");
    if (!(o.spanHours >= 0 && o.spanHours <= kMaxSpanHours)) fuzz::fail("--span out of range");
    if (!(o.homeMinimumElevation >= 0 && o.homeMinimumElevation <= kMaxMinimumElevation) ||
        !(o.dxMinimumElevation >= 0 && o.dxMinimumElevation <= kMaxMinimumElevation))
      fuzz::fail("a minimum elevation out of range");
  }
  return 0;
}
