// Option letters, in process: what each command-line argument does to the
// run settings (parseOption on an argument without its leading '-' or '/').
// options_e2e_test.cpp shows the same settings reaching a run, one row per
// outcome.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "driver.h"

namespace {

using Strings = std::vector<std::string>;

// The settings an option can change, to compare whole.
std::vector<std::string> settingsOf(const Options& o) {
    // Each value carries its label, so a failed comparison prints which setting differs. A setting
    // added to Options has to be added here as well, or the tests below cannot notice an option
    // that changes it.
    return {"episode " + std::to_string(o.episode),
            "levels " + std::to_string(o.levelFirst) + ".." + std::to_string(o.levelLimit),
            "mapType " + std::to_string(o.mapType),
            "objectMode " + std::to_string(o.objectMode),
            "showEnemies " + std::to_string(o.showEnemies),
            "twoChar " + std::to_string(o.twoChar),
            "xScale " + std::to_string(o.xScale),
            "yScale " + std::to_string(o.yScale),
            "countFile " + std::to_string(o.countFile),
            "configPath " + o.configPath,
            "formatOverride " + std::to_string(o.formatOverride),
            "helpRequested " + std::to_string(o.helpRequested),
            "helpPaging " + std::to_string(o.helpPaging)};
}

// One row: arguments given in this order, and the settings they must leave. A list of several
// arguments shows what a later option does to an earlier one.
struct OptionCase {
    Strings args;                           // each with its leading '/' or '-'
    // Describes only what differs from the start. The rest is compared too, so an option that also
    // touches an unrelated setting fails its row; an empty function means nothing may change.
    std::function<void(Options&)> changes;  // from the settings at start
};

// Level n (from 0) as the settings hold it: levels n + 1 to n + 1.
void level(Options& o, int n) {
    // The shift by one keeps level 0 apart from the start value, where both ends are 0 and no
    // level has been chosen. Level 4 is held as 5..5, and /L* as 1..11.
    o.levelFirst = static_cast<int16_t>(n + 1);
    o.levelLimit = static_cast<int16_t>(n + 1);
}

// Numbers too large for 16 bits saturate before the range check. /G65538 becomes 32767 and falls
// back to episode 1, where a wrap would give a valid 2; /L65541 clamps to level 10 instead of
// wrapping to 5. An out-of-range /G after a good one does not keep the good one: /G4 /G9 gives 1.
// Rows that end with an empty function after two options, such as /O1 /O2, return to the start
// value. In /123 the 1 is passed over and the 2 is the option.
const OptionCase optionCases[] = {
    {{}, [](Options&) {}},
    // /G: episodes 1 to 6; anything else is 1.
    {{"/G"}, [](Options& o) { o.episode = 1; }},
    {{"/G0"}, [](Options& o) { o.episode = 1; }},
    {{"/G7"}, [](Options& o) { o.episode = 1; }},
    {{"/G-2"}, [](Options& o) { o.episode = 1; }},
    {{"/G99999"}, [](Options& o) { o.episode = 1; }},
    {{"/G-99999"}, [](Options& o) { o.episode = 1; }},
    {{"/G65538"}, [](Options& o) { o.episode = 1; }},
    {{"/G3"}, [](Options& o) { o.episode = 3; }},
    {{"/g3"}, [](Options& o) { o.episode = 3; }},
    {{"-G4"}, [](Options& o) { o.episode = 4; }},
    {{"/G 5"}, [](Options& o) { o.episode = 5; }},
    {{"/G\t5"}, [](Options& o) { o.episode = 5; }},
    {{"/G+6"}, [](Options& o) { o.episode = 6; }},
    {{"/G2x"}, [](Options& o) { o.episode = 2; }},
    {{"/G2", "/G4"}, [](Options& o) { o.episode = 4; }},
    {{"/G4", "/G9"}, [](Options& o) { o.episode = 1; }},
    {{"/G6"}, [](Options& o) { o.episode = 6; }},
    {{"/Gx6"}, [](Options& o) { o.episode = 1; }},
    // /L: levels 0 to 10, clamped; * for all.
    {{"/L"}, [](Options& o) { level(o, 0); }},
    {{"/L0"}, [](Options& o) { level(o, 0); }},
    {{"/L-5"}, [](Options& o) { level(o, 0); }},
    {{"/L-1"}, [](Options& o) { level(o, 0); }},
    {{"/L99"}, [](Options& o) { level(o, 10); }},
    {{"/L11"}, [](Options& o) { level(o, 10); }},
    {{"/L10"}, [](Options& o) { level(o, 10); }},
    {{"/L99999"}, [](Options& o) { level(o, 10); }},
    {{"/L-99999"}, [](Options& o) { level(o, 0); }},
    {{"/L65541"}, [](Options& o) { level(o, 10); }},
    {{"/L*"}, [](Options& o) { o.levelFirst = 1, o.levelLimit = 11; }},
    {{"/L*3"}, [](Options& o) { o.levelFirst = 1, o.levelLimit = 11; }},
    {{"/l4"}, [](Options& o) { level(o, 4); }},
    {{"/L 7"}, [](Options& o) { level(o, 7); }},
    {{"/L5"}, [](Options& o) { level(o, 5); }},
    {{"/L*", "/L3"}, [](Options& o) { level(o, 3); }},
    {{"/L3", "/L*"}, [](Options& o) { o.levelFirst = 1, o.levelLimit = 11; }},
    {{"/L x"}, [](Options& o) { level(o, 0); }},
    // /T: map types 0 to 3, clamped.
    {{"/T"}, [](Options& o) { o.mapType = 0; }},
    {{"/T-1"}, [](Options& o) { o.mapType = 0; }},
    {{"/T0"}, [](Options& o) { o.mapType = 0; }},
    {{"/T1"}, [](Options& o) { o.mapType = 1; }},
    {{"/t1"}, [](Options& o) { o.mapType = 1; }},
    {{"/T2"}, [](Options& o) { o.mapType = 2; }},
    {{"/T2x"}, [](Options& o) { o.mapType = 2; }},
    {{"/T3"}, [](Options& o) { o.mapType = 3; }},
    {{"/T9"}, [](Options& o) { o.mapType = 3; }},
    {{"/T99999"}, [](Options& o) { o.mapType = 3; }},
    {{"/T65538"}, [](Options& o) { o.mapType = 3; }},
    {{"/T-99999"}, [](Options& o) { o.mapType = 0; }},
    {{"/T 2"}, [](Options& o) { o.mapType = 2; }},
    {{"/T+1"}, [](Options& o) { o.mapType = 1; }},
    // Switches: a '-' turns them off, anything else on.
    {{"/X-"}, [](Options& o) { o.xScale = 0; }},
    {{"/x-"}, [](Options& o) { o.xScale = 0; }},
    {{"/X"}, [](Options&) {}},
    {{"/X+"}, [](Options&) {}},
    {{"/Xq"}, [](Options&) {}},
    {{"/X-", "/X"}, [](Options&) {}},
    {{"/Y-"}, [](Options& o) { o.yScale = 0; }},
    {{"/y-"}, [](Options& o) { o.yScale = 0; }},
    {{"/Y-", "/Y+"}, [](Options&) {}},
    {{"/2"}, [](Options& o) { o.twoChar = 1; }},
    {{"/2+"}, [](Options& o) { o.twoChar = 1; }},
    {{"/2-"}, [](Options&) {}},
    {{"/2", "/2-"}, [](Options&) {}},
    {{"/C"}, [](Options& o) { o.countFile = 1; }},
    {{"/c+"}, [](Options& o) { o.countFile = 1; }},
    {{"/C", "/C-"}, [](Options&) {}},
    // The first option letter takes the argument; other characters are passed over.
    {{"/ZX-"}, [](Options& o) { o.xScale = 0; }},
    {{"/X-Y-"}, [](Options& o) { o.xScale = 0; }},
    {{"/QQ"}, [](Options&) {}},
    {{"/123"}, [](Options& o) { o.twoChar = 1; }},
    {{"/-c"}, [](Options& o) { o.countFile = 1; }},
    {{"/T2G3"}, [](Options& o) { o.mapType = 2; }},
    {{"/G1T2"}, [](Options& o) { o.episode = 1; }},
    {{"/Z?"}, [](Options& o) { o.helpRequested = 1; }},
    {{"-"}, [](Options&) {}},
    {{"/"}, [](Options&) {}},
    // /O: 1 all objects, 2 the non-trivial ones, - none; anything else nothing.
    {{"/O-"}, [](Options& o) { o.objectMode = ObjectsSuppressed; }},
    {{"/O1"}, [](Options& o) { o.objectMode = AllObjects; }},
    {{"/O2"}, [](Options& o) { o.objectMode = NonTrivialObjects; }},
    {{"/O0"}, [](Options&) {}},
    {{"/O"}, [](Options&) {}},
    {{"/O7"}, [](Options&) {}},
    {{"/O1", "/O2"}, [](Options&) {}},
    {{"/O1", "/O7"}, [](Options& o) { o.objectMode = AllObjects; }},
    // /E- hides enemies; nothing turns them back on.
    {{"/E-"}, [](Options& o) { o.showEnemies = 0; }},
    {{"/E"}, [](Options&) {}},
    {{"/E+"}, [](Options&) {}},
    {{"/E-", "/E"}, [](Options& o) { o.showEnemies = 0; }},
    // /FC names the configuration as typed; /F alone does nothing.
    {{"/FCmy.cfg"}, [](Options& o) { o.configPath = "my.cfg"; }},
    {{"/fcmy.cfg"}, [](Options& o) { o.configPath = "my.cfg"; }},
    {{"/FcMy.Cfg"}, [](Options& o) { o.configPath = "My.Cfg"; }},
    {{"/FC"}, [](Options&) {}},
    {{"/FCother.cfg", "/FCmy.cfg"}, [](Options& o) { o.configPath = "my.cfg"; }},
    {{"/F"}, [](Options&) {}},
    {{"/Fmy.cfg"}, [](Options&) {}},
    // /D1 forces Carmack expansion; /D with anything else RLEW alone.
    {{"/D"}, [](Options& o) { o.formatOverride = RlewOnly; }},
    {{"/D0"}, [](Options& o) { o.formatOverride = RlewOnly; }},
    {{"/D2"}, [](Options& o) { o.formatOverride = RlewOnly; }},
    {{"/Dx"}, [](Options& o) { o.formatOverride = RlewOnly; }},
    {{"/D1"}, [](Options& o) { o.formatOverride = CarmackRlew; }},
    {{"/D1", "/d0"}, [](Options& o) { o.formatOverride = RlewOnly; }},
    // /? and /H ask for the help screen; a '-' after them turns the paging off.
    {{"/?"}, [](Options& o) { o.helpRequested = 1; }},
    {{"-?"}, [](Options& o) { o.helpRequested = 1; }},
    {{"/?+"}, [](Options& o) { o.helpRequested = 1; }},
    {{"/?-"}, [](Options& o) { o.helpRequested = 1, o.helpPaging = 0; }},
    {{"/H"}, [](Options& o) { o.helpRequested = 1; }},
    {{"/h"}, [](Options& o) { o.helpRequested = 1; }},
    {{"/H-"}, [](Options& o) { o.helpRequested = 1, o.helpPaging = 0; }},
    {{"/h-"}, [](Options& o) { o.helpRequested = 1, o.helpPaging = 0; }},
    {{"/?-", "/?"}, [](Options& o) { o.helpRequested = 1; }},
    {{"/?", "/?-"}, [](Options& o) { o.helpRequested = 1, o.helpPaging = 0; }},
};

// Builds the expected settings by applying the row's changes to a fresh copy, parses the arguments
// into the shared settings, and then compares the two as labelled text.
TEST(OptionLetters, TableOfArguments) {
    for (const OptionCase& c : optionCases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // The parser writes into one global object, so it is put back before each row; otherwise
        // an option from an earlier row would carry over into this one.
        resetOptions();
        // The copy has to be taken after the reset and before any parsing, while the global still
        // holds the start values.
        Options expected = options;
        c.changes(expected);
        // The order matters, because later options act on what earlier ones left. Adding 1 steps
        // over the leading character: "/G3" is parsed as "G3", and a lone "-" as empty text, which
        // must change nothing.
        for (const std::string& arg : c.args)
            parseOption(arg.c_str() + 1);
        // Compares the full list, not just the setting the row is about, so side effects show.
        EXPECT_EQ(settingsOf(options), settingsOf(expected));
    }
}

// Pins down the values the table above builds on. Its rows state changes only, so a wrong default
// would go unnoticed there: both sides of the comparison would contain it.
TEST(OptionLetters, SettingsAtStart) {
    resetOptions();
    // Episode 0 and levels 0..0 are values that /G and /L do not produce in the table, so they can
    // stand for "not given". The inner parentheses keep the macro from splitting the braced list
    // at its commas.
    EXPECT_EQ(settingsOf(options),
              (std::vector<std::string>{"episode 0", "levels 0..0", "mapType 0",
                                        "objectMode " + std::to_string(NonTrivialObjects),
                                        "showEnemies 1", "twoChar 0", "xScale 1", "yScale 1",
                                        "countFile 0", "configPath ", "formatOverride -1",
                                        "helpRequested 0", "helpPaging 1"}));
}

}  // namespace
