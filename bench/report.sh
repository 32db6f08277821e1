#!/usr/bin/env bash
# Every figure the performance goals are judged by, in one command: the whole
# run against the least run that does the work, its system calls and page
# faults (bound.sh), the expander against the plain reference one,
# planscan-view's jobs on the largest game against the plain reading of their
# levels plus writing their output, per level and in Chromium
# (view-figures.sh), the PNG encoder (images.sh) and, where Chromium and the
# node packages of tests/browser are there, the page of a game shaped like
# the real one (view-page.sh). Each part says what it
# measures; the environment variables of each (PLANSCAN_BENCH_CPU,
# PLANSCAN_BENCH_ROUNDS, PLANSCAN_BENCH_BUILD, PLANSCAN_BENCH_OTHER ...) apply
# here too. bench/whole-run.sh gives the diagnostics beside them
# (instructions, the floor's ways of replacing a file, every map type).
#
#   bench/report.sh [carmack|rlew]
set -euo pipefail
cd "$(dirname "$0")/.."
# What the scripts need, built; no benchmark of run.sh is run here.
bench/run.sh --benchmark_filter=none-at-all >/dev/null 2>&1 || true
build=$(cd "${PLANSCAN_BENCH_BUILD:-build-bench}" && pwd)
echo "== whole run against the least run that does the work"
bench/bound.sh "${1:-carmack}"
echo
echo "== the expander / the plain reference expander, paired"
taskset -c "${PLANSCAN_BENCH_CPU:-2}" "$build/bench/planscan_expandpaired" \
  "${PLANSCAN_BENCH_EXPAND_REPETITIONS:-1000}" 4
echo
echo "== planscan-view on the largest game"
bench/view-figures.sh
echo
echo "== images"
bench/images.sh
echo
echo "== page"
if command -v node >/dev/null && command -v chromium >/dev/null &&
   [ -d tests/browser/node_modules ]; then
  bench/view-page.sh
else
  echo "skipped: the page needs node, chromium and npm ci in tests/browser"
fi
