#!/usr/bin/env bash
# Instructions per plane expansion, counted with callgrind. The driver
# expands the 16 generated planes of a style once (a) and then 100 times over
# (b); (b - a) / 1600 is the cost of one plane, with process start and the
# making of the planes taken out.
#
#   bench/instructions.sh [build directory]     (default: build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
driver=$build/bench/planscan_expandcount
if [ ! -x "$driver" ]; then
  echo "no $driver: build with -DPLANSCAN_BUILD_BENCHMARKS=ON first (bench/run.sh does)" >&2
  exit 1
fi
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

few=16
many=1616
instructions() {  # style format planeCount
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$driver" "$1" "$2" "$3" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

printf '%-8s %-8s %12s\n' style format 'instr/plane'
for format in rlew carmack; do
  for style in walls objects noise; do
    a=$(instructions "$style" "$format" $few)
    b=$(instructions "$style" "$format" $many)
    printf '%-8s %-8s %12d\n' "$style" "$format" $(( (b - a) / (many - few) ))
  done
done
