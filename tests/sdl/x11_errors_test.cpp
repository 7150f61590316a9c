// SPDX-License-Identifier: GPL-2.0-or-later
#include "sdl/x11_errors.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#if __has_include(<X11/Xlib.h>) && __has_include(<X11/Xproto.h>)
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace orbivex {
namespace {

// Stands in for Xlib's default handler, which would print the error and end
// the test with it.
int errorsPassedOn = 0;
int countError(Display*, XErrorEvent*) {
  ++errorsPassedOn;
  return 0;
}

XErrorEvent errorOf(unsigned char code, unsigned char request) {
  XErrorEvent e{};
  e.type = 0;  // X's tag for an error
  e.error_code = code;
  e.request_code = request;
  e.resourceid = 0x400002;
  return e;
}

TEST(X11Errors, AMessageToAGoneWindowIsDroppedAndEveryOtherErrorPassedOn) {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!x11) GTEST_SKIP() << "no X client library here";
  using SetHandler = XErrorHandler (*)(XErrorHandler);
  auto set = reinterpret_cast<SetHandler>(dlsym(x11, "XSetErrorHandler"));
  ASSERT_NE(set, nullptr);

  set(&countError);
  ASSERT_TRUE(filterX11ErrorsOfGoneWindows());
  // Installing again keeps the one filter (which would otherwise pass
  // errors on to itself).
  ASSERT_TRUE(filterX11ErrorsOfGoneWindows());
  // The handler now in place: read by setting Xlib's default for a moment.
  const XErrorHandler installed = set(nullptr);
  set(installed);
  ASSERT_NE(installed, nullptr);
  ASSERT_NE(installed, &countError);

  XErrorEvent wakeUp = errorOf(BadWindow, X_SendEvent);
  EXPECT_EQ(installed(nullptr, &wakeUp), 0);
  EXPECT_EQ(errorsPassedOn, 0) << "a message to a destroyed window must not reach the fatal handler";

  XErrorEvent mapGone = errorOf(BadWindow, X_MapWindow);
  installed(nullptr, &mapGone);
  EXPECT_EQ(errorsPassedOn, 1) << "BadWindow of any other request is a fault of its own";

  XErrorEvent refused = errorOf(BadAccess, X_SendEvent);
  installed(nullptr, &refused);
  EXPECT_EQ(errorsPassedOn, 2) << "any other error of a sent message is passed on";

  XErrorEvent drawing = errorOf(BadMatch, X_PutImage);
  installed(nullptr, &drawing);
  EXPECT_EQ(errorsPassedOn, 3);
  dlclose(x11);
}

}  // namespace
}  // namespace orbivex

#endif
