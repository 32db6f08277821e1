// view_game_configs_test.cpp: the configurations and colour files that ship
// for the other games of the engine (config/<game>/): Wolfenstein 3-D, Spear
// of Destiny and Planet Strike. Each must load without a word, give a group
// to every value the game gives a meaning (and leave the rest in the group of
// values with no meaning), mark the harder copies of each enemy the way the
// inventory reads them, and come with a colour file that reads whole and
// names only groups the configuration defines.
//
// The value lists below are the games' own, written down from what each game
// does with its values, not read from the files under test: a value a file
// forgets, or sends to the wrong kind of group, shows here.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "config.h"
#include "harness.h"
#include "view.h"

namespace fs = std::filesystem;

namespace {

fs::path configFolder() {
    return fs::path(__FILE__).parent_path().parent_path() / "config";
}

struct Range {
    int first;
    int last;
};

std::set<int> valuesOf(std::initializer_list<Range> ranges) {
    std::set<int> values;
    for (Range range : ranges)
        for (int value = range.first; value <= range.last; value++)
            values.insert(value);
    return values;
}

// One enemy kind: the first value of its every-skill, medium-and-hard and
// hard-only copies, and how many values each copy has.
struct Tiers {
    int first[3];
    int count;
};

// Wolfenstein 3-D and Spear of Destiny share their enemies: four facings
// standing, four patrolling; copies 36 apart, the mutant's 18 apart.
const std::vector<Tiers> wolfEnemies = {
    {{108, 144, 180}, 8},  // guard
    {{116, 152, 188}, 8},  // officer
    {{126, 162, 198}, 8},  // SS
    {{138, 174, 210}, 4},  // patrolling dog
    {{216, 234, 252}, 8},  // mutant
};

// The standing dogs are not spawned, but stay marked by skill like the rest.
const std::vector<Tiers> wolfBrokenDogs = {{{134, 170, 206}, 4}};

// Values every game of the two gives a meaning in the map plane: walls,
// doors (90 to 101), the ambush spot, the area-0 floor and areas 1 to 36.
const std::set<int> wolfMapValues = valuesOf({{1, 63}, {90, 101}, {106, 143}});

// The object plane: the empty cell, player starts 19 to 22, path turns 90
// to 97, push wall 98, exit tile 99, the dead guard 124, the enemies.
std::set<int> wolfObjectValues(std::initializer_list<Range> ownValues) {
    std::set<int> values = valuesOf({{0, 0}, {19, 22}, {90, 99}, {124, 124}});
    for (const std::vector<Tiers>* table : {&wolfEnemies, &wolfBrokenDogs})
        for (const Tiers& kind : *table)
            for (int first : kind.first)
                for (int k = 0; k < kind.count; k++)
                    values.insert(first + k);
    std::set<int> own = valuesOf(ownValues);
    values.insert(own.begin(), own.end());
    return values;
}

struct GameCase {
    const char* folder;
    // Every value with a meaning; with wholeObjectPlane false the object
    // list holds only what this game changes from Aliens of Gold, whose
    // shipped configuration stands for the rest.
    std::set<int> mapValues;
    std::set<int> objectValues;
    bool wholeObjectPlane;
    std::vector<Tiers> enemies;
    std::vector<Tiers> markedNotEnemies;  // copies by skill of what is no enemy
    // Object groups of keys and the map groups of their vertical doors (or
    // of the spots that give them), which must be drawn alike; horizontal
    // doors take a darker shade.
    std::vector<std::pair<int, int>> keysAndDoors;
};

void PrintTo(const GameCase& game, std::ostream* out) {
    *out << game.folder;
}

std::vector<GameCase> gameCases() {
    return {
        {"wolf3d",
         wolfMapValues,
         // Decorations and items 23 to 71 (71: the half clip); the bosses,
         // the ghosts.
         wolfObjectValues({{23, 71}, {160, 160}, {178, 179}, {196, 197}, {214, 215}, {224, 227}}),
         true,
         wolfEnemies,
         wolfBrokenDogs,
         {{40, 40}, {41, 42}}},
        {"sod",
         wolfMapValues,
         // Decorations and items 23 to 74 (74: the Spear); the Spear's bosses
         // and the Spectre.
         wolfObjectValues({{23, 74}, {106, 107}, {125, 125}, {142, 143}, {161, 161}}),
         true,
         wolfEnemies,
         wolfBrokenDogs,
         {{40, 40}, {41, 42}}},
        {"ps",
         // As Aliens of Gold, with the filler 64, the floors 72 to 80 under
         // actors, the smart triggers 158 to 160 and the bad-area floor 161
         // (found under enemies); 27 is a plain wall.
         valuesOf({{0, 64}, {72, 80}, {88, 106}, {108, 152}, {157, 206}}),
         // What Planet Strike adds or changes: statics 30, 49, 53, 57, 59,
         // 71, 84; red, yellow and blue cards 55, 56, 58; Goldfire 124, 141;
         // barriers 138, 139, 174, 175, 425, 426, 428 to 430; the security
         // cube 177; boss codes; second oozes; POD eggs; the detonator and
         // the statics 486 to 495.
         valuesOf({{30, 30},   {49, 49},   {53, 53},   {55, 59},   {71, 71},   {84, 84},
                   {124, 124}, {138, 139}, {141, 141}, {174, 175}, {177, 177}, {232, 233},
                   {250, 251}, {268, 269}, {276, 277}, {286, 286}, {294, 295}, {304, 304},
                   {306, 306}, {313, 313}, {322, 322}, {425, 426}, {428, 430}, {486, 495}}),
         false,
         {},
         {},
         {{40, 50}, {41, 51}, {43, 52}}},
    };
}

class GameConfig : public testing::TestWithParam<GameCase> {
protected:
    fs::path configPath() const { return configFolder() / GetParam().folder / "PLANSCAN.CFG"; }
    fs::path coloursPath() const { return configFolder() / GetParam().folder / "PLANSCAN.COL"; }

    // Loads the Aliens of Gold configuration, or fails the test.
    static void loadAog(SymbolTables& tables) {
        ASSERT_FALSE(
            loadConfiguration((configFolder() / "PLANSCAN.CFG").string(), tables, {}).failed());
    }

    // Loads the game's configuration, or fails the test.
    void load(SymbolTables& tables) const {
        std::vector<int> warningLines;
        Failure failure =
            loadConfiguration(configPath().string(), tables, warningsInto(warningLines));
        CallOutcome outcome = configurationOutcome(configPath().string(), warningLines, failure);
        ASSERT_FALSE(outcome.endStatus.has_value()) << outcome.console;
        ASSERT_EQ(outcome.console, "") << configPath();
    }
};

// The loader forgives what a hand edit may slip in: it drops an unterminated
// last line and cuts a description past 35 characters without a word.
TEST_P(GameConfig, LoadsWithoutAWordAndKeepsEveryDescriptionWhole) {
    auto tables = std::make_unique<SymbolTables>();
    ASSERT_NO_FATAL_FAILURE(load(*tables));
    std::optional<std::string> text = readWholeFile(configPath().string());
    ASSERT_TRUE(text.has_value() && !text->empty());
    EXPECT_EQ(text->back(), '\n');
    std::istringstream lines(*text);
    std::string line, section;
    for (int number = 1; std::getline(lines, line); number++) {
        EXPECT_EQ(line.find_first_of("\r\t"), std::string::npos) << "line " << number;
        if (line.starts_with("[")) {
            section = line;
        } else if (section.ends_with("GROUPS]") && !line.empty() && line[0] != '*') {
            EXPECT_LE(line.size(), size_t{13 + descriptionLimit}) << "line " << number;
        }
    }
}

TEST_P(GameConfig, EveryValueWithAMeaningHasAGroup) {
    const GameCase& game = GetParam();
    auto tables = std::make_unique<SymbolTables>();
    ASSERT_NO_FATAL_FAILURE(load(*tables));
    auto aog = std::make_unique<SymbolTables>();
    ASSERT_NO_FATAL_FAILURE(loadAog(*aog));

    for (int value = 0; value < valueCount; value++) {
        SCOPED_TRACE(testing::Message() << game.folder << " value 0x" << std::hex << value);
        int mapGroup = tables->mapValueGroups[value];
        EXPECT_EQ(mapGroup != 0, game.mapValues.count(value) == 1) << "map group " << mapGroup;
        // A value sent to a group that no line defines would draw as a problem.
        EXPECT_FALSE(isUndefinedGroup(tables->mapGroups[mapGroup])) << "map group " << mapGroup;

        int objectGroup = tables->objectValueGroups[value];
        bool meaning = game.objectValues.count(value) == 1;
        if (game.wholeObjectPlane) {
            EXPECT_EQ(objectGroup != 0, meaning) << "object group " << objectGroup;
        } else if (meaning || aog->objectValueGroups[value] != 0) {
            EXPECT_NE(objectGroup, 0) << "a value Aliens of Gold or this game gives a meaning";
        }
        EXPECT_FALSE(isUndefinedGroup(tables->objectGroups[objectGroup]))
            << "object group " << objectGroup;
    }
}

// The inventory counts an enemy's harder copies from the marks their
// groups' descriptions end with; every copy must be an enemy of one name.
TEST_P(GameConfig, EnemyCopiesAreMarkedBySkill) {
    const GameCase& game = GetParam();
    auto tables = std::make_unique<SymbolTables>();
    ASSERT_NO_FATAL_FAILURE(load(*tables));
    auto groupOf = [&](int value) -> const GroupRecord& {
        return tables->objectGroups[tables->objectValueGroups[value]];
    };
    auto check = [&](const std::vector<Tiers>& kinds, bool enemies) {
        for (const Tiers& kind : kinds) {
            std::string name;
            groupDifficulty(groupOf(kind.first[0]).description, name);
            for (int tier = 0; tier < 3; tier++)
                for (int k = 0; k < kind.count; k++) {
                    int value = kind.first[tier] + k;
                    SCOPED_TRACE(testing::Message() << game.folder << " enemy value " << value);
                    std::string thing;
                    Difficulty difficulty = groupDifficulty(groupOf(value).description, thing);
                    EXPECT_EQ(static_cast<int>(difficulty), tier);
                    EXPECT_EQ(thing, name);
                    EXPECT_EQ(groupOf(value).type == enemyType, enemies);
                }
        }
    };
    check(game.enemies, true);
    check(game.markedNotEnemies, false);
    if (!game.wholeObjectPlane) {
        // Planet Strike keeps Aliens of Gold's enemies and their marks.
        auto aog = std::make_unique<SymbolTables>();
        ASSERT_NO_FATAL_FAILURE(loadAog(*aog));
        for (int value = 0; value < valueCount; value++) {
            const GroupRecord& was = aog->objectGroups[aog->objectValueGroups[value]];
            if (was.type != enemyType)
                continue;
            SCOPED_TRACE(testing::Message() << game.folder << " enemy value " << value);
            std::string wasThing, thing;
            EXPECT_EQ(groupDifficulty(groupOf(value).description, thing),
                      groupDifficulty(was.description, wasThing));
            EXPECT_EQ(groupOf(value).type, enemyType);
        }
    }
}

TEST_P(GameConfig, ColourFileReadsWholeAndNamesItsGroups) {
    const GameCase& game = GetParam();
    auto tables = std::make_unique<SymbolTables>();
    ASSERT_NO_FATAL_FAILURE(load(*tables));
    std::optional<std::string> text = readWholeFile(coloursPath().string());
    ASSERT_TRUE(text.has_value()) << coloursPath();
    auto styles = std::make_unique<GroupStyles>();
    EXPECT_EQ(parseGroupStyles(*text, *styles), 0) << "first bad line";

    std::set<int> usedMap, usedObjects;
    for (int value = 0; value < valueCount; value++) {
        usedMap.insert(tables->mapValueGroups[value]);
        if (value != 0)  // the empty cell is never drawn
            usedObjects.insert(tables->objectValueGroups[value]);
    }
    for (int group = 0; group < groupCount; group++) {
        for (bool map : {true, false}) {
            const GroupStyle& style = (map ? styles->map : styles->objects)[group];
            const GroupRecord& record = (map ? tables->mapGroups : tables->objectGroups)[group];
            SCOPED_TRACE(testing::Message()
                         << game.folder << (map ? " map" : " object") << " group " << group);
            // A colour for group 0 or for a group no line defines is never used.
            if (style.named) {
                EXPECT_FALSE(isUnknownGroup(group, record));
            }
            // And every group a value belongs to has its colour.
            if ((map ? usedMap : usedObjects).count(group) && group != 0) {
                EXPECT_TRUE(style.named);
            }
        }
    }
    for (auto [key, door] : game.keysAndDoors)
        EXPECT_EQ(styles->objects[key].colour, styles->map[door].colour)
            << game.folder << ": key group " << key << ", map group " << door;
}

// planscan-view builds in each game's files: the configuration it reads
// from memory is the file's, the colours the file's, and the game of the
// folder's name uses them.
TEST_P(GameConfig, TheBuiltInFilesAreTheShippedOnes) {
    const GameCase& game = GetParam();
    const GameLayout* layout = findGameLayout(game.folder);
    ASSERT_NE(layout, nullptr) << "no game has the key " << game.folder;
    auto tables = std::make_unique<SymbolTables>();
    ASSERT_NO_FATAL_FAILURE(load(*tables));
    const SymbolTables* builtIn = shippedTables(layout->game);
    ASSERT_NE(builtIn, nullptr);
    for (int group = 0; group < groupCount; group++) {
        EXPECT_EQ(builtIn->mapGroups[group].description, tables->mapGroups[group].description);
        EXPECT_EQ(builtIn->objectGroups[group].description,
                  tables->objectGroups[group].description);
        EXPECT_EQ(builtIn->objectGroups[group].symbol, tables->objectGroups[group].symbol);
    }
    for (int value = 0; value < valueCount; value++) {
        EXPECT_EQ(builtIn->mapValueGroups[value], tables->mapValueGroups[value]) << value;
        EXPECT_EQ(builtIn->objectValueGroups[value], tables->objectValueGroups[value]) << value;
    }
    std::optional<std::string> colours = readWholeFile(coloursPath().string());
    ASSERT_TRUE(colours.has_value());
    EXPECT_EQ(shippedColourText(layout->game), *colours);
    const GroupStyles& styles = shippedStyles(layout->game);
    EXPECT_EQ(styles.badLine, 0);
    auto read = std::make_unique<GroupStyles>();
    parseGroupStyles(*colours, *read);
    for (int group = 0; group < groupCount; group++)
        EXPECT_EQ(styles.objects[group].colour, read->objects[group].colour) << group;
}

INSTANTIATE_TEST_SUITE_P(Shipped, GameConfig, testing::ValuesIn(gameCases()),
                         [](const testing::TestParamInfo<GameCase>& game) {
                             return std::string(game.param.folder);
                         });

}  // namespace
