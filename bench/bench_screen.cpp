// SPDX-License-Identifier: GPL-2.0-or-later
// Speed of the text renderer, the commit with its full redraw, and whole
// keystrokes and start-ups of the calculator on the headless back end.

#include <benchmark/benchmark.h>

#include <string>

#include "display/display.h"
#include "headless/headless_platform.h"
#include "mainscreen/main_screen.h"
#include "shell/calculator.h"

namespace {

using namespace orbivex;

struct Screen {
  Screen() : display(platform) {
    display.captureRomFont();
    platform.vga().setVideoMode(VgaAdapter::kGraphicsMode);
  }
  HeadlessPlatform platform;
  Display display;
};

void BM_DrawTextFullRow(benchmark::State& state) {
  Screen s;
  const std::string row(80, 'A');
  for (auto _ : state) s.display.drawText(0, 10, row);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawTextFullRow);

void BM_DrawTextWholeScreen(benchmark::State& state) {
  Screen s;
  const std::string row = "Minimum Discernable Signal (MDS) at the RX antenna ... -144.0 dBm  14.15 nV   ";
  for (auto _ : state)
    for (int r = 0; r < 30; ++r) s.display.drawText(0, r, row);
}
BENCHMARK(BM_DrawTextWholeScreen);

void BM_DrawTextAttrRow(benchmark::State& state) {
  Screen s;
  const std::string row(80, '7');
  s.display.setTextAttr(0x04);
  for (auto _ : state) s.display.drawTextAttr(0, 10, row);
}
BENCHMARK(BM_DrawTextAttrRow);

void BM_ReadScreenTextSixCells(benchmark::State& state) {
  Screen s;
  s.display.drawText(24, 17, " 1296.0");
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.display.readScreenText(24, 17, 6));
  }
}
BENCHMARK(BM_ReadScreenTextSixCells);

// One commit of field 20 with every result and the redraw of 41 fields.
void BM_RecalculateWithRedraw(benchmark::State& state) {
  Screen s;
  FieldState fields;
  CalcState calc;
  Navigation nav;
  RepaintState repaint;
  Colours colours;
  FaultMonitor monitor;
  nav.currentField = field::kFrequency;
  MainScreen screen{s.display, fields, calc, nav, repaint, colours, monitor};
  screen.recalculate();
  for (auto _ : state) screen.recalculate();
}
BENCHMARK(BM_RecalculateWithRedraw)->Unit(benchmark::kMicrosecond);

// From construction to the first key wait: start-up, the main screen and
// the first recalculation.
void BM_StartUpToFirstKeyWait(benchmark::State& state) {
  for (auto _ : state) {
    HeadlessPlatform platform;
    Calculator calc(platform);
    benchmark::DoNotOptimize(calc.run({}));
  }
}
BENCHMARK(BM_StartUpToFirstKeyWait)->Unit(benchmark::kMicrosecond);

// A digit typed and committed with Enter, measured per keystroke pair in a
// running calculator (the keys are fed as the program asks for them).
void BM_KeystrokeWithCommit(benchmark::State& state) {
  HeadlessPlatform platform;
  platform.setEchoConsole(false);
  Calculator calc(platform);
  const auto pair = parseKeyScript("F<Home>5<Enter>").events;
  std::size_t fed = 0;
  platform.setPollObserver([&] {
    if (platform.scriptEmpty()) {
      if (!state.KeepRunning()) return;
      platform.addEvents(pair);
      ++fed;
    }
  });
  calc.run({});
  state.SetItemsProcessed(static_cast<std::int64_t>(fed));
}
BENCHMARK(BM_KeystrokeWithCommit)->Unit(benchmark::kMicrosecond);

}  // namespace
