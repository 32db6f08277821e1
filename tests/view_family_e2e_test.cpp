// view_family_e2e_test.cpp: planscan-view on the other games of the engine,
// as a separate process: a generated game of each layout (its file names,
// slots, episodes and plane format) read into the list, the JSON, the page
// and the images (each the level drawn in process, byte for byte), each
// naming the game and numbering its levels as the game does; a folder of
// two games; each game's skill copies in the inventory; the engine's limits
// a level passes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e_helpers.h"
#include "gamewriter.h"
#include "harness.h"
#include "runner.h"
#include "view.h"

using nlohmann::json;

namespace {

// A small level: a floor of value 0x6C (a floor in every game of the
// family) and one object in its first cell. The reach analysis finds two
// things to say of each (the list's findings column).
FixtureLevel smallLevel(const std::string& name, uint16_t object = 0) {
    FixtureLevel level = filledLevel(3, 2, 0x6C, 0, name);
    level.objectPlane[0] = object;
    return level;
}

// Levels of one row of slots: the named slots hold a level, the rest none.
std::vector<FixtureLevel> rowWith(size_t slots, const std::vector<size_t>& filled,
                                  const std::string& prefix) {
    std::vector<FixtureLevel> row(slots);
    for (FixtureLevel& level : row)
        level.present = false;
    for (size_t slot : filled)
        row[slot] = smallLevel(prefix + std::to_string(slot));
    return row;
}

// The game files of a layout in the folder "game".
FileSet inGame(const FileSet& gameFiles) {
    FileSet files;
    for (const auto& [name, bytes] : gameFiles)
        files["game/" + name] = bytes;
    return files;
}

struct GameCase {
    const char* what;
    const char* key;
    const char* name;
    const char* extension;
    bool carmack;
    size_t slots;                           // slots of an episode
    size_t entries;                         // entries of the header
    uint32_t emptyEntry;                    // what an empty slot holds
    std::vector<std::vector<size_t>> rows;  // the filled slots of each episode
    const char* levelLines;                 // the list's lines after its heads
    std::vector<std::string> images;        // the --png files
};

const std::string listColumns =
    "episode  level  size     name              map      objects  findings\n";

// Every game of the family with levels where its numbering shows: the
// boss and secret levels of Wolfenstein 3-D and Spear of Destiny, Planet
// Strike's secret floors after its twenty floors.
std::vector<GameCase> gameCases() {
    return {
        {
            "Wolfenstein 3-D, six episodes, Carmack over RLEW",
            "wolf3d",
            "Wolfenstein 3-D",
            "WL6",
            true,
            10,
            60,
            0,
            {{0, 8, 9}, {3}},
            "      1      1  3x2      E0                ok       ok              2\n"
            "      1      9  3x2      E8                ok       ok              2  boss level\n"
            "      1     10  3x2      E9                ok       ok              2  secret level\n"
            "      2      4  3x2      E3                ok       ok              2\n",
            {"e1l01.png", "e1l09.png", "e1l10.png", "e2l04.png"},
        },
        {
            "Wolfenstein 3-D 1.0: MAPTEMP, RLEW alone, -1 in the empty slots",
            "wolf3d",
            "Wolfenstein 3-D",
            "WL1",
            false,
            10,
            60,
            0xFFFFFFFF,
            {{0, 1}},
            "      1      1  3x2      E0                ok       ok              2\n"
            "      1      2  3x2      E1                ok       ok              2\n",
            {"e1l01.png", "e1l02.png"},
        },
        {
            "Spear of Destiny: one episode of 21 levels",
            "sod",
            "Spear of Destiny",
            "SOD",
            true,
            21,
            21,
            0,
            {{0, 4, 18, 20}},
            "      1      1  3x2      E0                ok       ok              2\n"
            "      1      5  3x2      E4                ok       ok              2  boss level\n"
            "      1     19  3x2      E18               ok       ok              2  secret level\n"
            "      1     21  3x2      E20               ok       ok              2  boss level\n",
            {"e1l01.png", "e1l05.png", "e1l19.png", "e1l21.png"},
        },
        {
            "the Spear of Destiny demo",
            "sod",
            "Spear of Destiny",
            "SDM",
            true,
            21,
            2,
            0,
            {{0, 1}},
            "      1      1  3x2      E0                ok       ok              2\n"
            "      1      2  3x2      E1                ok       ok              2\n",
            {"e1l01.png", "e1l02.png"},
        },
        {
            "Planet Strike: floors 0 to 19, secret floors 20 to 23, a header of 24 entries",
            "ps",
            "Blake Stone: Planet Strike",
            "VSI",
            false,
            25,
            24,
            0,
            {{0, 19, 20, 23}},
            "      1      0  3x2      E0                ok       ok              2\n"
            "      1     19  3x2      E19               ok       ok              2\n"
            "      1     20  3x2      E20               ok       ok              2  secret level\n"
            "      1     23  3x2      E23               ok       ok              2  secret level\n",
            {"e1l00.png", "e1l19.png", "e1l20.png", "e1l23.png"},
        },
    };
}

FileSet gameFilesOf(const GameCase& c) {
    FixtureGame game;
    game.slotsPerEpisode = c.slots;
    game.headerEntries = c.entries;
    game.emptyEntry = c.emptyEntry;
    for (const std::vector<size_t>& filled : c.rows)
        game.episodes.push_back(rowWith(c.slots, filled, "E"));
    return inGame(gameFileSet(buildGameFiles(game, c.carmack), c.extension));
}

std::string listHeadOf(const GameCase& c) {
    return std::string("game: ") + c.name + " (" + c.key + ")\n" +
           "configuration: built in, colours: built in\nLevels of no known release\n" + listColumns;
}

// No configuration beside the game and none installed for it (a test build
// installs none): each game's own built-in one is used.
TEST(ViewFamily, EachGameReadsWithItsNumbering) {
    for (const GameCase& c : gameCases()) {
        SCOPED_TRACE(c.what);
        FileSet files = gameFilesOf(c);

        RunResult list = runViewProgram({"--list", "game"}, files);
        ASSERT_TRUE(exitedWith(list, 0));
        EXPECT_EQ(list.stderrText, "");
        if (list.stdoutText.find("configuration: built in") == std::string::npos)
            GTEST_SKIP() << "a configuration is installed for the game on this machine";
        EXPECT_EQ(list.stdoutText, listHeadOf(c) + c.levelLines);

        RunResult data = runViewProgram({"--json", "game"}, files);
        ASSERT_TRUE(exitedWith(data, 0));
        EXPECT_EQ(data.stderrText, "");
        json whole = json::parse(data.stdoutText);
        EXPECT_EQ(whole["game"], c.key);
        EXPECT_EQ(whole["gameName"], c.name);
        EXPECT_EQ(whole["config"], "built in");
        // The built-in configuration is the game's own: its floors are
        // groups the configuration describes.
        uint16_t floorGroup = whole["valueGroups"]["map"][0x6C];
        EXPECT_NE(floorGroup, 0);
        size_t at = 0;
        for (const json& level : whole["levels"]) {
            EXPECT_EQ(level["failure"], nullptr);
            EXPECT_EQ(level["limits"], json::array());
            at++;
        }
        EXPECT_EQ(at, c.images.size());

        RunResult made =
            runViewProgram({"--quiet", "--png", "png", "-o", "page.html", "game"}, files);
        ASSERT_TRUE(exitedWith(made, 0));
        EXPECT_EQ(made.stderrText, "");
        std::vector<std::string> expected = {"page.html"};
        for (const std::string& image : c.images)
            expected.push_back("png/" + image);
        EXPECT_EQ(newFileNames(made, files), expected);
        // Each image is the level drawn in process from the same files, byte
        // for byte: the game's colours, and a title that names the game.
        std::string error;
        const std::string folder = makeScratchFolder("view-family", false, error);
        ASSERT_NE(folder, "") << error;
        FileSet gameOnly;
        for (const auto& [name, bytes] : files)
            gameOnly[name.substr(5)] = bytes;  // out of "game/"
        ASSERT_EQ(writeFileSet(folder, gameOnly), 0);
        auto read = std::make_unique<ViewGame>();
        Failure failure = loadGame(folder, *findGameLayout(c.key), "", "", 0, true, *read);
        removeScratchFolder(folder);
        ASSERT_FALSE(failure.failed());
        read->title = std::string(c.name) + " (game)";
        ASSERT_EQ(read->levels.size(), c.images.size());
        for (const ViewLevel& level : read->levels) {
            std::string bytes;
            ASSERT_TRUE(encodePng(drawLevel(*read, level, defaultCellSize, false), bytes));
            const Bytes& written = made.files["png/" + pngName(level)];
            EXPECT_TRUE(Bytes(bytes.begin(), bytes.end()) == written) << pngName(level);
        }
        const std::string page(made.files["page.html"].begin(), made.files["page.html"].end());
        // The game's name and its folder's: no known release holds its levels.
        std::string title = std::string("<title>") + c.name + " (game)</title>";
        EXPECT_NE(page.find(title), std::string::npos) << title;
        EXPECT_NE(page.find(std::string("\"game\":\"") + c.name + "\""), std::string::npos);
    }
}

// Two games in one folder: the run asks which, and --game chooses.
TEST(ViewFamily, AFolderOfTwoGamesAsksForOne) {
    GameCase wolf = gameCases()[0];
    GameCase spear = gameCases()[2];
    FileSet files = gameFilesOf(wolf);
    files.merge(gameFilesOf(spear));

    RunResult asked = runViewProgram({"--list", "game"}, files);
    EXPECT_TRUE(exitedWith(asked, 2));
    EXPECT_EQ(asked.stdoutText, "");
    EXPECT_EQ(asked.stderrText,
              "planscan-view: game: holds the map files of several games: Wolfenstein 3-D "
              "(--game wolf3d), Spear of Destiny (--game sod); choose one with --game NAME\n"
              "Try 'planscan-view --help' for more information.\n");

    for (const GameCase* c : {&wolf, &spear}) {
        SCOPED_TRACE(c->key);
        RunResult chosen = runViewProgram({"--list", "--game", c->key, "game"}, files);
        ASSERT_TRUE(exitedWith(chosen, 0));
        if (chosen.stdoutText.find("configuration: built in") == std::string::npos)
            GTEST_SKIP() << "a configuration is installed for the game on this machine";
        EXPECT_EQ(chosen.stdoutText, listHeadOf(*c) + c->levelLines);
    }
}

// Wolfenstein 3-D's engine loads level l of episode e from entry 10 e + l
// and reads an entry at or below 0 as a signed number as no level: such a
// slot is left out (where Aliens of Gold would try to read it), and an
// empty first slot moves no level.
TEST(ViewFamily, WolfensteinSlotsAreTheHeadersEntries) {
    struct Case {
        const char* what;
        std::vector<size_t> filled;
        size_t changed;  // the entry set to value
        uint32_t value;
        const char* lines;  // the list's levels
    };
    const Case cases[] = {
        {"a negative offset",
         {0, 1, 2},
         2,
         0x80000010,
         "      1      1  3x2      E0                ok       ok              2\n"
         "      1      2  3x2      E1                ok       ok              2\n"},
        {"an empty first slot",
         {1, 2},
         0,
         0,
         "      1      2  3x2      E1                ok       ok              2\n"
         "      1      3  3x2      E2                ok       ok              2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureGame game;
        game.slotsPerEpisode = 10;
        game.headerEntries = 60;
        game.episodes = {rowWith(10, c.filled, "E")};
        GameFiles built = buildGameFiles(game, true);
        built.offsets[c.changed] = c.value;
        built.mapHead = mapHeaderBytes(game.rlewTag, built.offsets);
        RunResult list = runViewProgram({"--list", "game"}, inGame(gameFileSet(built, "WL6")));
        ASSERT_TRUE(exitedWith(list, 0));
        EXPECT_EQ(list.stderrText, "");
        EXPECT_EQ(list.stdoutText.substr(list.stdoutText.find(listColumns) + listColumns.size()),
                  c.lines);
    }
}

// Each game keeps copies of an enemy for its harder skills, and its
// configuration marks them as the inventory reads them: one guard at every
// skill, one more from medium, one more at hard alone.
TEST(ViewFamily, TheInventoryCountsEachGamesSkillCopies) {
    for (const GameCase& c : gameCases()) {
        SCOPED_TRACE(c.what);
        FixtureGame game;
        game.slotsPerEpisode = c.slots;
        game.headerEntries = c.entries;
        FixtureLevel level = smallLevel("Guards", 0x6C);
        level.objectPlane[1] = 0x90;
        level.objectPlane[2] = 0xB4;
        game.episodes = {{level}};
        RunResult data = runViewProgram(
            {"--json", "game"}, inGame(gameFileSet(buildGameFiles(game, c.carmack), c.extension)));
        ASSERT_TRUE(exitedWith(data, 0));
        json whole = json::parse(data.stdoutText);
        if (whole["config"] != "built in")
            GTEST_SKIP() << "a configuration is installed for the game on this machine";
        const char* guard = std::string(c.key) == "ps" ? "Sector Guard" : "Guard";
        EXPECT_EQ(whole["levels"][0]["inventory"], json::array({{{"thing", guard},
                                                                 {"groups", {100, 101, 102}},
                                                                 {"byDifficulty", true},
                                                                 {"easy", 1},
                                                                 {"medium", 2},
                                                                 {"hard", 3}}}));
    }
}

// A level past the engine's limits is named on standard error and in the
// list, the JSON and the page; the outputs are still made.
TEST(ViewFamily, EngineLimitsAreWarnedOf) {
    FixtureGame game;
    game.slotsPerEpisode = 10;
    game.headerEntries = 60;
    // 65 doors and 400 statics; then 150 guards and the player.
    FixtureLevel doors = filledLevel(20, 20, 0x6C, 23, "Doors");
    for (size_t cell = 0; cell < 65; cell++)
        doors.mapPlane[cell] = static_cast<uint16_t>(90 + cell % 12);
    FixtureLevel guards = filledLevel(150, 1, 0x6C, 108, "Guards");
    FixtureLevel fine = filledLevel(64, 1, 90, 108, "Fine");  // 64 doors, 65 actors
    game.episodes = {{doors, guards, fine}};
    FileSet files = inGame(gameFileSet(buildGameFiles(game, true), "WL6"));

    RunResult made = runViewProgram({"--quiet", "-o", "page.html", "game"}, files);
    EXPECT_TRUE(exitedWith(made, 0));
    EXPECT_EQ(made.stderrText,
              "planscan-view: game/GAMEMAPS.WL6: episode 1, level 1: 65 doors: the game holds at "
              "most 64\n"
              "planscan-view: game/GAMEMAPS.WL6: episode 1, level 1: 400 statics: the game places "
              "at most 399\n"
              "planscan-view: game/GAMEMAPS.WL6: episode 1, level 2: 151 actors with the player "
              "(at the hardest skill): the game holds at most 150\n");
    const std::string page(made.files["page.html"].begin(), made.files["page.html"].end());
    EXPECT_NE(page.find("\"limits\":[\"65 doors: the game holds at most 64\",\"400 statics: the "
                        "game places at most 399\"]"),
              std::string::npos);

    RunResult data = runViewProgram({"--json", "game"}, files);
    ASSERT_TRUE(exitedWith(data, 0));
    json whole = json::parse(data.stdoutText);
    EXPECT_EQ(whole["levels"][1]["limits"],
              json::array({"151 actors with the player (at the hardest skill): the game holds at "
                           "most 150"}));
    EXPECT_EQ(whole["levels"][2]["limits"], json::array());

    RunResult list = runViewProgram({"--list", "game"}, files);
    ASSERT_TRUE(exitedWith(list, 0));
    EXPECT_NE(list.stdoutText.find("  65 doors: the game holds at most 64  400 statics: the game "
                                   "places at most 399\n"),
              std::string::npos)
        << list.stdoutText;
}

}  // namespace
