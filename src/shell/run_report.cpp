// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/run_report.h"

#include <nlohmann/json.hpp>

namespace orbivex {

// Builds one JSON object from the calculator's getters and the platform's screen, reading state
// without changing it. Keys come out in the order they are assigned here, because ordered_json
// keeps insertion order.
std::string stateReportJson(const Calculator& calc, const Platform& platform) {
  nlohmann::ordered_json j;
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  // The keys are numbers as text. Plain nlohmann::json would sort them as strings, with "10" ahead
  // of "2"; here they stay in counting order.
  for (FieldId f = field::kFirstField; f <= field::kLastField; ++f)
    fields[std::to_string(f)] = calc.fields().fieldValues[static_cast<std::size_t>(f)];
  j["fields"] = fields;
  nlohmann::ordered_json limits = nlohmann::ordered_json::object();
  // Entries count from 1 to kCount inclusive, so element 0 of limitsText is left out.
  for (LimitsEntry k = 1; k <= limits::kCount; ++k)
    limits[std::to_string(k)] = calc.fields().limitsText[static_cast<std::size_t>(k)];
  j["limits"] = limits;
  const Navigation& nav = calc.navigation();
  j["currentField"] = nav.currentField;
  j["lastShownField"] = nav.lastShownField;
  j["editColumn"] = calc.editor().editColumn;
  j["insertMode"] = calc.editor().insertMode;
  j["entryPending"] = nav.entryPending;
  j["antennaType"] = static_cast<int>(calc.fields().antennaType);
  j["dopplerActive"] = nav.dopplerActive;
  j["helpTop"] = calc.help().helpTop;
  j["bgColourIndex"] = calc.colours().bgColourIndex;
  j["barColourIndex"] = calc.colours().barColourIndex;
  nlohmann::ordered_json palette = nlohmann::ordered_json::array();
  for (std::uint8_t v : platform.vga().palette()) palette.push_back(v);
  j["palette"] = palette;
  j["border"] = platform.vga().border();
  j["moonNoiseTemp"] = calc.calc().moonNoiseTemp;
  j["tones"] = calc.tonesSounded();
  // termination() is dereferenced only once ended() holds; otherwise the key stays present with
  // null.
  if (calc.ended())
    j["exitCode"] = calc.termination()->exitCode;
  else
    j["exitCode"] = nullptr;
  return j.dump() + "\n";
}

}  // namespace orbivex
