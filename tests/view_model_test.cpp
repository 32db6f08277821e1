// view_model_test.cpp: the game as planscan-view loads it: levels read, the
// counts kept as planscan's count table keeps them, the extra levels, and
// the configuration and colours used when no file gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "gamewriter.h"
#include "harness.h"
#include "view.h"
#include "viewgame.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- loading

// The block a game's planes are read into: zeroed to its last byte and
// writable there, small or laid in huge pages, and given back whole.
TEST(LoadGame, BlocksOfEverySizeAreZeroedAndWritable) {
    for (size_t bytes : {size_t{0}, size_t{1}, hugeBlockBytes - 1, hugeBlockBytes,
                         (size_t{3} << 20) + 5, size_t{4} << 20}) {
        SCOPED_TRACE(bytes);
        auto* block = static_cast<uint8_t*>(allocateBlock(bytes));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u);
        const size_t last = bytes == 0 ? 0 : bytes - 1;
        EXPECT_EQ(block[0], 0);
        EXPECT_EQ(block[last / 2], 0);
        EXPECT_EQ(block[last], 0);
        block[0] = 1;
        block[last] = 2;
        EXPECT_EQ(block[0], bytes < 2 ? 2 : 1);
        EXPECT_EQ(block[last], 2);
        freeBlock(block, bytes);
    }
}

// The counts a level's page shows are those of planscan's count table: a
// level whose offset is not above that of the level counted before it has
// none, though it is read and drawn.
TEST(LoadGame, CountsLevelsAsTheCountTableDoes) {
    FixtureGame fixture;
    fixture.episodes = {
        {filledLevel(4, 4, 1, 0), filledLevel(4, 4, 2, 0x34), filledLevel(4, 4, 3, 0x200)}};
    GameFiles files = buildGameFiles(fixture, false);
    files.offsets[2] = files.offsets[1];
    files.mapHead = mapHeaderBytes(fixture.rlewTag, files.offsets);
    std::string error;
    const fs::path folder = makeScratchFolder("view-load", false, error);
    ASSERT_NE(folder, "") << error;
    ASSERT_EQ(writeFileSet(folder.string(), gameFileSet(files, "BS1")), 0);
    ViewGame game;
    ASSERT_FALSE(
        loadGame(folder.string(), gameLayouts().front(), shippedConfigPath(), "", 0, true, game)
            .failed());
    // Loaded without counts, the same levels keep no numbers.
    ViewGame uncounted;
    ASSERT_FALSE(loadGame(folder.string(), gameLayouts().front(), shippedConfigPath(), "", 0, true,
                          uncounted, false)
                     .failed());
    // A level copied out of its game keeps its cells when the game is gone.
    ViewLevel kept;
    {
        ViewGame gone;
        ASSERT_FALSE(loadGame(folder.string(), gameLayouts().front(), shippedConfigPath(), "", 0,
                              true, gone, false)
                         .failed());
        kept = gone.levels.at(1);
    }
    ASSERT_EQ(kept.mapPlane.size(), 16u);
    EXPECT_EQ(kept.mapPlane[15], 2);
    EXPECT_EQ(kept.objectPlane[15], 0x34);
    removeScratchFolder(folder.string());
    ASSERT_EQ(uncounted.levels.size(), 3u);
    for (size_t at = 0; at < 3; at++) {
        EXPECT_FALSE(uncounted.levels[at].countsKept);
        EXPECT_TRUE(uncounted.levels[at].mapCounts.empty());
        EXPECT_TRUE(
            std::ranges::equal(uncounted.levels[at].objectPlane, game.levels[at].objectPlane));
    }
    ASSERT_EQ(game.levels.size(), 3u);
    const ViewLevel& second = game.levels[1];
    const ViewLevel& repeat = game.levels[2];
    EXPECT_TRUE(game.levels[0].countsKept);
    EXPECT_TRUE(second.countsKept);
    EXPECT_FALSE(repeat.countsKept);
    EXPECT_TRUE(std::ranges::equal(repeat.mapPlane, second.mapPlane))
        << "the repeated offset names the same level";
    ASSERT_EQ(second.mapCounts.size(), 1u);
    EXPECT_EQ(second.mapCounts[0].value, 2);
    EXPECT_EQ(second.mapCounts[0].cells, 16);
    ASSERT_EQ(second.objectCounts.size(), 1u);
    EXPECT_EQ(second.objectCounts[0].value, 0x34);
    EXPECT_TRUE(repeat.mapCounts.empty());
    EXPECT_EQ(game.levels[0].objectCounts[0].value, 0);
}

// An episode's extra levels (slots 11 to 14) follow its levels 0 to 10 and
// are never counted, though their offsets lie above every other. A slot whose
// level does not read (junk past the data) is kept for the list alone: the
// page, image and JSON runs drop it.
TEST(LoadGame, ExtraLevelsFollowTheEpisodeUncounted) {
    FixtureGame fixture;
    FixtureLevel absent;
    absent.present = false;
    std::vector<FixtureLevel> levels = {filledLevel(4, 4, 1, 0)};
    levels.resize(11, absent);
    levels.push_back(filledLevel(2, 2, 2, 0x34, "EXTRA"));
    fixture.episodes = {levels};
    GameFiles files = buildGameFiles(fixture, false);
    files.offsets[headerSlot(1, 13)] = static_cast<uint32_t>(files.mapData.size() + 100);
    files.mapHead = mapHeaderBytes(fixture.rlewTag, files.offsets);
    std::string error;
    const std::string folder = makeScratchFolder("view-extra", false, error);
    ASSERT_FALSE(folder.empty()) << error;
    ASSERT_EQ(writeFileSet(folder, gameFileSet(files, "BS3")), 0);
    for (bool list : {false, true}) {
        SCOPED_TRACE(list ? "--list" : "pages");
        ViewGame game;
        ASSERT_FALSE(loadGame(folder, gameLayouts().front(), shippedConfigPath(), "", 0, true, game)
                         .failed());
        if (!list)
            dropUnreadExtraLevels(game);
        ASSERT_EQ(game.levels.size(), list ? 3u : 2u);
        EXPECT_FALSE(game.levels[0].extra);
        EXPECT_TRUE(game.levels[0].countsKept);
        const ViewLevel& extra = game.levels[1];
        EXPECT_EQ(extra.level, 11);
        EXPECT_TRUE(extra.extra);
        EXPECT_TRUE(extra.readCleanly());
        EXPECT_FALSE(extra.countsKept);
        EXPECT_EQ(std::vector<uint16_t>(extra.mapPlane.begin(), extra.mapPlane.end()),
                  std::vector<uint16_t>(4, 2));
        if (list) {
            EXPECT_EQ(game.levels[2].level, 13);
            EXPECT_FALSE(game.levels[2].readCleanly());
        }
    }
    removeScratchFolder(folder);
}

// With no --config, no configuration beside the game and none installed,
// the game loads with the shipped one built into the program: the same
// groups as config/PLANSCAN.CFG read from its file.
TEST(LoadGame, TheBuiltInConfigurationWhereNoFileGivesOne) {
    FixtureGame fixture;
    fixture.episodes = {{filledLevel(4, 4, 1, 0x34)}};
    std::string error;
    const fs::path folder = makeScratchFolder("view-built-in", false, error);
    ASSERT_NE(folder, "") << error;
    ASSERT_EQ(writeFileSet(folder.string(), gameFileSet(buildGameFiles(fixture, false), "BS1")), 0);
    ViewGame game;
    Failure failure = loadGame(folder.string(), gameLayouts().front(), "", "", 0, true, game);
    removeScratchFolder(folder.string());
    ASSERT_FALSE(failure.failed());
    EXPECT_TRUE(game.configBuiltIn);
    EXPECT_EQ(game.configName, "");
    EXPECT_EQ(configurationLabel(game), "built in");
    EXPECT_EQ(coloursLabel(game), "built in");
    auto shipped = shapedGame(0);
    const SymbolTables& file = *shipped->game.tables;
    for (int group = 0; group < groupCount; group++) {
        EXPECT_EQ(game.tables->objectGroups[group].description,
                  file.objectGroups[group].description);
        EXPECT_EQ(game.tables->mapGroups[group].symbol, file.mapGroups[group].symbol);
    }
    EXPECT_TRUE(std::equal(std::begin(file.objectValueGroups), std::end(file.objectValueGroups),
                           std::begin(game.tables->objectValueGroups)));
}

// Each game's configuration and colour file, in the order a run looks for
// them: beside the game, then installed for that game (Aliens of Gold's in
// share/planscan/, another game's in share/planscan/<key>/), then built in.
TEST(LoadGame, EachGameLooksForItsOwnConfiguration) {
    std::string error;
    const fs::path scratch = makeScratchFolder("view-per-game", false, error);
    ASSERT_NE(scratch, "") << error;
    const fs::path share = scratch / "share";
    const std::string installed = (share / "PLANSCAN.CFG").string();
    fs::create_directories(share / "wolf3d");
    fs::create_directories(scratch / "game");
    const std::string tiny = "[OBJECT GROUPS]\n001 x xx 1 Y Installed\n";
    ASSERT_EQ(writeFileBytes((share / "wolf3d" / "PLANSCAN.CFG").string(), tiny), 0);
    ASSERT_EQ(writeFileBytes((share / "wolf3d" / "PLANSCAN.COL").string(), "M 001 102030 square\n"),
              0);
    FixtureGame fixture;
    fixture.slotsPerEpisode = 10;
    fixture.headerEntries = 60;
    fixture.episodes = {{filledLevel(4, 4, 0x6C, 0)}};
    ASSERT_EQ(writeFileSet((scratch / "game").string(),
                           gameFileSet(buildGameFiles(fixture, true), "WL6")),
              0);
    const GameLayout& wolf = *findGameLayout("wolf3d");
    const GameLayout& spear = *findGameLayout("sod");
    EXPECT_EQ(installedConfigFor(wolf, installed), (share / "wolf3d" / "PLANSCAN.CFG").string());
    EXPECT_EQ(installedConfigFor(gameLayouts().front(), installed), installed);
    EXPECT_EQ(installedConfigFor(wolf, ""), "");

    auto installedRun = std::make_unique<ViewGame>();
    ASSERT_FALSE(loadGame((scratch / "game").string(), wolf, "", installed, 0, true, *installedRun)
                     .failed());
    EXPECT_EQ(configurationLabel(*installedRun), "PLANSCAN.CFG");
    EXPECT_EQ(installedRun->tables->objectGroups[1].description, "Installed");
    EXPECT_EQ(fs::path(installedRun->styles.fileName), share / "wolf3d" / "PLANSCAN.COL");

    // Beside the game wins over the installed one.
    ASSERT_EQ(writeFileBytes((scratch / "game" / "planscan.cfg").string(),
                             "[OBJECT GROUPS]\n001 x xx 1 Y Beside\n"),
              0);
    auto besideRun = std::make_unique<ViewGame>();
    ASSERT_FALSE(
        loadGame((scratch / "game").string(), wolf, "", installed, 0, true, *besideRun).failed());
    EXPECT_EQ(besideRun->tables->objectGroups[1].description, "Beside");
    fs::remove(scratch / "game" / "planscan.cfg");

    // Spear of Destiny has none installed here: its own built-in one, not
    // Wolfenstein's nor Aliens of Gold's.
    ASSERT_EQ(writeFileSet((scratch / "game").string(),
                           gameFileSet(buildGameFiles(fixture, true), "SOD")),
              0);
    auto builtInRun = std::make_unique<ViewGame>();
    ASSERT_FALSE(
        loadGame((scratch / "game").string(), spear, "", installed, 0, true, *builtInRun).failed());
    removeScratchFolder(scratch.string());
    EXPECT_TRUE(builtInRun->configBuiltIn);
    const SymbolTables& own = *shippedTables(GameId::SpearOfDestiny);
    for (int value = 0; value < valueCount; value++)
        EXPECT_EQ(builtInRun->tables->objectValueGroups[value], own.objectValueGroups[value]);
    EXPECT_NE(own.objectGroups[own.objectValueGroups[106]].description,
              shippedTables(GameId::Wolfenstein3D)
                  ->objectGroups[shippedTables(GameId::Wolfenstein3D)->objectValueGroups[106]]
                  .description)
        << "Spear's value 106 is the Spectre, nothing in Wolfenstein 3-D";
}

}  // namespace
