#!/usr/bin/env bash
# packages.sh: every package this machine can make. The Debian package
# always (build/package/planscan_<version>_<arch>.deb); the Windows zip
# (build/windows/planscan-<version>-windows-x64.zip) where the MinGW-w64
# cross-compiler is installed (Debian: g++-mingw-w64-x86-64-win32). Each is
# a workflow preset of its own: a workflow builds one configuration.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset package
made=(build/package/planscan_*.deb)
if command -v x86_64-w64-mingw32-g++ >/dev/null; then
  cmake --workflow --preset windows
  made+=(build/windows/planscan-*-windows-x64.zip)
else
  echo "packages.sh: no MinGW-w64 cross-compiler (x86_64-w64-mingw32-g++), so no Windows zip"
fi
printf 'packages.sh: made %s\n' "${made[@]}"
