// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The browser back end: the picture on the page's canvas, the keyboard from
// the canvas's key events, the error tone through WebAudio, the help export
// as a download and the clock from performance.now(). The program's waits
// yield to the browser (the build uses asyncify), so the page stays live.
// This header needs no browser header; only the back end's sources do.

#include <memory>

#include "display/platform/platform.h"

namespace orbivex {

// The page must hold a <canvas id="canvas"> (or set Module.canvas); the
// page's script may set Module hooks, all optional:
//   onOrbivexBorder(r, g, b)  the border colour changed
//   onOrbivexEnded()          the program has ended; the last picture stays
//   onOrbivexMessage(text)    a line of the exit report for the console
//   onOrbivexFullscreen()     Alt+Enter was pressed
// and reads Module.orbivexStatus (events, seen, frames, firstFrameAt, ended).
std::unique_ptr<Platform> makeWebPlatform();

}  // namespace orbivex
