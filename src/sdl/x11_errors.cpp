// SPDX-License-Identifier: GPL-2.0-or-later
#include "sdl/x11_errors.h"

#include <dlfcn.h>

#if __has_include(<X11/Xlib.h>) && __has_include(<X11/Xproto.h>)
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#define ORBIVEX_HAVE_XLIB 1
#endif

namespace orbivex {

#ifdef ORBIVEX_HAVE_XLIB

namespace {

XErrorHandler previousHandler = nullptr;

int filterError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

bool filterX11ErrorsOfGoneWindows() {
  static bool installed = false;
  if (installed) return true;
  // The library SDL uses, by the name SDL loads it by (the same copy when
  // SDL is linked to it). The handle is kept: the library, and the handler
  // set in it, stay for the whole run.
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!x11) return false;
  using SetHandler = XErrorHandler (*)(XErrorHandler);
  auto set = reinterpret_cast<SetHandler>(dlsym(x11, "XSetErrorHandler"));
  if (!set) {
    dlclose(x11);
    return false;
  }
  // Xlib hands back its default handler when none was set before.
  previousHandler = set(&filterError);
  installed = true;
  return true;
}

#else

bool filterX11ErrorsOfGoneWindows() { return false; }

#endif

}  // namespace orbivex
