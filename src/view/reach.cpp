// reach.cpp: the flood fill behind analyseReach. A level is first read into
// what each cell is at the skill (open, solid, a door and its lock, a push
// wall, a trigger, a teleporter, a key); floods then spread from the player
// start under three sets of means, each a fixed point: no keys and no push
// walls (what is reached so is 'o'), keys (then 'k'), keys and push walls
// (then 's'). A few more floods, with keys given outright, tell what an exit
// needs and whether a card lies behind the door it opens. Each flood is made
// once for the means it stands for; at the next skill only the cells of
// objects placed at some skills are read again.
#include "reach.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <utility>

namespace {

// ---------------------------------------------------------------- constants

enum Direction { East, North, West, South };
constexpr int columnStep[4] = {1, 0, -1, 0};
constexpr int rowStep[4] = {0, -1, 0, 1};
constexpr uint32_t noCell = UINT32_MAX;
constexpr uint16_t neverHatches = 0xFAFF;  // a POD egg's parameter: it stays shut
const ObjectRule noObject{};               // the rule of a cell that holds no object

// What a flood looks at on every cell beside one it reaches, in one byte a
// cell: the sides where a step leaves the level (1 << direction), and
// whether the cell is a switch wall or a teleporter wall that leads to a cell.
enum Mark : uint8_t { WorksSwitch = 16, TeleportsToCell = 32 };  // bits 0-3: the edge sides

// What a cell is to a walker before anything moves.
enum class Base : uint8_t { Solid, Open, Door, PushWall, Barrier };

// ---------------------------------------------------------------- the level at a skill

struct Setup {
    GameId game;
    Skill skill;
    int floor;
    unsigned width;
    unsigned height;
    size_t cellCount;
    const uint16_t* map;
    const uint16_t* objects;
    std::vector<Base> base;
    std::vector<MapRule> mapRules;
    std::vector<const ObjectRule*> objectRules;  // into the game's table of rules
    std::vector<DoorRule> doorRules;
    std::vector<uint32_t> chain;          // a door cell: the next door of its chain
    std::vector<uint32_t> triggerTarget;  // a trigger floor: the door it opens
    std::vector<uint32_t> teleportCell;   // a teleporter wall: where it puts the player
    std::vector<int8_t> keyAt;            // the key a player takes on the cell; -1 none
    std::vector<uint8_t> stopsPush;       // something on the cell stops a push wall
    std::vector<uint8_t> detonatorAt;     // Planet Strike: a detonator is had here
    std::vector<uint32_t> doors;
    std::vector<uint32_t> pushWalls;
    std::vector<uint32_t> starts;  // the starts followed
    std::vector<uint32_t> allStarts;
    std::vector<uint32_t> tiered;  // the cells of objects placed at some skills only
    // The cells that hold an object or a map value other than a wall or a
    // floor, in order: all that the checks after the floods look at, a few
    // hundred of a level's 4096 cells.
    std::vector<uint32_t> notable;
    std::vector<uint8_t> marks;  // a cell: its Mark bits
    uint32_t stepOffset[4];      // a step in each direction, added to a cell (modulo 2^32)
    // Barriers: each group of 4-adjacent ones is switched together.
    std::vector<uint32_t> barrierGroup;             // a barrier cell: its group
    std::vector<std::vector<uint32_t>> groupCells;  // each group's cells
    std::vector<uint8_t> groupStartsOff;            // passable from the start
    std::vector<uint32_t> switchGroup;              // a switch wall: the group it works
    bool timedBarriers = false;                     // some barriers rise and sink by themselves
    unsigned startKeys = 0;  // keys held on arrival (Spear's last floor: the gold key)
};

uint16_t mapAt(const Setup& s, size_t cell) {
    return s.map ? s.map[cell] : 0;
}
uint16_t objectAt(const Setup& s, size_t cell) {
    return s.objects ? s.objects[cell] : 0;
}

unsigned columnOf(const Setup& s, size_t cell) {
    return static_cast<unsigned>(cell % s.width);
}
unsigned rowOf(const Setup& s, size_t cell) {
    return static_cast<unsigned>(cell / s.width);
}

// The cell one step from cell in direction; noCell past the edge.
// The floods take several steps from every cell they reach: the level's
// edges are marked once, so that a step is an addition.
uint32_t step(const Setup& s, uint32_t cell, int direction) {
    if (cell == noCell || ((s.marks[cell] >> direction) & 1))
        return noCell;
    return cell + s.stepOffset[direction];
}

// Marks the sides of each cell that lie on the level's edge.
void markEdges(Setup& s) {
    s.marks.assign(s.cellCount, 0);
    if (s.cellCount == 0)
        return;
    for (size_t column = 0; column < s.width; column++) {
        s.marks[column] |= 1u << North;
        s.marks[s.cellCount - s.width + column] |= 1u << South;
    }
    for (size_t row = 0; row < s.height; row++) {
        s.marks[row * s.width] |= 1u << West;
        s.marks[row * s.width + s.width - 1] |= 1u << East;
    }
    for (int direction = 0; direction < 4; direction++)
        s.stepOffset[direction] =
            static_cast<uint32_t>(columnStep[direction] + rowStep[direction] * int64_t{s.width});
}

uint32_t cellWord(const Setup& s, uint16_t word) {
    unsigned column, row;
    if (!decodeCellWord(word, s.width, s.height, column, row))
        return noCell;
    return row * s.width + column;
}

// An enemy of this rule counts at this skill: placed, alive at load and not
// one that only some games count.
bool enemyPlaced(const Setup& s, size_t cell) {
    const ObjectRule& rule = *s.objectRules[cell];
    if (rule.role != ObjectRole::Enemy || !placedAt(rule.tier, s.skill))
        return false;
    if ((rule.flags & Egg) && cell + 1 < s.cellCount && columnOf(s, cell) + 1 < s.width &&
        objectAt(s, cell + 1) == neverHatches)
        return false;
    if (rule.flags & Goldfire)
        return s.floor == 19;
    return (rule.flags & Counted) != 0;
}

// Puts each barrier in its group of 4-adjacent barriers and finds the group
// each switch wall works.
void groupBarriers(Setup& s) {
    s.barrierGroup.assign(s.cellCount, noCell);
    s.switchGroup.assign(s.cellCount, noCell);
    for (uint32_t first = 0; first < s.cellCount; first++) {
        if (s.base[first] != Base::Barrier || s.barrierGroup[first] != noCell)
            continue;
        uint32_t group = static_cast<uint32_t>(s.groupCells.size());
        std::vector<uint32_t> cells = {first};
        s.barrierGroup[first] = group;
        for (size_t at = 0; at < cells.size(); at++)
            for (int direction = 0; direction < 4; direction++) {
                uint32_t next = step(s, cells[at], direction);
                if (next != noCell && s.base[next] == Base::Barrier &&
                    s.barrierGroup[next] == noCell) {
                    s.barrierGroup[next] = group;
                    cells.push_back(next);
                }
            }
        s.groupCells.push_back(std::move(cells));
        s.groupStartsOff.push_back(0);
    }
    for (uint32_t cell : s.notable) {
        if (s.mapRules[cell].role != MapRole::SwitchWall)
            continue;
        uint16_t right = columnOf(s, cell) + 1 < s.width ? objectAt(s, cell + 1) : 0;
        SwitchTarget target = switchTarget(s.game, mapAt(s, cell), objectAt(s, cell), right,
                                           s.width, s.height, s.floor);
        if (!target.toCell)
            continue;
        uint32_t group = s.barrierGroup[target.row * s.width + target.column];
        s.switchGroup[cell] = group;
        if (group != noCell)
            s.marks[cell] |= WorksSwitch;
        if (group != noCell && target.startsOff)
            s.groupStartsOff[group] = 1;
    }
}

// The cells whose object word is a parameter that the game's object scan
// skips, not an object: the word right of a code that takes the next cell
// (0xF5, 0xF6 in Aliens of Gold, 0xF8, 0xFB, 0xFE), and in Planet Strike the
// word on a trigger floor and the link right of an actor on floor 79.
std::vector<uint8_t> parameterCells(const Setup& s) {
    std::vector<uint8_t> parameter(s.cellCount, 0);
    if (!countsPointsAndInformants(s.game))
        return parameter;
    bool ps = s.game == GameId::PlanetStrike;
    for (size_t cell = 0; cell < s.cellCount; cell++) {
        unsigned code = objectAt(s, cell) >> 8;
        bool takesNext = code == 0xF5 || code == 0xF8 || code == 0xFB || code == 0xFE ||
                         (!ps && code == 0xF6) || (ps && mapAt(s, cell) == 79);
        if (takesNext && (cell + 1) % s.width != 0)
            parameter[cell + 1] = 1;
        if (ps && mapAt(s, cell) >= 158 && mapAt(s, cell) <= 160)
            parameter[cell] = 1;
    }
    return parameter;
}

// What a cell is to a walker at the setup's skill, with what it holds there:
// whether it stops a push wall, the key and the detonator a player has on
// it. Only these depend on the skill, and only on a cell whose object is
// placed at some skills and not others.
void placeCell(Setup& s, size_t cell) {
    const MapRule& map = s.mapRules[cell];
    const ObjectRule& object = *s.objectRules[cell];
    uint16_t mapValue = mapAt(s, cell);
    bool placed = placedAt(object.tier, s.skill);
    s.stopsPush[cell] = stopsPushWall(object, s.skill);
    Base base = Base::Open;
    switch (map.role) {
    case MapRole::Solid:
    case MapRole::ElevatorWall:
    case MapRole::TeleporterWall:
    case MapRole::SwitchWall:
        base = object.role == ObjectRole::PushWall ? Base::PushWall : Base::Solid;
        break;
    case MapRole::Door: base = s.doorRules[cell].never ? Base::Solid : Base::Door; break;
    default: break;
    }
    if (base == Base::Open) {
        bool sealedBelowTier =
            object.role == ObjectRole::Enemy && (object.flags & Sealed) && !placed;
        if (object.role == ObjectRole::Blocking || sealedBelowTier)
            base = Base::Solid;
        else if (object.role == ObjectRole::Barrier && !object.timed)
            base = Base::Barrier;
    }
    s.base[cell] = base;
    int8_t key = -1;
    uint8_t detonator = object.role == ObjectRole::Detonator;
    if (object.role == ObjectRole::Key || object.role == ObjectRole::Crate)
        key = static_cast<int8_t>(object.key);
    if (object.role == ObjectRole::Enemy && object.key >= 0 && placed)
        key = static_cast<int8_t>(object.key);
    if (s.game == GameId::PlanetStrike && mapValue >= 72 && mapValue <= 77) {
        // An enemy on these floors drops a card or a detonator when killed.
        bool enemy =
            (object.role == ObjectRole::Enemy || object.role == ObjectRole::Actor) && placed;
        if (enemy && mapValue <= 74)
            key = static_cast<int8_t>(mapValue == 72 ? 0 : mapValue == 73 ? 1 : 3);
        if (enemy && mapValue == 77)
            detonator = 1;
    }
    s.keyAt[cell] = key;
    s.detonatorAt[cell] = detonator;
}

Setup readLevel(const ReachLevel& level, Skill skill) {
    Setup s{};
    s.game = level.game;
    s.skill = skill;
    s.floor = level.floor;
    s.width = level.width;
    s.height = level.height;
    s.cellCount = static_cast<size_t>(level.width) * level.height;
    // A level too large to number its cells, or one given without planes,
    // is taken as empty.
    if (s.cellCount >= noCell || (s.cellCount != 0 && !level.mapPlane && !level.objectPlane)) {
        s.cellCount = 0;
        s.width = 0;
        s.height = 0;
    }
    s.map = s.cellCount ? level.mapPlane : nullptr;
    s.objects = s.cellCount ? level.objectPlane : nullptr;
    size_t n = s.cellCount;
    s.base.resize(n);
    s.mapRules.resize(n);
    s.objectRules.resize(n);
    s.doorRules.resize(n);
    s.chain.assign(n, noCell);
    s.triggerTarget.assign(n, noCell);
    s.teleportCell.assign(n, noCell);
    s.keyAt.assign(n, -1);
    s.stopsPush.assign(n, 0);
    s.detonatorAt.assign(n, 0);
    markEdges(s);
    bool wolf = !countsPointsAndInformants(s.game);
    std::vector<uint8_t> parameter = parameterCells(s);
    const GameRules rules = gameRules(s.game);
    for (size_t cell = 0; cell < n; cell++) {
        uint16_t mapValue = mapAt(s, cell);
        uint16_t objectValue = objectAt(s, cell);
        const MapRule& map = s.mapRules[cell] = rules.mapRuleOf(mapValue);
        // On a door cell of Aliens of Gold and Planet Strike the object word
        // is the door's lock or its chain link, cleared at load; a parameter
        // is skipped by the scan: neither is an object.
        bool notAnObject = (!wolf && map.role == MapRole::Door) || parameter[cell];
        const ObjectRule& object =
            *(s.objectRules[cell] = notAnObject ? &noObject : &rules.objectRuleOf(objectValue));
        // A wall or a floor with nothing on it, most of a level, is only
        // that at every skill.
        if (object.role == ObjectRole::None && object.tier == Tier::All &&
            (map.role == MapRole::Solid || map.role == MapRole::Floor)) {
            s.base[cell] = map.role == MapRole::Floor ? Base::Open : Base::Solid;
            continue;
        }
        s.notable.push_back(static_cast<uint32_t>(cell));
        if (map.role == MapRole::Door)
            s.doorRules[cell] = doorRule(s.game, mapValue, objectValue);
        placeCell(s, cell);
        if (object.tier != Tier::All)
            s.tiered.push_back(static_cast<uint32_t>(cell));
        if (object.role == ObjectRole::Barrier && object.timed && s.base[cell] == Base::Open)
            s.timedBarriers = true;
        if (s.base[cell] == Base::PushWall)
            s.pushWalls.push_back(static_cast<uint32_t>(cell));
        if (s.base[cell] == Base::Door) {
            s.doors.push_back(static_cast<uint32_t>(cell));
            if (!wolf && objectValue >= 0x100)
                s.chain[cell] = cellWord(s, objectValue);
        }
        if (map.role == MapRole::DoorTrigger || map.role == MapRole::SmartTrigger)
            s.triggerTarget[cell] = cellWord(s, objectValue);
        if (map.role == MapRole::TeleporterWall) {
            uint16_t right = columnOf(s, cell) + 1 < s.width ? objectAt(s, cell + 1) : 0;
            TeleportTarget target = teleportTarget(objectValue, right, s.width, s.height);
            if (target.toCell) {
                s.teleportCell[cell] = target.row * s.width + target.column;
                s.marks[cell] |= TeleportsToCell;
            }
        }
        if (object.role == ObjectRole::PlayerStart)
            s.allStarts.push_back(static_cast<uint32_t>(cell));
    }
    groupBarriers(s);
    if (s.game == GameId::SpearOfDestiny && s.floor == 20)
        s.startKeys = 1u << 0;
    // Wolfenstein 3-D and Spear keep only the last start found in row order.
    if (wolf && !s.allStarts.empty())
        s.starts.push_back(s.allStarts.back());
    else
        s.starts = s.allStarts;
    return s;
}

// True when every object of the level is placed at skill a as at skill b:
// then the level is the same to a player at both.
bool samePlacements(const Setup& s, Skill a, Skill b) {
    for (uint32_t cell : s.tiered) {
        Tier tier = s.objectRules[cell]->tier;
        if (placedAt(tier, a) != placedAt(tier, b))
            return false;
    }
    return true;
}

// The setup at another skill: only the cells of objects placed at some
// skills change. Which cells are doors, push walls, barriers and starts does
// not depend on the skill, so the lists of them stay. True when every cell
// is to a walker as it was (an enemy placed or not that neither seals its
// cell, drops a key nor stops a push wall): then every flood is as it was.
bool changeSkill(Setup& s, Skill skill) {
    s.skill = skill;
    bool walkedAlike = true;
    for (uint32_t cell : s.tiered) {
        Base base = s.base[cell];
        int8_t key = s.keyAt[cell];
        uint8_t stops = s.stopsPush[cell];
        placeCell(s, cell);
        // What stops a push wall matters only where there is one.
        walkedAlike = walkedAlike && base == s.base[cell] && key == s.keyAt[cell] &&
                      (stops == s.stopsPush[cell] || s.pushWalls.empty());
    }
    return walkedAlike;
}

// ---------------------------------------------------------------- one flood

struct Means {
    bool collectKeys = false;  // keys and cards lying in reach are taken
    unsigned given = 0;        // keys held from the start, one bit each
    bool pushWalls = false;    // walls are pushed
};

// What a flood has found of a cell, a bit each: one byte a cell, made and
// cleared at once, which a flood over a level of 4096 cells does many times.
enum FloodBit : uint8_t {
    Reached = 1,
    DoorOpen = 2,    // opened by a trigger or with its chain
    Opened = 4,      // a push wall has left the cell
    Covered = 8,     // a push wall has come to rest on it
    Pushed = 16,     // the push wall of this cell has moved
    Overshoot = 32,  // a push wall moved two cells and the third is empty
    Choice = 64,     // a push wall could have moved from more than one side
};

struct Flood {
    std::vector<uint8_t> cells;       // each cell's FloodBits
    std::vector<uint8_t> barrierOff;  // each barrier group: switched off
    std::vector<uint32_t> queue;
    unsigned keys = 0;

    bool is(size_t cell, FloodBit bit) const { return (cells[cell] & bit) != 0; }
    void set(size_t cell, FloodBit bit, bool on = true) {
        cells[cell] = static_cast<uint8_t>(on ? cells[cell] | bit : cells[cell] & ~bit);
    }
};

bool oneWayAllows(OneWay oneWay, int direction) {
    switch (oneWay) {
    case OneWay::None: return true;
    case OneWay::FromEast: return direction == West;
    case OneWay::FromWest: return direction == East;
    case OneWay::FromSouth: return direction == North;
    case OneWay::FromNorth: return direction == South;
    }
    return true;
}

// True when a walker may step onto cell moving in direction.
bool enterable(const Setup& s, const Flood& f, uint32_t cell, int direction) {
    if (f.is(cell, Covered))
        return false;
    if (f.is(cell, Opened))
        return true;
    switch (s.base[cell]) {
    case Base::Open: return true;
    case Base::Door: {
        const DoorRule& door = s.doorRules[cell];
        if (!oneWayAllows(door.oneWay, direction))
            return false;
        return door.key < 0 || f.is(cell, DoorOpen) || ((f.keys >> door.key) & 1u);
    }
    case Base::Barrier: return f.barrierOff[s.barrierGroup[cell]] != 0;
    default: return false;
    }
}

// True when a push wall may move onto cell: open, empty, in the map.
bool emptyForPushWall(const Setup& s, const Flood& f, uint32_t cell) {
    if (cell == noCell || f.is(cell, Covered))
        return false;
    if (f.is(cell, Opened))
        return true;
    return s.base[cell] == Base::Open && !s.stopsPush[cell];
}

struct Flooder {
    const Setup& s;
    const Means& means;
    Flood f;

    Flooder(const Setup& setup, const Means& m) : s(setup), means(m) {
        size_t n = s.cellCount;
        f.cells.assign(n, 0);
        f.barrierOff = s.groupStartsOff;
        f.keys = means.given | s.startKeys;
    }

    void reach(uint32_t cell) {
        if (f.is(cell, Reached))
            return;
        f.set(cell, Reached);
        f.queue.push_back(cell);
        if (s.base[cell] == Base::Door)
            openChain(cell);
    }

    // A door opened opens the doors of its chain, which lose their locks.
    void openChain(uint32_t door) {
        for (uint32_t next = s.chain[door];
             next != noCell && s.base[next] == Base::Door && !f.is(next, DoorOpen);
             next = s.chain[next]) {
            f.set(next, DoorOpen);
            enterFromNeighbours(next);
        }
    }

    // A cell that has just become passable is entered from any reached side.
    void enterFromNeighbours(uint32_t cell) {
        if (f.is(cell, Reached))
            return;
        for (int direction = 0; direction < 4; direction++) {
            uint32_t from = step(s, cell, (direction + 2) % 4);
            if (from != noCell && f.is(from, Reached) && enterable(s, f, cell, direction)) {
                reach(cell);
                return;
            }
        }
    }

    void takeKey(int key) {
        if (key < 0 || !means.collectKeys || ((f.keys >> key) & 1u))
            return;
        f.keys |= 1u << key;
        for (uint32_t door : s.doors)
            if (s.doorRules[door].key == key)
                enterFromNeighbours(door);
    }

    // A switch used: its barriers are switched off for good (the player
    // can always switch them off again).
    void switchOff(uint32_t group) {
        if (group == noCell || f.barrierOff[group])
            return;
        f.barrierOff[group] = 1;
        for (uint32_t barrier : s.groupCells[group])
            enterFromNeighbours(barrier);
    }

    void visit(uint32_t cell) {
        takeKey(s.keyAt[cell]);
        uint32_t target = s.triggerTarget[cell];
        // Planet Strike's triggers 158 and 159 turn a switch they name off;
        // 160 only ever turns it on.
        MapRole role = s.mapRules[cell].role;
        if (target != noCell && s.game == GameId::PlanetStrike &&
            (role == MapRole::DoorTrigger || mapAt(s, cell) == 159))
            switchOff(s.switchGroup[target]);
        if (target != noCell && s.base[target] == Base::Door && !f.is(target, DoorOpen)) {
            f.set(target, DoorOpen);
            enterFromNeighbours(target);
        }
        for (int direction = 0; direction < 4; direction++) {
            uint32_t next = step(s, cell, direction);
            if (next == noCell)
                continue;
            if (enterable(s, f, next, direction))
                reach(next);
            uint8_t marks = s.marks[next];
            if (marks & WorksSwitch)
                switchOff(s.switchGroup[next]);
            if (!(marks & TeleportsToCell))
                continue;
            uint32_t destination = s.teleportCell[next];
            if (!f.is(destination, Covered) &&
                (s.base[destination] == Base::Open || f.is(destination, Opened)))
                reach(destination);
        }
    }

    // Pushes the wall on cell in direction if it can move; true when it did.
    bool push(uint32_t cell, int direction) {
        uint32_t first = step(s, cell, direction);
        if (!emptyForPushWall(s, f, first))
            return false;
        uint32_t second = step(s, first, direction);
        int cells = emptyForPushWall(s, f, second) ? pushWallReach(s.game) : 1;
        uint32_t rest = cells == 2 ? second : first;
        f.set(cell, Pushed);
        f.set(rest, Covered);
        f.set(cell, Opened);
        if (cells == 2 && pushWallMayOvershoot(s.game) &&
            emptyForPushWall(s, f, step(s, second, direction)))
            f.set(cell, Overshoot);
        reach(cell);
        return true;
    }

    // Every push wall that a reached cell faces and that can move, moved.
    bool pushReachable() {
        bool moved = false;
        for (uint32_t wall : s.pushWalls) {
            if (f.is(wall, Pushed))
                continue;
            int sides = 0;
            for (int direction = 0; direction < 4; direction++) {
                uint32_t from = step(s, wall, (direction + 2) % 4);
                sides += from != noCell && f.is(from, Reached) && !f.is(from, Covered) &&
                         emptyForPushWall(s, f, step(s, wall, direction));
            }
            f.set(wall, Choice, sides > 1);
            for (int direction = 0; direction < 4 && !f.is(wall, Pushed); direction++) {
                uint32_t from = step(s, wall, (direction + 2) % 4);
                if (from != noCell && f.is(from, Reached) && !f.is(from, Covered) &&
                    push(wall, direction))
                    moved = true;
            }
        }
        return moved;
    }

    Flood run() {
        for (uint32_t start : s.starts)
            if (s.base[start] == Base::Open)
                reach(start);
        do {
            while (!f.queue.empty()) {
                uint32_t cell = f.queue.back();
                f.queue.pop_back();
                visit(cell);
            }
        } while (means.pushWalls && pushReachable());
        return std::move(f);
    }
};

Flood flood(const Setup& s, const Means& means) {
    Flooder flooder(s, means);
    return flooder.run();
}

// ---------------------------------------------------------------- exits

struct ExitPlace {
    uint32_t cell;
    std::string kind;
    std::vector<uint32_t> from;  // the cells it is used from (any reached one will do)
    bool needsRedCard = false;   // Aliens of Gold: the red card unlocks the next floor
    bool needsCube = false;      // Planet Strike: the security cube destroyed
    bool everyOne = false;       // every cell of from must be reached (the generators)
};

bool aogFloorNeedsRedCard(int floor) {
    // Floors 0, 1, 12, 13 and 14 are open from the start: from 0, 11, 12
    // and 13 the next floor needs no card (14 is the last).
    return floor < 0 || !(floor == 0 || floor >= 11);
}

bool psFloorNeedsCube(int floor) {
    return floor < 0 || floor < 19;
}

std::vector<ExitPlace> exitPlaces(const Setup& s) {
    std::vector<ExitPlace> exits;
    // Aliens of Gold is won when the last projection generator is destroyed.
    ExitPlace generators{noCell, "projection generators", {}, false, false, true};
    for (uint32_t cell : s.notable) {
        const MapRule& map = s.mapRules[cell];
        const ObjectRule& object = *s.objectRules[cell];
        auto standOn = [&](const char* kind) {
            exits.push_back({cell, kind, {cell}, false, false});
        };
        if (map.role == MapRole::WinTile) {
            standOn("win tile");
        } else if (object.role == ObjectRole::ExitTile && s.base[cell] == Base::Open) {
            standOn("exit tile");
        } else if (object.role == ObjectRole::Spear && s.base[cell] == Base::Open) {
            standOn("the Spear of Destiny");
        } else if (object.role == ObjectRole::Enemy && (object.flags & EndsLevel) &&
                   placedAt(object.tier, s.skill) && s.base[cell] == Base::Open) {
            if (s.game == GameId::AliensOfGold)
                generators.from.push_back(cell);
            else
                standOn(object.name);
        }
        if (map.role == MapRole::ElevatorWall && s.base[cell] != Base::PushWall) {
            bool eastWest = elevatorNeedsEastOrWest(s.game);
            ExitPlace normal{cell, "elevator", {}, false, false};
            ExitPlace secret{cell, "secret elevator", {}, false, false};
            for (int direction = 0; direction < 4; direction++) {
                if (eastWest && (direction == North || direction == South))
                    continue;
                uint32_t side = step(s, cell, direction);
                if (side == noCell)
                    continue;
                if (s.mapRules[side].role == MapRole::SecretElevator)
                    secret.from.push_back(side);
                else
                    normal.from.push_back(side);
            }
            normal.needsRedCard = s.game == GameId::AliensOfGold && aogFloorNeedsRedCard(s.floor);
            normal.needsCube = s.game == GameId::PlanetStrike && psFloorNeedsCube(s.floor);
            if (!normal.from.empty() || secret.from.empty())
                exits.push_back(normal);
            if (!secret.from.empty())
                exits.push_back(secret);
        }
        if (map.role == MapRole::TeleporterWall && s.base[cell] != Base::PushWall) {
            uint16_t right = columnOf(s, cell) + 1 < s.width ? objectAt(s, cell + 1) : 0;
            TeleportTarget target = teleportTarget(objectAt(s, cell), right, s.width, s.height);
            if (target.toFloor) {
                ExitPlace place{cell,
                                "teleporter to floor " + std::to_string(target.floor),
                                {},
                                false,
                                false};
                for (int direction = 0; direction < 4; direction++)
                    if (uint32_t side = step(s, cell, direction); side != noCell)
                        place.from.push_back(side);
                exits.push_back(place);
            }
        }
    }
    if (!generators.from.empty()) {
        generators.cell = generators.from.front();
        exits.push_back(generators);
        std::stable_sort(exits.begin(), exits.end(),
                         [](const ExitPlace& a, const ExitPlace& b) { return a.cell < b.cell; });
    }
    return exits;
}

bool anyReached(const Flood& f, const std::vector<uint32_t>& cells) {
    for (uint32_t cell : cells)
        if (f.is(cell, Reached))
            return true;
    return false;
}

// True when the flood reaches the exit's place: one of its cells, or every
// one of them where that is what the exit takes.
bool usable(const Flood& f, const ExitPlace& place) {
    if (!place.everyOne)
        return anyReached(f, place.from);
    for (uint32_t cell : place.from)
        if (!f.is(cell, Reached))
            return false;
    return true;
}

bool cubeReached(const Setup& s, const Flood& f) {
    for (uint32_t cell : s.notable)
        if (s.objectRules[cell]->role == ObjectRole::SecurityCube && f.is(cell, Reached))
            return true;
    return false;
}

bool detonatorReached(const Setup& s, const Flood& f) {
    for (uint32_t cell : s.notable)
        if (s.detonatorAt[cell] && f.is(cell, Reached))
            return true;
    return false;
}

// ---------------------------------------------------------------- the analysis

std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

std::string plural(uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Two means that flood a level alike: pushing walls changes nothing where
// there are none.
bool sameFlood(const Setup& s, const Means& a, const Means& b) {
    return a.collectKeys == b.collectKeys && a.given == b.given &&
           (a.pushWalls == b.pushWalls || s.pushWalls.empty());
}

// True when the flood reached no cell holding a key it did not have: the
// same flood, taking the keys it meets, would have gone the same way.
bool metNoKey(const Setup& s, const Flood& f) {
    for (uint32_t cell : s.notable)
        if (s.keyAt[cell] >= 0 && f.is(cell, Reached) && !((f.keys >> s.keyAt[cell]) & 1u))
            return false;
    return true;
}

// The floods of a level made so far, each once, with the means each stands
// for; a deque, so that a flood handed out stays where it is. Kept from one
// skill to the next where the level is walked alike at both.
struct Floods {
    std::deque<Flood> made;
    std::vector<std::pair<Means, const Flood*>> of;
};

struct Analysis {
    const Setup& s;
    Reach reach;
    Floods& floods;
    const Flood& none;  // no keys, no push walls
    const Flood& keys;  // keys collected, no push walls
    const Flood& all;   // keys collected, walls pushed

    Analysis(const Setup& setup, Floods& made)
        : s(setup),
          floods(made),
          none(under({false, 0, false})),
          keys(metNoKey(s, none) ? alias({true, 0, false}, none) : under({true, 0, false})),
          all(under({true, 0, true})) {}

    // The flood of the level under these means, made when first asked for.
    const Flood& under(const Means& means) {
        for (const auto& [known, flooded] : floods.of)
            if (sameFlood(s, known, means))
                return *flooded;
        floods.made.push_back(flood(s, means));
        floods.of.push_back({means, &floods.made.back()});
        return floods.made.back();
    }
    const Flood& alias(const Means& means, const Flood& same) {
        floods.of.push_back({means, &same});
        return same;
    }

    void cellFinding(uint32_t cell, std::string text) {
        reach.findings.push_back({true, columnOf(s, cell), rowOf(s, cell), std::move(text)});
    }
    void levelFinding(std::string text) {
        reach.findings.push_back({false, 0, 0, std::move(text)});
    }
    void notModelled(const std::string& text) {
        if (std::find(reach.notModelled.begin(), reach.notModelled.end(), text) ==
            reach.notModelled.end())
            reach.notModelled.push_back(text);
    }
    std::string at(uint32_t cell) const { return cellAddress(columnOf(s, cell), rowOf(s, cell)); }

    // Keys collected, this one given, walls pushed.
    const Flood& withKey(int key) { return under({true, 1u << key, true}); }

    void drawRows() {
        for (unsigned row = 0; row < s.height; row++) {
            std::string letters(s.width, '#');
            for (unsigned column = 0; column < s.width; column++) {
                size_t cell = static_cast<size_t>(row) * s.width + column;
                if (all.is(cell, Reached))
                    letters[column] = none.is(cell, Reached)   ? 'o'
                                      : keys.is(cell, Reached) ? 'k'
                                                               : 's';
                else if (s.base[cell] == Base::Open || s.base[cell] == Base::Door)
                    letters[column] = 'u';
            }
            reach.rows.push_back(std::move(letters));
        }
    }

    void checkStarts() {
        if (s.allStarts.empty()) {
            levelFinding("no player start");
            return;
        }
        bool wolf = !countsPointsAndInformants(s.game);
        if (s.allStarts.size() > 1) {
            if (wolf)
                levelFinding(std::to_string(s.allStarts.size()) +
                             " player starts: the game uses the last, at " +
                             at(s.allStarts.back()));
            else {
                levelFinding(std::to_string(s.allStarts.size()) + " player starts");
                notModelled("which of several player starts the game uses (each is followed)");
            }
        }
        for (uint32_t start : s.starts)
            if (s.base[start] != Base::Open)
                cellFinding(start, "the player start at " + at(start) + " is not on a floor");
    }

    // Where a card that cannot be had lies, said after "which".
    std::string whereKeyLies(int key) {
        bool onLevel = false;
        for (uint32_t cell : s.notable)
            if (s.keyAt[cell] == key) {
                onLevel = true;
                if (withKey(key).is(cell, Reached))
                    return std::string("lies behind the ") + keyColour(s.game, key) + " door";
            }
        return onLevel ? "is unreachable" : "is not on the level";
    }

    void checkKeys() {
        for (uint32_t cell : s.notable) {
            int key = s.keyAt[cell];
            if (key < 0 || all.is(cell, Reached))
                continue;
            const ObjectRule& object = *s.objectRules[cell];
            std::string what = capitalised(keyName(s.game, key));
            if (object.role == ObjectRole::Crate)
                what += " in a crate";
            else if (object.role != ObjectRole::Key)
                what += std::string(" dropped by the ") + object.name;
            std::string text = what + " at " + at(cell) + " is unreachable";
            if (withKey(key).is(cell, Reached))
                text += std::string(": it lies behind the ") + keyColour(s.game, key) +
                        " door it opens";
            cellFinding(cell, text);
        }
        if (!keysAreSpent(s.game))
            return;
        std::vector<unsigned> cardsOf(static_cast<size_t>(keyCount(s.game)), 0);
        for (uint32_t cell : s.notable)
            if (s.keyAt[cell] >= 0 && s.keyAt[cell] < keyCount(s.game))
                cardsOf[static_cast<size_t>(s.keyAt[cell])]++;
        for (int key = 0; key < keyCount(s.game); key++) {
            unsigned doors = 0, cards = cardsOf[static_cast<size_t>(key)];
            uint32_t first = noCell;
            for (uint32_t door : s.doors)
                if (s.doorRules[door].key == key && ++doors == 1)
                    first = door;
            if (doors > cards && cards > 0) {
                cellFinding(first, plural(doors, "door needs", "doors need") + " the " +
                                       keyName(s.game, key) + ", " + plural(cards, "lies", "lie") +
                                       " on the level: opening a door spends the card");
                notModelled(
                    "which door a spent card opens: every door of its colour is taken "
                    "as openable once the card is reached");
            }
        }
    }

    // The floods an exit's needs are read from: every key given, every key
    // but one, every key without push walls. Made once, when first asked for.
    std::vector<const Flood*> everyKeyBut;
    const Flood* everyKey = nullptr;
    const Flood* everyKeyNoPush = nullptr;

    void makeNeedFloods() {
        if (everyKey)
            return;
        unsigned every = (1u << keyCount(s.game)) - 1;
        everyKey = &under({true, every, true});
        everyKeyNoPush = &under({true, every, false});
        std::vector<uint8_t> opensDoor(static_cast<size_t>(keyCount(s.game)), 0);
        for (uint32_t door : s.doors)
            if (s.doorRules[door].key >= 0)
                opensDoor[static_cast<size_t>(s.doorRules[door].key)] = 1;
        // A key opens nothing but doors: without one that no door needs,
        // the flood is everyKey's.
        for (int key = 0; key < keyCount(s.game); key++)
            everyKeyBut.push_back(opensDoor[static_cast<size_t>(key)]
                                      ? &under({false, every & ~(1u << key), true})
                                      : everyKey);
    }

    // What an exit needs beyond walking to it: its keys (found with every
    // other key given), a push wall, and the game's own condition.
    std::vector<std::string> exitNeeds(const ExitPlace& place, std::vector<int>& keysNeeded) {
        std::vector<std::string> needs;
        makeNeedFloods();
        if (usable(*everyKey, place)) {
            for (int key = 0; key < keyCount(s.game); key++) {
                if (*keyName(s.game, key) &&
                    !usable(*everyKeyBut[static_cast<size_t>(key)], place)) {
                    keysNeeded.push_back(key);
                    needs.push_back(std::string("the ") + keyName(s.game, key));
                }
            }
            if (!usable(*everyKeyNoPush, place))
                needs.push_back("a push wall");
        }
        if (place.needsRedCard &&
            std::find(keysNeeded.begin(), keysNeeded.end(), 0) == keysNeeded.end()) {
            keysNeeded.push_back(0);
            needs.push_back(std::string("the ") + keyName(s.game, 0));
        }
        if (place.needsCube) {
            needs.push_back("the security cube destroyed");
            needs.push_back("a plasma detonator");
        }
        return needs;
    }

    void checkExits() {
        std::vector<ExitPlace> places = exitPlaces(s);
        bool anyExit = false;
        for (const ExitPlace& place : places) {
            ReachExit exit;
            exit.column = columnOf(s, place.cell);
            exit.row = rowOf(s, place.cell);
            exit.kind = place.kind;
            std::vector<int> keysNeeded;
            exit.needs = exitNeeds(place, keysNeeded);
            exit.reachable = usable(all, place);
            if (place.needsRedCard && !((all.keys >> 0) & 1u))
                exit.reachable = false;
            if (place.needsCube && !(cubeReached(s, all) && detonatorReached(s, all)))
                exit.reachable = false;
            anyExit = anyExit || exit.reachable;
            bool named = !place.kind.empty() && place.kind[0] >= 'A' && place.kind[0] <= 'Z';
            std::string name = (named ? "" : "the ") + place.kind + " at " + at(place.cell);
            if (!exit.reachable) {
                for (int key : keysNeeded)
                    if (!((all.keys >> key) & 1u))
                        cellFinding(place.cell, name + " needs the " + keyName(s.game, key) +
                                                    ", which " + whereKeyLies(key));
            }
            if (place.needsRedCard && s.floor < 0)
                notModelled("the level's floor: whether its elevator needs the red card");
            if (place.needsCube) {
                if (!cubeReached(s, all))
                    cellFinding(place.cell,
                                name + " needs the security cube destroyed, which " +
                                    (hasRole(ObjectRole::SecurityCube) ? "is unreachable"
                                                                       : "is not on the level"));
                if (!detonatorReached(s, all))
                    cellFinding(place.cell,
                                name + " needs a plasma detonator, which " +
                                    (hasDetonator() ? "is unreachable" : "is not on the level"));
            }
            reach.exits.push_back(std::move(exit));
        }
        if (places.empty())
            levelFinding("no exit");
        else if (!anyExit && !s.starts.empty())
            levelFinding("no exit can be reached");
        if (s.game == GameId::PlanetStrike) {
            unsigned detonators = 0;
            for (uint32_t cell : s.notable)
                detonators += s.detonatorAt[cell];
            if (detonators > 1)
                levelFinding(std::to_string(detonators) +
                             " plasma detonators: the game stops with more than one");
        }
    }

    bool hasRole(ObjectRole role) const {
        for (uint32_t cell : s.notable)
            if (s.objectRules[cell]->role == role)
                return true;
        return false;
    }

    bool hasDetonator() const {
        for (uint32_t cell : s.notable)
            if (s.detonatorAt[cell])
                return true;
        return false;
    }

    void checkPushWalls() {
        bool wolf = !countsPointsAndInformants(s.game);
        for (uint32_t wall : s.pushWalls) {
            bool faced = false;
            for (int direction = 0; direction < 4; direction++) {
                uint32_t from = step(s, wall, (direction + 2) % 4);
                faced = faced || (from != noCell && all.is(from, Reached));
            }
            if (!all.is(wall, Pushed) && faced)
                cellFinding(wall, "a push wall at " + at(wall) + " can move into nothing");
            else if (!all.is(wall, Pushed))
                cellFinding(wall, "the push wall at " + at(wall) + " cannot be reached");
            if (all.is(wall, Pushed) && all.is(wall, Choice))
                notModelled(
                    "which way a push wall that can move from more than one side is "
                    "pushed: each is taken as pushed from the first side reached");
            if (all.is(wall, Overshoot))
                notModelled("a push wall may now and then move a third cell; two are taken");
            if (pushWallNeedsSides(s.game)) {
                auto solid = [&](int direction) {
                    uint32_t side = step(s, wall, direction);
                    return side == noCell || s.base[side] == Base::Solid ||
                           s.base[side] == Base::PushWall;
                };
                if (!(solid(East) && solid(West)) && !(solid(North) && solid(South)))
                    cellFinding(wall, "the push wall at " + at(wall) +
                                          " has no solid cells on both sides along either "
                                          "axis: the game stops when it moves");
            }
        }
        if (!wolf)
            return;
        for (uint32_t cell : s.notable)
            if (s.objectRules[cell]->role == ObjectRole::PushWall && s.base[cell] != Base::PushWall)
                cellFinding(cell, "a push-wall mark at " + at(cell) +
                                      " is on no wall: it counts as a secret no one can find");
    }

    void checkDoorsAndLinks() {
        for (uint32_t cell : s.notable) {
            const MapRule& map = s.mapRules[cell];
            if (map.role == MapRole::Door && s.doorRules[cell].never) {
                bool faced = false;
                for (int direction = 0; direction < 4; direction++) {
                    uint32_t side = step(s, cell, direction);
                    faced = faced || (side != noCell && all.is(side, Reached));
                }
                if (faced)
                    cellFinding(cell, "the door at " + at(cell) +
                                          " needs a key that no item gives: it never opens");
            }
            if (map.role == MapRole::DoorTrigger || map.role == MapRole::SmartTrigger) {
                uint32_t target = s.triggerTarget[cell];
                if (target == noCell)
                    cellFinding(cell, "the trigger at " + at(cell) + " names no cell");
                else if (s.mapRules[target].role != MapRole::Door) {
                    if (s.game == GameId::PlanetStrike)
                        notModelled(
                            "what a trigger does to a target other than a door "
                            "(switches, actors)");
                    else
                        cellFinding(cell, "the door trigger at " + at(cell) + " names " +
                                              at(target) + ", which holds no door");
                }
            }
            if (map.role == MapRole::TeleporterWall)
                notModelled(
                    "how a teleporter wall is used: it is taken as used from any cell "
                    "beside it");
            if (map.role == MapRole::TeleporterWall) {
                uint16_t right = columnOf(s, cell) + 1 < s.width ? objectAt(s, cell + 1) : 0;
                TeleportTarget target = teleportTarget(objectAt(s, cell), right, s.width, s.height);
                if (!target.toFloor && !target.toCell)
                    cellFinding(cell, "the teleporter at " + at(cell) + " leads to no cell");
                else if (target.toCell) {
                    uint32_t to = target.row * s.width + target.column;
                    if (s.base[to] != Base::Open)
                        cellFinding(cell, "the teleporter at " + at(cell) + " leads to " + at(to) +
                                              ", which is not walkable");
                }
            }
            if (map.role == MapRole::SwitchWall)
                checkSwitch(cell);
        }
    }

    void checkSwitch(uint32_t cell) {
        uint16_t right = columnOf(s, cell) + 1 < s.width ? objectAt(s, cell + 1) : 0;
        SwitchTarget target = switchTarget(s.game, mapAt(s, cell), objectAt(s, cell), right,
                                           s.width, s.height, s.floor);
        if (target.otherFloor) {
            notModelled("barrier switches that work another floor's barriers");
            return;
        }
        if (!target.toCell)
            return;
        uint32_t to = target.row * s.width + target.column;
        if (s.barrierGroup[to] == noCell)
            cellFinding(cell, "the barrier switch at " + at(cell) + " names " + at(to) +
                                  ", which holds no barrier" +
                                  (s.game == GameId::PlanetStrike ? ": the game stops" : ""));
        else
            notModelled(
                "how a barrier switch is used: it is taken as used from any cell beside "
                "it, and its barriers as switched off once it is reached");
    }

    void checkBarriers() {
        if (s.timedBarriers)
            notModelled("barriers that rise and sink by themselves are taken as passable");
        if (s.game != GameId::AliensOfGold)
            return;
        std::vector<uint8_t> switched(s.groupCells.size(), 0);
        for (uint32_t cell : s.notable)
            if (s.switchGroup[cell] != noCell)
                switched[s.switchGroup[cell]] = 1;
        for (uint8_t worked : switched)
            if (!worked) {
                notModelled(
                    "barriers that no switch of this floor works are taken as switched "
                    "on (a switch on another floor may work them)");
                return;
            }
    }

    void checkThings() {
        bool wolf = !countsPointsAndInformants(s.game);
        unsigned secretTreasure = 0, lostTreasure = 0, ghosts = 0;
        bool droppedKey = false;
        for (uint32_t cell : s.notable) {
            const ObjectRule& object = *s.objectRules[cell];
            bool treasure = object.role == ObjectRole::Treasure ||
                            (object.role == ObjectRole::Crate && object.treasureInside);
            if (treasure && all.is(cell, Reached) && !keys.is(cell, Reached))
                secretTreasure++;
            if (treasure && !all.is(cell, Reached))
                lostTreasure++;
            if (object.role == ObjectRole::Actor && (object.flags & SpawnsNothing))
                cellFinding(cell, "a standing dog at " + at(cell) +
                                      " places nothing (it changes the enemy placed before it)");
            if (object.role == ObjectRole::Enemy && (object.flags & Ghost))
                ghosts++;
            if (s.keyAt[cell] >= 0 && object.role != ObjectRole::Key &&
                object.role != ObjectRole::Crate)
                droppedKey = true;
        }
        if (secretTreasure > 0)
            levelFinding(plural(secretTreasure, "treasure item", "treasure items") +
                         " only behind push walls");
        if (lostTreasure > 0)
            levelFinding(plural(lostTreasure, "treasure item is", "treasure items are") +
                         " unreachable");
        if (wolf && ghosts > 0)
            levelFinding(plural(ghosts, "ghost", "ghosts") +
                         " cannot be shot: 100 % kills is out of reach");
        if (droppedKey)
            notModelled("enemies move: a key an enemy drops is taken where the enemy is placed");
    }

    void countTotals() {
        bool wolf = !countsPointsAndInformants(s.game);
        uint64_t kills = 0, killsIn = 0, treasure = 0, treasureIn = 0, secrets = 0, secretsIn = 0;
        uint64_t enemies = 0, enemiesIn = 0, chance = 0, chanceIn = 0, points = 0, pointsIn = 0;
        for (uint32_t cell : s.notable) {
            const ObjectRule& object = *s.objectRules[cell];
            bool in = all.is(cell, Reached);
            if (object.role == ObjectRole::PushWall) {
                secrets++;
                secretsIn += all.is(cell, Pushed);
            }
            if (object.role == ObjectRole::Treasure ||
                (object.role == ObjectRole::Crate && object.treasureInside)) {
                treasure++;
                treasureIn += in;
                points += object.points;
                pointsIn += in ? object.points : 0;
            }
            if (!enemyPlaced(s, cell))
                continue;
            kills++;
            killsIn += in;
            bool neverInformant =
                s.game == GameId::PlanetStrike && (mapAt(s, cell) == 77 || mapAt(s, cell) == 79);
            if ((object.flags & Informant) && !neverInformant) {
                chance++;
                chanceIn += in;
            } else {
                enemies++;
                enemiesIn += in;
                points += object.points;
                pointsIn += in ? object.points : 0;
            }
        }
        if (wolf) {
            reach.totals.push_back({"kills", kills, kills, killsIn, killsIn});
            reach.totals.push_back({"treasure", treasure, treasure, treasureIn, treasureIn});
            reach.totals.push_back({"secrets", secrets, secrets, secretsIn, secretsIn});
            return;
        }
        // A Bio-Tech that the coin makes no informant is an enemy worth 500.
        reach.totals.push_back(
            {"enemies", enemies, enemies + chance, enemiesIn, enemiesIn + chanceIn});
        reach.totals.push_back(
            {"points", points, points + 500 * chance, pointsIn, pointsIn + 500 * chanceIn});
        reach.totals.push_back({"informants", 0, chance, 0, chanceIn});
        if (enemies + chance > 255 || chance > 255)
            levelFinding("more than 255 enemies or informants: the game's counters wrap");
    }

    void sortFindings() {
        std::stable_sort(reach.findings.begin(), reach.findings.end(),
                         [](const ReachFinding& a, const ReachFinding& b) {
                             if (a.hasCell != b.hasCell)
                                 return !a.hasCell;
                             if (a.row != b.row)
                                 return a.row < b.row;
                             return a.column < b.column;
                         });
    }

    Reach run() {
        reach.skill = s.skill;
        drawRows();
        checkStarts();
        checkKeys();
        checkExits();
        checkPushWalls();
        checkDoorsAndLinks();
        checkBarriers();
        checkThings();
        countTotals();
        sortFindings();
        return std::move(reach);
    }
};

}  // namespace

std::string cellAddress(unsigned column, unsigned row) {
    char text[24];
    std::snprintf(text, sizeof text, "%02x,%02x", column, row);
    return text;
}

Reach analyseReach(const ReachLevel& level, Skill skill) {
    Setup setup = readLevel(level, skill);
    Floods floods;
    Analysis analysis(setup, floods);
    return analysis.run();
}

std::vector<Reach> analyseReachAllSkills(const ReachLevel& level) {
    std::vector<Reach> reaches;
    Setup setup = readLevel(level, Skill::Easy);
    Floods floods;
    for (Skill skill : {Skill::Easy, Skill::Medium, Skill::Hard}) {
        if (!reaches.empty() && samePlacements(setup, setup.skill, skill)) {
            reaches.push_back(reaches.back());
            reaches.back().skill = skill;
            continue;
        }
        if (!changeSkill(setup, skill))
            floods = Floods{};
        Analysis analysis(setup, floods);
        reaches.push_back(analysis.run());
    }
    return reaches;
}
