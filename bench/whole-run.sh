#!/usr/bin/env bash
# The figures of a whole run, in one go: planscan /G1 /L* /C /T1 over a
# generated 11-level episode and the shipped configuration (config/PLANSCAN.CFG),
# beside a process that only writes the same files (same names and sizes, one
# write each, linked as the program is) and a C++ program that does nothing.
#
#   - wall time on tmpfs (/dev/shm) and on the build directory's file system
#     (the files of the run already there, so they are replaced), as the ratio
#     to the baseline in paired rounds (planscan_paired);
#   - user-space instructions (callgrind) of the run and of the same run with
#     /T2, beside the floor: start-up (planscan where no game is found) and the
#     22 plane expansions (planscan_expandcount);
#   - system calls (strace -f -c), beside those of the baseline;
#   - peak resident memory (GNU time), beside the program that does nothing.
#
#   bench/whole-run.sh [carmack|rlew]
# The build directory is build-bench unless PLANSCAN_BENCH_BUILD names
# another; bench/run.sh builds it. PLANSCAN_BENCH_ROUNDS sets the paired
# rounds (300), PLANSCAN_BENCH_CPU pins them to one processor (taskset).
# PLANSCAN_BENCH_PROGRAM names another planscan executable to measure. Needs
# valgrind, strace and GNU time (Debian: apt-get install valgrind strace time).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${PLANSCAN_BENCH_BUILD:-build-bench}" && pwd)
format=${1:-carmack}
rounds=${PLANSCAN_BENCH_ROUNDS:-300}
planscan=${PLANSCAN_BENCH_PROGRAM:-$build/planscan}
tools=$build/bench
for tool in "$planscan" "$tools/planscan_benchgame" "$tools/planscan_baseline" \
            "$tools/planscan_paired" "$tools/planscan_nothing" "$tools/planscan_expandcount"; do
  [ -x "$tool" ] || { echo "no $tool: run bench/run.sh first" >&2; exit 1; }
done
for tool in valgrind strace /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
pin=()
[ -n "${PLANSCAN_BENCH_CPU:-}" ] && pin=(taskset -c "$PLANSCAN_BENCH_CPU")
run=(/G1 '/L*' /C /T1)

work=$(mktemp -d -p "$build" whole-run.XXXXXX)
shm=""
[ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ] && shm=$(mktemp -d -p /dev/shm planscan-whole-run.XXXXXX)
trap 'rm -rf "$work" ${shm:+"$shm"}' EXIT

# The episode and the configuration, then one run, so that the baseline knows
# what to write and the timed runs replace existing files.
layDown() {
  "$tools/planscan_benchgame" "$1" "$format"
  cp config/PLANSCAN.CFG "$1/PLANSCAN.CFG"
  (cd "$1" && "$planscan" "${run[@]}" >/dev/null)
}
layDown "$work"
files=()
for name in $(cd "$work" && ls PSCN*); do
  files+=("$name" "$(stat -c %s "$work/$name")")
done
echo "episode: $format planes, $(( ${#files[@]} / 2 )) output files," \
     "$(cd "$work" && du -cb PSCN* | tail -1 | cut -f1) bytes"

paired() {  # directory
  "${pin[@]}" "$tools/planscan_paired" "$rounds" "$1" \
    planscan "$planscan" "${run[@]}" -- baseline "$tools/planscan_baseline" "${files[@]}"
}
echo
if [ -n "$shm" ]; then
  layDown "$shm"
  echo "wall time on tmpfs, $rounds paired rounds:"
  paired "$shm"
else
  echo "wall time on tmpfs: /dev/shm is not a tmpfs here"
fi
echo "wall time on $(stat -f -c %T "$work") (files replaced), $rounds paired rounds:"
paired "$work"

instructions() {  # directory command...
  local directory=$1
  shift
  # The status is the program's own (a run without a game ends with 1).
  (cd "$directory" && { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null || true; } |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
}
perPlane() {  # style format: instructions of one plane, by difference
  local few many
  few=$(instructions "$work" "$tools/planscan_expandcount" "$1" "$2" 16)
  many=$(instructions "$work" "$tools/planscan_expandcount" "$1" "$2" 116)
  echo $(( (many - few) / 100 ))
}
empty=$(mktemp -d -p "$work" empty.XXXXXX)
startup=$(instructions "$empty" "$planscan" "${run[@]}")
walls=$(perPlane walls "$format")
objects=$(perPlane objects "$format")
floor=$(( startup + 11 * walls + 11 * objects ))
echo
echo "user-space instructions (callgrind):"
printf '  %-24s %10d\n' "planscan ${run[*]}" "$(instructions "$work" "$planscan" "${run[@]}")"
printf '  %-24s %10d\n' "the same with /T2" "$(instructions "$work" "$planscan" /G1 '/L*' /C /T2)"
printf '  %-24s %10d   (start-up %d, 11 x %d wall planes, 11 x %d object planes)\n' \
  floor "$floor" "$startup" "$walls" "$objects"
rm -f "$work"/PSCN*T2?

echo
echo "system calls (strace -f -c):"
total=$(cd "$work" && strace -f -c -o "$work/calls" "$planscan" "${run[@]}" >/dev/null &&
        awk '$NF == "total" { print $4 }' "$work/calls")
baseline=$(cd "$work" && strace -f -c -o "$work/calls" "$tools/planscan_baseline" "${files[@]}" &&
           awk '$NF == "total" { print $4 }' "$work/calls")
printf '  %-10s %5d\n  %-10s %5d\n' planscan "$total" baseline "$baseline"

echo
echo "peak memory (maximum resident set size):"
peak() {  # command...
  (cd "$work" && /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1)
}
printf '  %-10s %5d KiB\n' planscan "$(peak "$planscan" "${run[@]}")" \
  nothing "$(peak "$tools/planscan_nothing")"
