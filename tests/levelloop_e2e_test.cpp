// The level loop end to end: absent levels, a level that fails, and the
// legend and count files after the loop; then one level that cannot be read
// (damaged, too large, beyond the end of the data file) and the sizes that
// can.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "blocks.h"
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

// ---------------------------------------------------------------- one level

// A damaged block ends the run: the data file's name, status 1, and nothing
// written for the level. Which blocks are damaged is the expanders' table
// (expand_test.cpp); that readLevel refuses each of them is the table of
// LevelFile.DamagedBlocksEndTheRun (level_test.cpp); here one of each format
// and plane.
TEST(DamagedData, EndTheRunWithTheDataFileName) {
    struct Case {
        const char* what;
        DataFormat format;
        Bytes block;
        bool objectPlane;
    };
    const Case cases[] = {
        {"RLEW: stream ends early, map plane", RlewOnly, words({8, 1, 2}), false},
        {"RLEW: planeLength 0, object plane", RlewOnly, {}, true},
        {"Carmack: near copy before the first word, object plane",
         CarmackRlew,
         {0x08, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02, 0xA7, 0x03},
         true},
        {"Carmack: planeLength 0, map plane", CarmackRlew, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureLevel level = filledLevel(2, 2, 1, 0);
        (c.objectPlane ? level.rawObjectBlock : level.rawMapBlock) = c.block;
        bool carmack = c.format == CarmackRlew;
        FileSet files = withConfig(oneEpisodeFiles({level}, carmack), wallConfigText);
        RunResult result = runProgram({"/G1", "/L0"}, "", files);
        ASSERT_TRUE(exitedWith(result, 1));
        std::string dataName = carmack ? "GAMEMAPS.BS6" : "MAPTEMP.BS6";
        EXPECT_TRUE(
            sameText(result.stdoutText, upToLevel(0) + "Error reading file: " + dataName + "\n"));
        EXPECT_EQ(newFileNames(result, files), Strings{});
    }
}

TEST(LevelSize, OversizedLevelsStopTheLoop) {
    struct Case {
        uint16_t width;
        uint16_t height;
    };
    // Which sizes are too large is LevelFile.SoftFailures' table (level_test.cpp).
    const Case cases[] = {{65, 64}, {65535, 65535}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::vector<FixtureLevel> levels = {filledLevel(2, 2, 1, 0), filledLevel(2, 2, 1, 0),
                                            filledLevel(2, 2, 1, 0)};
        levels[1].width = c.width;  // the planes stay small: the size alone decides
        levels[1].height = c.height;
        FileSet files = withConfig(oneEpisodeFiles(levels, false), wallConfigText);
        RunResult result = runProgram({"/G1", "/L*"}, "", files);
        ASSERT_TRUE(exitedWith(result, 1));
        std::string expected = bannerText + "Found episodes: 1-6\n\nEpisode number..........: 1\n" +
                               "Level numbers...........: 0 to 10\n\n" + progressStart(1, 0) +
                               " Filename = PSCN1.L00\n" + progressStart(1, 1) +
                               "Invalid map size " + std::to_string(c.width) + "x" +
                               std::to_string(c.height) + " in file: MAPTEMP.BS6\n";
        EXPECT_TRUE(sameText(result.stdoutText, expected));
        EXPECT_EQ(newFileNames(result, files), (Strings{"PSCN1.L00", "PSCN1.LEG"}));
    }
}

TEST(LevelSize, EmptyAndLargestLevelsAreValid) {
    struct Case {
        uint16_t width;
        uint16_t height;
    };
    const Case cases[] = {{0, 0}, {0, 100}, {100, 0}, {64, 64}, {4096, 1}, {1, 4096}};
    for (const Case& c : cases) {
        for (bool carmack : {false, true}) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                         (carmack ? " Carmack" : " RLEW"));
            FileSet files = withConfig(
                oneEpisodeFiles({filledLevel(c.width, c.height, 1, 0)}, carmack), wallConfigText);
            RunResult result = runProgram({"/G1", "/L0", "/T2"}, "", files);
            ASSERT_TRUE(exitedWith(result, 0));
            EXPECT_TRUE(sameText(result.stdoutText,
                                 upToLevel(0) + "PSCN1L00.T2A, PSCN1L00.T2B, PSCN1L00.T2C\n"));
        }
    }
}

TEST(LevelReading, OffsetBeyondTheEndOfTheDataFile) {
    struct Case {
        const char* what;
        std::string dataName;  // the data file as laid down
        long offsetFromEnd;    // the level's offset, counted from the end of the file
    };
    // Where a header is out of reach is LevelFile.SoftFailures' table
    // (level_test.cpp).
    const Case cases[] = {
        {"just past the end", "MAPTEMP.BS6", 0},
        {"the message names the file as found", "maptemp.bs6", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFiles game = buildGameFiles(
            [] {
                FixtureGame g;
                g.episodes = {{filledLevel(2, 2, 1, 0), filledLevel(2, 2, 1, 0)}};
                return g;
            }(),
            false);
        game.offsets[1] =
            static_cast<uint32_t>(static_cast<long>(game.mapData.size()) + c.offsetFromEnd);
        FileSet files = withConfig(
            {{"MAPHEAD.BS6", mapHeaderBytes(tag, game.offsets)}, {c.dataName, game.mapData}},
            wallConfigText);
        RunResult result = runProgram({"/G1", "/L*"}, "", files);
        ASSERT_TRUE(exitedWith(result, 1));
        std::string expected = bannerText + "Found episodes: 1-6\n\nEpisode number..........: 1\n" +
                               "Level numbers...........: 0 to 10\n\n" + progressStart(1, 0) +
                               " Filename = PSCN1.L00\n" + progressStart(1, 1) +
                               "Error reading file: " + c.dataName + "\n";
        EXPECT_TRUE(sameText(result.stdoutText, expected));
    }
}

}  // namespace
