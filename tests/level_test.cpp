// Reading one level of a map data file, in process: what readLevel returns
// for each shape of level and each damaged one. How a run reports a level it
// cannot read is levelloop_e2e_test.cpp's.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "blocks.h"
#include "harness.h"

namespace {

// ---------------------------------------------------------------- readLevel in process

// A scratch directory that holds one data file for readLevel, named by path.
class LevelFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        directory = makeScratchFolder("level", false, error);
        ASSERT_NE(directory, "") << error;
        dataPath = directory + "/MAPTEMP.BS6";
        header = MapHeader{};
        header.rlewTag = tag;
        dataFile = {dataPath, RlewOnly};
    }
    void TearDown() override { removeScratchFolder(directory); }

    // Lays the game down and points the offset table at it.
    void layDown(const GameFiles& game) {
        ASSERT_EQ(writeFileBytes(dataPath, game.mapData), 0);
        dataFile.dataFormat = game.carmack ? CarmackRlew : RlewOnly;
        for (int e = 0; e < maxEpisodes; ++e)
            for (int l = 0; l < levelsPerEpisode; ++l)
                header.slots[slotOf(planscanLayout, e + 1, l)] = game.offsets[headerSlot(e + 1, l)];
    }

    // Each read opens the data file afresh, as a new run would.
    Failure read(int level) {
        Game game;
        game.header = header;
        game.dataFile = dataFile;
        return readLevel(game, episode, level, levelData);
    }

    std::string directory;
    std::string dataPath;
    MapHeader header;
    DataFile dataFile;
    int episode = 1;
    LevelData levelData;
};

FixtureGame gameOf(std::vector<std::vector<FixtureLevel>> episodes) {
    FixtureGame game;
    game.rlewTag = tag;
    game.episodes = std::move(episodes);
    return game;
}

void expectPlane(const uint16_t* plane, const std::vector<uint16_t>& cells) {
    for (size_t i = 0; i < planeCells; ++i) {
        uint16_t expected = i < cells.size() ? cells[i] : 0;
        ASSERT_EQ(plane[i], expected) << "cell " << i;
    }
}

TEST_F(LevelFile, ReadsBothPlanesOfBlocksOver8192Bytes) {
    FixtureLevel level;
    level.name = "SIXTEEN BYTES!!!";  // 16 bytes, stored without a NUL
    level.mapPlane = randomPlane(planeCells, PlaneStyle::Noise, 7, tag);
    level.objectPlane = randomPlane(planeCells, PlaneStyle::Awkward, 8, tag);
    ASSERT_GT(encodeRlewBlock(level.mapPlane, tag).size(), 8192u);
    for (bool carmack : {false, true}) {
        SCOPED_TRACE(carmack ? "Carmack" : "RLEW");
        layDown(buildGameFiles(gameOf({{filledLevel(2, 2, 1, 1), level}}), carmack));
        ASSERT_FALSE(read(1).failed());
        EXPECT_EQ(levelData.header.width, 64);
        EXPECT_EQ(levelData.header.height, 64);
        EXPECT_EQ(std::string(levelData.header.name, levelNameBytes), level.name);
        expectPlane(levelData.mapPlane, level.mapPlane);
        expectPlane(levelData.objectPlane, level.objectPlane);
    }
}

TEST_F(LevelFile, ReadsTheEpisodeOfTheRun) {
    layDown(
        buildGameFiles(gameOf({{filledLevel(2, 2, 1, 1, "E1")},
                               {filledLevel(2, 2, 2, 2, "E2"), filledLevel(3, 1, 5, 6, "E2L1")}}),
                       false));
    episode = 2;
    ASSERT_FALSE(read(1).failed());
    EXPECT_STREQ(levelData.header.name, "E2L1");
    expectPlane(levelData.mapPlane, {5, 5, 5});
    expectPlane(levelData.objectPlane, {6, 6, 6});
}

// A run keeps the bytes between an episode's levels; a level whose planes lie
// elsewhere in the file (here, episode 2's first level pointing at the planes
// of episode 1's) reads the same, and so do episodes read one after another
// from one open file.
TEST_F(LevelFile, ReadsPlanesOutsideTheirEpisode) {
    GameFiles game =
        buildGameFiles(gameOf({{filledLevel(2, 2, 1, 2, "E1")},
                               {filledLevel(2, 2, 3, 4, "E2"), filledLevel(2, 1, 5, 6, "E2L1")}}),
                       true);
    const uint32_t first = game.offsets[headerSlot(1, 0)];
    const uint32_t moved = game.offsets[headerSlot(2, 0)];
    for (uint32_t at : {0u, 4u, 12u, 14u})  // the first two plane starts and lengths
        for (uint32_t i = 0; i < (at < 12 ? 4u : 2u); i++)
            game.mapData[moved + at + i] = game.mapData[first + at + i];
    layDown(game);
    Game opened;
    opened.header = header;
    opened.dataFile = dataFile;
    struct Case {
        int episode;
        int level;
        std::vector<uint16_t> map;
        std::vector<uint16_t> objects;
    };
    for (const Case& c : std::vector<Case>{{2, 0, {1, 1, 1, 1}, {2, 2, 2, 2}},
                                           {2, 1, {5, 5}, {6, 6}},
                                           {1, 0, {1, 1, 1, 1}, {2, 2, 2, 2}},
                                           {2, 1, {5, 5}, {6, 6}}}) {
        SCOPED_TRACE("episode " + std::to_string(c.episode) + ", level " + std::to_string(c.level));
        ASSERT_FALSE(readLevel(opened, c.episode, c.level, levelData).failed());
        expectPlane(levelData.mapPlane, c.map);
        expectPlane(levelData.objectPlane, c.objects);
    }
}

// The third plane is in the header only: whatever it says is never followed.
TEST_F(LevelFile, IgnoresTheThirdPlane) {
    GameFiles game = buildGameFiles(gameOf({{filledLevel(2, 2, 3, 4)}}), false);
    putU32(game.mapData, game.offsets[0] + 8, 0xFFFFFF00u);
    putU16(game.mapData, game.offsets[0] + 16, 0xFFFF);
    layDown(game);
    EXPECT_FALSE(read(0).failed());
    EXPECT_EQ(levelData.header.planeStart[2], 0xFFFFFF00u);
    expectPlane(levelData.mapPlane, {3, 3, 3, 3});
}

TEST_F(LevelFile, ClearsPlanesBetweenLevels) {
    FixtureLevel sparse = filledLevel(64, 64, 0, 0);
    sparse.mapPlane = {8, 9};  // fewer cells than the level's size
    sparse.objectPlane = {};
    layDown(buildGameFiles(gameOf({{filledLevel(64, 64, 7, 7), sparse}}), false));
    ASSERT_FALSE(read(0).failed());
    ASSERT_EQ(levelData.mapPlane[4095], 7);
    ASSERT_FALSE(read(1).failed());
    expectPlane(levelData.mapPlane, {8, 9});
    expectPlane(levelData.objectPlane, {});
}

TEST_F(LevelFile, SoftFailures) {
    struct Case {
        const char* what;
        long offsetFromEnd;  // LONG_MIN: the level's own offset
        int width;           // -1: as laid down
        int height;
        bool removeFile;
        FailureKind kind;  // a soft failure of the data file, or None
    };
    const Case cases[] = {
        {"the data file does not open", LONG_MIN, -1, -1, true, FailureKind::DataFileOpen},
        {"the offset is at the end", 0, -1, -1, false, FailureKind::DataFileRead},
        {"the offset is far beyond the end", 1000000, -1, -1, false, FailureKind::DataFileRead},
        {"the header is cut short", -37, -1, -1, false, FailureKind::DataFileRead},
        {"the header is cut short by 10 bytes", -10, -1, -1, false, FailureKind::DataFileRead},
        {"65 x 64", LONG_MIN, 65, 64, false, FailureKind::MapTooLarge},
        {"64 x 65", LONG_MIN, 64, 65, false, FailureKind::MapTooLarge},
        {"4097 x 1", LONG_MIN, 4097, 1, false, FailureKind::MapTooLarge},
        {"1 x 4097", LONG_MIN, 1, 4097, false, FailureKind::MapTooLarge},
        {"2 x 2049", LONG_MIN, 2, 2049, false, FailureKind::MapTooLarge},
        {"256 x 256", LONG_MIN, 256, 256, false, FailureKind::MapTooLarge},
        {"4096 x 16, whose product does not fit in 16 bits", LONG_MIN, 4096, 16, false,
         FailureKind::MapTooLarge},
        {"65535 x 65535", LONG_MIN, 65535, 65535, false, FailureKind::MapTooLarge},
        {"64 x 64", LONG_MIN, 64, 64, false, FailureKind::None},
        {"4096 x 1", LONG_MIN, 4096, 1, false, FailureKind::None},
        {"1 x 4096", LONG_MIN, 1, 4096, false, FailureKind::None},
        {"0 x 0", LONG_MIN, 0, 0, false, FailureKind::None},
        {"0 x 100", LONG_MIN, 0, 100, false, FailureKind::None},
        {"100 x 0", LONG_MIN, 100, 0, false, FailureKind::None},
        {"0 x 65535", LONG_MIN, 0, 65535, false, FailureKind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFiles game = buildGameFiles(gameOf({{filledLevel(2, 2, 1, 0)}}), false);
        if (c.width >= 0) {
            putU16(game.mapData, game.offsets[0] + 18, static_cast<unsigned>(c.width));
            putU16(game.mapData, game.offsets[0] + 20, static_cast<unsigned>(c.height));
        }
        if (c.offsetFromEnd != LONG_MIN)
            game.offsets[0] =
                static_cast<uint32_t>(static_cast<long>(game.mapData.size()) + c.offsetFromEnd);
        layDown(game);
        if (c.removeFile)
            std::filesystem::remove(dataPath);
        Failure failure = read(0);
        EXPECT_EQ(failure.kind, c.kind);
        EXPECT_FALSE(failure.fatal);
        if (c.kind != FailureKind::None) {
            EXPECT_EQ(failure.fileName, dataPath);
        }
        if (c.kind == FailureKind::MapTooLarge) {
            EXPECT_EQ(failure.width, unsigned(c.width));
            EXPECT_EQ(failure.height, unsigned(c.height));
        }
    }
}

// A plane block that cannot be read whole is fatal: the same block would fail
// again for every later reader.
TEST_F(LevelFile, UnreadableBlocksEndTheRun) {
    struct Case {
        const char* what;
        size_t field;   // byte of the level header to change
        bool isLength;  // a 16-bit length, else a 32-bit start
        long value;     // a length, or a start counted from the end of the file
        int plane;      // the block the failure names
    };
    const Case cases[] = {
        {"map plane starts beyond the end", 0, false, 10, 0},
        {"object plane starts beyond the end", 4, false, 0, 1},
        {"map plane longer than the rest of the file", 12, true, 60000, 0},
        {"object plane longer than the rest of the file", 14, true, 60000, 1},
        {"map planeLength 0", 12, true, 0, 0},
        {"object planeLength 0", 14, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFiles game = buildGameFiles(gameOf({{filledLevel(2, 2, 1, 0)}}), false);
        size_t at = game.offsets[0] + c.field;
        if (c.isLength)
            putU16(game.mapData, at, static_cast<unsigned>(c.value));
        else
            putU32(game.mapData, at,
                   static_cast<uint32_t>(static_cast<long>(game.mapData.size()) + c.value));
        layDown(game);
        Failure failure = read(0);
        EXPECT_EQ(failure.kind, FailureKind::DataFileRead);
        EXPECT_TRUE(failure.fatal);
        EXPECT_EQ(failure.fileName, dataPath);
        EXPECT_EQ(failure.plane, c.plane);
    }
}

// Every block that the expanders refuse, on either plane, ends the run: a
// block that cannot be expanded fails again for every later reader.
TEST_F(LevelFile, DamagedBlocksEndTheRun) {
    std::vector<DamagedCase> cases(std::begin(damagedCases), std::end(damagedCases));
    cases.push_back({"RLEW: planeLength 0", RlewOnly, {}});
    cases.push_back({"Carmack: planeLength 0", CarmackRlew, {}});
    for (const DamagedCase& c : cases) {
        for (bool objectPlane : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (objectPlane ? " (object plane)" : " (map plane)"));
            FixtureLevel level = filledLevel(2, 2, 1, 0);
            (objectPlane ? level.rawObjectBlock : level.rawMapBlock) = c.block;
            layDown(buildGameFiles(gameOf({{level}}), c.format == CarmackRlew));
            Failure failure = read(0);
            EXPECT_EQ(failure.kind, FailureKind::DataFileRead);
            EXPECT_TRUE(failure.fatal);
            EXPECT_EQ(failure.fileName, dataPath);
            EXPECT_EQ(failure.plane, objectPlane ? 1 : 0);
        }
    }
}

}  // namespace
