// SPDX-License-Identifier: GPL-2.0-or-later
// orbivex: entry point. Reads the command line, has the run read what it
// names, picks the back end and runs the calculator on it.

#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "generated/orbivex_version.h"
#include "headless/headless_platform.h"
#include "platform/key_script.h"
#include "shell/exit_codes.h"
#include "shell/options.h"
#include "shell/program_run.h"
#ifdef ORBIVEX_HAVE_SDL
#include <dlfcn.h>
#include <unistd.h>

#include "sdl/sdl_platform.h"
#endif

namespace {

using orbivex::kExitBadCommandLine;
using orbivex::kExitNormal;
using orbivex::kHaltNoDisplay;

int fail(const std::string& message) {
  std::cerr << "orbivex: " << message << "\n";
  return kExitBadCommandLine;
}

#ifdef ORBIVEX_HAVE_SDL
// The window back end, loaded from beside the program (a build folder) or
// from where it is installed; null with the reason in `error`.
std::unique_ptr<orbivex::Platform> loadWindowBackEnd(const orbivex::SdlOptions& options, std::string& error) {
  using namespace orbivex;
  std::vector<std::string> places;
  std::string self(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
  if (length <= 0) {
    error = "the program cannot see where it is (/proc/self/exe)";
    return nullptr;
  }
  self.resize(static_cast<std::size_t>(length));
  const std::string folder = self.substr(0, self.rfind('/') + 1);
  places.push_back(folder + kSdlModuleName);
  places.push_back(folder + ORBIVEX_BACKEND_DIR + "/" + kSdlModuleName);
  for (const std::string& place : places) {
    if (access(place.c_str(), F_OK) != 0) continue;
    // Kept loaded to the end of the process: the platform's code lives there.
    void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      const char* reason = dlerror();
      error = reason ? reason : "cannot be loaded";
      return nullptr;
    }
    auto make = reinterpret_cast<SdlModuleEntry>(dlsym(module, kSdlModuleEntry));
    if (!make) {
      error = place + " has no " + kSdlModuleEntry;
      return nullptr;
    }
    return std::unique_ptr<Platform>(make(&options));
  }
  error = std::string(kSdlModuleName) + " is neither beside the program nor in " + places.back();
  return nullptr;
}
#endif

// The back end the options ask for, typing `script` first; kExitNormal, or
// the status to end with (said on standard error).
int openBackEnd(const orbivex::Options& options, const std::vector<orbivex::ScriptEvent>& keys,
                std::unique_ptr<orbivex::Platform>& platform) {
  using namespace orbivex;
  if (options.headless) {
    platform = std::make_unique<HeadlessPlatform>(keys);
    return kExitNormal;
  }
#ifdef ORBIVEX_HAVE_SDL
  SdlOptions sdl;
  sdl.scale = options.scale;
  sdl.fullscreen = options.fullscreen;
  sdl.initialKeys = keys;
  std::string error;
  platform = loadWindowBackEnd(sdl, error);
  if (platform) return kExitNormal;
  std::cerr << "orbivex: the window back end cannot be loaded: " << error
            << "\n(run with --headless to go without a window)\n";
  return kHaltNoDisplay;
#else
  return fail("this build has no window support; run with --headless");
#endif
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orbivex;
  // A reader that goes away (`| head`, a speech synthesiser closed) and a
  // file-size limit (`ulimit -f`) would end the process without a word, the
  // temporary file left and the station lost: as errors of the write that
  // met them they are reported in one line, and what can still be saved is.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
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
  ProgramRun run(options);
  if (const std::optional<int> status = run.prepare()) return *status;
  std::unique_ptr<Platform> platform;
  if (const int halt = openBackEnd(options, run.scriptedKeys(), platform); halt != kExitNormal) return halt;
  return run.run(*platform);
}
