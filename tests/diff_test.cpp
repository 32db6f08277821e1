// diff_test.cpp: two versions of a game compared in process, and the
// look-up of known releases. Each case starts from one small game of three
// levels, changes it as a modder would, and checks what the comparison
// finds, how its text groups it and what its JSON holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config.h"
#include "diff.h"
#include "harness.h"
#include "releases.h"
#include "view.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Builds small games in memory, alters one copy and passes the pair through diffGames, whose
// result is then rendered by diffText or diffJson and checked along with the level statuses. The
// release tests hash planes with planeSha256, read tables with parseReleaseTable and pass games
// through matchRelease to releaseText. Group names and numbers in the expected output come from
// the shipped configuration, which baseGame loads, so rewording a group there means changing
// expectations here. The cell counts expected throughout follow from the layout baseLevel draws:
// 252 wall cells round 3844 floor cells.
const fs::path sourceDir = fs::path(__FILE__).parent_path().parent_path();

// Values of the shipped configuration.
constexpr uint16_t wall = 0x01;
constexpr uint16_t vending = 0x0F;     // Vending machine (wall)
constexpr uint16_t noStep = 0x6C;      // Floor that actors never step on
// Area code N is stored as this base plus N, so code 1 is 0x6D, or 109 in the JSON. The bare base
// is the same number as noStep, which has a group name of its own and no area code.
constexpr uint16_t areaFloor = 0x6C;   // + code: Floor (area code N)
// The same number as areaFloor, but in the object plane, so a value has a meaning only together
// with its plane.
constexpr uint16_t patrol = 0x6C;      // object: Sector Patrol, every skill
constexpr uint16_t patrolHard = 0x90;  // object: Sector Patrol (medium, hard)
constexpr uint16_t chargeUnit = 0x31;  // object: Charge unit
// The configuration names this object value as one that does not spawn. It shows up in the lists
// of changed objects, yet must add nothing to the inventory.
constexpr uint16_t meaningless = 0x47;

// A level of 64 x 64: walls round the edge, floors of area 1 on the left
// half and area 2 on the right, a few things about.
ViewLevel baseLevel(int level, const std::string& name) {
    // The level number serves as slot as well, which the release tests rely on when they move a
    // level or work out its slot in another layout.
    ViewLevel made;
    made.episode = 1;
    made.slot = level;
    made.level = level;
    made.name = name;
    made.width = 64;
    made.height = 64;
    made.mapState = PlaneState::Clean;
    made.objectState = PlaneState::Clean;
    std::vector<uint16_t> map;
    // Cells are appended row by row, so a cell sits at row * 64 + column, the same sum mapCell and
    // objectCell use.
    for (unsigned row = 0; row < 64; row++)
        for (unsigned column = 0; column < 64; column++) {
            bool edge = row == 0 || column == 0 || row == 63 || column == 63;
            // Columns 1 to 31 get code 1 and columns 32 to 62 code 2, so each area has 31 x 62 =
            // 1922 cells and both together 3844.
            map.push_back(edge ? wall : static_cast<uint16_t>(areaFloor + (column < 32 ? 1 : 2)));
        }
    // The object plane starts as zeros and has as many cells as the map. The planes must be held
    // before the lines below write single objects into them.
    holdPlanes(made, map, std::vector<uint16_t>(map.size(), 0));
    made.objectPlane[10 * 64 + 10] = patrol;
    made.objectPlane[10 * 64 + 40] = chargeUnit;
    // Level 1 alone gets the meaningless value here. The other levels have two Sector Patrols,
    // which is where the "2, 2, 2" of the expected inventory comes from.
    made.objectPlane[20 * 64 + 20] = static_cast<uint16_t>(level + 1 == 2 ? meaningless : patrol);
    return made;
}

// Each call builds its levels anew, so a case can change one version cell by cell while the other
// keeps the base content.
ViewGame baseGame(const std::string& title) {
    ViewGame game;
    game.title = title;
    game.mapHeaderName = title + "/MAPHEAD.BS6";
    game.mapDataName = title + "/MAPTEMP.BS6";
    game.configName = (sourceDir / "config" / "PLANSCAN.CFG").string();
    game.offeredEpisodes = 6;
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and this function
    // must return a game. Without the loaded tables the group names in the expected texts could
    // not be found.
    EXPECT_FALSE(loadConfiguration(game.configName, *game.tables, {}).failed());
    for (int level = 0; level < 3; level++)
        game.levels.push_back(baseLevel(level, "Floor" + std::to_string(level)));
    return game;
}

// The level argument is an index into the levels vector, not a level number: once a level has been
// erased, later ones move down. The row width of 64 is fixed, so this fits only levels as wide as
// the base level.
uint16_t& mapCell(ViewGame& game, int level, unsigned column, unsigned row) {
    return game.levels[static_cast<size_t>(level)].mapPlane[row * 64 + column];
}

uint16_t& objectCell(ViewGame& game, int level, unsigned column, unsigned row) {
    return game.levels[static_cast<size_t>(level)].objectPlane[row * 64 + column];
}

// Both sides get an empty release match, so the cases below depend on the comparison alone and not
// on a table of releases.
std::string textOf(const ViewGame& before, const ViewGame& after, const GameDiff& diff) {
    return diffText({&before, {}}, {&after, {}}, diff);
}

// ---------------------------------------------------------------- comparisons

TEST(DiffTest, FindsWhatChangedAndSaysItByGroup) {
    // The change may alter either version, since levels added or removed need both sides touched.
    // The statuses cover every level found in either version, so a level missing from one side
    // still has its entry.
    struct Case {
        const char* what;
        std::function<void(ViewGame& before, ViewGame& after)> change;
        std::vector<LevelStatus> statuses;  // of levels 0 onward, as compared
        std::vector<std::string> lines;     // in the text, each whole, in this order
        bool differ;
    };
    const Case cases[] = {
        {"a game against itself",
         [](ViewGame&, ViewGame&) {},
         {LevelStatus::Same, LevelStatus::Same, LevelStatus::Same},
         {"No level changed: 3 levels the same"},
         false},
        {"one map cell",
         [](ViewGame&, ViewGame& after) { mapCell(after, 1, 5, 6) = wall; },
         {LevelStatus::Same, LevelStatus::Changed, LevelStatus::Same},
         {"Episode 1, level 1 (Floor1): 1 map cell", "  1 Floor (area code 1) -> Wall",
          "2 levels unchanged"},
         true},
        {"walls and floors changed apart, by group",
         [](ViewGame&, ViewGame& after) {
             // Twelve walls of column 0 and six area 2 floors of column 40 make the 18 cells of
             // the heading. The two runs must stay separate lines because their old and new groups
             // differ.
             for (unsigned row = 1; row <= 12; row++)
                 mapCell(after, 0, 0, row) = vending;
             for (unsigned row = 1; row <= 6; row++)
                 mapCell(after, 0, 40, row) = noStep;
         },
         {LevelStatus::Changed, LevelStatus::Same, LevelStatus::Same},
         {"Episode 1, level 0 (Floor0): 18 map cells", "  12 Wall -> Vending machine (wall)",
          "  6 Floor (area code 2) -> Floor that actors never step on"},
         true},
        {"both planes, with the inventory before and after",
         [](ViewGame&, ViewGame& after) {
             // One patrol goes and two that appear on medium and hard only arrive, so the counts
             // move from 2, 2, 2 to 2 - 1 = 1 on easy and 2 - 1 + 2 = 3 on the other two. The
             // charge unit turns into a meaningless value, which counts as a changed object but
             // leaves none in the inventory.
             mapCell(after, 2, 3, 3) = wall;
             objectCell(after, 2, 10, 10) = 0;
             objectCell(after, 2, 11, 11) = patrolHard;
             objectCell(after, 2, 12, 12) = patrolHard;
             objectCell(after, 2, 40, 10) = meaningless;
         },
         {LevelStatus::Same, LevelStatus::Same, LevelStatus::Changed},
         {"Episode 1, level 2 (Floor2): 1 map cell, 4 object cells",
          "  1 Floor (area code 1) -> Wall", "  objects added: 2 x Sector Patrol (medium, hard)",
          "  objects removed: 1 x Sector Patrol",
          "  objects changed: 1 x Charge unit -> Value AOG does not spawn (47)",
          "  inventory (easy, medium, hard):", "    Charge unit: 1 -> none",
          "    Sector Patrol: 2, 2, 2 -> 1, 3, 3"},
         true},
        {"a data word added and a map value above 1ff",
         [](ViewGame&, ViewGame& after) {
             // Both values lie above 1FF, beyond the values the configuration gives groups to, so
             // the text has to fall back on general names with the value in hexadecimal.
             objectCell(after, 1, 30, 30) = 0x1234;
             mapCell(after, 1, 0, 5) = 0x2A0;
         },
         {LevelStatus::Same, LevelStatus::Changed, LevelStatus::Same},
         {"Episode 1, level 1 (Floor1): 1 map cell, 1 object cell",
          "  1 Wall -> Value with no group (2a0)", "  objects added: 1 x Data word (1234)"},
         true},
        {"an object of no meaning removed",
         [](ViewGame&, ViewGame& after) { objectCell(after, 1, 20, 20) = 0; },
         {LevelStatus::Same, LevelStatus::Changed, LevelStatus::Same},
         {"Episode 1, level 1 (Floor1): 1 object cell",
          "  objects removed: 1 x Value AOG does not spawn (47)"},
         true},
        {"area codes renumbered: one line, no change",
         [](ViewGame&, ViewGame& after) {
             // Each cell is rewritten once from its old value, so a 2 that becomes 1 is not then
             // turned into 7. The mapping stays one to one even though code 1 is used before and
             // after, and so 3844 changed cells still read as a renumbering and not as a replaced
             // level.
             for (uint16_t& cell : after.levels[0].mapPlane)
                 if (cell == areaFloor + 1 || cell == areaFloor + 2)
                     cell = static_cast<uint16_t>(cell == areaFloor + 1 ? areaFloor + 7
                                                                        : areaFloor + 1);
         },
         {LevelStatus::Changed, LevelStatus::Same, LevelStatus::Same},
         {"Episode 1, level 0 (Floor0): 3844 map cells",
          "  3844 floor cells: area codes renumbered (1 -> 7, 2 -> 1)"},
         true},
        {"renumbered floors whose objects changed are real changes",
         [](ViewGame&, ViewGame& after) {
             // The same renumbering as in the case before, but with objects changed on top, which
             // must keep the map cells from being written off as renumbered.
             std::span<uint16_t> map = after.levels[0].mapPlane;
             for (size_t i = 0, objects = 0; i < map.size(); i++) {
                 if (map[i] != areaFloor + 1 && map[i] != areaFloor + 2)
                     continue;
                 map[i] =
                     static_cast<uint16_t>(map[i] == areaFloor + 1 ? areaFloor + 7 : areaFloor + 1);
                 // The first 2100 floor cells get a patrol that differs from what stood there,
                 // including the three base objects among them, so exactly 2100 object cells
                 // change. That is just over half of the 4096 cells.
                 if (objects++ < 2100)
                     after.levels[0].objectPlane[i] = patrolHard;
             }
         },
         {LevelStatus::Replaced, LevelStatus::Same, LevelStatus::Same},
         {"Episode 1, level 0 (Floor0): replaced (3844 map cells, 2100 object cells changed, of "
          "4096)"},
         true},
        {"an area split is a change, not a renumbering",
         [](ViewGame&, ViewGame& after) {
             // Ten cells of area 1 become code 3 while the rest keep code 1. One old code then
             // leads to two new ones, so no renumbering can explain it.
             for (unsigned row = 1; row < 11; row++)
                 mapCell(after, 0, 1, row) = areaFloor + 3;
         },
         {LevelStatus::Changed, LevelStatus::Same, LevelStatus::Same},
         {"Episode 1, level 0 (Floor0): 10 map cells",
          "  10 Floor (area code 1) -> Floor (area code 3)"},
         true},
        {"a level replaced: counts only",
         [](ViewGame&, ViewGame& after) {
             // The 252 edge cells were walls already, so only the 3844 floor cells count as
             // changed.
             for (uint16_t& cell : after.levels[1].mapPlane)
                 cell = wall;
         },
         {LevelStatus::Same, LevelStatus::Replaced, LevelStatus::Same},
         {"Episode 1, level 1 (Floor1): replaced (3844 map cells changed, of 4096)",
          "2 levels unchanged"},
         true},
        {"a level of another size is replaced",
         [](ViewGame&, ViewGame& after) {
             // The height and both planes have to shrink together. Cutting the planes to their
             // first 32 rows keeps the remaining cells in place because the width stays 64.
             ViewLevel& level = after.levels[1];
             level.height = 32;
             level.mapPlane = level.mapPlane.first(64 * 32);
             level.objectPlane = level.objectPlane.first(64 * 32);
         },
         {LevelStatus::Same, LevelStatus::Replaced, LevelStatus::Same},
         {"Episode 1, level 1 (Floor1): replaced (64 x 64 -> 64 x 32)"},
         true},
        {"a level added and one removed",
         [](ViewGame& before, ViewGame& after) {
             // The old version is left with levels 1 and 2 and the new one with 0 and 1. Level 1
             // now has a different index on each side, so it is found unchanged only when levels
             // are paired by their number and not by position.
             before.levels.erase(before.levels.begin());
             after.levels.pop_back();
         },
         {LevelStatus::Added, LevelStatus::Same, LevelStatus::Removed},
         {"Episode 1, level 0 (Floor0): added (64 x 64)",
          "Episode 1, level 2 (Floor2): removed (64 x 64)", "1 level unchanged"},
         true},
        {"a level renamed only",
         [](ViewGame&, ViewGame& after) { after.levels[2].name = "Lobby"; },
         {LevelStatus::Same, LevelStatus::Same, LevelStatus::Changed},
         {"Episode 1, level 2 (Floor2 -> Lobby): renamed"},
         true},
        {"a damaged level is shown as such, never as a change",
         [](ViewGame&, ViewGame& after) {
             // A level that failed to read has empty planes, a state for each plane and a reason
             // in words. The reason is repeated in the text, while differ() stays false because
             // nothing was compared.
             ViewLevel& level = after.levels[1];
             level.mapPlane = {};
             level.objectPlane = {};
             level.mapState = PlaneState::Damaged;
             level.objectState = PlaneState::NotRead;
             level.failure = "its map plane is damaged: the block cannot be read or expanded";
         },
         {LevelStatus::Same, LevelStatus::Damaged, LevelStatus::Same},
         {"Episode 1, level 1 (Floor1): damaged in the new version, not compared",
          "  new: its map plane is damaged: the block cannot be read or expanded",
          "2 levels unchanged"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewGame before = baseGame("old");
        ViewGame after = baseGame("new");
        c.change(before, after);
        GameDiff diff = diffGames(before, after);
        std::vector<LevelStatus> statuses;
        for (const LevelDiff& level : diff.levels)
            statuses.push_back(level.status);
        EXPECT_EQ(statuses, c.statuses);
        EXPECT_EQ(diff.differ(), c.differ);
        // The expected answer is derived from the status list: a case expects damage exactly when
        // one of its levels is listed as Damaged.
        EXPECT_EQ(diff.damaged(),
                  std::count(c.statuses.begin(), c.statuses.end(), LevelStatus::Damaged) != 0);
        std::string text = textOf(before, after, diff);
        size_t from = 0;
        for (const std::string& line : c.lines) {
            // The newlines on both sides make the match a whole line, so "1 map cell" cannot be
            // found inside "11 map cells". The very first line of the text has no newline before
            // it and could not be matched this way.
            size_t at = text.find("\n" + line + "\n", from);
            EXPECT_NE(at, std::string::npos) << "no line \"" << line << "\" in order in\n" << text;
            // The next search starts at the last character of the line just found, so the newline
            // that ends it can serve as the one before the next line. After a miss the position
            // stays, and the remaining lines are still looked for.
            if (at != std::string::npos)
                from = at + line.size();
        }
    }
}

TEST(DiffTest, TextNamesBothVersionsAndTheirRelease) {
    ViewGame before = baseGame("old");
    ViewGame after = baseGame("new");
    mapCell(after, 0, 5, 5) = wall;
    ReleaseMatch known;
    known.releases = {"Test game 1.0"};
    // The whole text is compared, so blank lines, the order of the parts and the ending newline
    // are fixed too. Only the file name of the map data appears, without its folder, and an empty
    // match reads as no known release.
    EXPECT_EQ(diffText({&before, known}, {&after, {}}, diffGames(before, after)),
              "Old: old (MAPTEMP.BS6), 3 levels: the levels of Test game 1.0\n"
              "New: new (MAPTEMP.BS6), 3 levels: levels of no known release\n"
              "\n"
              "Episode 1, level 0 (Floor0): 1 map cell\n"
              "  1 Floor (area code 1) -> Wall\n"
              "\n"
              "2 levels unchanged\n");
}

// The three levels end up changed, replaced and removed, so one document covers three kinds of
// level entry.
TEST(DiffTest, JsonHoldsEveryChangedCellWithItsGroups) {
    ViewGame before = baseGame("old");
    ViewGame after = baseGame("new");
    mapCell(after, 0, 5, 6) = vending;
    objectCell(after, 0, 10, 10) = 0;
    // The name is one byte in the game but must come out as the two UTF-8 bytes C3 A9, since JSON
    // text is Unicode.
    after.levels[1].name = "\xE9tage";  // ISO 8859-1
    // Level 2 goes from the new version only, so its entry must hold null as the new name.
    after.levels.pop_back();
    for (uint16_t& cell : after.levels[1].mapPlane)
        cell = wall;
    // A description with quotes and a backslash.
    after.tables->mapGroups[after.tables->mapValueGroups[vending]].description =
        "Vending \"machine\" \\";
    const std::string text = diffJson({&before, {}}, {&after, {}}, diffGames(before, after));
    json whole = json::parse(text);
    // Parsing and dumping again gives the library's compact form with keys in sorted order.
    // Equality with the original therefore checks key order, spacing and escapes, not just that
    // the text is valid JSON.
    EXPECT_EQ(text, whole.dump(-1, ' ', false, json::error_handler_t::replace) + "\n")
        << "written as the JSON library writes it";
    EXPECT_EQ(whole["old"]["title"], "old");
    EXPECT_EQ(whole["new"]["release"], "levels of no known release");
    EXPECT_TRUE(whole["differ"]);
    ASSERT_EQ(whole["levels"].size(), 3u);
    const json& first = whole["levels"][0];
    EXPECT_EQ(first["status"], "changed");
    EXPECT_EQ(first["old"], "Floor0");
    EXPECT_EQ(first["map"], json({{"changed", 1}, {"renumbered", 0}}));
    EXPECT_EQ(first["objects"], json({{"changed", 1}, {"added", 0}, {"removed", 1}}));
    // Comparing the whole array also proves there are no further cells. Values are decimal here:
    // 109 is floor code 1 (0x6D), 15 the vending machine (0x0F) and 108 the patrol (0x6C).
    EXPECT_EQ(first["cells"],
              json::parse(R"([{"column": 5, "row": 6, "plane": "map", "old": 109, "new": 15,
                  "oldGroup": 32, "newGroup": 2, "renumbered": false},
                 {"column": 10, "row": 10, "plane": "objects", "old": 108, "new": 0,
                  "oldGroup": 100, "newGroup": 1, "renumbered": false}])"));
    EXPECT_EQ(first["groups"][0]["old"], "Floor (area code 1)");
    // The changed description belongs to the new version's tables, so the new side of a group must
    // be named from those and not from the old ones.
    EXPECT_EQ(first["groups"][0]["new"], "Vending \"machine\" \\");
    EXPECT_EQ(first["groups"][1]["kind"], "removed");
    // Level 0 had patrols at (10, 10) and (20, 20), and the first was cleared, hence 2 to 1 at
    // each skill.
    EXPECT_EQ(first["inventory"][0],
              json::parse(R"({"thing": "Sector Patrol", "old": {"easy": 2, "medium": 2, "hard": 2},
                  "new": {"easy": 1, "medium": 1, "hard": 1}})"));
    EXPECT_EQ(whole["levels"][1]["status"], "replaced");
    EXPECT_EQ(whole["levels"][1]["new"], "\xC3\xA9tage");
    EXPECT_EQ(whole["levels"][1]["map"]["changed"], 3844);
    EXPECT_EQ(whole["levels"][2]["status"], "removed");
    EXPECT_TRUE(whole["levels"][2]["new"].is_null());
}

// ---------------------------------------------------------------- releases

TEST(ReleasesTest, DigestsAreSha256OfLittleEndianWords) {
    // The digest of no bytes at all, as an empty plane gives.
    EXPECT_EQ(planeSha256({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // "abcd" as two words.
    EXPECT_EQ(planeSha256(std::vector<uint16_t>{0x6261, 0x6463}),
              "88d4266fd4e6338d13b845fcf289579d209c897823b9217da3e161936f031589");
    // The standard vectors of FIPS 180-4's examples: two blocks where the
    // padding makes the second, two blocks of message, and a million bytes.
    struct Case {
        std::string text;
        const char* digest;
    };
    const Case cases[] = {
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrl"
         "mnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> words;
        // The first character becomes the low byte of a word, so hashing the words low byte first
        // gives back the text. The texts have 56, 112 and 1000000 characters, all even, so at + 1
        // stays inside the text.
        for (size_t at = 0; at < c.text.size(); at += 2)
            words.push_back(static_cast<uint16_t>(c.text[at] | c.text[at + 1] << 8));
        EXPECT_EQ(planeSha256(words), c.digest) << c.text.substr(0, 16);
    }
}

TEST(ReleasesTest, TheBuiltInTableHoldsTheSharewareReleases) {
    const std::vector<ReleaseLevel>& table = builtInReleases();
    // An ASSERT, because the checks below index into the table and would read outside it if it
    // were shorter.
    ASSERT_EQ(table.size(), 52u);
    EXPECT_EQ(table.front().game, "Blake Stone: Aliens of Gold");
    EXPECT_EQ(table.front().release, "shareware 2.0, 2.1, 3.0");
    EXPECT_EQ(table[11].slot, 11);
    EXPECT_EQ(table[11].name, "Game1_Space");
    EXPECT_EQ(table.back().release, "shareware 1.4, 1.4g");
}

TEST(ReleasesTest, TableLinesAreCheckedAndLaterOnesReplace) {
    const std::string digest(64, 'a');
    // The eight fields of a valid line: game, release, slot, name, width, height, map digest and
    // object digest, separated by tabs.
    const std::string line = "G\tR\t3\tName\t64\t64\t" + digest + "\t" + digest;
    struct Case {
        const char* what;
        std::string text;
        // 0 when the whole text was accepted, otherwise the number of the refused line, counted
        // from 1. In the case of seven fields the answer is 2, and the good line before it stays
        // in the table.
        int badLine;
        size_t levels;
    };
    const Case cases[] = {
        {"comments, the field names and CR LF", "# note\r\ngame\trelease\tslot\r\n" + line + "\r\n",
         0, 1},
        {"a line for a known slot replaces it", line + "\n" + line + "\n", 0, 1},
        {"seven fields", line + "\nG\tR\t4\tName\t64\t64\t" + digest + "\n", 2, 1},
        {"a digest in capitals", "G\tR\t4\tN\t64\t64\t" + std::string(64, 'A') + "\t" + digest, 1,
         0},
        {"a slot past the table", "G\tR\t90\tN\t64\t64\t" + digest + "\t" + digest, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ReleaseLevel> table;
        EXPECT_EQ(parseReleaseTable(c.text, table), c.badLine);
        EXPECT_EQ(table.size(), c.levels);
    }
}

TEST(ReleasesTest, ATableFileFarTooLargeIsLeftOutWithAWarning) {
    // A sparse file of 1 GiB: read whole, it would take a GiB of memory.
    std::string error;
    const std::string folder = makeScratchFolder("releases", false, error);
    ASSERT_FALSE(folder.empty()) << error;
    const std::string table = folder + "/" + releaseFileName;
    { std::ofstream made(table, std::ios::binary); }
    // Setting the size writes no data, so the file is huge by its length alone. The stream above
    // has its own scope so that it is closed before this.
    std::filesystem::resize_file(table, std::uintmax_t{1} << 30);
    // The table file is looked for beside the configuration file, so only the folder of this path
    // matters here; no PLANSCAN.CFG is created in it.
    const ReleaseTable& read = knownReleases(folder + "/PLANSCAN.CFG", "");
    // The oversized file must add nothing, yet the built-in releases must still be there.
    EXPECT_EQ(read.levels.size(), builtInReleases().size());
    ASSERT_EQ(read.warnings.size(), 1u);
    EXPECT_NE(read.warnings[0].find("larger than a table of releases can be"), std::string::npos)
        << read.warnings[0];
    removeScratchFolder(folder);
}

// The table line of a level as a known release would have it.
std::string tableLine(const std::string& release, const ViewLevel& level) {
    // The slot is worked out with the first game layout and the size is written as 64 x 64, so
    // this suits base levels of that layout only. The Wolfenstein part below builds its lines
    // itself for that reason.
    return "Test game\t" + release + "\t" +
           std::to_string(levelSlot(gameLayouts().front(), level)) + "\t" + level.name +
           "\t64\t64\t" + planeSha256(level.mapPlane) + "\t" + planeSha256(level.objectPlane) +
           "\n";
}

TEST(ReleasesTest, NamesTheReleaseAGamesLevelsMatch) {
    const ViewGame original = baseGame("original");
    std::string text;
    for (const ViewLevel& level : original.levels)
        text += tableLine("1.0", level);
    // Release 2.0 has a single level in a slot the test game does not fill, with one cell changed
    // besides. It is there to show that a second release in the table is not named without a
    // match.
    ViewLevel other = baseLevel(3, "Floor3");
    other.mapPlane[70] = vending;
    text += tableLine("2.0", other);
    std::vector<ReleaseLevel> table;
    ASSERT_EQ(parseReleaseTable(text, table), 0);
    struct Case {
        const char* what;
        std::function<void(ViewGame&)> change;
        std::string said;
    };
    const Case cases[] = {
        {"every level", [](ViewGame&) {}, "the levels of Test game 1.0"},
        {"one level changed", [](ViewGame& game) { mapCell(game, 1, 3, 3) = wall; },
         "the levels of Test game 1.0 except level 1 (Floor1)"},
        {"one level missing", [](ViewGame& game) { game.levels.erase(game.levels.begin()); },
         "the levels of Test game 1.0 except level 0 (Floor0)"},
        {"one level of three is not most",
         [](ViewGame& game) {
             // Level 1 differs in its map and level 2 only in its objects. Either plane is enough
             // to lose the match, which leaves one level of three.
             mapCell(game, 1, 3, 3) = wall;
             objectCell(game, 2, 3, 3) = patrol;
         },
         "levels of no known release"},
        {"a level of its own beside them",
         [](ViewGame& game) { game.levels.push_back(baseLevel(12, "Bonus")); },
         "the levels of Test game 1.0, and 1 level of its own"},
        {"a level moved to another slot does not match",
         [](ViewGame& game) { game.levels[2].slot = game.levels[2].level = 5; },
         "the levels of Test game 1.0 except level 2 (Floor2), and 1 level of its own"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh game, so changes do not add up from one case to the next.
        ViewGame game = baseGame("game");
        c.change(game);
        EXPECT_EQ(releaseText(matchRelease(game, table)), c.said);
    }
    // A game of another layout: its slots and its numbers (Wolfenstein 3-D
    // counts ten slots an episode and its levels from 1).
    const GameLayout& wolf = *findGameLayout("wolf3d");
    ViewGame laidOut = baseGame("wolf");
    laidOut.layout = &wolf;
    laidOut.levels[2].episode = 2;
    std::string wolfText;
    for (const ViewLevel& level : laidOut.levels)
        wolfText += "Test game\t1.0\t" + std::to_string(levelSlot(wolf, level)) + "\t" +
                    level.name + "\t64\t64\t" + planeSha256(level.mapPlane) + "\t" +
                    planeSha256(level.objectPlane) + "\n";
    // Episode 2 starts after the ten slots of episode 1, so slot 2 within it is 10 + 2 = 12.
    EXPECT_EQ(levelSlot(wolf, laidOut.levels[2]), 12);
    std::vector<ReleaseLevel> wolfTable;
    ASSERT_EQ(parseReleaseTable(wolfText, wolfTable), 0);
    EXPECT_EQ(releaseText(matchRelease(laidOut, wolfTable)), "the levels of Test game 1.0");
    // The index 2 is the level moved to episode 2. Its slot 2 is shown as level 3 because this
    // layout counts from 1, and the episode is named along with it.
    mapCell(laidOut, 2, 3, 3) = wall;
    EXPECT_EQ(releaseText(matchRelease(laidOut, wolfTable)),
              "the levels of Test game 1.0 except episode 2, level 3 (Floor2)");
    // Two releases with the same levels are both named.
    std::vector<ReleaseLevel> twice = table;
    // Parsing adds to what the table already holds, so the copy ends up with both releases while
    // the original table stays as it was for the check after this.
    for (const ViewLevel& level : original.levels)
        parseReleaseTable(tableLine("1.1", level), twice);
    EXPECT_EQ(releaseText(matchRelease(original, twice)),
              "the levels of Test game 1.0 or Test game 1.1");
    // A damaged level is not one of the release's.
    ViewGame damaged = baseGame("damaged");
    // Only the failure text is set and the planes still have the right digests, so it is the
    // failure alone that must rule the level out.
    damaged.levels[0].failure = "its map plane is damaged";
    EXPECT_EQ(releaseText(matchRelease(damaged, table)),
              "the levels of Test game 1.0 except level 0 (Floor0)");
}

}  // namespace
