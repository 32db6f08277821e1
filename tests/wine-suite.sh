#!/usr/bin/env bash
# wine-suite.sh: checks the Windows programs under Wine. The test suite of a
# Linux build runs against planscan.exe and planscan-view.exe, then the zip
# package is unpacked beside the demo game and must list and draw it exactly
# as the Linux programs do.
#
#   tests/wine-suite.sh [linux-build] [windows-build]
#
# Defaults: build/default (cmake --workflow --preset test) and build/windows
# (cmake --workflow --preset windows). Wine runs in a prefix of its own,
# <windows-build>/wine, with one wineserver kept up for the whole check and
# stopped at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

linux_build=$(realpath "${1:-build/default}")
windows_build=$(realpath "${2:-build/windows}")
program=$windows_build/planscan.exe
view_program=$windows_build/src/view/planscan-view.exe
# The zip of this build's version, not whichever an earlier version left.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows_build/CMakeCache.txt" 2>/dev/null || true)
package=${version:+$windows_build/planscan-$version-windows-x64.zip}
for needed in "$program" "$view_program" "$linux_build/planscan" "$linux_build/src/view/planscan-view" \
    "$linux_build/demo-game/MAPHEAD.BS3" "$package"; do
  if [ ! -f "$needed" ]; then
    echo "wine-suite: missing ${needed:-the zip package in $windows_build}" >&2
    exit 1
  fi
done

wine=$(command -v /usr/lib/wine/wine64 wine64 wine | head -n 1 || true)
wineserver=$(command -v /usr/lib/wine/wineserver64 wineserver | head -n 1 || true)
if [ -z "$wine" ] || [ -z "$wineserver" ]; then
  echo "wine-suite: Wine is not installed (Debian: wine64)" >&2
  exit 1
fi
export WINEPREFIX=$windows_build/wine
export WINEDEBUG=-all   # Wine's own notes would mix with the program's standard error
mkdir -p "$WINEPREFIX"

# One server for every run: each wine would otherwise start and stop its own.
# Its output and that of the services it starts go nowhere, so that none of
# them holds this script's output open.
"$wineserver" -f -p </dev/null >/dev/null 2>&1 &
server=$!
scratch=$(mktemp -d)
stop_wine() {
  # -k ends the server of this prefix and the Wine processes it serves (a
  # plain signal to the server would leave the services behind).
  "$wineserver" -k </dev/null >/dev/null 2>&1 || true
  for _ in $(seq 50); do
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$scratch"
}
trap stop_wine EXIT
trap 'exit 130' INT TERM

# The first run makes the prefix and starts Wine's services.
started=$(date +%s)
"$wine" "$program" '/?-' </dev/null >/dev/null 2>&1
echo "wine-suite: Wine prefix ready in $(( $(date +%s) - started )) s"

# The browser tests load the pages of the Linux planscan-view into Chromium;
# the Windows one writes the same bytes, as the demo shows below. A test that
# hangs under Wine fails after two minutes rather than holding the run.
started=$(date +%s)
PLANSCAN_TEST_PROGRAM=$program PLANSCAN_TEST_VIEW_PROGRAM=$view_program PLANSCAN_TEST_LAUNCHER=$wine \
  ctest --test-dir "$linux_build" --output-on-failure --no-tests=error -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" \
  --timeout 120 --exclude-regex '^browser\.' </dev/null
echo "wine-suite: the suite under Wine took $(( $(date +%s) - started )) s"

# The package, unpacked into a game's folder, against the Linux programs in
# a folder of the same game.
list_demo() {  # folder, then the command that runs planscan
  local folder=$1
  shift
  cp "$linux_build/demo-game/MAPHEAD.BS3" "$linux_build/demo-game/GAMEMAPS.BS3" "$folder"
  (cd "$folder" && "$@" /G1 '/L*' /T1 /C </dev/null >console.txt 2>errors.txt; echo $? >status.txt)
}
draw_demo() {  # folder, then the command that runs planscan-view
  local folder=$1
  shift
  (cd "$folder" && "$@" -o DEMO.HTML --png PNG . </dev/null >view-console.txt 2>view-errors.txt
    echo $? >view-status.txt)
  (cd "$folder" && "$@" --json . </dev/null >DEMO.JSON 2>>view-errors.txt) ||
    { echo "wine-suite: planscan-view --json failed in $folder" >&2; exit 1; }
}
# Each game folder has the same name, which the pages take as their title.
windows=$scratch/windows/game
linux=$scratch/linux/game
mkdir -p "$windows" "$linux"
(cd "$windows" && cmake -E tar xf "$package")
packaged=(planscan.exe planscan-view.exe PLANSCAN.CFG PLANSCAN.COL known-releases.tsv PLANSCAN.TXT
  PLANSCAN-VIEW.TXT README.TXT LICENSE.TXT)
# The other games' configurations, each in a folder of the game's name.
game_folders=(wolf3d sod ps)
for game in "${game_folders[@]}"; do
  packaged+=("$game/PLANSCAN.CFG" "$game/PLANSCAN.COL")
done
for file in "${packaged[@]}"; do
  [ -f "$windows/$file" ] || { echo "wine-suite: the package lacks $file" >&2; exit 1; }
done
# Every text file of the package has CR LF line ends (no line ends in LF
# alone): the programs are the only files that are not text.
while IFS= read -r -d '' file; do
  case "${file,,}" in *.exe) continue ;; esac
  if LC_ALL=C grep -q -v $'\r$' "$file"; then
    echo "wine-suite: ${file#"$windows"/} in the package has a line that does not end in CR LF" >&2
    exit 1
  fi
done < <(find "$windows" -type f -print0)
# The Linux programs read the configuration as it is in the project, with
# LF line ends; they must list and draw as the Windows ones do with the
# packaged one.
cp config/PLANSCAN.CFG config/PLANSCAN.COL data/known-releases.tsv "$linux"
list_demo "$windows" "$wine" ./planscan.exe
list_demo "$linux" "$linux_build/planscan"
draw_demo "$windows" "$wine" ./planscan-view.exe
draw_demo "$linux" "$linux_build/src/view/planscan-view"
for file in "${packaged[@]}"; do
  rm "$windows/$file"
done
for game in "${game_folders[@]}"; do
  rmdir "$windows/$game"
done
rm "$linux/PLANSCAN.CFG" "$linux/PLANSCAN.COL" "$linux/known-releases.tsv"
if ! diff -r "$linux" "$windows" >/dev/null; then
  diff -r "$linux" "$windows" | cut -c 1-300 >&2
  echo "wine-suite: the packaged programs list or draw the demo differently" >&2
  exit 1
fi
echo "wine-suite: the packaged programs list and draw the demo as the Linux programs do" \
  "($(find "$windows" -type f | wc -l) files; statuses $(cat "$windows/status.txt")" \
  "and $(cat "$windows/view-status.txt"))"
