#!/usr/bin/env bash
# check-install.sh: PLANSCAN installed under a prefix of its own: every file
# the install rules name is there, and each installed program finds its
# configuration under that prefix when the game folder has none.
#
#   tools/check-install.sh [build-dir]       (default: build/install)
#
# The build folder is configured for Release without tests; the prefix and
# the game folder are scratch folders, removed however the check ends.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/install}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
game=$scratch/game
mkdir -p "$game"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPLANSCAN_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
cmake --build "$build" --target planscan planscan-view installed-docs demo-game >/dev/null
cmake --install "$build" --strip >/dev/null
for installed in bin/planscan bin/planscan-view share/man/man1/planscan.1.gz \
    share/man/man1/planscan-view.1.gz share/planscan/PLANSCAN.CFG share/planscan/PLANSCAN.COL \
    share/planscan/known-releases.tsv \
    share/bash-completion/completions/planscan-view share/doc/planscan/copyright \
    share/planscan/{wolf3d,sod,ps}/PLANSCAN.{CFG,COL}; do
  test -f "$prefix/$installed" || { echo "check-install: not installed: $installed" >&2; exit 1; }
done

cp "$build/demo-game/MAPHEAD.BS3" "$build/demo-game/GAMEMAPS.BS3" "$game"
(cd "$game" && "$prefix/bin/planscan" /G1 /L0 </dev/null >console.txt) || {
  cat "$game/console.txt"
  echo "check-install: the installed planscan failed without a configuration" >&2
  exit 1
}
test -f "$game/PSCN1.L00" || { echo "check-install: the installed planscan wrote no map" >&2; exit 1; }
"$prefix/bin/planscan-view" -o "$game/demo.html" -e 1 "$game" </dev/null || {
  echo "check-install: the installed planscan-view failed without a configuration" >&2
  exit 1
}
test -s "$game/demo.html" || { echo "check-install: the installed planscan-view wrote no page" >&2; exit 1; }
echo "check-install: installed and run from $build"
