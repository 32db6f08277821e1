#!/usr/bin/env bash
# The figures of the PNG images: planscan-view --png over the generated
# 11-level episode of the whole-run figure (64 x 64 levels, the shipped
# configuration), at the default cell size, without and with --legend.
#
#   - the encoder against stb_image_write's (every filter tried on every
#     row), in process, on the images the program wrote: time for the 11
#     images and their bytes (planscan_pngpaired);
#   - with PLANSCAN_BENCH_OLD_VIEW naming another planscan-view (say, one
#     built before a change), the whole --png runs of the two, in paired
#     rounds (planscan_paired).
#
#   bench/images.sh
# Builds what it needs in build-bench unless PLANSCAN_BENCH_BUILD names
# another build directory. PLANSCAN_BENCH_ROUNDS sets the paired rounds (50),
# PLANSCAN_BENCH_CPU pins them to one processor (taskset).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PLANSCAN_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DPLANSCAN_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target planscan-view planscan_benchgame planscan_pngpaired \
  planscan_paired >/dev/null
build=$(cd "$build" && pwd)
view=$build/src/view/planscan-view
tools=$build/bench
rounds=${PLANSCAN_BENCH_ROUNDS:-50}
pin=()
[ -n "${PLANSCAN_BENCH_CPU:-}" ] && pin=(taskset -c "$PLANSCAN_BENCH_CPU")

work=$(mktemp -d -p "$build" images.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/game"
"$tools/planscan_benchgame" "$work/game" carmack
cp config/PLANSCAN.CFG "$work/game/PLANSCAN.CFG"

for legend in "" --legend; do
  options=(-e 1 --png images ${legend:+"$legend"} game)
  (cd "$work" && rm -rf images && "$view" "${options[@]}")
  echo "the images of planscan-view ${options[*]}:"
  "${pin[@]}" "$tools/planscan_pngpaired" "$rounds" "$work"/images/*.png
  if [ -n "${PLANSCAN_BENCH_OLD_VIEW:-}" ]; then
    echo "  whole runs, $rounds paired rounds:"
    "${pin[@]}" "$tools/planscan_paired" "$rounds" "$work" \
      old "$(realpath "$PLANSCAN_BENCH_OLD_VIEW")" "${options[@]}" -- new "$view" "${options[@]}" |
      sed 's/^/  /'
  fi
done
