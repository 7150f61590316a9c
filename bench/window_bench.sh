#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The window's idle figures: runs the window end-to-end test
# (tests/e2e/window_e2e.sh) with 10 s idle spans and writes what it
# measured on each screen (CPU in % of one core, wake-ups a second, threads;
# the main screen just after tones) and its peak memory to the report,
# build-bench/window_report.txt (or the file given). Figures, not budgets:
# a busy machine moves them.
# Usage: bench/window_bench.sh [REPORT]     (BENCH_JOBS=N: parallel build jobs, 8 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
report=$(realpath -m "${1:-build-bench/window_report.txt}")
scripts/install-deps.sh test
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-bench -j"${BENCH_JOBS:-8}" --target orbivex orbivex_sdl
mkdir -p "$(dirname "$report")"
{
  echo "orbivex $(git describe --always --dirty 2>/dev/null || echo '(no git)'), $(date -u +%Y-%m-%dT%H:%MZ), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
} >"$report"
ORBIVEX_E2E_IDLE_SECONDS=${ORBIVEX_E2E_IDLE_SECONDS:-10} ORBIVEX_E2E_REPORT="$report" \
  bash tests/e2e/window_e2e.sh build-bench/orbivex
echo "report: $report"
cat "$report"
