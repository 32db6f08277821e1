#!/usr/bin/env bash
# The core never prints and never ends the process: the front ends do. This
# looks at what the core library's objects need from outside and fails when
# any of them refers to the console streams or to a way out of the process.
# Usage: tools/check-core-symbols.sh path/to/libplanscan_core.a [nm]
set -euo pipefail
library=$1
nm_tool=${2:-nm}
forbidden='^(printf|vprintf|puts|putchar|perror|exit|_exit|_Exit|abort|quick_exit|stdout|stderr|_ZSt4cout|_ZSt4cerr|_ZSt4clog|_ZSt5wcout|_ZSt5wcerr)$'
found=$("$nm_tool" -u "$library" | awk '$1 == "U" { print $2 }' | sed 's/@.*//' | sort -u |
  grep -E "$forbidden" || true)
if [ -n "$found" ]; then
  echo "the core library refers to the console or ends the process:"
  for symbol in $found; do
    echo "  $symbol, in:"
    "$nm_tool" -A -u "$library" | grep -E "[[:space:]]U $symbol(@|\$)" | sed 's/^/    /'
  done
  exit 1
fi
echo "the core library neither prints nor ends the process"
