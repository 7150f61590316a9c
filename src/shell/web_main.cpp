// orbivex in the browser: the page's entry point. Builds the calculator on
// the web back end and runs it; the page passes the colour parameters of
// its address (?bg=12&bar=3) as the two words of the command line.

#include <memory>
#include <string>
#include <vector>

#include "display/platform/web/web_platform.h"
#include "shell/calculator.h"
#include "shell/exit_report.h"

namespace {

// The run-time error shown for a C++ exception that nothing inside the
// program caught. Natively such an exception ends the process; in a page it
// would leave a dead picture, so it ends the program through the exit
// report like every other run-time error, at a fixed address.
constexpr int kUncaughtException = 217;

}  // namespace

int main(int argc, char** argv) {
  using namespace orbivex;
  const std::vector<std::string> colourArgs(argv + 1, argv + argc);
  std::unique_ptr<Platform> platform = makeWebPlatform();
  Calculator calculator(*platform);
  try {
    return calculator.run(colourArgs);
  } catch (...) {
    const bool graphicsReady = platform->vga().videoMode() == VgaAdapter::kGraphicsMode;
    showExitReport(calculator.display(), Termination{kUncaughtException, ErrorAddress{}}, graphicsReady);
    return kUncaughtException;
  }
}
