#!/usr/bin/env bash
# planscan-view's pages in headless Chromium: page size, first draw and level
# switch on a generated six-episode game of 66 levels shaped like the
# game's (tools/shaped_game), with the shipped configuration. Needs Chromium
# and the node packages of tests/browser (npm ci there).
#
#   bench/view-page.sh [rounds]
# The build directory is build-bench unless PLANSCAN_BENCH_BUILD names another.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PLANSCAN_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPLANSCAN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target planscan-view shaped_game >/dev/null
work="$build/view-bench"
rm -rf "$work"
mkdir -p "$work"
"$build/tools/shaped_game" "$work/game" 6 11
mkdir -p "$work/pages"
"$build/src/view/planscan-view" -c config/PLANSCAN.CFG -o "$work/pages/aog.html" "$work/game"
node tests/browser/bench.js "$work/pages" "${1:-5}"
