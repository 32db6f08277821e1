// reach_test.cpp: the reach analysis on small generated levels, one fact
// each, drawn as text: '#' wall, '.' floor, '@' a player start on a floor,
// '|' a plain door, 'P' a push wall; other cells are set by value.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "reach.h"

namespace {

constexpr uint16_t wall = 1;
constexpr uint16_t floorValue = 108;  // a floor in all four games
constexpr uint16_t plainDoor = 90;    // unlocked in all four games
constexpr uint16_t startEast = 20;
constexpr uint16_t pushWallMark = 98;

struct TestLevel {
    GameId game;
    unsigned width = 0;
    unsigned height = 0;
    std::vector<uint16_t> map;
    std::vector<uint16_t> objects;
    int floor = 0;

    TestLevel(GameId id, const std::vector<std::string>& rows) : game(id) {
        height = static_cast<unsigned>(rows.size());
        width = rows.empty() ? 0 : static_cast<unsigned>(rows[0].size());
        for (const std::string& row : rows)
            for (char c : row) {
                map.push_back(c == '#' || c == 'P' ? wall : c == '|' ? plainDoor : floorValue);
                objects.push_back(c == '@' ? startEast : c == 'P' ? pushWallMark : 0);
            }
    }
    TestLevel& set(unsigned column, unsigned row, uint16_t mapValue, uint16_t objectValue) {
        map[row * width + column] = mapValue;
        objects[row * width + column] = objectValue;
        return *this;
    }
    TestLevel& object(unsigned column, unsigned row, uint16_t value) {
        objects[row * width + column] = value;
        return *this;
    }
    Reach at(Skill skill = Skill::Hard) const {
        return analyseReach({game, width, height, map.data(), objects.data(), floor}, skill);
    }
};

uint16_t cellWord(unsigned column, unsigned row) {
    return static_cast<uint16_t>(column << 8 | row);
}

bool hasFinding(const Reach& reach, const std::string& text) {
    for (const ReachFinding& finding : reach.findings)
        if (finding.text == text)
            return true;
    return false;
}

std::string findingsText(const Reach& reach) {
    std::string text;
    for (const ReachFinding& finding : reach.findings)
        text += (finding.hasCell ? cellAddress(finding.column, finding.row) : "--") + ": " +
                finding.text + "\n";
    return text;
}

const ReachTotal& total(const Reach& reach, const std::string& name) {
    for (const ReachTotal& t : reach.totals)
        if (t.name == name)
            return t;
    static ReachTotal none;
    ADD_FAILURE() << "no total " << name;
    return none;
}

// The same small room and sealed room for several facts: the start's room on
// the left, a room beyond the door or push wall in column 4.
const std::vector<std::string> twoRooms = {
    "#########",
    "#@..|...#",
    "#...#...#",
    "#########",
};

// ---------------------------------------------------------------- letters and keys

TEST(Reach, LettersOfARoomBehindALockedDoorWithItsCardInReach) {
    TestLevel level(GameId::AliensOfGold, twoRooms);
    level.object(4, 1, 56).object(2, 2, 56);  // yellow lock, yellow card
    Reach reach = level.at();
    ASSERT_EQ(reach.rows.size(), 4u);
    EXPECT_EQ(reach.rows[1], "#oookkkk#");
    EXPECT_EQ(reach.rows[2], "#ooo#kkk#");
    EXPECT_EQ(reach.rows[0], "#########");
}

TEST(Reach, CardBehindItsOwnDoorIsUnreachable) {
    TestLevel level(GameId::AliensOfGold, twoRooms);
    level.object(4, 1, 55).object(6, 2, 55);  // red lock, red card behind it
    Reach reach = level.at();
    EXPECT_EQ(reach.rows[1], "#ooouuuu#");
    EXPECT_TRUE(hasFinding(
        reach, "Red access card at 06,02 is unreachable: it lies behind the red door it opens"))
        << findingsText(reach);
    // The lock on the door cell is no card lying there.
    EXPECT_EQ(reach.findings.size(), 2u) << findingsText(reach);
}

TEST(Reach, WolfensteinKeysAreKeptAndLocksNoItemOpensNeverOpen) {
    TestLevel level(GameId::Wolfenstein3D, twoRooms);
    level.set(4, 1, 92, 0).object(2, 2, 43);  // gold door, gold key
    EXPECT_EQ(level.at().rows[1], "#oookkkk#");
    level.set(4, 1, 96, 0);  // lock 3: no item gives its key
    Reach reach = level.at();
    EXPECT_EQ(reach.rows[1], "#ooo#uuu#");
    EXPECT_TRUE(
        hasFinding(reach, "the door at 04,01 needs a key that no item gives: it never opens"))
        << findingsText(reach);
}

TEST(Reach, OneWayDoorOpensFromOneSideOnly) {
    // 98 opens only from the east: from the west room it stays shut.
    TestLevel level(GameId::AliensOfGold, twoRooms);
    level.set(4, 1, 98, 0);
    EXPECT_EQ(level.at().rows[1], "#ooouuuu#");
    level.object(1, 1, 0).object(7, 1, startEast);
    EXPECT_EQ(level.at().rows[1], "#ooooooo#");
}

// ---------------------------------------------------------------- push walls

TEST(Reach, PushWallIntoASealedRoomMakesItSecret) {
    TestLevel level(GameId::Wolfenstein3D, twoRooms);
    // The wall comes to rest on 06,01; the cross lies beside it.
    level.set(4, 1, wall, pushWallMark).object(6, 2, 52);
    Reach reach = level.at();
    EXPECT_EQ(reach.rows[1], "#ooossus#");
    EXPECT_EQ(reach.rows[2], "#ooo#sss#");
    EXPECT_TRUE(hasFinding(reach, "1 treasure item only behind push walls")) << findingsText(reach);
    const ReachTotal& secrets = total(reach, "secrets");
    EXPECT_EQ(secrets.max, 1u);
    EXPECT_EQ(secrets.reachableMax, 1u);
}

TEST(Reach, PushWallStopsEarlyAndBlocksTheTurn) {
    // It moves two cells and leaves the turn at column 3 open, unless the
    // second cell holds an enemy: then it stops on the turn.
    const std::vector<std::string> corridor = {
        "#######", "#@P..##", "###.###", "###.###", "#######",
    };
    TestLevel level(GameId::Wolfenstein3D, corridor);
    level.object(3, 3, 53);  // a chalice down the turn
    Reach open = level.at();
    EXPECT_EQ(open.rows[1], "#ossu##");
    EXPECT_EQ(open.rows[3], "###s###");
    level.object(4, 1, 108);  // a guard in the second cell
    Reach stopped = level.at();
    EXPECT_EQ(stopped.rows[1], "#osuu##");
    EXPECT_EQ(stopped.rows[3], "###u###");
    EXPECT_TRUE(hasFinding(stopped, "1 treasure item is unreachable")) << findingsText(stopped);
}

TEST(Reach, PushWallThatCannotMove) {
    TestLevel level(GameId::AliensOfGold, {
                                              "######",
                                              "#@.P##",
                                              "######",
                                          });
    Reach reach = level.at();
    EXPECT_TRUE(hasFinding(reach, "a push wall at 03,01 can move into nothing"))
        << findingsText(reach);
}

TEST(Reach, PushWallWithoutSideWallsStopsAliensOfGold) {
    TestLevel level(GameId::AliensOfGold, {
                                              "#######",
                                              "#@.P..#",
                                              "#.....#",
                                              "#######",
                                          });
    Reach reach = level.at();
    EXPECT_TRUE(hasFinding(reach,
                           "the push wall at 03,01 has no solid cells on both sides along "
                           "either axis: the game stops when it moves"))
        << findingsText(reach);
}

// ---------------------------------------------------------------- teleporters, triggers, exits

TEST(Reach, TeleporterPutsThePlayerInTheSealedRoom) {
    struct Case {
        const char* what;
        uint16_t word;
        uint16_t right;
    };
    const Case cases[] = {
        {"coordinates on the wall", cellWord(6, 2), 0},
        {"coordinates behind 0xF5", 0xF501, cellWord(6, 2)},
    };
    for (const Case& c : cases) {
        TestLevel level(GameId::AliensOfGold, twoRooms);
        level.set(4, 1, wall, 0).set(3, 0, 32, c.word).set(4, 0, wall, c.right);
        Reach reach = level.at();
        EXPECT_EQ(reach.rows[1], "#ooo#ooo#") << c.what;
    }
}

TEST(Reach, DoorTriggerOpensItsLockedDoor) {
    TestLevel level(GameId::AliensOfGold, twoRooms);
    level.object(4, 1, 59);  // gold lock, no gold card anywhere
    EXPECT_EQ(level.at().rows[1], "#ooouuuu#");
    level.set(2, 2, 158, cellWord(4, 1));
    EXPECT_EQ(level.at().rows[1], "#ooooooo#");
}

TEST(Reach, ExitThatNeedsACard) {
    // An elevator panel in the east wall of the room beyond a yellow door.
    TestLevel level(GameId::AliensOfGold, twoRooms);
    level.object(4, 1, 56).set(8, 1, 21, 0).object(2, 2, 56);
    Reach reach = level.at();
    ASSERT_EQ(reach.exits.size(), 1u);
    EXPECT_EQ(reach.exits[0].kind, "elevator");
    EXPECT_TRUE(reach.exits[0].reachable);
    EXPECT_EQ(reach.exits[0].needs, std::vector<std::string>{"the yellow access card"});
    EXPECT_TRUE(reach.findings.empty()) << findingsText(reach);

    level.object(2, 2, 0).object(6, 2, 56);  // the card behind its own door
    reach = level.at();
    EXPECT_FALSE(reach.exits[0].reachable);
    EXPECT_TRUE(hasFinding(reach,
                           "the elevator at 08,01 needs the yellow access card, which lies "
                           "behind the yellow door"))
        << findingsText(reach);
    EXPECT_TRUE(hasFinding(reach, "no exit can be reached"));

    level.floor = 3;  // past the first floor the elevator needs the red card too
    reach = level.at();
    EXPECT_TRUE(hasFinding(reach,
                           "the elevator at 08,01 needs the red access card, which is not "
                           "on the level"))
        << findingsText(reach);
}

TEST(Reach, AliensOfGoldIsWonWithTheLastProjectionGenerator) {
    TestLevel level(GameId::AliensOfGold, twoRooms);
    level.set(4, 1, wall, 0).object(2, 2, 177).object(6, 2, 177);
    Reach reach = level.at();
    ASSERT_EQ(reach.exits.size(), 1u);
    EXPECT_EQ(reach.exits[0].kind, "projection generators");
    EXPECT_FALSE(reach.exits[0].reachable);  // one of them is sealed off
    EXPECT_TRUE(hasFinding(reach, "no exit can be reached"));
    level.set(4, 1, plainDoor, 0);
    EXPECT_TRUE(level.at().exits[0].reachable);
}

TEST(Reach, WolfensteinSecretElevator) {
    TestLevel level(GameId::Wolfenstein3D, twoRooms);
    level.set(8, 1, 21, 0).set(7, 1, 107, 0).set(8, 2, 21, 0);
    Reach reach = level.at();
    ASSERT_EQ(reach.exits.size(), 2u);
    EXPECT_EQ(reach.exits[0].kind, "secret elevator");
    EXPECT_EQ(reach.exits[1].kind, "elevator");
    EXPECT_TRUE(reach.exits[0].reachable && reach.exits[1].reachable);
}

TEST(Reach, BarrierSwitchesOfThisFloor) {
    // A barrier in the doorway; a switch in the north wall of the start's
    // room, its word naming the barrier.
    struct Case {
        const char* what;
        GameId game;
        uint16_t switchValue;
        uint16_t word;   // on the switch
        uint16_t right;  // to its right
        const char* row1;
    };
    const Case cases[] = {
        {"Aliens of Gold, this floor", GameId::AliensOfGold, 45, 0xF8FF, cellWord(4, 1),
         "#ooooooo#"},
        {"Aliens of Gold, floor 3", GameId::AliensOfGold, 45, 0xF803, cellWord(4, 1), "#ooo#uuu#"},
        {"Aliens of Gold, no switch", GameId::AliensOfGold, 1, 0, 0, "#ooo#uuu#"},
        {"Planet Strike, the cell on the switch", GameId::PlanetStrike, 45, cellWord(4, 1), 0,
         "#ooooooo#"},
    };
    for (const Case& c : cases) {
        TestLevel level(c.game, twoRooms);
        level.set(4, 1, floorValue, 175).set(2, 0, c.switchValue, c.word).set(3, 0, wall, c.right);
        Reach reach = level.at();
        EXPECT_EQ(reach.rows[1], c.row1) << c.what;
        EXPECT_FALSE(reach.notModelled.empty()) << c.what;  // what is taken as given is named
    }
    // Planet Strike: a switch shown off starts its barriers off, in reach or not.
    TestLevel sealed(GameId::PlanetStrike, twoRooms);
    sealed.set(4, 1, floorValue, 175).set(1, 1, floorValue, 0).set(6, 2, floorValue, startEast);
    sealed.set(8, 1, 57, cellWord(4, 1));
    EXPECT_EQ(sealed.at().rows[1], "#ooooooo#");
}

TEST(Reach, ParameterWordsAreNoObjects) {
    // 0x0104 reads as a PerScan drone (260): as the parameter of an 0xFB
    // code, or on a Planet Strike trigger floor, it is none.
    TestLevel aog(GameId::AliensOfGold, twoRooms);
    aog.object(1, 2, 0xFB00).object(2, 2, 0x0104);
    EXPECT_EQ(total(aog.at(), "enemies").max, 0u);
    aog.object(1, 2, 0);
    EXPECT_EQ(total(aog.at(), "enemies").max, 1u);
    TestLevel ps(GameId::PlanetStrike, twoRooms);
    ps.set(2, 2, 158, 0x0104);
    EXPECT_EQ(total(ps.at(), "enemies").max, 0u);
}

// ---------------------------------------------------------------- starts

TEST(Reach, NoPlayerStart) {
    TestLevel level(GameId::PlanetStrike, twoRooms);
    level.object(1, 1, 0);
    Reach reach = level.at();
    EXPECT_EQ(reach.rows[1], "#uuuuuuu#");
    EXPECT_TRUE(hasFinding(reach, "no player start")) << findingsText(reach);
}

TEST(Reach, TwoStarts) {
    TestLevel wolf(GameId::Wolfenstein3D, twoRooms);
    wolf.set(4, 1, wall, 0).object(6, 2, 21);
    Reach reach = wolf.at();
    EXPECT_EQ(reach.rows[1], "#uuu#ooo#");  // the last start wins
    EXPECT_TRUE(hasFinding(reach, "2 player starts: the game uses the last, at 06,02"))
        << findingsText(reach);

    TestLevel aog(GameId::AliensOfGold, twoRooms);
    aog.set(4, 1, wall, 0).object(6, 2, 21);
    reach = aog.at();
    EXPECT_EQ(reach.rows[1], "#ooo#ooo#");
    EXPECT_TRUE(hasFinding(reach, "2 player starts"));
    EXPECT_FALSE(reach.notModelled.empty());
}

// ---------------------------------------------------------------- skills and totals

TEST(Reach, ObjectAtMediumAndHardOnly) {
    struct Case {
        GameId game;
        uint16_t value;  // a med+ copy
        const char* totalName;
    };
    const Case cases[] = {
        {GameId::AliensOfGold, 144, "enemies"},  // Sector Patrol
        {GameId::PlanetStrike, 583, "enemies"},  // spider mutant
        {GameId::Wolfenstein3D, 144, "kills"},   // guard
        {GameId::SpearOfDestiny, 234, "kills"},  // mutant
    };
    for (const Case& c : cases) {
        TestLevel level(c.game, twoRooms);
        level.object(2, 2, c.value);
        EXPECT_EQ(total(level.at(Skill::Easy), c.totalName).max, 0u) << c.value;
        EXPECT_EQ(total(level.at(Skill::Medium), c.totalName).max, 1u) << c.value;
        EXPECT_EQ(total(level.at(Skill::Hard), c.totalName).max, 1u) << c.value;
    }
}

TEST(Reach, AliensOfGoldTotalsAgainstAHandCount) {
    TestLevel level(GameId::AliensOfGold, twoRooms);
    level.set(4, 1, wall, 0)
        .object(2, 1, 85)    // money bag 100
        .object(3, 2, 88)    // bonus 5000
        .object(1, 2, 108)   // Sector Patrol 1025
        .object(2, 2, 116)   // Bio-Tech: informant or enemy worth 500
        .object(6, 1, 126)   // STAR Sentinel 5000, sealed off
        .object(7, 2, 440)   // a crate of loot (k = 8): 500
        .object(6, 2, 180);  // a hard-only Sector Patrol, sealed off
    Reach easy = level.at(Skill::Easy);
    const ReachTotal& enemies = total(easy, "enemies");
    EXPECT_EQ(enemies.min, 2u);
    EXPECT_EQ(enemies.max, 3u);
    EXPECT_EQ(enemies.reachableMin, 1u);
    EXPECT_EQ(enemies.reachableMax, 2u);
    const ReachTotal& points = total(easy, "points");
    EXPECT_EQ(points.min, 100u + 5000 + 1025 + 5000 + 500);
    EXPECT_EQ(points.max, points.min + 500);
    EXPECT_EQ(points.reachableMin, 100u + 5000 + 1025);
    EXPECT_EQ(points.reachableMax, points.reachableMin + 500);
    const ReachTotal& informants = total(easy, "informants");
    EXPECT_EQ(informants.min, 0u);
    EXPECT_EQ(informants.max, 1u);
    EXPECT_TRUE(informants.ranged());
    EXPECT_EQ(total(level.at(Skill::Hard), "enemies").min, 3u);
}

TEST(Reach, WolfensteinTotalsAgainstAHandCount) {
    TestLevel level(GameId::Wolfenstein3D, twoRooms);
    level.set(4, 1, wall, pushWallMark)
        .object(2, 1, 52)   // cross
        .object(3, 2, 56)   // one-up: treasure too
        .object(2, 2, 108)  // guard
        .object(1, 2, 134)  // standing dog: places nothing
        .object(6, 2, 214)  // Hans, behind the push wall
        .object(7, 2, 98);  // a push-wall mark on a floor: a secret no one finds
    Reach reach = level.at(Skill::Easy);
    const ReachTotal& kills = total(reach, "kills");
    EXPECT_EQ(kills.max, 2u);
    EXPECT_EQ(kills.reachableMax, 2u);
    EXPECT_FALSE(kills.ranged());
    EXPECT_EQ(total(reach, "treasure").max, 2u);
    const ReachTotal& secrets = total(reach, "secrets");
    EXPECT_EQ(secrets.max, 2u);
    EXPECT_EQ(secrets.reachableMax, 1u);
    EXPECT_TRUE(hasFinding(reach,
                           "a standing dog at 01,02 places nothing (it changes the enemy "
                           "placed before it)"))
        << findingsText(reach);
    EXPECT_TRUE(hasFinding(reach,
                           "a push-wall mark at 07,02 is on no wall: it counts as a secret "
                           "no one can find"));
}

// ---------------------------------------------------------------- each game's own rules

TEST(Reach, EachGamesOwnValues) {
    struct Case {
        const char* what;
        GameId game;
        uint16_t doorObject;  // on the door cell
        uint16_t roomObject;  // at 02,02 in the start room
        const char* row1;
    };
    const Case cases[] = {
        {"Aliens of Gold: 57 locks with the green card", GameId::AliensOfGold, 57, 0, "#ooouuuu#"},
        {"Planet Strike: 57 is no lock", GameId::PlanetStrike, 57, 0, "#ooooooo#"},
        {"Planet Strike: 58 locks with the blue card", GameId::PlanetStrike, 58, 58, "#oookkkk#"},
        {"Wolfenstein 3-D: the silver key opens 94", GameId::Wolfenstein3D, 0, 44, "#oookkkk#"},
    };
    for (const Case& c : cases) {
        TestLevel level(c.game, twoRooms);
        level.object(4, 1, c.doorObject).object(2, 2, c.roomObject);
        if (c.game == GameId::Wolfenstein3D)
            level.set(4, 1, 94, 0);
        EXPECT_EQ(level.at().rows[1], c.row1) << c.what;
    }
    // Kitchen stuff (38) blocks in Spear only: a corridor closed by it.
    const std::vector<std::string> corridor = {"#####", "#@..#", "#####"};
    TestLevel wolf(GameId::Wolfenstein3D, corridor);
    wolf.object(2, 1, 38);
    EXPECT_EQ(wolf.at().rows[1], "#ooo#");
    TestLevel spear(GameId::SpearOfDestiny, corridor);
    spear.object(2, 1, 38);
    EXPECT_EQ(spear.at().rows[1], "#o#u#");
}

// ---------------------------------------------------------------- any input

TEST(Reach, EmptyAndArbitraryLevelsEnd) {
    Reach empty = analyseReach({GameId::AliensOfGold, 0, 0, nullptr, nullptr, -1}, Skill::Easy);
    EXPECT_TRUE(empty.rows.empty());
    EXPECT_TRUE(hasFinding(empty, "no player start"));
    Reach flat = analyseReach({GameId::Wolfenstein3D, 0, 3, nullptr, nullptr, -1}, Skill::Easy);
    EXPECT_EQ(flat.rows.size(), 3u);

    // Every value in every cell, in a pseudo-random 64 x 64 level of each game.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint16_t>(seed >> 16);
    };
    for (GameId game : {GameId::AliensOfGold, GameId::PlanetStrike, GameId::Wolfenstein3D,
                        GameId::SpearOfDestiny}) {
        std::vector<uint16_t> map(4096), objects(4096);
        for (size_t i = 0; i < map.size(); i++) {
            uint16_t pick = next();
            map[i] = pick % 4 == 0 ? next() : static_cast<uint16_t>(pick % 220);
            objects[i] = pick % 3 == 0 ? next() : static_cast<uint16_t>(next() % 640);
        }
        for (Skill skill : {Skill::Easy, Skill::Medium, Skill::Hard}) {
            Reach reach = analyseReach({game, 64, 64, map.data(), objects.data(), 5}, skill);
            ASSERT_EQ(reach.rows.size(), 64u);
            for (const std::string& row : reach.rows) {
                ASSERT_EQ(row.size(), 64u);
                EXPECT_EQ(row.find_first_not_of("okus#"), std::string::npos);
            }
        }
    }
}

// ---------------------------------------------------------------- all skills at once

// The game's rules taken at once are the rules looked up one by one, for
// every value, either side of the tables' ends.
TEST(Reach, RulesAtOnceAsOneByOne) {
    for (GameId game : {GameId::AliensOfGold, GameId::PlanetStrike, GameId::Wolfenstein3D,
                        GameId::SpearOfDestiny}) {
        const GameRules rules = gameRules(game);
        for (unsigned value = 0; value <= 0xFFFF; value++) {
            auto word = static_cast<uint16_t>(value);
            ASSERT_EQ(&rules.mapRuleOf(word), &mapRule(game, word)) << value;
            ASSERT_EQ(&rules.objectRuleOf(word), &objectRule(game, word)) << value;
        }
    }
}

void expectSameReach(const Reach& a, const Reach& b, const std::string& what) {
    EXPECT_EQ(a.skill, b.skill) << what;
    EXPECT_EQ(a.rows, b.rows) << what;
    EXPECT_EQ(a.notModelled, b.notModelled) << what;
    ASSERT_EQ(a.findings.size(), b.findings.size()) << what;
    for (size_t at = 0; at < a.findings.size(); at++) {
        const ReachFinding &x = a.findings[at], &y = b.findings[at];
        EXPECT_TRUE(x.hasCell == y.hasCell && x.column == y.column && x.row == y.row &&
                    x.text == y.text)
            << what << ": " << x.text << " / " << y.text;
    }
    ASSERT_EQ(a.exits.size(), b.exits.size()) << what;
    for (size_t at = 0; at < a.exits.size(); at++) {
        const ReachExit &x = a.exits[at], &y = b.exits[at];
        EXPECT_TRUE(x.column == y.column && x.row == y.row && x.kind == y.kind &&
                    x.reachable == y.reachable && x.needs == y.needs)
            << what << ": " << x.kind << " / " << y.kind;
    }
    ASSERT_EQ(a.totals.size(), b.totals.size()) << what;
    for (size_t at = 0; at < a.totals.size(); at++) {
        const ReachTotal &x = a.totals[at], &y = b.totals[at];
        EXPECT_TRUE(x.name == y.name && x.min == y.min && x.max == y.max &&
                    x.reachableMin == y.reachableMin && x.reachableMax == y.reachableMax)
            << what << ": " << x.name;
    }
}

// The three skills worked out together give what each gives alone: on dense
// pseudo-random levels of every game, with objects placed at some skills only
// (the setup changed from skill to skill) and with none (one reach for all).
TEST(Reach, AllSkillsAtOnceAsEachAlone) {
    struct Case {
        GameId game;
        bool tiered;  // objects placed at some skills only are kept
    };
    const Case cases[] = {
        {GameId::AliensOfGold, true},   {GameId::AliensOfGold, false},
        {GameId::PlanetStrike, true},   {GameId::PlanetStrike, false},
        {GameId::Wolfenstein3D, true},  {GameId::Wolfenstein3D, false},
        {GameId::SpearOfDestiny, true}, {GameId::SpearOfDestiny, false},
    };
    uint32_t seed = 777;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint16_t>(seed >> 16);
    };
    for (const Case& c : cases)
        for (int floor : {-1, 1, 19, 20}) {
            std::vector<uint16_t> map(32 * 32), objects(32 * 32);
            size_t tiered = 0;
            for (size_t i = 0; i < map.size(); i++) {
                uint16_t pick = next();
                map[i] = pick % 3 == 0 ? static_cast<uint16_t>(pick % 220) : floorValue;
                objects[i] = pick % 2 == 0 ? static_cast<uint16_t>(next() % 640) : uint16_t{0};
                if (objectRule(c.game, objects[i]).tier != Tier::All) {
                    if (!c.tiered)
                        objects[i] = 0;
                    tiered += c.tiered;
                }
            }
            objects[33] = startEast;
            ReachLevel level{c.game, 32, 32, map.data(), objects.data(), floor};
            std::vector<Reach> all = analyseReachAllSkills(level);
            ASSERT_EQ(all.size(), 3u);
            EXPECT_EQ(tiered > 0, c.tiered);
            for (Skill skill : {Skill::Easy, Skill::Medium, Skill::Hard})
                expectSameReach(all[static_cast<size_t>(skill)], analyseReach(level, skill),
                                std::string(skillName(skill)) + ", game " +
                                    std::to_string(static_cast<int>(c.game)) + ", floor " +
                                    std::to_string(floor));
        }
    // An enemy of the hardest skill alone, in the way of a push wall: at the
    // other skills the wall moves, at the hardest it does not, though the
    // enemy's cell is walked alike at all three.
    for (GameId game : {GameId::AliensOfGold, GameId::PlanetStrike, GameId::Wolfenstein3D,
                        GameId::SpearOfDestiny}) {
        uint16_t hardEnemy = 0;
        for (unsigned value = 1; value < 640 && hardEnemy == 0; value++) {
            const ObjectRule& rule = objectRule(game, static_cast<uint16_t>(value));
            if (rule.role == ObjectRole::Enemy && rule.tier == Tier::HardOnly &&
                !(rule.flags & (Sealed | Egg)) && rule.key < 0)
                hardEnemy = static_cast<uint16_t>(value);
        }
        ASSERT_NE(hardEnemy, 0) << static_cast<int>(game);
        TestLevel level(game, {"########", "#@.P...#", "########"});
        level.object(4, 1, hardEnemy);
        std::vector<Reach> all = analyseReachAllSkills(
            {game, level.width, level.height, level.map.data(), level.objects.data(), 5});
        ASSERT_EQ(all.size(), 3u);
        EXPECT_NE(all[0].rows[1], all[2].rows[1]) << static_cast<int>(game);
        for (Skill skill : {Skill::Easy, Skill::Medium, Skill::Hard})
            expectSameReach(all[static_cast<size_t>(skill)], level.at(skill),
                            std::string("a push wall stopped, ") + skillName(skill));
    }
    std::vector<Reach> empty =
        analyseReachAllSkills({GameId::AliensOfGold, 0, 0, nullptr, nullptr, -1});
    ASSERT_EQ(empty.size(), 3u);
    EXPECT_EQ(empty[2].skill, Skill::Hard);
}

}  // namespace
