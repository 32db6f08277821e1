// config_warnings_e2e_test.cpp: planscan-view's console for the stray lines
// of a configuration: each said on standard error as the file is read, in
// file order, before what ends the run.
#include <gtest/gtest.h>

#include <string>

#include "e2e_helpers.h"
#include "gamewriter.h"
#include "runner.h"

namespace {

TEST(ConfigurationWarnings, PlanscanViewSaysEachStrayLine) {
    const std::string stray = ": a line before the first section header is ignored\n";
    struct Case {
        const char* what;
        std::string config;
        int status;
        std::string stderrText;
    };
    const Case cases[] = {
        {.what = "stray lines, then the sections",
         .config = std::string("stray\n\n* a comment\nalso stray\n") + wallConfigText,
         .status = 0,
         .stderrText =
             "planscan-view: P.CFG, line 1" + stray + "planscan-view: P.CFG, line 4" + stray},
        {.what = "a stray line, then a malformed line",
         .config = "stray\n[MAP GROUPS]\nzzz\n",
         .status = 1,
         .stderrText = "planscan-view: P.CFG, line 1" + stray +
                       "planscan-view: P.CFG, line 3: Not enough characters on line.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunRequest request;
        request.program = viewProgram;
        request.args = {"--list", "--config", "P.CFG", "."};
        request.files = oneEpisodeFiles({filledLevel(2, 2, 1, 0, "ONE")}, false, "BS1");
        request.files["P.CFG"] = asBytes(c.config);
        RunResult result = runProgram(request);
        EXPECT_TRUE(exitedWith(result, c.status)) << describe(result);
        EXPECT_EQ(result.stderrText, c.stderrText);
    }
}

}  // namespace
