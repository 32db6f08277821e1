// gamerules.cpp: the tables behind gamerules.h. Aliens of Gold and Planet
// Strike share an engine; Planet Strike's rows say only where it differs.
// Wolfenstein 3-D and Spear of Destiny share theirs likewise.
#include "gamerules.h"

#include <algorithm>
#include <vector>

namespace {

// ---------------------------------------------------------------- constants

bool isBlake(GameId game) {
    // Planet Strike passes this test as well as isPlanetStrike, so where the two Blake games
    // differ the narrower test has to come first or be nested inside this one.
    return game == GameId::AliensOfGold || game == GameId::PlanetStrike;
}

bool isPlanetStrike(GameId game) {
    return game == GameId::PlanetStrike;
}
bool isSpear(GameId game) {
    return game == GameId::SpearOfDestiny;
}

// One enemy: its value for each tier (0: none at that tier) and how many
// values follow each (the four facings E, N, W, S, or one).
struct EnemyRow {
    // The starts are written out for each tier because the copies are not evenly spaced: the first
    // robot turret row has 224, 242 and 368. The column order must match the order of Tier, as
    // findEnemy turns the column index into the tier.
    uint16_t first[3];  // all skills, medium and hard, hard only
    // A row covers first to first + span - 1 at each tier, so start 108 with span 4 takes 108 to
    // 111. The plasma sphere's span is 3.
    uint8_t span;
    uint32_t points;
    uint16_t flags;
    const char* name;
};

// Aliens of Gold's enemies; Planet Strike keeps every row.
constexpr EnemyRow blakeEnemies[] = {
    {{108, 144, 180}, 4, 1025, Counted, "Sector Patrol"},
    {{112, 148, 184}, 4, 1025, Counted, "Sector Patrol"},
    {{116, 152, 188}, 4, 500, Counted | Informant, "Bio-Tech"},
    {{120, 156, 192}, 4, 500, Counted | Informant, "Bio-Tech"},
    {{126, 162, 198}, 4, 5000, Counted, "STAR Sentinel"},
    {{130, 166, 202}, 4, 5000, Counted, "STAR Sentinel"},
    {{216, 234, 252}, 4, 7025, Counted, "STAR Trooper"},
    {{220, 238, 256}, 4, 7025, Counted, "STAR Trooper"},
    {{224, 242, 368}, 4, 1050, Counted, "robot turret"},
    {{228, 246, 372}, 4, 1050, Counted, "robot turret"},
    {{260, 278, 296}, 4, 2025, Counted, "PerScan drone"},
    {{264, 282, 300}, 4, 2025, Counted, "PerScan drone"},
    {{328, 346, 364}, 4, 2025, Counted, "PerScan drone"},
    {{314, 332, 350}, 4, 2025, Counted, "volatile material transport"},
    {{318, 336, 354}, 4, 2025, Counted, "volatile material transport"},
    {{103, 104, 105}, 1, 5055, Counted, "Mech-Sentinel"},
    {{106, 107, 125}, 1, 6055, Counted, "experimental mutant human"},
    {{214, 142, 143}, 1, 10000, Counted, "high-security genetic guard"},
    {{134, 135, 136}, 1, 3750, Counted | Sealed, "small canister alien"},
    {{290, 289, 288}, 1, 3750, Counted, "small canister alien"},
    {{170, 171, 172}, 1, 6050, Counted | Sealed, "large canister alien"},
    {{272, 271, 270}, 1, 6050, Counted, "large canister alien"},
    {{137, 173, 161}, 1, 3750, Counted | Sealed, "mutated guard"},
    {{273, 274, 275}, 1, 3750, Counted, "mutated guard"},
    {{291, 292, 293}, 1, 12000, Counted, "fluid alien"},
    {{306, 276, 294}, 1, 5075, Counted | Egg, "POD alien egg"},
    {{307, 308, 309}, 1, 5075, Counted, "POD alien"},
    {{310, 311, 312}, 1, 0, 0, "high-energy plasma alien"},
    {{324, 342, 360}, 3, 2055, Counted, "plasma sphere"},
    {{504, 522, 540}, 4, 7025, Counted, "STAR Trooper"},
    {{508, 526, 544}, 4, 2025, Counted, "PerScan drone"},
    {{512, 530, 548}, 4, 2025, Counted, "volatile material transport"},
    {{516, 534, 552}, 4, 1025, Counted, "Sector Patrol"},
    {{558, 576, 594}, 4, 5000, Counted, "STAR Sentinel"},
};

// Aliens of Gold's bosses (one value each, every skill) and its projection
// generator, whose last destruction wins the game.
constexpr EnemyRow aogBosses[] = {
    {{232, 0, 0}, 1, 10000, Counted, "spider mutant"},
    {{233, 0, 0}, 1, 20000, Counted, "breather beast"},
    {{250, 0, 0}, 1, 30000, Counted, "cyborg warrior"},
    {{251, 0, 0}, 1, 40000, Counted, "reptilian warrior"},
    {{268, 0, 0}, 1, 50000, Counted, "acid dragon"},
    {{269, 0, 0}, 1, 60000, Counted, "bio-mech guardian"},
    {{177, 0, 0}, 1, 50000, Counted | EndsLevel, "projection generator"},
};

// Planet Strike's bosses have skill copies, other points, and there are more.
constexpr EnemyRow psBosses[] = {
    {{232, 583, 601}, 1, 5000, Counted, "spider mutant"},
    {{233, 584, 602}, 1, 6000, Counted, "breather beast"},
    {{250, 585, 603}, 1, 7000, Counted, "cyborg warrior"},
    {{251, 586, 604}, 1, 8000, Counted, "reptilian warrior"},
    {{268, 587, 605}, 1, 9000, Counted, "acid dragon"},
    {{269, 588, 606}, 1, 9000, Counted, "bio-mech guardian"},
    {{590, 591, 592}, 1, 8000, Counted | Sealed, "post that turns into a reptilian warrior"},
    {{608, 609, 610}, 1, 5000, Counted | Sealed, "post that turns into a spider mutant"},
    {{626, 627, 628}, 1, 6055, Counted | Sealed, "statue that turns into a mutant human"},
    {{630, 0, 0}, 1, 30000, Counted, "Giant Stalker"},
    {{631, 0, 0}, 1, 40000, Counted, "Spector Demon"},
    {{632, 0, 0}, 1, 50000, Counted, "Armored Stalker"},
    {{633, 0, 0}, 1, 60000, Counted, "Crawler Beast"},
    {{124, 0, 0}, 1, 5000, Goldfire, "Dr. Goldfire"},
    {{141, 0, 0}, 1, 0, 0, "Dr. Goldfire"},
};

// Shared by Wolfenstein 3-D and Spear of Destiny; enemyOf pairs it with the boss list of either
// game. The numbers are independent of the Blake tables: 134 is a standing dog here and a canister
// alien there.
constexpr EnemyRow wolfEnemies[] = {
    {{108, 144, 180}, 4, 100, Counted, "guard"},
    {{112, 148, 184}, 4, 100, Counted, "guard"},
    {{116, 152, 188}, 4, 400, Counted, "officer"},
    {{120, 156, 192}, 4, 400, Counted, "officer"},
    {{126, 162, 198}, 4, 500, Counted, "SS"},
    {{130, 166, 202}, 4, 500, Counted, "SS"},
    {{134, 170, 206}, 4, 0, SpawnsNothing, "standing dog"},
    {{138, 174, 210}, 4, 200, Counted, "dog"},
    {{216, 234, 252}, 4, 700, Counted, "mutant"},
    {{220, 238, 256}, 4, 700, Counted, "mutant"},
    {{124, 0, 0}, 1, 0, 0, "dead guard"},
};

// One value serves every skill, so the other two columns are 0 and findEnemy reports Tier::All.
// The ghost alone spans four values, 224 to 227.
constexpr EnemyRow wolfBosses[] = {
    {{160, 0, 0}, 1, 2000, Counted, "fake Hitler"},
    {{178, 0, 0}, 1, 5000, Counted | EndsLevel, "Mecha-Hitler"},
    {{179, 0, 0}, 1, 5000, Counted | EndsLevel, "General Fettgesicht"},
    {{196, 0, 0}, 1, 5000, Counted | EndsLevel, "Dr. Schabbs"},
    {{197, 0, 0}, 1, 5000, Counted | DropsGold, "Gretel Grosse"},
    {{214, 0, 0}, 1, 5000, Counted | DropsGold, "Hans Grosse"},
    {{215, 0, 0}, 1, 5000, Counted | EndsLevel, "Otto Giftmacher"},
    {{224, 0, 0}, 4, 0, Counted | Ghost, "ghost"},
};

// Four of these carry DropsGold, which wolfObject turns into key 0, so that whoever reads the rule
// finds the gold key on the enemy itself.
constexpr EnemyRow spearBosses[] = {
    {{106, 0, 0}, 1, 200, Counted, "Spectre"},
    {{107, 0, 0}, 1, 5000, Counted | EndsLevel, "Angel of Death"},
    {{125, 0, 0}, 1, 5000, Counted | DropsGold, "Trans Grosse"},
    {{142, 0, 0}, 1, 5000, Counted | DropsGold, "Ubermutant"},
    {{143, 0, 0}, 1, 5000, Counted | DropsGold, "Barnacle Wilhelm"},
    {{161, 0, 0}, 1, 5000, Counted | DropsGold, "Death Knight"},
};

// A list of single values or ranges, for the solid statics and the like.
struct ValueRange {
    // Both ends are inclusive; a single value is written with first equal to last.
    uint16_t first;
    uint16_t last;
};

// Looked up by blakeObject after its keys, treasure, crates and barriers, so a value already taken
// by one of those would have no effect here.
constexpr ValueRange aogBlocking[] = {
    {24, 28}, {31, 31}, {33, 36}, {38, 39},   {41, 42},   {46, 46},   {48, 48},
    {60, 62}, {72, 77}, {84, 84}, {381, 383}, {388, 388}, {392, 397}, {402, 406},
};

// Planet Strike: as Aliens of Gold but 84 (a walk-through pipe there), with
// 53, 71 and 489 to 492.
constexpr ValueRange psBlocking[] = {
    {24, 28}, {31, 31}, {33, 36},   {38, 39},   {41, 42},   {46, 46},   {48, 48},   {53, 53},
    {60, 62}, {71, 77}, {381, 383}, {388, 388}, {392, 397}, {402, 406}, {489, 492},
};

constexpr ValueRange wolfBlocking[] = {
    {24, 26}, {28, 28}, {30, 31}, {33, 36}, {39, 41}, {45, 45}, {58, 60}, {62, 63}, {68, 69},
};

// Spear: 63 walks through; 38, 67, 71 and 73 block.
constexpr ValueRange spearBlocking[] = {
    {24, 26}, {28, 28}, {30, 31}, {33, 36}, {38, 41}, {45, 45},
    {58, 60}, {62, 62}, {67, 69}, {71, 71}, {73, 73},
};

// Actors that count nowhere but stand in a push wall's way.
constexpr ValueRange blakeFixtures[] = {{79, 79}, {81, 82}, {160, 160}, {178, 179}, {124, 124}};

constexpr ValueRange aogBarriers[] = {{174, 175}};
// 427 and 564 are left out on purpose of the ranges: they are no barriers, although they fall
// inside the wider spans blakeObject uses to decide which barriers are timed.
constexpr ValueRange psBarriers[] = {{138, 139}, {174, 175}, {425, 426},
                                     {428, 430}, {562, 563}, {565, 567}};

template <size_t n>
bool inRanges(const ValueRange (&ranges)[n], uint16_t value) {
    // A plain scan is enough, as the object functions run once for each value while a game's
    // tables are built, and not for every cell of a level.
    for (const ValueRange& range : ranges)
        if (value >= range.first && value <= range.last)
            return true;
    return false;
}

// The values that mean something on some game's object plane lie below
// ruledObjectValues: the tables above end there, and so do the values
// the rules below name outright (at most 486). Every value from it up is
// nothing, to every game.
constexpr unsigned ruledObjectValues = 640;

template <size_t n>
constexpr unsigned endOfRows(const EnemyRow (&rows)[n]) {
    // The result is one past the highest value covered, so 633 with span 1 gives 634. An absent
    // tier's 0 adds no more than the span itself, which cannot exceed the end of the row's real
    // start.
    unsigned end = 0;
    for (const EnemyRow& row : rows)
        for (uint16_t first : row.first)
            end = std::max(end, unsigned(first) + row.span);
    return end;
}

template <size_t n>
constexpr unsigned endOfRanges(const ValueRange (&ranges)[n]) {
    unsigned end = 0;
    // The last value belongs to the range, hence the + 1 that makes this an exclusive end like
    // that of endOfRows.
    for (const ValueRange& range : ranges)
        end = std::max(end, unsigned(range.last) + 1);
    return end;
}

// Stops the build when a row or range reaches past the object table, since objectRule would answer
// such a value with unruledObject and the new entry would be silently ignored. Values written
// straight into blakeObject and wolfObject are not covered, so a new one there must be checked
// against ruledObjectValues by hand.
static_assert(std::max({endOfRows(blakeEnemies), endOfRows(aogBosses), endOfRows(psBosses),
                        endOfRows(wolfEnemies), endOfRows(wolfBosses), endOfRows(spearBosses),
                        endOfRanges(aogBlocking), endOfRanges(psBlocking),
                        endOfRanges(wolfBlocking), endOfRanges(spearBlocking),
                        endOfRanges(blakeFixtures), endOfRanges(aogBarriers),
                        endOfRanges(psBarriers)}) <= ruledObjectValues);

// The enemy a value places, and at which tier; nullptr when none.
template <size_t n>
const EnemyRow* findEnemy(const EnemyRow (&rows)[n], uint16_t value, Tier& tier) {
    // The test for 0 keeps absent tiers from matching: without it the ghost row {224, 0, 0} with
    // span 4 would claim values 0 to 3. As an example of a hit, value 150 lies in 148 to 151 of
    // the second Sector Patrol row, so the result is that row with column 1, MediumAndHard.
    for (const EnemyRow& row : rows)
        for (int t = 0; t < 3; t++)
            if (row.first[t] != 0 && value >= row.first[t] && value < row.first[t] + row.span) {
                // Written on a hit alone. The callers pass rule.tier, which therefore keeps its
                // default Tier::All when no row matches.
                tier = static_cast<Tier>(t);
                return &row;
            }
    return nullptr;
}

// Looks through the game's own bosses, then the enemies it shares with its sister game. No value
// stands in both lists of a game, so the order does not decide the outcome now; if a value were
// added to both, the boss row would win.
const EnemyRow* enemyOf(GameId game, uint16_t value, Tier& tier) {
    switch (game) {
    case GameId::AliensOfGold:
        if (const EnemyRow* row = findEnemy(aogBosses, value, tier))
            return row;
        return findEnemy(blakeEnemies, value, tier);
    case GameId::PlanetStrike:
        if (const EnemyRow* row = findEnemy(psBosses, value, tier))
            return row;
        return findEnemy(blakeEnemies, value, tier);
    case GameId::Wolfenstein3D:
        if (const EnemyRow* row = findEnemy(wolfBosses, value, tier))
            return row;
        return findEnemy(wolfEnemies, value, tier);
    case GameId::SpearOfDestiny:
        if (const EnemyRow* row = findEnemy(spearBosses, value, tier))
            return row;
        return findEnemy(wolfEnemies, value, tier);
    }
    return nullptr;
}

// Returns 0 for a value that is not treasure, and blakeObject uses that 0 as its test. A treasure
// worth no points could therefore not be added here without changing that test. Crates use the
// same table for what they hold.
uint32_t blakeTreasurePoints(uint16_t value) {
    switch (value) {
    case 85: return 100;
    case 86: return 500;
    case 87: return 1000;
    case 88: return 5000;
    case 399: return 750;
    case 400: return 500;
    case 401: return 250;
    default: return 0;
    }
}

constexpr const char* blakeKeyNames[] = {"red access card", "yellow access card",
                                         "green access card", "blue access card",
                                         "gold access card"};
// The unnamed entries keep the indices in step with value - 55: Planet Strike has no cards at 57
// and 59, yet its blue card at 58 must still be index 3, as in blakeColours and in doorRule.
constexpr const char* psKeyNames[] = {"red key card", "yellow key card", "", "blue key card", ""};
constexpr const char* blakeColours[] = {"red", "yellow", "green", "blue", "gold"};
constexpr const char* wolfKeyNames[] = {"gold key", "silver key"};
constexpr const char* wolfColours[] = {"gold", "silver"};

// Sorts a value by a chain of tests in which the first match wins, so the order is part of the
// rules. Planet Strike's 177 is caught as the security cube, while in Aliens of Gold it falls
// through to the boss table and becomes the projection generator. A value that matches nothing
// keeps the default role None.
ObjectRule blakeObject(GameId game, uint16_t value) {
    ObjectRule rule;
    bool ps = isPlanetStrike(game);
    if (value >= 19 && value <= 22) {
        rule.role = ObjectRole::PlayerStart;
        // The letters follow the order of the values: 19 is north, 20 east, 21 south and 22 west.
        rule.direction = "NESW"[value - 19];
        rule.name = "player start";
    } else if (value >= 55 && value <= 59 && (!ps || value == 55 || value == 56 || value == 58)) {
        rule.role = ObjectRole::Key;
        rule.key = value - 55;
        rule.name = ps ? psKeyNames[rule.key] : blakeKeyNames[rule.key];
    } else if (blakeTreasurePoints(value) != 0) {
        rule.role = ObjectRole::Treasure;
        rule.points = blakeTreasurePoints(value);
        rule.name = "treasure";
    } else if (value >= 432 && value <= 485) {
        rule.role = ObjectRole::Crate;
        rule.name = "crate";
        // The 54 crate values are three runs of the same 18 contents. Offsets 7 to 10 hold the
        // treasures 85 to 88 and offsets 13 to 17 the cards 0 to 4. So 458 gives 26 % 18 = 8,
        // treasure 86, 500 points; 448 gives 16, the blue card. In Planet Strike offsets 15 and 17
        // hold no card, and the crate keeps key -1.
        int k = (value - 432) % 18;
        if (k >= 7 && k <= 10) {
            rule.treasureInside = true;
            rule.points = blakeTreasurePoints(static_cast<uint16_t>(85 + k - 7));
        } else if (k >= 13 && (!ps || k == 13 || k == 14 || k == 16)) {
            rule.key = k - 13;
        }
    } else if (value == 98) {
        rule.role = ObjectRole::PushWall;
        rule.name = "push wall";
    } else if (ps && value == 486) {
        rule.role = ObjectRole::Detonator;
        rule.name = "plasma detonator";
    } else if (ps && value == 177) {
        rule.role = ObjectRole::SecurityCube;
        rule.name = "security cube";
    } else if ((ps ? inRanges(psBarriers, value) : inRanges(aogBarriers, value))) {
        rule.role = ObjectRole::Barrier;
        rule.name = "barrier";
        // These spans may include 427 and 564 because inRanges has already turned those away. Of
        // the timed barriers, 428 to 430 and 565 to 567 are each one barrier per tier, which the
        // two tests below sort out; 425, 426, 562 and 563 stay at Tier::All.
        rule.timed = ps && ((value >= 425 && value <= 430) || (value >= 562 && value <= 567));
        if (ps && (value == 429 || value == 566))
            rule.tier = Tier::MediumAndHard;
        if (ps && (value == 430 || value == 567))
            rule.tier = Tier::HardOnly;
    } else if ((ps ? inRanges(psBlocking, value) : inRanges(aogBlocking, value))) {
        rule.role = ObjectRole::Blocking;
        rule.name = "solid object";
    } else if (const EnemyRow* row = enemyOf(game, value, rule.tier)) {
        // Goldfire's row lacks Counted but must still be an Enemy, since he counts on one floor.
        // Rows with no flags, the plasma alien and the second Dr. Goldfire, become actors that
        // leave the totals alone.
        rule.role = row->flags & (Counted | Goldfire) ? ObjectRole::Enemy : ObjectRole::Actor;
        rule.name = row->name;
        rule.points = row->points;
        rule.flags = row->flags;
    } else if (inRanges(blakeFixtures, value)) {
        // Reached last, so 124 is a fixture in Aliens of Gold alone: Planet Strike's boss table
        // has already made it Dr. Goldfire.
        rule.role = ObjectRole::Actor;
        rule.name = "fixture";
    }
    return rule;
}

// The counterpart of blakeObject, with the same rule that the first match wins. Treasure gets no
// points here, because these games total it by number of pieces. Spear differs in value 74, its
// blocking list and its bosses.
ObjectRule wolfObject(GameId game, uint16_t value) {
    ObjectRule rule;
    bool spear = isSpear(game);
    if (value >= 19 && value <= 22) {
        rule.role = ObjectRole::PlayerStart;
        rule.direction = "NESW"[value - 19];
        rule.name = "player start";
    } else if (value == 43 || value == 44) {
        rule.role = ObjectRole::Key;
        rule.key = value - 43;
        rule.name = wolfKeyNames[rule.key];
    } else if (value >= 52 && value <= 56) {
        rule.role = ObjectRole::Treasure;
        rule.name = "treasure";
    } else if (value == 98) {
        rule.role = ObjectRole::PushWall;
        rule.name = "push wall";
    } else if (value == 99) {
        rule.role = ObjectRole::ExitTile;
        rule.name = "exit tile";
    } else if (spear && value == 74) {
        rule.role = ObjectRole::Spear;
        rule.name = "Spear of Destiny";
    } else if ((spear ? inRanges(spearBlocking, value) : inRanges(wolfBlocking, value))) {
        rule.role = ObjectRole::Blocking;
        rule.name = "solid object";
    } else if (const EnemyRow* row = enemyOf(game, value, rule.tier)) {
        rule.role = row->flags & Counted ? ObjectRole::Enemy : ObjectRole::Actor;
        rule.name = row->name;
        rule.points = row->points;
        rule.flags = row->flags;
        // Index 0 is the gold key, the same index doorRule gives to the doors it opens.
        if (row->flags & DropsGold)
            rule.key = 0;
    }
    return rule;
}

}  // namespace

// ---------------------------------------------------------------- skills

bool placedAt(Tier tier, Skill skill) {
    // With no default case, a compiler that checks enum switches can warn when a tier is added;
    // the return after the switch covers a value outside the enum.
    switch (tier) {
    case Tier::All: return true;
    case Tier::MediumAndHard: return skill != Skill::Easy;
    case Tier::HardOnly: return skill == Skill::Hard;
    }
    return false;
}

const char* skillName(Skill skill) {
    switch (skill) {
    case Skill::Easy: return "easy";
    case Skill::Medium: return "medium";
    case Skill::Hard: return "hard";
    }
    return "easy";
}

// ---------------------------------------------------------------- map plane

namespace {

// The map values that mean something lie below ruledMapValues; from it up
// every game takes a value for a floor of no area (the rules below).
constexpr unsigned ruledMapValues = 256;

// Also sorts by first match, and what matches nothing stays Solid, the default of MapRule. The
// answers for values from ruledMapValues up must agree with unruledMap, which replaces this
// function there.
MapRule mapRuleOf(GameId game, uint16_t value) {
    MapRule rule;
    if (isBlake(game)) {
        bool ps = isPlanetStrike(game);
        if (value == 0 || value == 106 || (ps && value >= 72 && value <= 80)) {
            rule.role = MapRole::Floor;
        } else if (value >= 88 && value <= 105) {
            rule.role = MapRole::Door;
        } else if (value >= 108 && value <= 152) {
            rule.role = MapRole::Floor;
            rule.area = value - 108;
        } else if (value >= 162 && value <= 206) {
            rule.role = MapRole::Floor;
            // A second set of floor values for the same areas 0 to 44: both 126 and 180 give area
            // 18.
            rule.area = value - 162;
        } else if (value == 157) {
            rule.role = MapRole::WinTile;
        } else if (value == 158) {
            rule.role = MapRole::DoorTrigger;
        } else if (ps && (value == 159 || value == 160)) {
            rule.role = MapRole::SmartTrigger;
        } else if (value >= 108) {
            // Catches what the tests above left over from 108 up, such as 153 to 156, 161 and 207
            // onwards, and in Aliens of Gold also 159 and 160. It has to stay behind them, or it
            // would swallow the floors and triggers.
            rule.role = MapRole::Floor;
            rule.invalid = true;
        } else if (value == 21 || (!ps && value == 27)) {
            rule.role = MapRole::ElevatorWall;
        } else if (value == 32) {
            rule.role = MapRole::TeleporterWall;
        } else if (value == 45 || value == 57) {
            rule.role = MapRole::SwitchWall;
        }
        return rule;
    }
    if (value >= 90 && value <= 101) {
        rule.role = MapRole::Door;
    } else if (value == 107) {
        rule.role = MapRole::SecretElevator;
        // Area 0 is kept for this value; the ordinary floors that follow start from 1, so 108
        // gives 1 and 143 gives 36.
        rule.area = 0;
    } else if (value >= 108 && value <= 143) {
        rule.role = MapRole::Floor;
        rule.area = value - 107;
    } else if (value == 106) {
        // A floor without an area: area stays -1, but unlike 0 and the values from 144 up it is
        // not marked invalid.
        rule.role = MapRole::Floor;
    } else if (value == 0 || value >= 144) {
        rule.role = MapRole::Floor;
        rule.invalid = true;
    } else if (value == 21) {
        rule.role = MapRole::ElevatorWall;
    }
    return rule;
}

}  // namespace

// ---------------------------------------------------------------- the tables

namespace {

// Each game's rule of every value that means something, worked out from the
// tables and rules above once, on the first look-up for the game: a level
// asks for the rules of each of its cells at every skill.
struct RuleTables {
    std::vector<MapRule> map;         // below ruledMapValues
    std::vector<ObjectRule> objects;  // below ruledObjectValues
};

// Values are pushed in ascending order from 0, so that each rule's index is its value; mapRule,
// objectRule and GameRules index by value without any search.
RuleTables workOutRules(GameId game) {
    RuleTables tables;
    tables.map.reserve(ruledMapValues);
    for (unsigned value = 0; value < ruledMapValues; value++)
        tables.map.push_back(mapRuleOf(game, static_cast<uint16_t>(value)));
    tables.objects.reserve(ruledObjectValues);
    for (unsigned value = 0; value < ruledObjectValues; value++)
        tables.objects.push_back(isBlake(game) ? blakeObject(game, static_cast<uint16_t>(value))
                                               : wolfObject(game, static_cast<uint16_t>(value)));
    return tables;
}

// Each game has its own local static, built on the first call that asks for that game and never
// changed afterwards. The language guarantees a single initialisation even if several threads
// arrive together. References and pointers into the vectors stay good because nothing adds to them
// later.
const RuleTables& rulesOf(GameId game) {
    switch (game) {
    case GameId::AliensOfGold: {
        static const RuleTables tables = workOutRules(GameId::AliensOfGold);
        return tables;
    }
    case GameId::PlanetStrike: {
        static const RuleTables tables = workOutRules(GameId::PlanetStrike);
        return tables;
    }
    case GameId::Wolfenstein3D: {
        static const RuleTables tables = workOutRules(GameId::Wolfenstein3D);
        return tables;
    }
    // Leaves the switch so that the function ends in a return on every path; a value outside the
    // enum would also get Spear's tables.
    case GameId::SpearOfDestiny: break;
    }
    static const RuleTables tables = workOutRules(GameId::SpearOfDestiny);
    return tables;
}

// The rule of a map value from ruledMapValues up, and of an object value
// from ruledObjectValues up.
const MapRule unruledMap = {MapRole::Floor, -1, true};
// Can be declared const without an initialiser because every member of ObjectRule has a default; a
// new member needs one too.
const ObjectRule unruledObject;

}  // namespace

const MapRule& mapRule(GameId game, uint16_t value) {
    return value < ruledMapValues ? rulesOf(game).map[value] : unruledMap;
}

const ObjectRule& objectRule(GameId game, uint16_t value) {
    return value < ruledObjectValues ? rulesOf(game).objects[value] : unruledObject;
}

// Hands out pointers into the static tables, not copies, so the result is cheap to pass around.
// The sizes go with them because GameRules must fall back to the unruled rule for larger values
// instead of reading past the end.
GameRules gameRules(GameId game) {
    const RuleTables& tables = rulesOf(game);
    return {tables.map.data(),     ruledMapValues,    &unruledMap,
            tables.objects.data(), ruledObjectValues, &unruledObject};
}

// In the Blake games the lock comes from the object word and the one-way side from the map value,
// independently: map value 100 with object 58 is a door for the blue card that opens from the
// west. The object values are those that blakeObject calls keys, so a caller must look at the map
// role first to tell a lock from a loose card.
DoorRule doorRule(GameId game, uint16_t mapValue, uint16_t objectValue) {
    DoorRule rule;
    if (isBlake(game)) {
        if (objectValue >= 55 && objectValue <= 59 &&
            (!isPlanetStrike(game) || objectValue == 55 || objectValue == 56 || objectValue == 58))
            rule.key = objectValue - 55;
        switch (mapValue) {
        case 98: rule.oneWay = OneWay::FromEast; break;
        case 99: rule.oneWay = OneWay::FromSouth; break;
        case 100: rule.oneWay = OneWay::FromWest; break;
        case 101: rule.oneWay = OneWay::FromNorth; break;
        default: break;
        }
        return rule;
    }
    // Door values come in pairs, one lock to a pair: 92 and 93 give 1, the gold key; 94 and 95
    // give 2, the silver key; 96 to 99 give 3 and 4. The pairs 90, 91 and 100, 101 need no key.
    switch ((mapValue - 90) / 2) {
    case 1: rule.key = 0; break;
    case 2: rule.key = 1; break;
    case 3:
    case 4: rule.never = true; break;
    default: break;
    }
    return rule;
}

bool elevatorNeedsEastOrWest(GameId game) {
    return game != GameId::PlanetStrike;
}

// ---------------------------------------------------------------- object plane

bool stopsPushWall(const ObjectRule& rule, Skill skill) {
    // Barriers count whether they are switched on or not, and actors at every skill. Keys,
    // treasure and player starts let the wall pass. On easy, the sealed canister 171 still stops
    // it although its tier is MediumAndHard, while the unsealed 271 does not.
    switch (rule.role) {
    case ObjectRole::Blocking:
    case ObjectRole::Barrier:
    case ObjectRole::Crate:
    case ObjectRole::Actor:
    case ObjectRole::SecurityCube: return true;
    case ObjectRole::Enemy:
        // A sealed enemy below its tier is a solid decoration; a dead egg
        // is still there.
        return placedAt(rule.tier, skill) || (rule.flags & (Sealed | Egg)) != 0;
    default: return false;
    }
}

int pushWallReach(GameId) {
    // The same for every game, hence the unnamed parameter; the extra cell of the Wolfenstein
    // engine is told apart by pushWallMayOvershoot.
    return 2;
}

bool pushWallMayOvershoot(GameId game) {
    return !isBlake(game);
}

bool pushWallNeedsSides(GameId game) {
    return isBlake(game);
}

// ---------------------------------------------------------------- keys and totals

int keyCount(GameId game) {
    return isBlake(game) ? 5 : 2;
}

const char* keyName(GameId game, int key) {
    // A rule without a key carries -1, which must not reach the arrays; the upper limit matters as
    // well, since the Wolfenstein lists have two entries and the Blake lists five.
    if (key < 0 || key >= keyCount(game))
        return "key";
    if (isPlanetStrike(game))
        return psKeyNames[key];
    return isBlake(game) ? blakeKeyNames[key] : wolfKeyNames[key];
}

const char* keyColour(GameId game, int key) {
    if (key < 0 || key >= keyCount(game))
        return "";
    // Planet Strike needs no list of its own here, as its cards keep the Blake indices.
    return isBlake(game) ? blakeColours[key] : wolfColours[key];
}

bool keysAreSpent(GameId game) {
    return isBlake(game);
}

bool countsPointsAndInformants(GameId game) {
    return isBlake(game);
}

// ---------------------------------------------------------------- data words

bool decodeCellWord(uint16_t word, unsigned width, unsigned height, unsigned& column,
                    unsigned& row) {
    // The high byte is the column and the low byte the row, so 0x0A14 is column 10, row 20. Both
    // outputs are written even when the cell lies outside the level, so they mean something only
    // after a true result. The word 0 is a valid name, for the cell in the top corner at 0, 0.
    column = word >> 8;
    row = word & 0xFF;
    return column < width && row < height;
}

TeleportTarget teleportTarget(uint16_t word, uint16_t wordToTheRight, unsigned width,
                              unsigned height) {
    TeleportTarget target;
    // A high byte of 0xF4 names a floor in the low byte: 0xF403 leads to floor 3, and no cell is
    // decoded.
    if (word >> 8 == 0xF4) {
        target.toFloor = true;
        target.floor = word & 0xFF;
        return target;
    }
    // The word to the right is taken as a plain cell word and is not tested for 0xF4 or 0xF5
    // again. With 0xF500 here and 0x1E0C beside it, the target is column 30, row 12. If the cell
    // lies outside the level, toFloor and toCell both stay false.
    if (word >> 8 == 0xF5)
        word = wordToTheRight;
    target.toCell = decodeCellWord(word, width, height, target.column, target.row);
    return target;
}

SwitchTarget switchTarget(GameId game, uint16_t switchValue, uint16_t word, uint16_t wordToTheRight,
                          unsigned width, unsigned height, int floor) {
    SwitchTarget target;
    if (isPlanetStrike(game)) {
        target.toCell = decodeCellWord(word, width, height, target.column, target.row);
        target.startsOff = switchValue == 57;
        return target;
    }
    // Games without these switches, and words without the 0xF8 mark, give a target with neither
    // toCell nor otherFloor set.
    if (!isBlake(game) || word >> 8 != 0xF8)
        return target;
    int barrierFloor = word & 0xFF;
    // With 0xF803 on floor 5 the barrier is elsewhere, and the cell word is left undecoded because
    // width and height are those of this level. On floor 3, or with 0xF8FF on any floor, the word
    // to the right is decoded.
    if (barrierFloor != 0xFF && barrierFloor != floor) {
        target.otherFloor = true;
        return target;
    }
    target.toCell = decodeCellWord(wordToTheRight, width, height, target.column, target.row);
    return target;
}
