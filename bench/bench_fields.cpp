// SPDX-License-Identifier: GPL-2.0-or-later
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <utility>

#include "calc/antenna.h"
#include "calc/calc_state.h"
#include "fields/field_table.h"
#include "fields/format_value.h"
#include "fields/results.h"

namespace orbivex {
namespace {

// Values and fields as a full redraw of the main screen meets them: plain
// fields across the decades, the frequency, the unit-scaled fields, the
// light-year switch, negatives and the short scientific form.
constexpr std::array<std::pair<double, FieldId>, 16> formatSpread = {{
    {0.0, 1},
    {0.0012, 1},
    {12.345, 1},
    {123.45, 1},
    {1234.5, 1},
    {123456.7, 1},
    {2.5e13, 1},
    {-143.976, 28},
    {1296.0, 20},
    {1000.0, 19},
    {0.5, 22},
    {1.4148e-8, 36},
    {4.2284e-4, 38},
    {945118.0, 29},
    {1.5e10, 29},
    {9.9996, 1},
}};

void BM_FormatValue(benchmark::State& state) {
  FieldState fields;
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [value, field] = formatSpread[i];
    benchmark::DoNotOptimize(formatValue(value, field));
    i = (i + 1) % formatSpread.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatValue);

void BM_FormatValueSingle(benchmark::State& state) {
  FieldState fields;
  const auto& [value, field] = formatSpread[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) benchmark::DoNotOptimize(formatValue(value, field));
  char label[40];
  std::snprintf(label, sizeof label, "%g in field %d", value, field);
  state.SetLabel(label);
}
BENCHMARK(BM_FormatValueSingle)->DenseRange(0, static_cast<int>(formatSpread.size()) - 1);

void BM_ComputeResults(benchmark::State& state) {
  FieldState fields;
  CalcState calc;
  FaultMonitor monitor;
  calc.wavelength = gainToSize(AntennaType::Dish, fields.fieldValues);
  const FieldId committed = static_cast<FieldId>(state.range(0));
  for (auto _ : state) {
    computeResults(committed, fields, calc, monitor, field::kStage1Loss);
    benchmark::DoNotOptimize(fields.fieldValues);
  }
}
// Field 1 (the common path), 20 (also rewrites the antenna limits), 15 (gain to size).
BENCHMARK(BM_ComputeResults)->Arg(1)->Arg(20)->Arg(15);

}  // namespace
}  // namespace orbivex
