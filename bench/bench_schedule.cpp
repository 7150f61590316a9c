// SPDX-License-Identifier: GPL-2.0-or-later
// Speed of the EME schedule: the screen for two weeks at ten-minute steps
// (2,017 moments, both stations: the schedule and its picture), and the
// table --schedule writes for a year at hourly steps.

// The schedule rests on the native ephemeris; without libnova there is
// nothing to measure.
#if __has_include("schedule/schedule.h")

#include <benchmark/benchmark.h>

#include "display/display.h"
#include "emeschedule/schedule_screen.h"
#include "headless/headless_platform.h"
#include "schedule/schedule.h"
#include "shell/schedule_csv.h"
#include "support/schedule_budget.h"

namespace {

using namespace orbivex;

ScheduleRequest jo01abToFn42aa(double hours, double minutes) {
  ScheduleRequest r;
  r.home = {51.0625, 0.0417};     // JO01ab
  r.dx = {42.0208, -71.9583};     // FN42aa
  r.startJulianDay = 2461397.25;  // 2026-12-22 18:00 UTC
  r.spanHours = hours;
  r.stepMinutes = minutes;
  testing::setExampleBudget(r);
  return r;
}

void BM_ScheduleScreenTwoWeeks(benchmark::State& state) {
  HeadlessPlatform platform;
  Display display(platform);
  display.captureRomFont();
  platform.vga().setVideoMode(VgaAdapter::kGraphicsMode);
  const ScheduleRequest r = jo01abToFn42aa(14 * 24, 10);
  const ScheduleHeading h{"JO01ab", "FN42aa", 1296.0, 14 * 24, 10, 0, 0};
  for (auto _ : state) {
    const Schedule s = buildSchedule(r);
    drawScheduleScreen(display, s, h, ScheduleScreenState{});
    benchmark::DoNotOptimize(s.rows.data());
  }
}
BENCHMARK(BM_ScheduleScreenTwoWeeks)->Unit(benchmark::kMillisecond);

void BM_ScheduleCsvYearHourly(benchmark::State& state) {
  const ScheduleRequest r = jo01abToFn42aa(365 * 24, 60);
  for (auto _ : state) {
    const std::string text = scheduleCsv(buildSchedule(r));
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_ScheduleCsvYearHourly)->Unit(benchmark::kMillisecond);

}  // namespace

#endif
