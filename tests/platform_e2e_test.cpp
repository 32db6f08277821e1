// platform_e2e_test.cpp: what the platform layer must make the same on every
// system, end to end: arguments reach the options as typed, and a directory
// in place of an input file is reported alike. On POSIX these hold by
// themselves; run against planscan.exe under Wine they catch a Windows
// runtime that expands wildcards or refuses to open a directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_helpers.h"
#include "gamewriter.h"
#include "runner.h"

namespace {

using Strings = std::vector<std::string>;

// A one-episode game (.BS1, so no episode is asked for) of two levels, and
// the shipped configuration.
FileSet twoLevelGame() {
    FileSet files = oneEpisodeFiles(
        {filledLevel(2, 2, 1, 0, "First"), filledLevel(2, 2, 1, 0, "Second")}, false, "BS1");
    std::filesystem::path config =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "config" / "PLANSCAN.CFG";
    std::ifstream stream(config, std::ios::binary);
    EXPECT_TRUE(stream.good()) << "missing " << config;
    files["PLANSCAN.CFG"] =
        Bytes(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    return files;
}

const std::string oneEpisodeHead = bannerText + "Found episodes: 1\n\n";

}  // namespace

// A runtime that expanded wildcards would turn /L* into the names in the root
// folder, -L* into the names here that start with -L, and * into every name
// here: a file named -L1 would then choose level 1 alone.
TEST(Arguments, WildcardsReachTheOptionsAsTyped) {
    struct Case {
        const char* what;
        Strings args;
        Strings mapFiles;  // the map files the run must write
    };
    const Case cases[] = {
        {"/L* is every level", {"/L*"}, {"PSCN1.L00", "PSCN1.L01"}},
        {"-L* is every level", {"-L*"}, {"PSCN1.L00", "PSCN1.L01"}},
        {"* is an argument the program ignores", {"/L0", "*"}, {"PSCN1.L00"}},
        {"? is an argument the program ignores", {"/L0", "?L1"}, {"PSCN1.L00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileSet files = twoLevelGame();
        files["-L1"] = asBytes("a name a wildcard would match");
        RunResult result = runProgram(c.args, "", files);
        ASSERT_TRUE(exitedWith(result, 0));
        Strings expected = c.mapFiles;
        expected.push_back("PSCN1.LEG");
        EXPECT_EQ(newFileNames(result, files), expected) << describe(result);
    }
}

// On POSIX a directory opens for reading and fails at the first read; every
// platform reports it so, with the same status.
TEST(InputFiles, ADirectoryInPlaceOfAFile) {
    const std::string levelZero = oneEpisodeHead + "Episode number..........: 1\n" +
                                  "Level number............: 0\n\n" + progressStart(1, 0);
    struct Case {
        const char* what;
        const char* directory;  // made in place of this input
        const char* removed;    // and this file left out, or nullptr
        int status;
        std::string console;
    };
    const Case cases[] = {
        {"map header", "MAPHEAD.BS1", "MAPHEAD.BS1", 1, bannerText + "No map offsets found\n"},
        {"MAPTEMP data file", "MAPTEMP.BS1", "MAPTEMP.BS1", 1,
         levelZero + "Error reading file: MAPTEMP.BS1\n"},
        {"GAMEMAPS data file", "GAMEMAPS.BS1", "MAPTEMP.BS1", 1,
         levelZero + "Error reading file: GAMEMAPS.BS1\n"},
        {"configuration", "PLANSCAN.CFG", "PLANSCAN.CFG", 1,
         bannerText + "Error reading PLANSCAN.CFG\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunRequest request;
        request.files = twoLevelGame();
        if (c.removed != nullptr)
            request.files.erase(c.removed);
        request.directories = {c.directory};
        request.args = {"/L0"};
        RunResult result = runProgram(request);
        EXPECT_TRUE(exitedWith(result, c.status));
        EXPECT_TRUE(sameText(result.stdoutText, c.console));
        EXPECT_EQ(result.stderrText, "");
    }
}
