// orbivex in the browser: the page's entry point. Builds the calculator on
// the web back end and runs it; the page passes the colour parameters of
// its address (?bg=12&bar=3) as the two words of the command line.

#include <memory>
#include <string>
#include <vector>

#include "web/web_platform.h"
#include "web/web_storage.h"
#include "shell/calculator.h"
#include "shell/exit_report.h"
#include "shell/station_file.h"

namespace {

// A C++ exception that nothing inside the program caught: natively such an
// exception ends the process; in a page it would leave a dead picture, so it
// ends the program through the exit report as run-time error
// kExitUncaughtException, like every other run-time error, at a fixed
// address.

// The station the page keeps in its local storage, in the format of the
// station files.
constexpr const char* kStationKey = "orbivex-station";
constexpr const char* kRejectedStationKey = "orbivex-station-rejected";

// The stored station, checked as a station file is: one that does not load
// (a damaged entry, a value out of its limits) is left out, and the page
// starts from the defaults; the console says why.
orbivex::InputSet storedStation(orbivex::Platform& platform) {
  using namespace orbivex;
  const std::string text = loadStoredText(kStationKey);
  if (text.empty()) return {};
  std::string error;
  std::optional<InputSet> inputs = parseStation(text, error);
  if (inputs) {
    FieldState fields;
    try {
      if (const auto refused = checkInputs(*inputs, fields))
        error = "a value outside its limits " + refused->limits;
    } catch (const ArithmeticFault&) {
      error = "the values lead to an arithmetic fault";
    }
  }
  if (!error.empty()) {
    // The page keeps its station afresh from the first recalculation on; the
    // one refused is set aside rather than lost.
    const bool kept = storeText(kRejectedStationKey, text);
    platform.consoleMessage("orbivex: the stored station is not used: " + error +
                            (kept ? std::string(" (kept as ") + kRejectedStationKey + ")" : std::string()));
    return {};
  }
  return *inputs;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orbivex;
  const std::vector<std::string> colourArgs(argv + 1, argv + argc);
  std::unique_ptr<Platform> platform = makeWebPlatform();
  Calculator calculator(*platform);
  calculator.setStartInputs(storedStation(*platform));
  // Kept after every recalculation, so that closing the page loses nothing.
  std::string kept;
  calculator.setRecalculationObserver([&kept](const FieldState& fields, const CalcState&, Recalculation) {
    std::string text = stationText(fields);
    if (text != kept && storeText(kStationKey, text)) kept = std::move(text);
  });
  try {
    return calculator.run(colourArgs);
  } catch (...) {
    const bool graphicsReady = platform->vga().videoMode() == VgaAdapter::kGraphicsMode;
    showExitReport(calculator.display(), Termination{kExitUncaughtException, ErrorAddress{}}, graphicsReady);
    return kExitUncaughtException;
  }
}
