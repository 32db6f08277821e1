#!/usr/bin/env bash
# The goals of a whole run: planscan /G1 /L* /C /T1 over the generated
# eleven-level episode and the shipped configuration, against the least run
# that does the work (planscan_bound), in paired rounds on one CPU:
#
#   - on tmpfs (/dev/shm), into a fresh folder (goal <= 1.08);
#   - on the build directory's file system (a disk one: ext4 here), each
#     program replacing the files of its own previous run (goal <= 1.05);
#   - system calls of a run over existing files (strace -f -c; goal <= 1.2),
#     and of a run into a folder without them;
#   - page faults and peak resident memory of a run (GNU time), beside the
#     bound's.
#
#   bench/bound.sh [carmack|rlew]
# The build directory is build-bench unless PLANSCAN_BENCH_BUILD names
# another (bench/run.sh builds it). PLANSCAN_BENCH_ROUNDS sets the paired
# rounds (300), PLANSCAN_BENCH_CPU the processor they are pinned to (taskset;
# 2 unless set), PLANSCAN_BENCH_PROGRAM another planscan to measure and
# PLANSCAN_BENCH_OTHER a second planscan timed in the same rounds (an earlier
# build, say). Needs strace and GNU time.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${PLANSCAN_BENCH_BUILD:-build-bench}" && pwd)
format=${1:-carmack}
rounds=${PLANSCAN_BENCH_ROUNDS:-300}
planscan=${PLANSCAN_BENCH_PROGRAM:-$build/planscan}
other=${PLANSCAN_BENCH_OTHER:-}
tools=$build/bench
for tool in "$planscan" ${other:+"$other"} "$tools/planscan_benchgame" "$tools/planscan_paired" \
            "$tools/planscan_bound"; do
  [ -x "$tool" ] || { echo "no $tool: run bench/run.sh first" >&2; exit 1; }
done
for tool in strace /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
pin=(taskset -c "${PLANSCAN_BENCH_CPU:-2}")
run=(/G1 '/L*' /C /T1)
data=GAMEMAPS.BS6
[ "$format" = rlew ] && data=MAPTEMP.BS6
inputs=(MAPHEAD.BS6 "$data" PLANSCAN.CFG)

work=$(mktemp -d -p "$build" bound.XXXXXX)
shm=""
[ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ] && shm=$(mktemp -d -p /dev/shm planscan-bound.XXXXXX)
trap 'rm -rf "$work" ${shm:+"$shm"}' EXIT

# The game in the folder, one run of planscan, and the names and sizes of
# what it wrote for the bound.
"$tools/planscan_benchgame" "$work" "$format"
cp config/PLANSCAN.CFG "$work/PLANSCAN.CFG"
(cd "$work" && "$planscan" "${run[@]}" >/dev/null)
outputs=()
for name in $(cd "$work" && ls PSCN*); do
  outputs+=("$name" "$(stat -c %s "$work/$name")")
done
echo "episode: $format planes, $(( ${#outputs[@]} / 2 )) output files," \
     "$(cd "$work" && du -cb PSCN* | tail -1 | cut -f1) bytes"

# Every command in a folder of its own (planscan_paired --apart) holding the
# game and, unless fresh, the files of a run.
round() {  # directory [--fresh]
  local directory=$1 fresh=()
  [ "${2:-}" = --fresh ] && fresh=(--fresh PSCN)
  local commands=(planscan "$planscan" "${run[@]}")
  [ -n "$other" ] && commands+=(-- other "$other" "${run[@]}")
  commands+=(-- bound "$tools/planscan_bound" "${inputs[@]}" --outputs "${outputs[@]}")
  for name in planscan bound other; do
    rm -rf "${directory:?}/$name"
    mkdir "$directory/$name"
    (cd "$work" && cp "${inputs[@]}" PSCN* "$directory/$name")
  done
  "${pin[@]}" "$tools/planscan_paired" --apart "${fresh[@]}" "$rounds" "$directory" "${commands[@]}"
  for name in planscan bound other; do rm -rf "${directory:?}/$name"; done
}
if [ -n "$shm" ]; then
  cp "$work"/* "$shm"
  echo "on tmpfs, into a fresh folder, $rounds paired rounds (goal: planscan / bound <= 1.08):"
  round "$shm" --fresh
else
  echo "on tmpfs: /dev/shm is not a tmpfs here"
fi
echo "on $(df --output=fstype "$work" | tail -1), replacing the last run's files, $rounds paired rounds" \
     "(goal: planscan / bound <= 1.05):"
round "$work"

calls() {  # folder command...: the system calls of one run in folder
  local folder=$1
  shift
  (cd "$folder" && strace -f -c -o "$folder/calls" "$@" >/dev/null &&
   awk '$NF == "total" { print $4 }' "$folder/calls")
  rm -f "$folder/calls"
}
freshFolder=$(mktemp -d -p "$work" fresh.XXXXXX)
(cd "$work" && cp "${inputs[@]}" "$freshFolder")
for folder in "$work" "$freshFolder"; do
  if [ "$folder" = "$work" ]; then
    echo "system calls over existing files on $(df --output=fstype "$work" | tail -1)" \
         "(strace -f -c; goal <= 1.2):"
  else
    echo "system calls into a folder without the outputs:"
  fi
  mine=$(calls "$folder" "$planscan" "${run[@]}")
  [ "$folder" = "$freshFolder" ] && rm -f "$freshFolder"/PSCN*
  least=$(calls "$folder" "$tools/planscan_bound" "${inputs[@]}" --outputs "${outputs[@]}")
  [ "$folder" = "$freshFolder" ] && rm -f "$freshFolder"/PSCN*
  printf '  planscan %d, bound %d: %.2f\n' "$mine" "$least" "$(echo "$mine / $least" | bc -l)"
  if [ -n "$other" ]; then
    printf '  other %d\n' "$(calls "$folder" "$other" "${run[@]}")"
    [ "$folder" = "$freshFolder" ] && rm -f "$freshFolder"/PSCN*
  fi
done
rm -rf "$freshFolder"  # (inside $work, which the trap removes too)

faults() {  # command...: minor page faults and peak memory of one run
  (cd "$work" && /usr/bin/time -f '%R page faults, %M KiB' "$@" 2>&1 >/dev/null | tail -1)
}
echo "page faults and peak resident memory of a run (GNU time):"
echo "  planscan $(faults "$planscan" "${run[@]}")"
[ -n "$other" ] && echo "  other    $(faults "$other" "${run[@]}")"
echo "  bound    $(faults "$tools/planscan_bound" "${inputs[@]}" --outputs "${outputs[@]}")"
