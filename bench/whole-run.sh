#!/usr/bin/env bash
# Times a whole run as a whole process: planscan /G1 /L* /C /T1 over a
# generated 11-level episode, beside a process that only writes the same
# files (same names and sizes, one write each) and a C++ program that does
# nothing. Then the system calls per output file (strace) and the peak
# memory (GNU time). Needs hyperfine, strace and GNU time (/usr/bin/time);
# on Debian: apt-get install hyperfine strace time.
#
#   bench/whole-run.sh [rlew|carmack] [more hyperfine arguments]
# The build directory is build-bench unless PLANSCAN_BENCH_BUILD names
# another; bench/run.sh builds it. PLANSCAN_BENCH_PROGRAM names another
# planscan executable to time, e.g. one linked differently.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${PLANSCAN_BENCH_BUILD:-build-bench}" && pwd)
format=${1:-carmack}
shift || true
planscan=${PLANSCAN_BENCH_PROGRAM:-$build/planscan}
for tool in "$planscan" "$build/bench/planscan_benchgame" "$build/bench/planscan_baseline" \
            "$build/bench/planscan_nothing"; do
  [ -x "$tool" ] || { echo "no $tool: run bench/run.sh first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/planscan_benchgame" "$work" "$format"
cd "$work"
inputs=$(ls)
"$planscan" /G1 '/L*' /C /T1 >/dev/null

# The baseline writes what the run wrote: every file that is not an input.
files=()
for name in $(ls); do
  grep -qxF "$name" <<<"$inputs" || files+=("$name" "$(stat -c %s "$name")")
done
echo "episode: $format planes, $(( ${#files[@]} / 2 )) output files, $(du -cb PSCN* | tail -1 | cut -f1) bytes"

# The machine's load drifts while a benchmark runs, and hyperfine times its
# commands one after the other, so the three are timed in alternating
# rounds and the ratio is taken per round. PLANSCAN_BENCH_ROUNDS sets the
# rounds (10), PLANSCAN_BENCH_RUNS the runs of each command per round (50),
# and PLANSCAN_BENCH_CPU pins the timings to one processor (taskset).
rounds=${PLANSCAN_BENCH_ROUNDS:-10}
runs=${PLANSCAN_BENCH_RUNS:-50}
pin=()
[ -n "${PLANSCAN_BENCH_CPU:-}" ] && pin=(taskset -c "$PLANSCAN_BENCH_CPU")
: >"$work/rounds.csv"
for round in $(seq "$rounds"); do
  "${pin[@]}" hyperfine -N --style none --warmup 5 --runs "$runs" "$@" \
    --export-csv "$work/round.csv" \
    -n planscan "$planscan /G1 /L* /C /T1" \
    -n baseline "$build/bench/planscan_baseline ${files[*]}" \
    -n nothing "$build/bench/planscan_nothing" >/dev/null 2>"$work/hyperfine.err" ||
    { cat "$work/hyperfine.err" >&2; exit 1; }
  tail -n +2 "$work/round.csv" >>"$work/rounds.csv"
done
# CSV columns: command, mean, stddev, median, user, system, min, max (seconds).
awk -F, -v rounds="$rounds" -v runs="$runs" '
  { median[$1, ++n[$1]] = $4; user[$1] += $5; sys[$1] += $6 }
  function middle(values, count,   i, j, t) {
    for (i = 1; i <= count; i++) for (j = i + 1; j <= count; j++)
      if (values[j] < values[i]) { t = values[i]; values[i] = values[j]; values[j] = t }
    return count % 2 ? values[(count + 1) / 2] : (values[count / 2] + values[count / 2 + 1]) / 2
  }
  END {
    printf "%d rounds of %d runs each; per command the median of the round medians:\n", rounds, runs
    split("planscan baseline nothing", names, " ")
    for (k = 1; k <= 3; k++) {
      c = names[k]
      for (i = 1; i <= n[c]; i++) values[i] = median[c, i]
      printf "  %-9s %6.2f ms   (user %.2f ms, system %.2f ms on average)\n", c,
             1000 * middle(values, n[c]), 1000 * user[c] / n[c], 1000 * sys[c] / n[c]
    }
    for (i = 1; i <= n["planscan"]; i++) ratio[i] = median["planscan", i] / median["baseline", i]
    low = ratio[1]; high = ratio[1]
    for (i = 1; i <= n["planscan"]; i++) { if (ratio[i] < low) low = ratio[i]; if (ratio[i] > high) high = ratio[i] }
    printf "  planscan / baseline: %.2f (median of the rounds; %.2f to %.2f)\n", middle(ratio, n["planscan"]), low, high
  }' "$work/rounds.csv"

echo
echo "system calls per output file (its open, writes and close):"
strace -f -y -o "$work/trace" "$planscan" /G1 '/L*' /C /T1 >/dev/null
# strace -y names the file behind every descriptor: count the calls per name.
grep -o '<[^>]*/PSCN[^>]*>' "$work/trace" | sort | uniq -c | awk '{ calls[$1]++ }
  END { for (n in calls) printf "  %d files in %d calls each\n", calls[n], n }' | sort -k5 -n
strace -c -o "$work/summary" "$planscan" /G1 '/L*' /C /T1 >/dev/null
echo "all system calls of the run:"
sed -n '1,2p' "$work/summary" | sed 's/^/  /'
grep -E ' (openat|read|write|close|lseek|newfstatat)$' "$work/summary" | sed 's/^/  /'
grep -E ' total$' "$work/summary" | sed 's/^/  /'

echo
echo "peak memory (maximum resident set size, KiB):"
for run in "planscan:$planscan /G1 /L* /C /T1" "nothing:$build/bench/planscan_nothing"; do
  name=${run%%:*}
  command=${run#*:}
  peak=$(/usr/bin/time -f %M $command 2>&1 >/dev/null | tail -1)
  printf '  %-9s %6d\n' "$name" "$peak"
done
