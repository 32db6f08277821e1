// runstatus_e2e_test.cpp: how a run ends and what it is given without being
// told: the exit status after every kind of outcome, --version, and the
// configuration used when none is named (in the game folder, then the one
// installed with the program).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_helpers.h"
#include "gamewriter.h"
#include "runner.h"

namespace {

using Strings = std::vector<std::string>;

// One episode of 2 x 1 levels 0 to 2, the rest absent.
FileSet smallGame(uint32_t level1Offset = 0) {
    // Only levels 0 to 2 get data. The program counts up to level 10, so a run over every level
    // also meets absent ones, which it reports as an invalid file offset.
    FixtureGame game;
    game.episodes.resize(1);
    for (int level = 0; level < 3; ++level)
        game.episodes[0].push_back(filledLevel(2, 1, 1, 0, "Level"));
    GameFiles built = buildGameFiles(game, false);
    // The built header already holds the old offsets, so changing the offset alone would have no
    // effect: the header is made again from the changed table, and the level data stays as it was.
    if (level1Offset != 0) {
        built.offsets[1] = level1Offset;
        built.mapHead = mapHeaderBytes(0xABCD, built.offsets);
    }
    return gameFileSet(built, "BS1");
}

TEST(ExitStatus, EveryOutcome) {
    struct Case {
        const char* what;
        Strings args;
        std::string input;
        // A folder standing at an output's name makes that file impossible to open, which brings
        // about the failure even in a run as root.
        Strings directories;    // in the way of a file the run would write
        uint32_t level1Offset;  // 0: as built
        int status;
        std::string consoleTail;  // how the console ends
        // Compared as a whole list, order included, so a file too many fails as well as one too
        // few.
        Strings newFiles;
    };
    // With level 1 at offset 100000, far past the end of so small a data file, PSCN1.L00 is
    // written but PSCN1.L02 is not: the run stops at the level it cannot read, yet still leaves
    // its count file and legend. An absent level, by contrast, is passed over with status 0.
    const Case cases[] = {
        {"a clean run",
         {"/L*", "/C"},
         "",
         {},
         0,
         0,
         "Level 10...Invalid file offset.\n",
         {"PSCN1.COU", "PSCN1.L00", "PSCN1.L01", "PSCN1.L02", "PSCN1.LEG"}},
        {"an absent level is no failure",
         {"/L5"},
         "",
         {},
         0,
         0,
         "Level  5...Invalid file offset.\n",
         {"PSCN1.LEG"}},
        {"a level that cannot be read",
         {"/L*", "/C"},
         "",
         {},
         100000,
         1,
         "Level  1...Error reading file: MAPTEMP.BS1\nError reading file: MAPTEMP.BS1\n",
         {"PSCN1.COU", "PSCN1.L00", "PSCN1.LEG"}},
        {"a map file that cannot be opened",
         {"/L0"},
         "",
         {"PSCN1.L00"},
         0,
         1,
         "Level  0...Error opening file: PSCN1.L00\n",
         {"PSCN1.LEG"}},
        {"a map file of a set that cannot be opened",
         {"/L0", "/T2"},
         "",
         {"PSCN1L00.T2A"},
         0,
         1,
         "Level  0...Error opening file: PSCN1L00.T2A\n",
         {}},
        {"a count file that cannot be opened",
         {"/L0", "/C"},
         "",
         {"PSCN1.COU"},
         0,
         1,
         " Filename = PSCN1.L00\nError opening PSCN1.COU\n",
         {"PSCN1.L00", "PSCN1.LEG"}},
        {"the user quits at the level prompt", {}, "-1\n", {}, 0, 0, "*=All)? ", {}},
        {"input ends at the level prompt", {}, "", {}, 0, 0, "*=All)? \n", {}},
        {"the help screen",
         {"/?-"},
         "",
         {},
         0,
         0,
         "         <nn> = level number (00 to 10)\n \n",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunRequest request;
        request.args = c.args;
        request.stdinText = c.input;
        request.files = withConfig(smallGame(c.level1Offset), wallConfigText);
        request.directories = c.directories;
        RunResult result = runProgram(request);
        EXPECT_TRUE(exitedWith(result, c.status));
        const std::string& console = result.stdoutText;
        EXPECT_TRUE(consoleEndsWith(console, c.consoleTail)) << visible(console);
        // Names of folders the case put in the way are dropped, so that made holds only what the
        // run itself wrote.
        Strings made;
        for (const std::string& name : newFileNames(result, request.files))
            if (std::find(c.directories.begin(), c.directories.end(), name) == c.directories.end())
                made.push_back(name);
        EXPECT_EQ(made, c.newFiles);
    }
}

// --version alone, before anything else: no banner, no file looked for or
// written, whatever else the command line holds. Only that exact argument.
TEST(Version, ShowsTheVersionAndNothingElse) {
    const std::string version = std::string("planscan ") + PLANSCAN_VERSION + "\n";
    struct Case {
        Strings args;
        bool shown;
    };
    // The argument counts in any position, even after options that would start a run or before one
    // that asks for help. Another case of letters, a slash in front or a value behind makes it an
    // argument that the run passes over.
    const Case cases[] = {
        {{"--version"}, true},
        {{"/G1", "/L*", "--version"}, true},
        {{"--version", "/?"}, true},
        {{"--Version", "/G1", "/L0"}, false},
        {{"/--version", "/G1", "/L0"}, false},
        {{"--version=1", "/G1", "/L0"}, false},
    };
    for (const Case& c : cases) {
        // These cases have no description, so the argument list itself names the one that failed.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        FileSet files = withConfig(smallGame(), wallConfigText);
        RunResult result = runProgram(c.args, "", files);
        ASSERT_TRUE(exitedWith(result, 0));
        if (c.shown) {
            EXPECT_EQ(result.stdoutText, version);
            // One of these command lines also asks for every level, so an empty list shows that no
            // listing was begun.
            EXPECT_EQ(newFileNames(result, files), Strings{});
        } else {
            // The banner at the start shows that an ordinary run went ahead.
            EXPECT_EQ(result.stdoutText.compare(0, bannerText.size(), bannerText), 0);
            EXPECT_EQ(result.stdoutText.find("planscan 1"), std::string::npos);
        }
    }
}

// A stray line makes the loader name the file it read, so the console shows
// which configuration a run used.
const char strayConfig[] = "stray\n[MAP GROUPS]\n001 # ## 1 Y Wall\n";

TEST(InstalledConfiguration, UsedWhenTheFolderHasNone) {
    namespace fs = std::filesystem;
    // The test writes and deletes the file at this path, so the path must belong to the probe
    // program alone, and two runs of this test at once would disturb each other.
    const std::string installed = PLANSCAN_PROBE_CONFIG;
    struct Case {
        const char* what;
        Strings args;
        Strings folderConfigs;  // configuration files laid down in the game folder
        bool installedPresent;
        int status;
        std::string message;  // after the banner
    };
    // The stray line is only reported, so status 0 goes with each configuration that was found. In
    // the last case both the folder's file and the installed one are there, and the run still
    // fails, because the named file is missing.
    const Case cases[] = {
        {"the folder's own, exact name",
         {},
         {"PLANSCAN.CFG"},
         true,
         0,
         "File PLANSCAN.CFG, Line 1: Unknown line encountered.\n"},
        {"the folder's own, in any case",
         {},
         {"planscan.cfg"},
         true,
         0,
         "File planscan.cfg, Line 1: Unknown line encountered.\n"},
        {"the exact name before any case",
         {},
         {"PLANSCAN.CFG", "Planscan.cfg"},
         false,
         0,
         "File PLANSCAN.CFG, Line 1: Unknown line encountered.\n"},
        {"the installed one",
         {},
         {},
         true,
         0,
         "File " + installed + ", Line 1: Unknown line encountered.\n"},
        {"none at all", {}, {}, false, 1, "Error opening PLANSCAN.CFG\n"},
        {"/FC names one: no other is tried",
         {"/FCmine.cfg"},
         {"PLANSCAN.CFG"},
         true,
         1,
         "Error opening mine.cfg\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        // Each case starts without an installed file, so one left by the case before cannot answer
        // for it. The form with an error code does not throw if the removal fails.
        fs::remove(installed, ignored);
        if (c.installedPresent) {
            // Opening a stream for writing makes the file but not its folders. The unnamed stream
            // closes at the end of its statement, so the text is written out before the program
            // starts.
            fs::create_directories(fs::path(installed).parent_path());
            std::ofstream(installed, std::ios::binary) << strayConfig;
        }
        RunRequest request;
        request.program = PLANSCAN_PROBE_BINARY;
        // Naming a level keeps the program from stopping at its level prompt, where it would find
        // no input.
        request.args = {"/L0"};
        request.args.insert(request.args.end(), c.args.begin(), c.args.end());
        request.files = smallGame();
        // Every candidate holds the same text, so only the file name in the message tells which
        // one was read.
        for (const std::string& name : c.folderConfigs)
            request.files[name] = asBytes(strayConfig);
        RunResult result = runProgram(request);
        EXPECT_TRUE(exitedWith(result, c.status));
        // Compares just the start of the console, the banner and the message; the progress of the
        // run that follows is not this test's concern.
        EXPECT_EQ(result.stdoutText.compare(0, bannerText.size() + c.message.size(),
                                            bannerText + c.message),
                  0)
            << visible(result.stdoutText);
    }
    // The last case lays the file down again, so it is removed here to leave nothing for a later
    // run.
    fs::remove(installed);
}

}  // namespace
