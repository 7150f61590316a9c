// SPDX-License-Identifier: GPL-2.0-or-later
// Speed of one row of the results trace, to set against a commit's
// recalculation with its redraw (bench_screen.cpp).

#include <benchmark/benchmark.h>

#include <string>

#include "calc/calc_state.h"
#include "calc/fault_check.h"
#include "fields/field_table.h"
#include "fields/results.h"
#include "shell/csv_trace.h"

namespace {

using namespace orbivex;

// The text of one row of the start-up state, whose results are all
// computed figures of many digits.
void BM_CsvTraceRow(benchmark::State& state) {
  FieldState fields;
  CalcState calc;
  FaultMonitor monitor;
  computeResults(0, fields, calc, monitor, field::kFrequency);
  long n = 0;
  std::string row;
  for (auto _ : state) {
    row.clear();
    CsvTrace::appendRow(row, ++n, fields, calc, Recalculation::Commit);
    benchmark::DoNotOptimize(row.data());
  }
}
BENCHMARK(BM_CsvTraceRow)->Unit(benchmark::kMicrosecond);

}  // namespace
