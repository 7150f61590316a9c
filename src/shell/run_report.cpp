#include "shell/run_report.h"

#include <nlohmann/json.hpp>

namespace orbivex {

std::string stateReportJson(const Calculator& calc, const Platform& platform) {
  nlohmann::ordered_json j;
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  for (int f = 1; f <= 47; ++f) fields[std::to_string(f)] = calc.fields().fieldValues[static_cast<std::size_t>(f)];
  j["fields"] = fields;
  nlohmann::ordered_json limits = nlohmann::ordered_json::object();
  for (int k = 1; k <= 28; ++k) limits[std::to_string(k)] = calc.fields().limitsText[static_cast<std::size_t>(k)];
  j["limits"] = limits;
  const SharedState& s = calc.shared();
  j["currentField"] = s.currentField;
  j["lastShownField"] = s.lastShownField;
  j["editColumn"] = calc.shell().editColumn;
  j["insertMode"] = calc.shell().insertMode;
  j["entryPending"] = calc.display().state().entryPending;
  j["antennaType"] = static_cast<int>(s.antennaType);
  j["dopplerActive"] = s.dopplerActive;
  j["helpTop"] = calc.help().helpTop;
  j["bgColourIndex"] = calc.shell().bgColourIndex;
  j["barColourIndex"] = calc.shell().barColourIndex;
  nlohmann::ordered_json palette = nlohmann::ordered_json::array();
  for (std::uint8_t v : platform.vga().palette()) palette.push_back(v);
  j["palette"] = palette;
  j["border"] = platform.vga().border();
  j["moonNoiseTemp"] = calc.calc().moonNoiseTemp;
  j["tones"] = calc.tonesSounded();
  if (calc.ended())
    j["exitCode"] = calc.termination()->exitCode;
  else
    j["exitCode"] = nullptr;
  return j.dump() + "\n";
}

}  // namespace orbivex
