#!/usr/bin/env bash
# Replays corpora through the replay programs in a coverage build and prints
# the line and branch coverage of the program's code, per target.
#
#   fuzz/coverage.sh <build directory> <corpus directory>...
#
# Each corpus directory is named after its target (plane, mapheader, level,
# config, run, view, reach or diff), or holds one subdirectory per target (as the seeds do).
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 <build directory> <corpus directory>..." >&2
  exit 2
fi
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$(mkdir -p "$1" && cd "$1" && pwd)"
shift

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  CXX="${CXX:-clang++}" cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Debug \
    -DPLANSCAN_BUILD_FUZZERS=ON -DPLANSCAN_FUZZ_COVERAGE=ON -DPLANSCAN_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build_dir" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target replay_plane replay_mapheader replay_level \
  replay_config replay_run replay_view replay_reach replay_diff >/dev/null

profdata="$(command -v llvm-profdata || command -v llvm-profdata-14)"
cov="$(command -v llvm-cov || command -v llvm-cov-14)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

for target in plane mapheader level config run view reach diff; do
  corpora=()
  for corpus in "$@"; do
    if [ "$(basename "$corpus")" = "$target" ]; then corpora+=("$corpus")
    elif [ -d "$corpus/$target" ]; then corpora+=("$corpus/$target"); fi
  done
  [ ${#corpora[@]} -eq 0 ] && continue
  raw="$build_dir/coverage-$target.profraw"
  LLVM_PROFILE_FILE="$raw" "$build_dir/fuzz/replay_$target" "${corpora[@]}" 2>/dev/null
  "$profdata" merge -sparse "$raw" -o "$build_dir/coverage-$target.profdata"
  echo "== $target (${corpora[*]})"
  "$cov" report "$build_dir/fuzz/replay_$target" -instr-profile="$build_dir/coverage-$target.profdata" \
    "$source_dir/src" | sed "s|$source_dir/||"
done
