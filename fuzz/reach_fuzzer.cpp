// reach_fuzzer.cpp: the reach analysis on any level of any game, at every
// skill.
//
// Input: byte 0 the game (its value modulo 4, in GameId's order), bytes 1
// and 2 the width and the height (each modulo 65: 0 to 64), byte 3 the
// floor plus one (modulo 26: -1, unknown, to 24), then the map plane and
// the object plane, width x height little-endian words each; words the
// input does not hold are 0.
//
// Each plane is a heap block of exactly its cells (none when there are
// none), so that a read past it stops the run under the sanitizers. Checks,
// for each skill, against the game's rules as gamerules.h gives them, not
// by following the level again: the rows have the level's shape and only
// the letters o, k, s, u and #; a reached cell is walkable (a floor without
// a solid object on it, a door that some key opens, or a push wall, then
// reached only through push walls); a cell left unreached is drawn u only
// where it is walkable, and a plain floor with nothing on it is never #;
// each total lies within the objects of the level (enemies placed at the
// skill, treasure, push walls, their points), what is reached of it within
// it; findings and exits lie on the level; a second analysis (of a level of
// up to 1024 cells) gives the same.
// A hang is libFuzzer's own finding.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gamerules.h"
#include "reach.h"
#include "support.h"

namespace {

constexpr GameId games[] = {GameId::AliensOfGold, GameId::PlanetStrike, GameId::Wolfenstein3D,
                            GameId::SpearOfDestiny};
constexpr Skill skills[] = {Skill::Easy, Skill::Medium, Skill::Hard};

struct FuzzLevel {
    GameId game = GameId::AliensOfGold;
    unsigned width = 0;
    unsigned height = 0;
    int floor = -1;
    std::vector<uint16_t> map;
    std::vector<uint16_t> objects;
    // What the game's rules make of each cell's values, read once.
    std::vector<MapRule> mapRules;
    std::vector<ObjectRule> objectRules;
    std::vector<uint8_t> neverOpens;  // a door no key opens
};

uint16_t wordAt(const uint8_t* data, size_t size, size_t at) {
    uint16_t low = at < size ? data[at] : 0;
    uint16_t high = at + 1 < size ? data[at + 1] : 0;
    return static_cast<uint16_t>(low | high << 8);
}

FuzzLevel levelFrom(const uint8_t* data, size_t size) {
    auto byte = [&](size_t at) { return at < size ? data[at] : uint8_t{0}; };
    FuzzLevel level;
    level.game = games[byte(0) % 4];
    level.width = byte(1) % 65u;
    level.height = byte(2) % 65u;
    level.floor = byte(3) % 26 - 1;
    const size_t cells = static_cast<size_t>(level.width) * level.height;
    level.map.resize(cells);
    level.objects.resize(cells);
    for (size_t cell = 0; cell < cells; cell++) {
        level.map[cell] = wordAt(data, size, 4 + 2 * cell);
        level.objects[cell] = wordAt(data, size, 4 + 2 * (cells + cell));
        level.mapRules.push_back(mapRule(level.game, level.map[cell]));
        level.objectRules.push_back(objectRule(level.game, level.objects[cell]));
        level.neverOpens.push_back(
            level.mapRules[cell].role == MapRole::Door &&
            doorRule(level.game, level.map[cell], level.objects[cell]).never);
    }
    return level;
}

std::string where(const FuzzLevel& level, Skill skill, size_t cell) {
    return std::string(skillName(skill)) + ", cell " +
           cellAddress(static_cast<unsigned>(cell % level.width),
                       static_cast<unsigned>(cell / level.width)) +
           " (map " + std::to_string(level.map[cell]) + ", object " +
           std::to_string(level.objects[cell]) + ")";
}

bool wallLike(MapRole role) {
    return role == MapRole::Solid || role == MapRole::ElevatorWall ||
           role == MapRole::TeleporterWall || role == MapRole::SwitchWall;
}

// The object word of a cell may be a parameter of its neighbour (a code
// that takes the next cell, or a Planet Strike trigger floor's word), which
// is no object: a solid object's value there does not make the cell solid.
// Said generously: a false "may be" only skips a check.
bool mayBeParameter(const FuzzLevel& level, size_t cell) {
    if (!countsPointsAndInformants(level.game))
        return false;
    const bool ps = level.game == GameId::PlanetStrike;
    if (ps && level.map[cell] >= 158 && level.map[cell] <= 160)
        return true;
    if (cell % level.width == 0)
        return false;
    const unsigned code = level.objects[cell - 1] >> 8;
    return code == 0xF5 || code == 0xF6 || code == 0xF8 || code == 0xFB || code == 0xFE ||
           (ps && level.map[cell - 1] == 79);
}

// What the rules make of a cell before anything moves.
enum class Walk { Floor, Door, PushWall, Closed };

Walk walkOf(const FuzzLevel& level, size_t cell, Skill skill) {
    const MapRule& map = level.mapRules[cell];
    const ObjectRule& object = level.objectRules[cell];
    if (map.role == MapRole::Door)
        return level.neverOpens[cell] ? Walk::Closed : Walk::Door;
    if (wallLike(map.role))
        return object.role == ObjectRole::PushWall ? Walk::PushWall : Walk::Closed;
    if (mayBeParameter(level, cell))
        return Walk::Floor;
    const bool sealed = object.role == ObjectRole::Enemy && (object.flags & Sealed) &&
                        !placedAt(object.tier, skill);
    return object.role == ObjectRole::Blocking || sealed ? Walk::Closed : Walk::Floor;
}

// Upper bounds of the totals: what the level's object plane holds at a skill.
struct ObjectCounts {
    uint64_t enemies = 0;
    uint64_t treasure = 0;
    uint64_t pushWalls = 0;
    uint64_t points = 0;
};

ObjectCounts countObjects(const FuzzLevel& level, Skill skill) {
    ObjectCounts counts;
    for (const ObjectRule& object : level.objectRules) {
        if (object.role == ObjectRole::Enemy && placedAt(object.tier, skill)) {
            counts.enemies++;
            counts.points += object.points + 500;  // a Bio-Tech may be an enemy of 500
        }
        if (object.role == ObjectRole::Treasure ||
            (object.role == ObjectRole::Crate && object.treasureInside)) {
            counts.treasure++;
            counts.points += object.points;
        }
        if (object.role == ObjectRole::PushWall)
            counts.pushWalls++;
    }
    return counts;
}

void checkRows(const FuzzLevel& level, Skill skill, const Reach& reach) {
    const std::string skillText = skillName(skill);
    fuzzCheck(reach.rows.size() == level.height,
              skillText + ": " + std::to_string(reach.rows.size()) + " rows for a level of " +
                  std::to_string(level.height));
    for (unsigned row = 0; row < level.height; row++) {
        const std::string& letters = reach.rows[row];
        fuzzCheck(letters.size() == level.width, skillText + ": row " + std::to_string(row) +
                                                     " has " + std::to_string(letters.size()) +
                                                     " cells, the level " +
                                                     std::to_string(level.width));
        for (unsigned column = 0; column < level.width; column++) {
            const size_t cell = static_cast<size_t>(row) * level.width + column;
            const char letter = letters[column];
            const Walk walk = walkOf(level, cell, skill);
            switch (letter) {
            case 'o':
            case 'k':
                fuzzCheck(
                    walk == Walk::Floor || walk == Walk::Door,
                    where(level, skill, cell) + ": reached as " + letter + " but not walkable");
                break;
            case 's':
                fuzzCheck(walk != Walk::Closed,
                          where(level, skill, cell) + ": reached but not walkable");
                break;
            case 'u':
                fuzzCheck(walk == Walk::Floor || walk == Walk::Door,
                          where(level, skill, cell) + ": drawn walkable but is not");
                break;
            case '#': {
                const bool plainFloor =
                    walk == Walk::Floor && level.objectRules[cell].role == ObjectRole::None;
                fuzzCheck(!plainFloor && walk != Walk::Door,
                          where(level, skill, cell) + ": a walkable cell drawn #");
                break;
            }
            default:
                fuzzFinding(where(level, skill, cell) + ": the letter " +
                            std::to_string(static_cast<unsigned char>(letter)));
            }
        }
    }
}

void checkTotals(const FuzzLevel& level, Skill skill, const Reach& reach) {
    const std::string skillText = skillName(skill);
    const bool blake = countsPointsAndInformants(level.game);
    const std::vector<std::string> names =
        blake ? std::vector<std::string>{"enemies", "points", "informants"}
              : std::vector<std::string>{"kills", "treasure", "secrets"};
    fuzzCheck(reach.totals.size() == names.size(),
              skillText + ": " + std::to_string(reach.totals.size()) + " totals");
    const ObjectCounts counts = countObjects(level, skill);
    const uint64_t bounds[2][3] = {{counts.enemies, counts.treasure, counts.pushWalls},
                                   {counts.enemies, counts.points, counts.enemies}};
    for (size_t at = 0; at < names.size(); at++) {
        const ReachTotal& total = reach.totals[at];
        const std::string what = skillText + ": " + total.name + " " + std::to_string(total.min) +
                                 "-" + std::to_string(total.max) + ", reached " +
                                 std::to_string(total.reachableMin) + "-" +
                                 std::to_string(total.reachableMax);
        fuzzCheck(total.name == names[at], what + ": expected " + names[at]);
        fuzzCheck(total.min <= total.max, what + ": its least above its most");
        fuzzCheck(total.reachableMin <= total.min && total.reachableMax <= total.max,
                  what + ": more reached than there is");
        const uint64_t bound = bounds[blake ? 1 : 0][at];
        fuzzCheck(total.max <= bound,
                  what + ": above the level's objects, " + std::to_string(bound));
    }
}

void checkPlaces(const FuzzLevel& level, Skill skill, const Reach& reach) {
    const std::string skillText = skillName(skill);
    for (const ReachFinding& finding : reach.findings) {
        fuzzCheck(!finding.text.empty(), skillText + ": an empty finding");
        fuzzCheck(!finding.hasCell || (finding.column < level.width && finding.row < level.height),
                  skillText + ": a finding off the level: " + finding.text);
    }
    for (size_t at = 1; at < reach.findings.size(); at++) {
        const ReachFinding& a = reach.findings[at - 1];
        const ReachFinding& b = reach.findings[at];
        const bool ordered =
            !a.hasCell ||
            (b.hasCell && (a.row < b.row || (a.row == b.row && a.column <= b.column)));
        fuzzCheck(ordered, skillText + ": findings out of order: " + a.text + " / " + b.text);
    }
    for (const ReachExit& exit : reach.exits) {
        fuzzCheck(!exit.kind.empty(), skillText + ": an exit of no kind");
        fuzzCheck(exit.column < level.width && exit.row < level.height,
                  skillText + ": an exit off the level: " + exit.kind);
    }
    for (size_t at = 0; at < reach.notModelled.size(); at++) {
        fuzzCheck(!reach.notModelled[at].empty(), skillText + ": an empty not-modelled line");
        fuzzCheck(std::count(reach.notModelled.begin(), reach.notModelled.end(),
                             reach.notModelled[at]) == 1,
                  skillText + ": a not-modelled line twice: " + reach.notModelled[at]);
    }
}

bool sameReach(const Reach& a, const Reach& b) {
    if (a.rows != b.rows || a.findings.size() != b.findings.size() ||
        a.exits.size() != b.exits.size() || a.totals.size() != b.totals.size() ||
        a.notModelled != b.notModelled)
        return false;
    for (size_t at = 0; at < a.findings.size(); at++)
        if (a.findings[at].text != b.findings[at].text)
            return false;
    for (size_t at = 0; at < a.totals.size(); at++)
        if (a.totals[at].min != b.totals[at].min || a.totals[at].max != b.totals[at].max ||
            a.totals[at].reachableMin != b.totals[at].reachableMin ||
            a.totals[at].reachableMax != b.totals[at].reachableMax)
            return false;
    for (size_t at = 0; at < a.exits.size(); at++)
        if (a.exits[at].kind != b.exits[at].kind ||
            a.exits[at].reachable != b.exits[at].reachable ||
            a.exits[at].needs != b.exits[at].needs)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzLevel level = levelFrom(data, size);
    const bool empty = level.map.empty();
    // Blocks of exactly the level's cells, allocated apart from the vectors
    // so that an empty level hands the analysis no planes at all.
    std::unique_ptr<uint16_t[]> map(empty ? nullptr : new uint16_t[level.map.size()]);
    std::unique_ptr<uint16_t[]> objects(empty ? nullptr : new uint16_t[level.objects.size()]);
    std::copy(level.map.begin(), level.map.end(), map.get());
    std::copy(level.objects.begin(), level.objects.end(), objects.get());

    ReachLevel input;
    input.game = level.game;
    input.width = level.width;
    input.height = level.height;
    input.mapPlane = map.get();
    input.objectPlane = objects.get();
    input.floor = level.floor;
    // The three skills worked out together, as the program does, give what
    // each gives alone.
    const std::vector<Reach> together = analyseReachAllSkills(input);
    fuzzCheck(together.size() == 3, "not one reach per skill");
    for (Skill skill : skills) {
        const Reach reach = analyseReach(input, skill);
        fuzzCheck(reach.skill == skill,
                  std::string(skillName(skill)) + ": the reach of another skill");
        const Reach& fromAll = together[static_cast<size_t>(skill)];
        fuzzCheck(fromAll.skill == skill && sameReach(fromAll, reach),
                  std::string(skillName(skill)) + ": the skills worked out together differ");
        checkRows(level, skill, reach);
        checkTotals(level, skill, reach);
        checkPlaces(level, skill, reach);
        // Once, and on small levels: the analysis takes most of the time.
        if (skill == Skill::Easy && level.map.size() <= 1024)
            fuzzCheck(sameReach(reach, analyseReach(input, skill)),
                      "a second analysis of the same level differs");
    }
    fuzzCheck(std::equal(level.map.begin(), level.map.end(), map.get()) &&
                  std::equal(level.objects.begin(), level.objects.end(), objects.get()),
              "the analysis changed the level's planes");
    return 0;
}
