#!/usr/bin/env bash
# planscan-view's pages in headless Chromium: page size, first draw and level
# switch on a generated six-episode game of 66 levels shaped like the
# game's (tools/shaped_game), with the shipped configuration. Needs Chromium
# and the node packages of tests/browser (npm ci there).
#
#   bench/view-page.sh [rounds] [revision]
# With a revision (a commit, a branch), the same page is measured a second
# time with that revision's script and style sheet (src/view/page) in place
# of today's, the two loaded in turn: a before and after on one busy machine.
# The revision must time its first level with User Timing entries, as today's
# page does (the page script in several files and after).
# The build directory is build-bench unless PLANSCAN_BENCH_BUILD names another.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PLANSCAN_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPLANSCAN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target planscan-view shaped_game >/dev/null
work="$build/view-bench"
rm -rf "$work"
mkdir -p "$work"
"$build/tools/shaped_game" "$work/game" 6 11
mkdir -p "$work/pages"
"$build/src/view/planscan-view" -c config/PLANSCAN.CFG -o "$work/pages/aog.html" "$work/game"
if [ $# -ge 2 ]; then
    # That revision's script files, joined as the build joins them.
    mkdir -p "$work/before-page"
    git archive "$2" src/view/page | tar -x -C "$work/before-page" --strip-components=3
    cmake -DPAGE_DIR="$work/before-page" -DOUTPUT="$work/before.h" -DSCRIPT="$work/before.js" -P src/view/embed.cmake
    git show "$2:src/view/page/page.css" >"$work/before.css"
    # The page holds one <style> and, last, the script: both replaced whole.
    node -e '
        const fs = require("node:fs");
        const [page, script, style, out] = process.argv.slice(1);
        let html = fs.readFileSync(page, "utf8");
        const swap = (open, close, text, last) => {
            const from = last ? html.lastIndexOf(open) : html.indexOf(open);
            const to = html.indexOf(close, from);
            html = html.slice(0, from + open.length) + text + html.slice(to);
        };
        swap("<style>\n", "</style>", fs.readFileSync(style, "utf8"), false);
        swap("<script>\n", "</script>", fs.readFileSync(script, "utf8"), true);
        fs.writeFileSync(out, html);
    ' "$work/pages/aog.html" "$work/before.js" "$work/before.css" "$work/pages/aog-before.html"
fi
node tests/browser/bench.js "$work/pages" "${1:-5}"
