#!/usr/bin/env bash
# check-windows-imports.sh: the cross-built Windows programs import system
# DLLs only (a MinGW runtime DLL, or zlib1.dll, would keep them from starting
# on a machine without it).
#
#   tools/check-windows-imports.sh [windows-build]     (default: build/windows)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/windows}
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}

for program in "$build/planscan.exe" "$build/src/view/planscan-view.exe"; do
  test -f "$program" || { echo "check-windows-imports: $program is missing" >&2; exit 1; }
  name=$(basename "$program")
  imports=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
  test -n "$imports" || { echo "check-windows-imports: $objdump found no import in $name" >&2; exit 1; }
  for dll in $imports; do
    case "${dll,,}" in
      kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-*.dll | user32.dll | advapi32.dll) ;;
      *) echo "check-windows-imports: $name imports $dll, which Windows does not ship" >&2; exit 1 ;;
    esac
  done
  echo "$name imports: ${imports//$'\n'/ }"
done
