// shipped_config_test.cpp: the configuration that ships for Blake Stone:
// Aliens of Gold (config/PLANSCAN.CFG). It is loaded with the program's own
// loader, which must take it silently; then the tables must say what the
// game does with its values. The file is edited by hand, so the checks also
// catch what the loader forgives: a description it cuts short, two legend
// entries that look alike, a value sent to a group that no line defines.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "config.h"
#include "harness.h"

namespace fs = std::filesystem;

namespace {

SymbolTables symbolTables;  // what the last load left

fs::path shippedConfigPath() {
    return fs::path(__FILE__).parent_path().parent_path() / "config" / "PLANSCAN.CFG";
}

std::string readWhole(const fs::path& path) {
    std::optional<std::string> text = readWholeFile(path.string());
    EXPECT_TRUE(text.has_value()) << "missing " << path;
    return text.value_or("");
}

std::string pairOf(const GroupRecord& record) {
    return std::string{record.symbolPair[0], record.symbolPair[1]};
}

// Loads the shipped file once for the whole suite.
class ShippedConfig : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(fs::exists(shippedConfigPath())) << shippedConfigPath();
        std::vector<int> warningLines;
        const std::string path = shippedConfigPath().string();
        Failure failure = loadConfiguration(path, symbolTables, warningsInto(warningLines));
        outcome = configurationOutcome(path, warningLines, failure);
    }
    static CallOutcome outcome;

    static const GroupRecord& mapGroup(int value) {
        return symbolTables.mapGroups[symbolTables.mapValueGroups[value]];
    }
    static const GroupRecord& objectGroup(int value) {
        return symbolTables.objectGroups[symbolTables.objectValueGroups[value]];
    }
};

CallOutcome ShippedConfig::outcome;

TEST_F(ShippedConfig, LoadsWithoutAWordAndEndsWithALineFeed) {
    EXPECT_FALSE(outcome.endStatus.has_value()) << outcome.console;
    EXPECT_EQ(outcome.console, "");
    // The loader drops an unterminated last line without a message; the
    // last line here is a comment, but an edit could make it a value line.
    std::string text = readWhole(shippedConfigPath());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    // One line-end style throughout, and no line the loader would split.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        number++;
        EXPECT_LE(line.size(), size_t{252})
            << "line " << number;  // a line read takes 253 characters
        EXPECT_EQ(line.find('\t'), std::string::npos) << "line " << number;
    }
}

// The loader keeps 35 characters of a description and drops the rest in
// silence, so a longer one would reach the legend cut short.
TEST_F(ShippedConfig, NoDescriptionIsCutShort) {
    std::istringstream lines(readWhole(shippedConfigPath()));
    std::string line;
    std::string section;
    int number = 0;
    while (std::getline(lines, line)) {
        number++;
        if (line.empty() || line[0] == '*')
            continue;
        if (line[0] == '[') {
            section = line;
            continue;
        }
        if (section == "[MAP GROUPS]" || section == "[OBJECT GROUPS]") {
            EXPECT_LE(line.size(), static_cast<size_t>(13 + descriptionLimit))
                << "line " << number << ": " << line;
        }
    }
}

struct ValueCase {
    int value;
    char symbol;
    const char* pair;
    int type;
    const char* description;
};

TEST_F(ShippedConfig, MapValuesLandInTheirGroups) {
    const ValueCase cases[] = {
        {0x000, ',', ",,", floorType, "No tile (open, no area code)"},
        {0x001, '#', "##", wallType, "Wall"},
        {0x03F, '#', "##", wallType, "Wall"},
        {0x015, 'L', "#L", 0, "Elevator panel (wall)"},
        {0x020, 'o', "#o", 0, "Teleporter (wall)"},
        {0x00F, 'V', "#V", 0, "Vending machine (wall)"},
        {0x02D, '/', "#/", 0, "Barrier switch, on (wall)"},
        {0x039, '\\', "#\\", 0, "Barrier switch, off (wall)"},
        {0x01E, 'x', "#x", 0, "Shuttle exit wall"},
        {0x05A, '|', "||", 0, "Door, vertical"},
        {0x05B, '-', "--", 0, "Door, horizontal"},
        {0x05E, 'L', "|L", 0, "Elevator door, vertical"},
        {0x058, '|', "|b", 0, "Bio door, vertical"},
        {0x061, '-', "-h", 0, "High-security door, horizontal"},
        {0x062, '<', "<|", 0, "One-way door, opens leftward"},
        {0x065, 'v', "-v", 0, "One-way door, opens downward"},
        {0x069, '-', "-s", 0, "Space door, horizontal"},
        {0x06A, '!', "!!", 0, "Ambush spot (the enemy here waits)"},
        {0x06C, '_', "__", floorType, "Floor that actors never step on"},
        {0x06D, ' ', "  ", floorType, "Floor (area codes 1 to 44)"},
        {0x098, ' ', "  ", floorType, "Floor (area codes 1 to 44)"},
        {0x09D, 'x', "xx", 0, "Win trigger: ends the game"},
        {0x09E, '`', "``", 0, "Door trigger: opens a linked door"},
        {0x0A2, '_', "__", floorType, "Floor that actors never step on"},
        {0x0A3, '.', "..", floorType, "Hidden floor (area codes 1 to 44)"},
        {0x0CE, '.', "..", floorType, "Hidden floor (area codes 1 to 44)"},
        // Values with no meaning in the game stay in the unknown group.
        {0x040, '?', "??", 0, "Value with no meaning in AOG"},
        {0x099, '?', "??", 0, "Value with no meaning in AOG"},
        {0x0CF, '?', "??", 0, "Value with no meaning in AOG"},
        {0x1FF, '?', "??", 0, "Value with no meaning in AOG"},
    };
    for (const ValueCase& c : cases) {
        const GroupRecord& group = mapGroup(c.value);
        SCOPED_TRACE(testing::Message() << "map value 0x" << std::hex << c.value);
        EXPECT_EQ(group.symbol, c.symbol);
        EXPECT_EQ(pairOf(group), c.pair);
        EXPECT_EQ(group.type, c.type);
        EXPECT_EQ(group.description, c.description);
        EXPECT_EQ(group.legend, 'Y');
    }
}

TEST_F(ShippedConfig, ObjectValuesLandInTheirGroups) {
    const ValueCase cases[] = {
        {0x000, ' ', "  ", trivialType, "Nothing"},
        {0x013, '@', "@^", 0, "Player start, facing north"},
        {0x016, '@', "@<", 0, "Player start, facing west"},
        {0x034, '+', "++", 0, "First aid"},
        {0x041, '%', "%%", 0, "Food or drink"},
        {0x02F, ')', ")p", 0, "Pistol"},
        {0x045, ')', ")g", 0, "Grenade launcher"},
        {0x031, '=', "= ", 0, "Charge unit"},
        {0x037, 'K', "Kr", 0, "Red access card"},
        {0x03B, 'K', "K$", 0, "Gold access card"},
        {0x055, '$', "$$", 0, "Treasure (money, loot, gold)"},
        {0x191, '$', "$$", 0, "Treasure (money, loot, gold)"},
        {0x1A8, ';', ";5", 0, "Five vending-machine tokens"},
        {0x1B0, '&', "&%", 0, "Crate with food"},
        {0x1E5, '&', "&K", 0, "Crate with an access card"},
        {0x01C, '*', "**", 0, "Solid decoration (blocks the way)"},
        {0x025, '\'', "''", trivialType, "Decoration you can walk through"},
        {0x19B, '\'', "''", trivialType, "Decoration you can walk through"},
        {0x04F, '\'', "'*", trivialType, "Light, vent or steam fixture"},
        {0x05A, ':', ">>", trivialType, "Path arrow: turn east"},
        {0x062, '[', "[]", 0, "Push wall (the wall here moves)"},
        {0x0AE, '"', "\"~", 0, "Electric arc barrier"},
        {0x0CE, '~', "~g", 0, "Green ooze (bio-toxic waste)"},
        // Enemies: upper case at every skill, lower case above it.
        {0x06C, 'P', "P ", enemyType, "Sector Patrol"},
        {0x090, 'p', "p+", enemyType, "Sector Patrol (medium, hard)"},
        {0x0BB, 'p', "p!", enemyType, "Sector Patrol (hard only)"},
        {0x0D8, 'T', "T ", enemyType, "STAR Trooper"},
        {0x1F8, 'T', "T ", enemyType, "STAR Trooper"},
        {0x1FF, 'D', "D ", enemyType, "PerScan drone"},
        {0x16C, 'd', "d!", enemyType, "PerScan drone (hard only)"},
        {0x0D6, 'H', "H ", enemyType, "Genetic guard"},
        {0x08E, 'h', "h+", enemyType, "Genetic guard (medium, hard)"},
        {0x122, 'C', "C ", enemyType, "Small canister alien"},
        {0x120, 'c', "c!", enemyType, "Small canister alien (hard only)"},
        {0x132, 'E', "E ", enemyType, "POD alien egg"},
        {0x07C, 'G', "G ", enemyType, "Dr. Goldfire"},
        {0x0E8, 'X', "Xs", enemyType, "Spider mutant (boss)"},
        {0x10D, 'X', "Xm", enemyType, "Bio-mech guardian (boss)"},
        // Values the game does not spawn.
        {0x001, '?', "??", 0, "Value AOG does not spawn"},
        {0x047, '?', "??", 0, "Value AOG does not spawn"},
        {0x1A9, '?', "??", 0, "Value AOG does not spawn"},
    };
    for (const ValueCase& c : cases) {
        const GroupRecord& group = objectGroup(c.value);
        SCOPED_TRACE(testing::Message() << "object value 0x" << std::hex << c.value);
        EXPECT_EQ(group.symbol, c.symbol);
        EXPECT_EQ(pairOf(group), c.pair);
        EXPECT_EQ(group.type, c.type);
        EXPECT_EQ(group.description, c.description);
    }
}

// Whole ranges, so that a slip in one line of a long run of value lines
// shows: every wall texture is a wall or a wall with a job, every area code
// a floor, every enemy value an enemy.
TEST_F(ShippedConfig, WholeRangesKeepTheirKind) {
    const std::set<int> wallsWithAJob = {15, 18, 21, 24, 27, 30, 32, 45, 57};
    for (int value = 1; value <= 63; value++) {
        const GroupRecord& group = mapGroup(value);
        if (wallsWithAJob.count(value)) {
            EXPECT_NE(group.type, wallType) << "wall with a job " << value;
        } else {
            EXPECT_EQ(group.symbol, '#') << "wall " << value;
        }
    }
    for (int value = 88; value <= 105; value++)
        EXPECT_TRUE(std::string("|-<>^vL").find(mapGroup(value).symbol) != std::string::npos)
            << "door " << value;
    for (int value = 109; value <= 152; value++)
        EXPECT_EQ(&mapGroup(value), &mapGroup(109)) << "floor " << value;
    for (int value = 163; value <= 206; value++)
        EXPECT_EQ(&mapGroup(value), &mapGroup(163)) << "hidden floor " << value;

    // The enemy table of the game: every skill, medium and hard, hard only.
    struct Tiers {
        int first[3];
        int count;
    };
    const Tiers enemies[] = {
        {{108, 144, 180}, 8}, {{116, 152, 188}, 8}, {{126, 162, 198}, 8}, {{216, 234, 252}, 8},
        {{224, 242, 368}, 8}, {{260, 278, 296}, 8}, {{328, 346, 364}, 4}, {{314, 332, 350}, 8},
        {{103, 104, 105}, 1}, {{106, 107, 125}, 1}, {{214, 142, 143}, 1}, {{134, 135, 136}, 1},
        {{290, 289, 288}, 1}, {{170, 171, 172}, 1}, {{272, 271, 270}, 1}, {{137, 173, 161}, 1},
        {{273, 274, 275}, 1}, {{291, 292, 293}, 1}, {{306, 276, 294}, 1}, {{307, 308, 309}, 1},
        {{310, 311, 312}, 1}, {{324, 342, 360}, 3},
    };
    for (const Tiers& kind : enemies) {
        const GroupRecord& everySkill = objectGroup(kind.first[0]);
        for (int tier = 0; tier < 3; tier++)
            for (int k = 0; k < kind.count; k++) {
                int value = kind.first[tier] + k;
                const GroupRecord& group = objectGroup(value);
                SCOPED_TRACE(testing::Message() << "enemy value " << value);
                EXPECT_EQ(group.type, enemyType);
                EXPECT_EQ(std::toupper(static_cast<unsigned char>(group.symbol)),
                          everySkill.symbol);
                EXPECT_EQ(std::isupper(static_cast<unsigned char>(group.symbol)) != 0, tier == 0);
                EXPECT_EQ(group.symbolPair[1], " +!"[tier]);
            }
    }
}

// Looks over all groups: what a reader of a map or a legend would trip on.
TEST_F(ShippedConfig, GroupsReadWellOnMapsAndInTheLegend) {
    std::set<int> usedMapGroups = {0};
    std::set<int> usedObjectGroups = {0};
    for (int value = 0; value < valueCount; value++) {
        usedMapGroups.insert(symbolTables.mapValueGroups[value]);
        usedObjectGroups.insert(symbolTables.objectValueGroups[value]);
    }
    std::map<char, std::string> mapSymbols;
    std::map<std::string, std::string> pairs;
    auto look = [&](const GroupRecord& group, const std::string& where) {
        // A value sent to a group that no line defines would draw as '?'.
        EXPECT_FALSE(group.description.empty()) << where << " has no group line";
        EXPECT_TRUE(std::isprint(static_cast<unsigned char>(group.symbol))) << where;
        // The two unknown groups may look alike: they mean the same.
        if (group.legend != 'Y' || where.ends_with(" group 0"))
            return;
        std::string pair = pairOf(group);
        auto [at, fresh] = pairs.emplace(pair, where);
        EXPECT_TRUE(fresh) << where << " and " << at->second << " share the pair '" << pair << "'";
    };
    for (int number : usedMapGroups) {
        const GroupRecord& group = symbolTables.mapGroups[number];
        look(group, "map group " + std::to_string(number));
        mapSymbols.emplace(group.symbol, group.description);
    }
    for (int number : usedObjectGroups) {
        const GroupRecord& group = symbolTables.objectGroups[number];
        look(group, "object group " + std::to_string(number));
        // Objects are drawn over the map: a symbol of both planes would
        // leave a reader guessing which one a cell shows. The unknown
        // groups share '?' and the empty cell is never drawn over the map.
        if (number != 0 && group.symbol != ' ') {
            EXPECT_EQ(mapSymbols.count(group.symbol), 0u)
                << "object group " << number << " uses the map symbol '" << group.symbol << "' of "
                << mapSymbols[group.symbol];
        }
        // Letters mean enemies, but for the access cards and the
        // projection generator.
        bool letter = std::isalpha(static_cast<unsigned char>(group.symbol)) != 0;
        if (group.type == enemyType) {
            EXPECT_TRUE(letter) << "enemy group " << number;
        } else {
            EXPECT_FALSE(letter && group.symbol != 'K' && group.symbol != 'Y')
                << "object group " << number << " looks like an enemy";
        }
    }
    // Walls must stay dense and floors quiet, or the map will not read.
    EXPECT_EQ(mapGroup(1).symbol, '#');
    EXPECT_EQ(mapGroup(0x6D).symbol, ' ');
}

}  // namespace
