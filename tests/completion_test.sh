#!/usr/bin/env bash
# completion_test.sh: planscan-view's bash completion asked for the
# completions of partial command lines, as bash asks when Tab is pressed with
# the cursor at the end of the line, in a scratch folder of known names.
#
#   completion_test.sh <completion file> [planscan-view]
#
# Given the program, the options completed must be those of its --help.
#
# It loads bash-completion's framework when installed (Debian:
# bash-completion); without it, a minimal stand-in for the two helpers the
# completion calls, so that the completion's own rules are still checked.
set -uo pipefail
export LC_ALL=C
completion=$(realpath "$1")
program=${2:+$(realpath "$2")}
framework=${PLANSCAN_BASH_COMPLETION:-/usr/share/bash-completion/bash_completion}

if [ -r "$framework" ]; then
  # shellcheck disable=SC1090
  source "$framework"
  echo "completion_test: with bash-completion's framework ($framework)"
else
  echo "completion_test: without bash-completion ($framework is missing): a stand-in for it"
  # It sets the caller's cur, prev, words, cword and split, as the real one.
  # shellcheck disable=SC2034
  _init_completion() {  # only -s, as the completion uses it
    words=("${COMP_WORDS[@]}")
    cword=$COMP_CWORD
    cur=${words[cword]}
    prev=${words[cword - 1]}
    split=false
    if [ "$cur" = "=" ]; then
      cur=""
      split=true
    elif [ "$prev" = "=" ]; then
      prev=${words[cword - 2]}
      split=true
    fi
  }
  _filedir() {
    if [ "${1-}" = "-d" ]; then
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
    else
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
  }
fi
# shellcheck disable=SC1090
source "$completion"
# compopt works only while bash completes for real: the completion's calls
# are recorded instead, as the options it asks for.
compopt() { options_asked+=" $*"; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkdir game maps -- -odd
touch aog.html my.cfg

# The completions of a line, sorted, on one line. bash splits the line into
# words at blanks and at "=" (COMP_WORDBREAKS), and completes the last word.
# With "as shown", in the order bash shows them: its own sort unless the
# completion asked for "-o nosort".
complete_line() {
  local line=$1 order=${2:-sorted} part
  local -a parts words=()
  read -ra parts <<<"$line"
  for part in "${parts[@]}"; do
    if [[ $part == --*=* ]]; then
      words+=("${part%%=*}" "=")
      [ -n "${part#*=}" ] && words+=("${part#*=}")
    else
      words+=("$part")
    fi
  done
  [[ $line == *" " ]] && words+=("")
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$((${#words[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  options_asked=""
  local function
  function=$(complete -p planscan-view | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
  "$function" planscan-view "${words[COMP_CWORD]}" "${words[COMP_CWORD - 1]}" 2>/dev/null
  if [ "$order" = "as shown" ] && [[ $options_asked == *"-o nosort"* ]]; then
    printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | tr '\n' ' ' | sed 's/ $//'
  else
    printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//'
  fi
}

# line | the completions expected
cases=(
  "planscan-view --ep|--episode"
  "planscan-view --c|--cell-size --check --config"
  "planscan-view --l|--legend --list"
  "planscan-view -|$(printf '%s\n' --cell-size --check --config --diff --episode --exit-code --game \
    --help --json --legend --list --no-title --output --png --quiet --reach --rulers --title \
    --version -V -c -e -g -h -j -l -o -p -q -t | sort | tr '\n' ' ' | sed 's/ $//')"
  "planscan-view --r|--reach --rulers"
  "planscan-view --title |"
  "planscan-view --d|--diff"
  "planscan-view --e|--episode --exit-code"
  "planscan-view --diff |-odd game maps"
  "planscan-view --diff game |-odd game maps"
  "planscan-view --game |aog ps sod wolf3d"
  "planscan-view -g w|wolf3d"
  "planscan-view --episode |1 2 3 4 5 6"
  "planscan-view -e |1 2 3 4 5 6"
  "planscan-view --episode=|1 2 3 4 5 6"
  "planscan-view --cell-size |$(printf '%s\n' {1..64} | sort | tr '\n' ' ' | sed 's/ $//')"
  "planscan-view --png maps --cell-size 6|6 60 61 62 63 64"
  "planscan-view -o |-odd aog.html game maps my.cfg"
  "planscan-view --output a|aog.html"
  "planscan-view -c m|maps my.cfg"
  "planscan-view --config=m|maps my.cfg"
  "planscan-view -p |-odd game maps"
  "planscan-view --png m|maps"
  "planscan-view |-odd game maps"
  "planscan-view --json g|game"
  "planscan-view -- -|-odd"
  "planscan-view --version |"
)
# line | the completions in the order bash shows them
shown=(
  "planscan-view --cell-size |$(echo {1..64})"
  "planscan-view --cell-size 1|1 10 11 12 13 14 15 16 17 18 19"
  "planscan-view --cell-size=|$(echo {1..64})"
  "planscan-view -e |1 2 3 4 5 6"
)
failures=0
check() {
  local order=$1 case=$2 line expected got
  line=${case%%|*}
  expected=${case#*|}
  got=$(complete_line "$line" "$order")
  if [ "$got" != "$expected" ]; then
    echo "completion_test: '$line' completes to '$got' ($order), not '$expected'"
    failures=$((failures + 1))
  fi
}
for case in "${cases[@]}"; do
  check sorted "$case"
done
for case in "${shown[@]}"; do
  check "as shown" "$case"
done
if [ -n "$program" ]; then
  # The option column of the help: "  -c, --config FILE", "      --legend".
  helped=$("$program" --help | sed -nE 's/^ +((-[A-Za-z], )?--[a-z][-a-z]*).*/\1/p' |
    sed 's/, /\n/' | sort | tr '\n' ' ' | sed 's/ $//')
  completed=$(complete_line "planscan-view -")
  if [ "$helped" != "$completed" ]; then
    echo "completion_test: planscan-view --help has the options '$helped'," \
      "the completion '$completed'"
    failures=$((failures + 1))
  fi
fi
echo "completion_test: $((${#cases[@]} + ${#shown[@]})) lines, $failures wrong"
[ "$failures" -eq 0 ]
