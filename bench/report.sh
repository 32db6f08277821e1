#!/usr/bin/env bash
# Every figure the performance goals are judged by, in one command: the whole
# run beside its floor, the system calls and the expander (whole-run.sh), the
# PNG images (images.sh) and, where Chromium and the node packages of
# tests/browser are there, the page (view-page.sh). Each part says what it
# measures; the environment variables of each (PLANSCAN_BENCH_CPU,
# PLANSCAN_BENCH_ROUNDS, PLANSCAN_BENCH_BUILD ...) apply here too.
#
#   bench/report.sh [carmack|rlew]
set -euo pipefail
cd "$(dirname "$0")/.."
# What whole-run.sh needs, built; no benchmark of run.sh is run here.
bench/run.sh --benchmark_filter=none-at-all >/dev/null 2>&1 || true
echo "== whole run, floor, system calls and expander"
bench/whole-run.sh "${1:-carmack}"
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
