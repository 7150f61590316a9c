// SPDX-License-Identifier: GPL-2.0-or-later
// orbivex in the browser: the page's entry point. Builds the web back end
// and runs the page's program on it; the page passes the colour parameters
// of its address (?bg=12&bar=3) as the two words of the command line.

#include <memory>
#include <string>
#include <vector>

#include "page/page_run.h"
#include "web/web_platform.h"

int main(int argc, char** argv) {
  const std::vector<std::string> colourArgs(argv + 1, argv + argc);
  std::unique_ptr<orbivex::Platform> platform = orbivex::makeWebPlatform();
  return orbivex::runPage(*platform, colourArgs);
}
