#!/usr/bin/env bash
# Builds the fuzz targets in a build directory of their own and runs them all
# at once, each from its seed corpus for a fixed time; fails on any finding.
#
#   fuzz/run-short.sh <build directory> [seconds per target, default 60]
#
# The build directory is configured with clang when it is new. Each target's
# run keeps its new corpus and any finding under <build directory>/fuzz-short.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 <build directory> [seconds per target]" >&2
  exit 2
fi
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$(mkdir -p "$1" && cd "$1" && pwd)"
seconds="${2:-60}"

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  CXX="${CXX:-clang++}" cmake -S "$source_dir" -B "$build_dir" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLANSCAN_BUILD_FUZZERS=ON -DPLANSCAN_BUILD_TESTS=OFF \
    >/dev/null
fi
cmake --build "$build_dir" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target fuzz_seeds \
  fuzz_plane fuzz_mapheader fuzz_level fuzz_config fuzz_run fuzz_view fuzz_reach fuzz_diff >/dev/null

fuzz_dir="$build_dir/fuzz"
work="$build_dir/fuzz-short"
rm -rf "$work"
mkdir -p "$work"

# Every sanitizer report is a finding; leaks included.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# target, longest input, dictionary
targets=(
  "plane 12288 -"
  "mapheader 1024 -"
  "level 24576 -"
  "config 40960 config.dict"
  "run 49152 run.dict"
  "view 49152 -"
  "reach 16388 -"
  "diff 65536 -"
)

# All targets run side by side, each for its full time; every one is waited
# for, so that the logs of all of them are complete when one finds a fault.
pids=()
for entry in "${targets[@]}"; do
  read -r name max_len dictionary <<<"$entry"
  mkdir -p "$work/$name/corpus" "$work/$name/findings"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len"
           -print_final_stats=1 -artifact_prefix="$work/$name/findings/")
  [ "$dictionary" != "-" ] && options+=(-dict="$fuzz_dir/$dictionary")
  echo "fuzz_$name: ${seconds} s from $fuzz_dir/seeds/$name"
  "$fuzz_dir/fuzz_$name" "${options[@]}" "$work/$name/corpus" "$fuzz_dir/seeds/$name" \
    >"$work/$name/log.txt" 2>&1 &
  pids+=($!)
done

failed=()
for index in "${!targets[@]}"; do
  read -r name _ _ <<<"${targets[$index]}"
  status=0
  wait "${pids[$index]}" || status=$?
  if [ "$status" -ne 0 ] || [ -n "$(ls -A "$work/$name/findings")" ]; then
    failed+=("$name")
  fi
  echo "fuzz_$name:"
  grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "$work/$name/log.txt" | tail -2 || true
done

if [ ${#failed[@]} -gt 0 ]; then
  for name in "${failed[@]}"; do
    echo "fuzz_$name found a fault; log: $work/$name/log.txt" >&2
    tail -40 "$work/$name/log.txt" >&2
    ls "$work/$name/findings" >&2
  done
  exit 1
fi
echo "all fuzz targets ran ${seconds} s side by side without a finding"
