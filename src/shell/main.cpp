// orbivex: entry point. Reads the command line, picks the back end, runs the
// calculator and saves what the options ask for when the run stops.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "display/platform/headless/headless_platform.h"
#include "display/platform/key_script.h"
#include "display/platform/picture_files.h"
#include "orbivex_version.h"
#include "shell/calculator.h"
#include "shell/options.h"
#include "shell/run_report.h"
#ifdef ORBIVEX_HAVE_SDL
#include "display/platform/sdl/sdl_platform.h"
#endif

namespace {

constexpr int kBadCommandLine = 2;
constexpr int kOutputFailed = 1;

// Returns the exit status along with printing the message, so that main can leave with a single
// return statement.
int fail(const std::string& message) {
  std::cerr << "orbivex: " << message << "\n";
  return kBadCommandLine;
}

bool writeTextFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  // Closing flushes what is still buffered, so a write that fails only then, as on a full disk,
  // still shows in the stream state tested next.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orbivex;
  const Options options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  // The error is tested before help and version: "--help --bogus" prints the error and exits with
  // 2.
  if (!options.error.empty()) return fail(options.error + " (try --help)");
  if (options.help) {
    std::cout << usageText();
    return 0;
  }
  if (options.version) {
    std::cout << "orbivex " << kOrbivexVersion << "\n";
    return 0;
  }

  // The file's keystrokes follow those of --keys: "F100" and a file with <Enter> and <F5> on two
  // lines give F100<Enter><F5>.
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
  // The script is checked before a platform is made, so a mistake in it ends the program without
  // opening a window.
  if (!script.error.empty()) return fail(script.error);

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

  // The platform is declared before the calculator and so is destroyed after it. It must also last
  // past the run, because the outputs below read its picture.
  Calculator calculator(*platform);
  const int status = calculator.run(options.colourArgs);

  // A failed output does not stop the later ones; it is only remembered for the exit status.
  bool written = true;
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
  // The run's own status takes precedence: if the run returns 200 and the screenshot fails too,
  // the exit status is 200, not 1.
  if (status != 0) return status;
  return written ? 0 : kOutputFailed;
}
