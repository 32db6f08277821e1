#!/usr/bin/env bash
# planscan-view's figures on the largest game the format holds (six episodes
# of fifteen 64 x 64 levels, every map cell of a level a different value, an
# object on every other cell: planscan_benchgame DIR carmack largest N), with
# the shipped configuration, on tmpfs:
#
#   - each job (the page, --json, --png; --diff of two such games and
#     --check where this planscan-view has them) against the plain reading of
#     its levels plus writing its output (planscan_viewbound), in paired
#     rounds on one CPU (goal: <= 1.5);
#   - the same jobs on 1, 11 and 90 levels: the cost of a level, from 1 to
#     11 levels and from 11 to 90, which stays the same when the cost is
#     linear in the levels;
#   - the page of the 90 levels in headless Chromium (tests/browser/bench.js):
#     first paint (goal <= 150 ms), level switch (goal <= 4 ms), where node,
#     Chromium and the packages of tests/browser are there.
#
#   bench/view-figures.sh
# The build directory is build-bench unless PLANSCAN_BENCH_BUILD names
# another (bench/run.sh builds it). PLANSCAN_BENCH_VIEW_ROUNDS sets the
# paired rounds (60), PLANSCAN_BENCH_CPU the processor (2 unless set),
# PLANSCAN_BENCH_VIEW another planscan-view to measure.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${PLANSCAN_BENCH_BUILD:-build-bench}" && pwd)
rounds=${PLANSCAN_BENCH_VIEW_ROUNDS:-60}
view=${PLANSCAN_BENCH_VIEW:-$build/src/view/planscan-view}
tools=$build/bench
for tool in "$view" "$tools/planscan_benchgame" "$tools/planscan_paired" "$tools/planscan_viewbound"; do
  [ -x "$tool" ] || { echo "no $tool: run bench/run.sh first" >&2; exit 1; }
done
pin=(taskset -c "${PLANSCAN_BENCH_CPU:-2}")
place=/dev/shm
[ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ] || place=$build
work=$(mktemp -d -p "$place" planscan-view-figures.XXXXXX)
trap 'rm -rf "$work"' EXIT

help=$("$view" --help)
has() { grep -q -e "$1" <<<"$help"; }

game() {  # folder levels [variant]: the first levels of the largest game
  mkdir -p "$1"
  "$tools/planscan_benchgame" "$1" carmack largest "$2" "${3:-0}"
  cp config/PLANSCAN.CFG "$1/PLANSCAN.CFG"
}

# The names and sizes a job wrote, for the bound: a file, every file of a
# folder, or "-" with the size of what it printed.
outputsOf() {  # path...
  local path
  for path in "$@"; do
    if [ -d "$work/$path" ]; then
      for name in "$work/$path"/*; do
        printf '%s %s ' "$path/$(basename "$name")" "$(stat -c %s "$name")"
      done
    else
      printf '%s %s ' "$path" "$(stat -c %s "$work/$path")"
    fi
  done
}

# One job: run once to learn its outputs, then paired against the bound.
job() {  # label levels games-to-read output command...
  local label=$1 levels=$2 games=$3 output=$4
  shift 4
  local outputs
  rm -rf "${work:?}/out"
  mkdir -p "$work/out"
  # A status of 1 is the job's own answer (--check's findings, say).
  if [ "$output" = - ]; then
    (cd "$work" && "$@" >out/stdout) || [ $? -eq 1 ]
    outputs="- $(stat -c %s "$work/out/stdout")"
  else
    (cd "$work" && "$@" >/dev/null) || [ $? -eq 1 ]
    # shellcheck disable=SC2086
    outputs=$(outputsOf $output)
  fi
  # shellcheck disable=SC2086
  local result
  result=$("${pin[@]}" "$tools/planscan_paired" "$rounds" "$work" \
    view "$@" -- bound "$tools/planscan_viewbound" $games --outputs $outputs)
  local viewMs boundMs ratio
  viewMs=$(awk '$1 == "view" && $3 == "ms" { print $2 }' <<<"$result")
  boundMs=$(awk '$1 == "bound" && $3 == "ms" { print $2 }' <<<"$result")
  ratio=$(sed -n 's/.*view \/ bound: //p' <<<"$result")
  printf '  %-8s %2d levels: %8.2f ms, bound %7.2f ms; view / bound %s\n' \
    "$label" "$levels" "$viewMs" "$boundMs" "$ratio"
  times[$label.$levels]=$viewMs
}
declare -A times=()

echo "planscan-view against the plain reading of its levels plus writing its output," \
     "$rounds paired rounds (goal: <= 1.5):"
for levels in 1 11 90; do
  game "$work/g$levels" "$levels"
  job page "$levels" "g$levels" out/page.html "$view" -q -o out/page.html "g$levels"
  job --json "$levels" "g$levels" - "$view" --json "g$levels"
  job --png "$levels" "g$levels" out/png "$view" -q --png out/png "g$levels"
  if has --check; then
    job --check "$levels" "g$levels" - "$view" --check "g$levels"
  fi
  if has --diff; then
    # The second game differs in every cell.
    game "$work/h$levels" "$levels" 1
    job --diff "$levels" "g$levels h$levels" - "$view" --diff "h$levels" "g$levels"
  fi
done
has --check || echo "  --check: not in this planscan-view"
has --diff || echo "  --diff: not in this planscan-view"

echo
echo "the cost of a level (ms), from 1 to 11 levels and from 11 to 90:"
for label in page --json --png --check --diff; do
  [ -n "${times[$label.1]:-}" ] || continue
  printf '  %-8s %.3f  %.3f\n' "$label" \
    "$(echo "(${times[$label.11]} - ${times[$label.1]}) / 10" | bc -l)" \
    "$(echo "(${times[$label.90]} - ${times[$label.11]}) / 79" | bc -l)"
done

echo
echo "the page of the 90 levels in headless Chromium:"
if command -v node >/dev/null && command -v chromium >/dev/null &&
   [ -d tests/browser/node_modules ]; then
  mkdir -p "$work/pages"
  "$view" -o "$work/pages/largest.html" "$work/g90" >/dev/null
  node tests/browser/bench.js "$work/pages" "${PLANSCAN_BENCH_PAGE_ROUNDS:-5}"
else
  echo "  skipped: the page needs node, chromium and npm ci in tests/browser"
fi
