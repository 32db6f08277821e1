#!/usr/bin/env bash
# Checks that every C++ file of the project follows .clang-format; lists the
# files that do not and fails. Apply the layout with: tools/check-format.sh --fix
#
#   tools/check-format.sh [--fix]
#
# Needs clang-format 14 (Debian: clang-format); CLANG_FORMAT names another.
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format="${CLANG_FORMAT:-clang-format}"

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find src include tests fuzz tools bench demo -name '*.cpp' -o -name '*.h' | sort)
fi

if [ "${1:-}" = "--fix" ]; then
  "$clang_format" -i "${files[@]}"
  exit 0
fi

unformatted=()
changed=0
for file in "${files[@]}"; do
  lines=$("$clang_format" "$file" | diff "$file" - | grep -c '^<' || true)
  if [ "$lines" -gt 0 ]; then
    unformatted+=("$file ($lines lines)")
    changed=$((changed + lines))
  fi
done
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "not laid out as .clang-format says (clang-format -i FILE fixes):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  echo "${changed} lines in ${#unformatted[@]} of ${#files[@]} files would change" >&2
  exit 1
fi
echo "all ${#files[@]} C++ files follow .clang-format"
