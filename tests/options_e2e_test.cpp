// The command line end to end: what each option letter does to a run, and
// the configuration file it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sample_game.h"

namespace {

// ---------------------------------------------------------------- options

TEST(Options, EpisodeOption) {
    struct Case {
        Strings args;
        // An episode outside 1 to 6 falls back to 1, as /G7 shows, and of two /G options the later
        // one decides.
        int episode;
    };
    // What every spelling of /G gives is OptionLetters' table (options_test.cpp).
    const Case cases[] = {
        {{"/G3"}, 3}, {{"/G6"}, 6}, {{"/G7"}, 1}, {{"-G4"}, 4}, {{"/G2", "/G4"}, 4},
    };
    // Built once and handed to the run of each case, so cases differ only in their arguments.
    FileSet files = gameFiles();
    for (const Case& c : cases) {
        Strings args = c.args;
        // Fixing the level keeps the expected console text to a single progress line.
        args.push_back("/L0");
        SCOPED_TRACE(::testing::PrintToString(args));
        RunResult result = runProgram(args, "", files);
        // Stops the test at a run that did not end normally, since its console text would only add
        // misleading differences.
        ASSERT_TRUE(exitedWith(result, 0));
        // The console is compared whole, so an additional line or a prompt fails the case just as
        // a wrong episode does.
        EXPECT_TRUE(sameText(result.stdoutText, head("1-6") + episodeLine(c.episode) +
                                                    levelLine(0) + "\n" +
                                                    progressLines(c.episode, 0, 0)));
    }
}

TEST(Options, LevelOption) {
    struct Case {
        Strings args;
        // First and last level the run handles, both included. They are equal except for /L*,
        // which stands for levels 0 to 10.
        int first;
        int last;
    };
    // What every spelling of /L gives is OptionLetters' table (options_test.cpp).
    const Case cases[] = {
        {{"/L5"}, 5, 5},    {{"/L0"}, 0, 0},  {{"/L10"}, 10, 10},
        {{"/L99"}, 10, 10}, {{"/L-5"}, 0, 0}, {{"/L*"}, 0, 10},
    };
    FileSet files = gameFiles();
    for (const Case& c : cases) {
        Strings args = {"/G1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(::testing::PrintToString(args));
        RunResult result = runProgram(args, "", files);
        ASSERT_TRUE(exitedWith(result, 0));
        // A range of more than one level has its own wording on the console, so the two ends also
        // decide which line is expected.
        std::string levels = c.first == c.last ? levelLine(c.first) : allLevelsLine;
        EXPECT_TRUE(sameText(result.stdoutText, head("1-6") + episodeLine(1) + levels + "\n" +
                                                    progressLines(1, c.first, c.last)));
        // The names of the files show that the clamped level was used for the work too: /L99 must
        // leave the files of level 10, not just announce that level.
        EXPECT_EQ(newFileNames(result, files), mapType0Files(1, c.first, c.last));
    }
}

TEST(Options, MapTypeOption) {
    struct Case {
        std::string arg;
        // Type expected after clamping: /T9 gives 3, and /T without a number gives 0.
        int mapType;
    };
    // What every spelling of /T gives is OptionLetters' table (options_test.cpp).
    const Case cases[] = {
        {"/T", 0}, {"/T0", 0}, {"/T1", 1}, {"/T2", 2}, {"/T3", 3}, {"/T9", 3},
    };
    FileSet files = gameFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        RunResult result = runProgram({"/G1", "/L0", c.arg}, "", files);
        ASSERT_TRUE(exitedWith(result, 0));
        std::string tail;
        Strings made;
        // Type 0 puts a level in one file and announces it with "Filename =". The other types
        // split it into three files, A to C, and list their names separated by commas.
        if (c.mapType == 0) {
            tail = " Filename = PSCN1.L00";
            made = {"PSCN1.L00"};
        } else {
            made = {mapSetName(1, 0, c.mapType, 'A'), mapSetName(1, 0, c.mapType, 'B'),
                    mapSetName(1, 0, c.mapType, 'C')};
            tail = made[0] + ", " + made[1] + ", " + made[2];
        }
        // The legend file is added after the console text has been built from the names, because
        // the run does not mention it there.
        if (c.mapType <= 1)
            made.push_back("PSCN1.LEG");  // symbolic maps only
        // Names are compared as an ordered list, so the expected ones are sorted after the legend
        // is added at the end.
        std::sort(made.begin(), made.end());
        EXPECT_TRUE(sameText(result.stdoutText, head("1-6") + episodeLine(1) + levelLine(0) + "\n" +
                                                    progressStart(1, 0) + tail + "\n"));
        EXPECT_EQ(newFileNames(result, files), made);
    }
}

// The names are written out here instead of being taken from mapSetName, so a mistake in that
// helper cannot hide. Level 10 also shows the two-digit form.
TEST(Options, MapSetNamesForLevel10) {
    FileSet files = gameFiles();
    RunResult result = runProgram({"/G1", "/L10", "/T1"}, "", files);
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(sameText(result.stdoutText,
                         head("1-6") + episodeLine(1) + levelLine(10) + "\n" +
                             "Creating map for Episode 1, Level 10...PSCN1L10.T1A, PSCN1L10.T1B, "
                             "PSCN1L10.T1C\n"));
}

// Options whose effect shows in the files: each case names the arguments of a
// run that must give exactly the same console and files, or one that must not.
TEST(Options, SameEffectAs) {
    struct Case {
        Strings args;
        Strings reference;
        // False demands a visible difference, which proves that the option reaches the output at
        // all. An empty reference stands for the default settings.
        bool same;
    };
    // What each argument does to the settings is OptionLetters' table
    // (options_test.cpp); here each setting that the files show reaches them,
    // and the arguments that are no options change nothing.
    const Case cases[] = {
        {{"/g2", "/l4", "/t1", "/x-"}, {"/G2", "/L4", "/T1", "/X-"}, true},
        {{"/X-"}, {}, false},
        {{"/ZX-"}, {"/X-"}, true},
        {{"/Y-"}, {}, false},
        {{"/2"}, {}, false},
        {{"/2", "/2-"}, {}, true},
        {{"/O-"}, {}, false},
        {{"/O1"}, {}, false},
        {{"/O2"}, {}, true},
        {{"/E-", "/O-"}, {"/O-"}, false},
        {{"/C"}, {}, false},
        {{"/-c"}, {"/C"}, true},
        {{"T2"}, {}, true},
        {{"G3"}, {}, true},
        {{"-"}, {}, true},
        {{"/"}, {}, true},
        {{"-T2"}, {"/T2"}, true},
        {{"/T2G3"}, {"/T2"}, true},
        {{"/Fmy.cfg"}, {}, true},
        {{"/D"}, {"/D0"}, true},
    };
    FileSet files = gameFiles();
    for (const Case& c : cases) {
        // Both runs start from the same episode and level, so whatever differs comes from the
        // arguments of the case.
        Strings args = {"/G1", "/L0"};
        Strings reference = args;
        args.insert(args.end(), c.args.begin(), c.args.end());
        reference.insert(reference.end(), c.reference.begin(), c.reference.end());
        SCOPED_TRACE(::testing::PrintToString(args) + " against " +
                     ::testing::PrintToString(reference));
        RunResult result = runProgram(args, "", files);
        RunResult expected = runProgram(reference, "", files);
        // Two runs that fail alike would also have equal output, so both must succeed before the
        // comparison means anything.
        ASSERT_TRUE(exitedWith(result, 0));
        ASSERT_TRUE(exitedWith(expected, 0));
        // Console and files must both match. A setting such as the scale may change just one of
        // them.
        bool same = result.stdoutText == expected.stdoutText && result.files == expected.files;
        // Only the console texts are printed on failure; if they look alike, the difference is in
        // the files.
        EXPECT_EQ(same, c.same) << "console:\n"
                                << visible(result.stdoutText) << "\nreference console:\n"
                                << visible(expected.stdoutText);
    }
}

// Runs just the cases whose flag equals the argument. This lets the case that depends on upper and
// lower case be skipped on its own while the others still run.
void checkConfigurationFileName(bool caseVariants) {
    // Deep enough that the name passes 255 characters, which the program must
    // not cut.
    const std::string longDirectory(200, 'd');
    // The path is 200 + 1 + 100 + 4 = 305 characters long, yet neither of its parts passes 255,
    // the usual limit of a file system for a single name.
    const std::string longPath = longDirectory + "/" + std::string(100, 'f') + ".cfg";
    struct Case {
        const char* what;
        Strings args;
        Strings configNames;        // where the configuration is laid down
        // Otherwise the last line on the console. It holds the name the program tried to open,
        // spelled as the program used it.
        std::string error;          // "" when the run succeeds
        bool caseVariants = false;  // a name that differs from the file's only in case
    };
    const Case cases[] = {
        {"/FC names the file", {"/FCmy.cfg"}, {"my.cfg"}, ""},
        {"/fc in lower case", {"/fcmy.cfg"}, {"my.cfg"}, ""},
        {"/Fc in mixed case", {"/Fcmy.cfg"}, {"my.cfg"}, ""},
        {"/FC alone leaves the default", {"/FC"}, {"PLANSCAN.CFG"}, ""},
        {"a later /FC wins", {"/FCother.cfg", "/FCmy.cfg"}, {"my.cfg"}, ""},
        {"the name is taken as typed", {"/FCMy.Cfg"}, {"my.cfg"}, "Error opening My.Cfg\n", true},
        {"/F without C changes nothing", {"/Fmy.cfg"}, {"my.cfg"}, "Error opening PLANSCAN.CFG\n"},
        {"a missing file", {"/FCnone.cfg"}, {"PLANSCAN.CFG"}, "Error opening none.cfg\n"},
        {"a name longer than 255 characters", {"/FC" + longPath}, {longPath}, ""},
    };
    for (const Case& c : cases) {
        if (c.caseVariants != caseVariants)
            continue;
        SCOPED_TRACE(c.what);
        RunRequest request;
        request.files = gameFileSet(buildGameFiles(sampleGame(1), false), "BS6");
        // The configuration exists only under the names of the case. That is how the /Fmy.cfg case
        // can tell that the default name was tried: my.cfg is there, PLANSCAN.CFG is not.
        for (const std::string& name : c.configNames)
            request.files[name] = asBytes(sampleConfigText);
        // Needed only by the long name, whose file lies inside this directory; for the other cases
        // it is an unused empty one.
        request.directories = {longDirectory};
        request.args = {"/G1", "/L0"};
        request.args.insert(request.args.end(), c.args.begin(), c.args.end());
        RunResult result = runProgram(request);
        if (c.error.empty()) {
            EXPECT_TRUE(exitedWith(result, 0));
            EXPECT_TRUE(sameText(result.stdoutText, head("1-6") + episodeLine(1) + levelLine(0) +
                                                        "\n" + progressLines(1, 0, 0)));
        } else {
            // A configuration that cannot be opened ends the run with status 1, and the error
            // follows the banner directly, with no episode or level line between them.
            EXPECT_TRUE(exitedWith(result, 1));
            EXPECT_TRUE(sameText(result.stdoutText, bannerText + c.error));
        }
    }
}

TEST(Options, ConfigurationFileName) {
    checkConfigurationFileName(false);
}

TEST(Options, ConfigurationFileNameInAnotherCase) {
    // Where case is ignored, My.Cfg would open my.cfg and the expected error could not occur.
    if (testingWindowsProgram())
        GTEST_SKIP() << caseBlindFileSystem;
    checkConfigurationFileName(true);
}

}  // namespace
