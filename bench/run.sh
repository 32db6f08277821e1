#!/usr/bin/env bash
# Builds the benchmarks and the program (Release, -O2) and runs the
# benchmarks. Extra arguments go to the benchmark executable, e.g.
# --benchmark_filter=expand or --benchmark_repetitions=5. The other scripts
# here (bound.sh, whole-run.sh, instructions.sh) use what this builds.
#
#   bench/run.sh [benchmark arguments]
# The build directory is build-bench unless PLANSCAN_BENCH_BUILD names another.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PLANSCAN_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DPLANSCAN_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target planscan planscan_bench planscan_expandcount \
  planscan_benchgame planscan_baseline planscan_floor planscan_expandpaired planscan_paired planscan_nothing \
  planscan_bound planscan_viewbound planscan-view >/dev/null
"$build/bench/planscan_bench" "$@"
