// orbivex in the browser: the page's entry point. Builds the calculator on
// the web back end and runs it; the page passes the colour parameters of
// its address (?bg=12&bar=3) as the two words of the command line.

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "display/platform/web/web_platform.h"
#include "shell/calculator.h"

int main(int argc, char** argv) {
  using namespace orbivex;
  const std::vector<std::string> colourArgs(argv + 1, argv + argc);
  std::unique_ptr<Platform> platform = makeWebPlatform();
  Calculator calculator(*platform);
  try {
    return calculator.run(colourArgs);
  } catch (const std::exception& e) {
    platform->consoleMessage(std::string("orbivex: ") + e.what());
  } catch (...) {
    platform->consoleMessage("orbivex: unexpected failure");
  }
  platform->restoreDisplay();
  return 1;
}
