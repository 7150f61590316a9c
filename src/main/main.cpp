// orbivex: entry point. Reads the command line, picks the back end, runs the
// calculator and saves what the options ask for when the run stops.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "headless/headless_platform.h"
#include "platform/key_script.h"
#include "pictures/picture_files.h"
#include "generated/orbivex_version.h"
#include "shell/calculator.h"
#include "shell/csv_trace.h"
#include "shell/options.h"
#include "shell/run_report.h"
#include "shell/station_file.h"
#include "shell/station_io.h"
#include "fields/field_names.h"
#include "fields/input_set.h"
#ifdef ORBIVEX_HAVE_EPHEMERIS
#include <chrono>

#include "ephemeris/moon.h"
#include "ephemeris/place.h"
#include "ephemeris/utc_time.h"
#include "shell/moon_inputs.h"
#endif
#ifdef ORBIVEX_HAVE_SDL
#include "sdl/sdl_platform.h"
#endif

namespace {

using orbivex::kExitBadCommandLine;
using orbivex::kExitNormal;
using orbivex::kExitOutputFailed;

int fail(const std::string& message) {
  std::cerr << "orbivex: " << message << "\n";
  return kExitBadCommandLine;
}

// The inputs of --station and --moon, checked the way the program will
// commit them, before anything is shown. An empty string when all is well,
// else the error.
std::string gatherStartInputs(const orbivex::Options& options, orbivex::InputSet& inputs, std::string& baseline,
                              bool& stationExists) {
  using namespace orbivex;
  if (!options.station.empty()) {
    std::string error;
    std::optional<InputSet> loaded = loadStationFile(options.station, stationExists, error);
    if (!loaded) return options.station + ": " + error;
    inputs = *loaded;
  }
  if (!options.moon.empty() || !options.at.empty()) {
#ifdef ORBIVEX_HAVE_EPHEMERIS
    if (options.moon.empty()) return "--at needs --moon";
    std::string error;
    const std::optional<GeoPosition> place = parsePlace(options.moon, error);
    if (!place) return "--moon: " + error;
    double julianDay = 0;
    if (options.at.empty()) {
      const auto now = std::chrono::system_clock::now().time_since_epoch();
      julianDay = julianDayFromUnixSeconds(std::chrono::duration<double>(now).count());
    } else {
      const std::optional<double> when = parseUtcTime(options.at, error);
      if (!when) return "--at: " + error;
      julianDay = *when;
    }
    std::vector<std::string> notes;
    const InputSet moon = moonInputs(moonView(*place, julianDay), notes);
    for (const std::string& note : notes) std::cerr << "orbivex: --moon: " << note << "\n";
    inputs.values.insert(inputs.values.end(), moon.values.begin(), moon.values.end());
#else
    return "this build has no Moon ephemeris (--moon, --at)";
#endif
  }
  // A dry run on a state of its own: a value the keyboard would refuse is
  // found before the program shows anything.
  FieldState fields;
  try {
    if (const auto refused = checkInputs(inputs, fields)) {
      const std::string key(fieldName(refused->field).name);
      const std::string source = options.station.empty() ? std::string("--moon") : options.station;
      return source + ": key \"" + key + "\": " + exactNumberText(refused->value) + " is outside the limits " +
             refused->limits;
    }
  } catch (const ArithmeticFault&) {
    return (options.station.empty() ? std::string("--moon") : options.station) +
           ": the values lead to an arithmetic fault";
  }
  baseline = stationText(fields);
  return "";
}

bool writeTextFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orbivex;
  const Options options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options.error.empty()) return fail(options.error + " (try --help)");
  if (options.help) {
    std::cout << usageText();
    return 0;
  }
  if (options.version) {
    std::cout << "orbivex " << kOrbivexVersion << "\n";
    return 0;
  }

  std::string notation = options.keys;
  if (!options.keysFile.empty()) {
    std::ifstream in(options.keysFile, std::ios::binary);
    if (!in) return fail("cannot read the key script " + options.keysFile);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string fileText = buffer.str();
    for (char c : fileText)
      if (c != '\n' && c != '\r') notation += c;
  }
  const KeyScript script = parseKeyScript(notation);
  if (!script.error.empty()) return fail(script.error);

  InputSet startInputs;
  std::string stationBaseline;
  bool stationExists = false;
  if (const std::string error = gatherStartInputs(options, startInputs, stationBaseline, stationExists);
      !error.empty())
    return fail(error);
  CsvTrace trace;
  if (!options.csv.empty()) {
    std::string error;
    if (!trace.open(options.csv, error)) return fail("cannot write " + options.csv + ": " + error);
  }

  std::unique_ptr<Platform> platform;
  if (options.headless) {
    platform = std::make_unique<HeadlessPlatform>(script.events);
  } else {
#ifdef ORBIVEX_HAVE_SDL
    SdlOptions sdl;
    sdl.scale = options.scale;
    sdl.fullscreen = options.fullscreen;
    sdl.initialKeys = script.events;
    platform = makeSdlPlatform(sdl);
#else
    return fail("this build has no window support; run with --headless");
#endif
  }

  Calculator calculator(*platform);
  calculator.setStartInputs(startInputs);
  if (!options.csv.empty())
    calculator.setRecalculationObserver(
        [&trace](const FieldState& fields, const CalcState& calc) { trace.row(fields, calc); });
  const int status = calculator.run(options.colourArgs);

  bool written = true;
  if (!options.csv.empty() && !trace.close()) {
    std::cerr << "orbivex: cannot write " << options.csv << "\n";
    written = false;
  }
  if (!options.station.empty() && calculator.endedByUser()) {
    const std::string text = stationText(calculator.fields());
    if (!stationExists || text != stationBaseline) {
      std::string error;
      if (!saveStationFile(options.station, text, error)) {
        // The file is as it was; the station is not lost either.
        std::cerr << "orbivex: cannot save the station to " << options.station << ": " << error
                  << "; its inputs were:\n"
                  << text;
        written = false;
      }
    }
  }
  if (!options.screenshot.empty() && !writePicturePng(platform->vga(), options.screenshot)) {
    std::cerr << "orbivex: cannot write " << options.screenshot << "\n";
    written = false;
  }
  if (!options.text.empty() && !writeTextFile(options.text, screenTextUtf8(platform->vga()))) {
    std::cerr << "orbivex: cannot write " << options.text << "\n";
    written = false;
  }
  if (!options.report.empty() && !writeTextFile(options.report, stateReportJson(calculator, *platform))) {
    std::cerr << "orbivex: cannot write " << options.report << "\n";
    written = false;
  }
  if (status != 0) return status;
  return written ? kExitNormal : kExitOutputFailed;
}
