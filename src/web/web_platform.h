// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The browser back end: the picture on the page's canvas, the keyboard from
// the canvas's key events, the error tone through WebAudio, the help export
// as a download and the clock from performance.now(). The program's waits
// yield to the browser (the build uses asyncify), so the page stays live.
// This header needs no browser header; only the back end's sources do.

#include <memory>

#include "platform/platform.h"

namespace orbivex {

// What the page must give and may watch is written at the top of
// web/library_orbivex.js.
std::unique_ptr<Platform> makeWebPlatform();

}  // namespace orbivex
