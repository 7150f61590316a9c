// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The window back end: the picture in a desktop window, the real keyboard,
// the error tone through the sound device and the wall clock. Scripted keys
// (--keys) are typed first; then the keyboard takes over.

#include <memory>
#include <vector>

#include "platform/key_script.h"
#include "platform/platform.h"

namespace orbivex {

struct SdlOptions {
  int scale = 0;  // whole-number window scale; 0 = the largest that fits the desktop
  bool fullscreen = false;
  std::vector<ScriptEvent> initialKeys;
};

std::unique_ptr<Platform> makeSdlPlatform(const SdlOptions& options);

// The back end is a module (orbivex-sdl.so) the entry point loads when it
// opens a window, so that a run without one loads neither it nor SDL. This
// is its one entry: a new platform the caller owns, built as
// makeSdlPlatform builds it.
inline constexpr const char* kSdlModuleName = "orbivex-sdl.so";
inline constexpr const char* kSdlModuleEntry = "orbivexMakeSdlPlatform";
using SdlModuleEntry = Platform* (*)(const SdlOptions* options);

}  // namespace orbivex

extern "C" __attribute__((visibility("default"))) orbivex::Platform* orbivexMakeSdlPlatform(
    const orbivex::SdlOptions* options);
