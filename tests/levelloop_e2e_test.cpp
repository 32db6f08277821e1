// The level loop end to end: absent levels, a level that fails, and the
// legend and count files after the loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "sample_game.h"

namespace {

// ---------------------------------------------------------------- the level loop

// Episode 1 of the sample game with some header entries changed.
FileSet gameWithOffsets(const std::vector<std::pair<size_t, uint32_t>>& changes) {
    GameFiles game = buildGameFiles(sampleGame(1), false);
    for (const auto& [level, offset] : changes)
        game.offsets[level] = offset;
    game.mapHead = mapHeaderBytes(0xABCD, game.offsets);
    return withConfig(gameFileSet(game, "BS6"), sampleConfigText);
}

TEST(LevelLoop, InvalidOffsetsAreReportedAndSkipped) {
    FileSet files = gameWithOffsets({{2, 0}, {7, 0xFFFFFFFFu}, {10, 0}});
    RunResult result = runProgram({"/G1", "/L*"}, "", files);
    ASSERT_TRUE(exitedWith(result, 0));
    std::string expected = head("1-6") + episodeLine(1) + allLevelsLine + "\n";
    Strings made = {legendName(1)};
    for (int level = 0; level <= 10; ++level) {
        if (level == 2 || level == 7 || level == 10) {
            expected += progressStart(1, level) + "Invalid file offset.\n";
        } else {
            expected += progressLines(1, level, level);
            made.push_back(mapType0Name(1, level));
        }
    }
    std::sort(made.begin(), made.end());
    EXPECT_TRUE(sameText(result.stdoutText, expected));
    EXPECT_EQ(newFileNames(result, files), made);
}

TEST(LevelLoop, InvalidOffsetOnMapSets) {
    FileSet files = gameWithOffsets({{3, 0}});
    RunResult result = runProgram({"/G1", "/L3", "/T3"}, "", files);
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(sameText(result.stdoutText, head("1-6") + episodeLine(1) + levelLine(3) + "\n" +
                                                progressStart(1, 3) + "Invalid file offset.\n"));
    EXPECT_EQ(newFileNames(result, files), Strings{});
}

// The sample game with level 4 placed beyond the end of the data file.
FileSet levelFourBeyondTheEnd() {
    GameFiles intact = buildGameFiles(sampleGame(1), false);
    return gameWithOffsets({{4, static_cast<uint32_t>(intact.mapData.size() + 100)}});
}

// The sample game with a level 4 wider than a plane holds.
FileSet levelFourTooLarge() {
    FixtureGame game = sampleGame(1);
    game.episodes[0][4] = filledLevel(65, 64, 1, 0, "TOO WIDE");
    return withConfig(gameFileSet(buildGameFiles(game, false), "BS6"), sampleConfigText);
}

// A failed level ends the loop; the count table and the legend still come.
TEST(LevelLoop, StopsAtAFailedLevel) {
    struct Case {
        const char* what;
        FileSet files;
        Strings directories;  // in the way of a file the run would write
        Strings args;
        std::string failure;  // the text after level 4's dots
        Strings levelFiles;   // files written for level 4 before the failure
    };
    const Case cases[] = {
        {"map file of level 4 cannot be created",
         gameFiles(),
         {"PSCN1.L04"},
         {},
         "Error opening file: PSCN1.L04\n",
         {}},
        {"second file of a map set cannot be created",
         gameFiles(),
         {"PSCN1L04.T1B"},
         {"/T1"},
         "Error opening file: PSCN1L04.T1B\n",
         {"PSCN1L04.T1A"}},
        {"level 4 lies beyond the end of the data file",
         levelFourBeyondTheEnd(),
         {},
         {},
         "Error reading file: MAPTEMP.BS6\n",
         {}},
        {"level 4 is too large",
         levelFourTooLarge(),
         {},
         {},
         "Invalid map size 65x64 in file: MAPTEMP.BS6\n",
         {}},
    };
    for (const Case& c : cases) {
        for (bool counting : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (counting ? " with /C" : ""));
            RunRequest request;
            request.files = c.files;
            request.directories = c.directories;
            request.args = {"/G1", "/L*"};
            request.args.insert(request.args.end(), c.args.begin(), c.args.end());
            if (counting)
                request.args.push_back("/C");
            RunResult result = runProgram(request);
            ASSERT_TRUE(exitedWith(result, 1));

            const bool mapSet = !c.args.empty();
            std::string loop = head("1-6") + episodeLine(1) + allLevelsLine + "\n";
            Strings made = c.levelFiles;
            for (int level = 0; level < 4; ++level) {
                if (mapSet) {
                    Strings set = {mapSetName(1, level, 1, 'A'), mapSetName(1, level, 1, 'B'),
                                   mapSetName(1, level, 1, 'C')};
                    loop += progressStart(1, level) + set[0] + ", " + set[1] + ", " + set[2] + "\n";
                    made.insert(made.end(), set.begin(), set.end());
                } else {
                    loop += progressLines(1, level, level);
                    made.push_back(mapType0Name(1, level));
                }
            }
            loop += progressStart(1, 4) + c.failure;
            made.push_back(legendName(1));
            if (counting)
                made.push_back("PSCN1.COU");
            std::sort(made.begin(), made.end());
            EXPECT_EQ(newFileNames(result, c.files), made);
            if (counting) {
                // The count table reads the levels again and may report the
                // same failure once more.
                EXPECT_EQ(result.stdoutText.substr(0, loop.size()), loop);
            } else {
                EXPECT_TRUE(sameText(result.stdoutText, loop));
            }
        }
    }
}

// The count table takes the levels that the loop read and reads only the
// others: a level that failed in the loop fails again, with the same message,
// where the count reaches it; a level whose map file could not be made was
// read, and counts as in a run that made every file.
TEST(LevelLoop, CountTableAfterTheLoopStopped) {
    struct Case {
        const char* what;
        FileSet files;
        Strings directories;  // in the way of a file the run would write
        std::string failure;  // the text after level 4's dots
        bool readAgain;       // the count table meets the same failure
    };
    const Case cases[] = {
        {"level 4 lies beyond the end of the data file",
         levelFourBeyondTheEnd(),
         {},
         "Error reading file: MAPTEMP.BS6\n",
         true},
        {"level 4 is too large",
         levelFourTooLarge(),
         {},
         "Invalid map size 65x64 in file: MAPTEMP.BS6\n",
         true},
        {"map file of level 4 cannot be created",
         gameFiles(),
         {"PSCN1.L04"},
         "Error opening file: PSCN1.L04\n",
         false},
    };
    RunResult whole = runProgram({"/G1", "/L*", "/C"}, "", gameFiles());
    ASSERT_TRUE(exitedWith(whole, 0));
    ASSERT_EQ(whole.files.count("PSCN1.COU"), 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunRequest request;
        request.files = c.files;
        request.directories = c.directories;
        request.args = {"/G1", "/L*", "/C"};
        RunResult result = runProgram(request);
        ASSERT_TRUE(exitedWith(result, 1));
        std::string console = head("1-6") + episodeLine(1) + allLevelsLine + "\n";
        for (int level = 0; level < 4; ++level)
            console += progressLines(1, level, level);
        console += progressStart(1, 4) + c.failure + (c.readAgain ? c.failure : "");
        EXPECT_TRUE(sameText(result.stdoutText, console));
        EXPECT_TRUE(fileIs(result, "PSCN1.COU",
                           c.readAgain ? crlf("\nBlake Stone AOG:  Episode 1\n\n")
                                       : asText(whole.files.at("PSCN1.COU"))));
    }
}

TEST(LevelLoop, LegendOnlyForSymbolicMaps) {
    FileSet files = gameFiles();
    for (int mapType = 0; mapType <= 3; ++mapType) {
        SCOPED_TRACE(mapType);
        RunResult result = runProgram({"/G5", "/L2", "/T" + std::to_string(mapType)}, "", files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_EQ(result.files.count("PSCN5.LEG"), mapType <= 1 ? 1u : 0u);
        EXPECT_EQ(result.files.count("PSCN5.COU"), 0u);
    }
}

TEST(LevelLoop, CountFileNamedByEpisode) {
    FileSet files = gameFiles();
    RunResult result = runProgram({"/G3", "/L1", "/T2", "/C"}, "", files);
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_EQ(newFileNames(result, files),
              (Strings{"PSCN3.COU", "PSCN3L01.T2A", "PSCN3L01.T2B", "PSCN3L01.T2C"}));
}

}  // namespace
