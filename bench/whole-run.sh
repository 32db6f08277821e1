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
#   - peak resident memory (GNU time), beside the program that does nothing;
#   - the floor (planscan_floor): for /T0 to /T3, on tmpfs and on the build
#     directory's file system, into a fresh folder and over the files of a
#     previous run, planscan / the floor in paired rounds, for each way the
#     floor replaces a file (rename over, unlink first, rename aside), and
#     the system calls of each;
#   - the expander against the plain reference one (planscan_expandpaired,
#     pinned like the rounds).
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
            "$tools/planscan_paired" "$tools/planscan_nothing" "$tools/planscan_expandcount" \
            "$tools/planscan_floor" "$tools/planscan_expandpaired"; do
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

# ---------------------------------------------------------------- the floor

data=GAMEMAPS.BS6
[ "$format" = rlew ] && data=MAPTEMP.BS6
inputs=(MAPHEAD.BS6 "$data" PLANSCAN.CFG)
ways=(rename unlink aside)
# Each command in a folder of its own (planscan_paired --apart), with the game
# and, over a previous run, that command's own files.
floorRound() {  # directory map-type [--fresh]
  local directory=$1 type=$2 fresh=()
  [ "${3:-}" = --fresh ] && fresh=(--fresh PSCN)
  rm -f "$directory"/PSCN*
  (cd "$directory" && "$planscan" /G1 '/L*' /C "/T$type" >/dev/null)
  local outputs=() commands=(planscan "$planscan" /G1 '/L*' /C "/T$type")
  for name in $(cd "$directory" && ls PSCN*); do
    outputs+=("$name" "$(stat -c %s "$directory/$name")")
  done
  for way in planscan "${ways[@]}"; do
    rm -rf "${directory:?}/$way"
    mkdir "$directory/$way"
    (cd "$directory" && cp "${inputs[@]}" PSCN* "$directory/$way")
    [ "$way" = planscan ] && continue
    commands+=(-- "$way" "$tools/planscan_floor" "$way" "${inputs[@]}" --outputs "${outputs[@]}")
  done
  "${pin[@]}" "$tools/planscan_paired" --apart "${fresh[@]}" "$rounds" "$directory" "${commands[@]}" |
    sed 's/^/  /'
  for way in planscan "${ways[@]}"; do rm -rf "${directory:?}/$way"; done
}
calls() {  # directory command...: the system calls of one run over existing files
  local directory=$1
  shift
  (cd "$directory" && strace -f -c -o "$directory/calls" "$@" >/dev/null &&
   awk '$NF == "total" { print $4 }' "$directory/calls")
  rm -f "$directory/calls"
}
echo
echo "planscan / the floor (inputs read once, the same files written safely), $rounds paired rounds:"
for type in 0 1 2 3; do
  for place in ${shm:+"$shm"} "$work"; do
    system=$(df --output=fstype "$place" | tail -1)
    echo "  /T$type on $system, into a fresh folder:"
    floorRound "$place" "$type" --fresh
    echo "  /T$type on $system, over a previous run's files:"
    floorRound "$place" "$type"
  done
done
echo
echo "system calls of one run over existing files (strace -f -c):"
printf '  %-4s %9s %7s %7s %7s\n' type planscan rename unlink aside
for type in 0 1 2 3; do
  rm -f "$work"/PSCN*
  (cd "$work" && "$planscan" /G1 '/L*' /C "/T$type" >/dev/null)
  outputs=()
  for name in $(cd "$work" && ls PSCN*); do
    outputs+=("$name" "$(stat -c %s "$work/$name")")
  done
  printf '  /T%-2s %9d' "$type" "$(calls "$work" "$planscan" /G1 '/L*' /C "/T$type")"
  for way in rename unlink aside; do
    printf ' %7d' "$(calls "$work" "$tools/planscan_floor" "$way" "${inputs[@]}" --outputs "${outputs[@]}")"
  done
  echo
done

echo
echo "the expander / the plain reference expander, paired:"
"${pin[@]}" "$tools/planscan_expandpaired" "${PLANSCAN_BENCH_EXPAND_REPETITIONS:-1000}" 4
