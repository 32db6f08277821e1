#!/usr/bin/env bash
# Builds the benchmarks (Release, -O2) and runs them. Extra arguments go to
# the benchmark executable, e.g. --benchmark_filter=expand.
#
#   bench/run.sh [benchmark arguments]
# The build directory is build-bench unless PLANSCAN_BENCH_BUILD names another.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PLANSCAN_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DPLANSCAN_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j4 >/dev/null
"$build/bench/planscan_bench" "$@"
