#!/usr/bin/env bash
# check-package.sh: the Debian package, made by CPack from the install rules
# with the prefix /usr (the package preset): lintian finds no error and no
# warning in it. It is extracted into a scratch root (dpkg -x, no root
# needed) and its programs list and draw the demo from there exactly as the
# programs of another build do.
#
#   tools/check-package.sh [build-to-compare]     (default: build/default)
#
# Outside a chroot the extracted programs cannot find the configuration at
# the path compiled into them, /usr/share/planscan/PLANSCAN.CFG, so they are
# given the packaged file at that place in the root, and the path compiled
# into both is checked on its own. The demo game is the one the package's
# build makes; the root and the runs are scratch folders, removed however
# the check ends.
set -euo pipefail
cd "$(dirname "$0")/.."
compared=${1:-build/default}
build=build/package

cmake --workflow --preset package </dev/null >/dev/null
cmake --build "$build" --target demo-game >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/planscan_${version}_$(dpkg --print-architecture).deb
test -f "$deb" || { echo "check-package: the package preset made no $deb" >&2; exit 1; }
lintian --fail-on error,warning --info --display-info "$deb"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
dpkg -x "$deb" "$root"
for packaged in usr/bin/planscan usr/bin/planscan-view usr/share/man/man1/planscan.1.gz \
    usr/share/man/man1/planscan-view.1.gz usr/share/planscan/PLANSCAN.CFG \
    usr/share/planscan/PLANSCAN.COL usr/share/planscan/known-releases.tsv \
    usr/share/bash-completion/completions/planscan-view \
    usr/share/doc/planscan/README.md usr/share/doc/planscan/changelog.gz \
    usr/share/doc/planscan/copyright usr/share/planscan/{wolf3d,sod,ps}/PLANSCAN.{CFG,COL}; do
  test -f "$root/$packaged" || { echo "check-package: not in the package: $packaged" >&2; exit 1; }
done
installed_config=/usr/share/planscan/PLANSCAN.CFG
for program in planscan planscan-view; do
  grep -qaF "$installed_config" "$root/usr/bin/$program" || {
    echo "check-package: the packaged $program does not look for $installed_config" >&2
    exit 1
  }
done
test "$(dpkg-deb -f "$deb" Version)" = "$version" ||
  { echo "check-package: $deb is not version $version" >&2; exit 1; }
# planscan's --version is one line; planscan-view's first line is the same.
test "$("$root/usr/bin/planscan" --version)" = "planscan $version" ||
  { echo "check-package: the packaged planscan is not version $version" >&2; exit 1; }
test "$("$root/usr/bin/planscan-view" --version | head -n 1)" = "planscan-view $version" ||
  { echo "check-package: the packaged planscan-view is not version $version" >&2; exit 1; }

for side in package build; do
  game=$scratch/$side/game
  mkdir -p "$game"
  cp "$build/demo-game/MAPHEAD.BS3" "$build/demo-game/GAMEMAPS.BS3" "$game"
  if [ "$side" = package ]; then
    planscan=$root/usr/bin/planscan view=$root/usr/bin/planscan-view
  else
    planscan=$compared/planscan view=$compared/src/view/planscan-view
  fi
  planscan=$(realpath "$planscan") view=$(realpath "$view")
  (cd "$game" && "$planscan" /G1 '/L*' /T1 /C "/FC$root$installed_config" </dev/null >console.txt) || {
    cat "$game/console.txt"
    echo "check-package: the $side's planscan failed on the demo" >&2
    exit 1
  }
  (cd "$game" && "$view" --config "$root$installed_config" -o demo.html -e 1 --png png . </dev/null) ||
    { echo "check-package: the $side's planscan-view failed on the demo" >&2; exit 1; }
done
diff -r "$scratch/build" "$scratch/package" || {
  echo "check-package: the packaged programs list or draw the demo otherwise than $compared's" >&2
  exit 1
}
echo "check-package: the package's programs list and draw the demo as $compared's do" \
  "($(find "$scratch/package" -type f | wc -l) files)"
