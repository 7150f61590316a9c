// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// X errors that end the program for nothing.
//
// SDL's X11 back end wakes a thread sleeping in SDL_WaitEventTimeout with a
// message sent to the window over a second connection to the X server. The
// server keeps no order between two connections: a wake-up sent just before
// the window is destroyed (at Alt+X, or when SDL recreates the window for
// OpenGL) can reach it after the destroy, and its BadWindow error waits on
// that connection until SDL closes it at shutdown. Xlib's default error
// handler then prints the error and exits with status 1. A message for a
// window that no longer exists has nobody to read it, so that error is
// dropped here; every other error goes on to the handler in place before.

namespace orbivex {

// Installs the filter in the process's X client library, once; before
// SDL's video starts, so that SDL's own handler, which chains to the one it
// finds, chains to it. False where there is no X client library (nothing
// to filter then).
bool filterX11ErrorsOfGoneWindows();

}  // namespace orbivex
