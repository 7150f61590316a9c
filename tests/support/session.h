// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A whole calculator session on the headless back end, for the shell tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "headless/headless_platform.h"
#include "platform/rom_font.h"
#include "shell/calculator.h"
#include "support/picture_reading.h"

namespace orbivex::testing {

// The failure a session can be started with besides an arithmetic fault
// (see the constructor taking a FaultInjection): no memory for the help
// text at start-up.
enum class InjectedFault { None, NoMemory };

struct Session {
  explicit Session(const std::string& keys, std::vector<std::string> args = {},
                   InjectedFault fault = InjectedFault::None, std::function<void(Session&)> onIdle = {}) {
    if (fault == InjectedFault::NoMemory) calc.injectOutOfMemory();
    start(keys, args, onIdle);
  }
  // A session whose arithmetic fails in the given step.
  Session(const std::string& keys, const FaultInjection& fault) {
    calc.injectFault(fault);
    start(keys, {}, {});
  }

  void start(const std::string& keys, const std::vector<std::string>& args, std::function<void(Session&)> onIdle) {
    platform.setEchoConsole(false);
    if (onIdle) platform.setIdleObserver([this, onIdle] { onIdle(*this); });
    const bool parsed = platform.addScript(keys);
    EXPECT_TRUE(parsed) << "bad key script: " << keys;
    status = calc.run(args);
  }

  // `count` cells of a row as the read-back sees them (00h as a blank).
  std::string cells(int column, int row, int count) const {
    return test_support::cellsText(platform.vga(), column, row, count);
  }
  // Text drawn by XOR onto a fill of colour `fill` (the bars, the crash
  // report): a pixel counts as set where it differs from the fill.
  std::string textOn(int column, int row, int count, std::uint8_t fill) const {
    std::string s;
    for (int c = column; c < column + count; ++c) {
      GlyphPattern pattern{};
      for (int j = 0; j < screen::kCellHeight; ++j)
        for (int p = 0; p < screen::kCellWidth; ++p)
          if (px(screen::kCellWidth * c + p, screen::kCellHeight * row + j) != fill)
            pattern[j] |= static_cast<std::uint8_t>(0x80 >> p);
      const auto found = glyphOf(pattern);
      s += !found ? '?' : *found == 0 ? ' ' : static_cast<char>(*found);
    }
    return s;
  }
  std::string row(int r) const { return cells(0, r, 80); }
  double field(FieldId f) const { return calc.fields().fieldValues[static_cast<std::size_t>(f)]; }
  std::uint8_t px(int x, int y) const { return platform.vga().pixel(x, y); }

  HeadlessPlatform platform;
  Calculator calc{platform};
  int status = -1;
};

}  // namespace orbivex::testing
