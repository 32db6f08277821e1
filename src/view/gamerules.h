// gamerules.h: what the values of a level's planes mean for moving through
// it and for the game's own totals, game by game: which map values are walls,
// floors, doors and exits, which object values block, are player starts,
// keys, enemies (and at which skills they are placed), treasure, informants,
// and how the data words of a few cells name another cell or a floor. These
// are the games' facts, kept as tables here, not the user's configuration.
#ifndef PLANSCAN_VIEW_GAMERULES_H
#define PLANSCAN_VIEW_GAMERULES_H

#include <cstdint>

#include "gamedata.h"

// ---------------------------------------------------------------- skills

// The skills a reach is worked out for. The games have four (Wolfenstein
// 3-D, Spear) or more; the two lowest place the same things, and easy stands
// for both, as the inventory counts them.
enum class Skill { Easy, Medium, Hard };

// The skills at which an object is placed: the games keep copies of their
// enemies for the harder skills as values of their own.
enum class Tier : uint8_t { All, MediumAndHard, HardOnly };

bool placedAt(Tier tier, Skill skill);

// "easy", "medium" or "hard".
const char* skillName(Skill skill);

// ---------------------------------------------------------------- map plane

enum class MapRole : uint8_t {
    Solid,           // a wall, or a value that is one for want of a meaning
    Floor,           // walkable
    Door,            // see doorRule
    WinTile,         // walking onto it wins the game (Aliens of Gold, Planet Strike)
    DoorTrigger,     // walking onto it opens the door its object word names
    SmartTrigger,    // Planet Strike 159, 160: as a trigger, for doors; other targets differ
    SecretElevator,  // Wolfenstein 3-D 107: the elevator used from here is the secret exit
    ElevatorWall,    // a wall that takes the player to another floor when used
    TeleporterWall,  // Aliens of Gold, Planet Strike 32: to a floor or a cell (its object word)
    SwitchWall,      // a barrier switch
};

struct MapRule {
    MapRole role = MapRole::Solid;
    int area = -1;         // the area code of a floor; -1 none
    bool invalid = false;  // walkable, but its area lies out of the game's range
};

// The rule of a map value: one of a table that lasts as long as the program.
const MapRule& mapRule(GameId game, uint16_t value);

// Which side a one-way door opens from (Aliens of Gold, Planet Strike).
enum class OneWay : uint8_t { None, FromEast, FromWest, FromSouth, FromNorth };

struct DoorRule {
    int key = -1;        // the key or card that unlocks it; -1 none
    bool never = false;  // a lock no item opens (Wolfenstein 3-D 96 to 99)
    OneWay oneWay = OneWay::None;
};

// The door on a cell of map value mapValue (mapRule gives Door) with object
// word objectValue on the same cell.
DoorRule doorRule(GameId game, uint16_t mapValue, uint16_t objectValue);

// True when the game's elevator wall is used only while facing east or west.
bool elevatorNeedsEastOrWest(GameId game);

// ---------------------------------------------------------------- object plane

enum class ObjectRole : uint8_t {
    None,          // nothing, or nothing that matters for moving and counting
    PlayerStart,   // direction: 'N', 'E', 'S' or 'W'
    Key,           // a key or card lying loose
    Crate,         // a blastable crate, perhaps holding a card or treasure
    Treasure,      // counted: points (Aliens of Gold, Planet Strike) or treasure (Wolfenstein 3-D)
    Enemy,         // an actor the kill or enemy total may count
    Actor,         // an actor that counts nowhere (fixtures, Goldfire, plasma aliens)
    Blocking,      // a static that makes its cell solid for good
    Barrier,       // a barrier: solid while switched on
    PushWall,      // the wall on this cell can be pushed
    ExitTile,      // Wolfenstein 3-D 99: walking onto it ends the episode
    Detonator,     // Planet Strike 486
    SecurityCube,  // Planet Strike 177: destroyed, it unlocks the next floor
    Spear,         // Spear of Destiny 74: picking it up ends the level
};

// What an enemy does beyond being counted.
enum EnemyFlag : uint16_t {
    Counted = 1,    // adds 1 to the kill or enemy total when placed
    Informant = 2,  // a Bio-Tech: made an informant, or not, by a coin flip
    Sealed = 4,     // below its tier a solid decoration takes its place
    Egg = 8,  // below its tier, or with parameter 0xFAFF to its right, it is dead and uncounted
    EndsLevel = 16,       // its death ends the episode or the game
    DropsGold = 32,       // drops the gold key (Wolfenstein 3-D, Spear)
    Ghost = 64,           // counted but cannot be shot (Wolfenstein 3-D ghosts)
    SpawnsNothing = 128,  // Wolfenstein 3-D standing dogs: the value places nothing
    Goldfire = 256,       // Planet Strike 124: counted on floor 19 only
};

struct ObjectRule {
    ObjectRole role = ObjectRole::None;
    Tier tier = Tier::All;
    const char* name = "";  // what a finding calls it
    int key = -1;           // the key: of a Key, inside a Crate, dropped by an Enemy
    uint32_t points =
        0;               // a Treasure's or a counted Enemy's points (Aliens of Gold, Planet Strike)
    uint16_t flags = 0;  // EnemyFlag, for an Enemy
    bool treasureInside = false;  // a Crate holding treasure (points)
    bool timed = false;    // a Barrier that rises and sinks by itself when no switch reaches it
    char direction = ' ';  // a PlayerStart's facing
};

// The rule of an object value: one of a table that lasts as long as the
// program.
const ObjectRule& objectRule(GameId game, uint16_t value);

// Every value's rule of a game at once, the same rules as mapRule and
// objectRule give, for a reader of every cell of a level: the game is looked
// up once, then a table a cell.
struct GameRules {
    const MapRule* map;  // the rule of each map value below mapValues
    unsigned mapValues;
    const MapRule* unruledMap;  // the rule of every map value from mapValues up
    const ObjectRule* objects;  // the rule of each object value below objectValues
    unsigned objectValues;
    const ObjectRule* unruledObject;  // the rule of every object value from objectValues up

    const MapRule& mapRuleOf(uint16_t value) const {
        return value < mapValues ? map[value] : *unruledMap;
    }
    const ObjectRule& objectRuleOf(uint16_t value) const {
        return value < objectValues ? objects[value] : *unruledObject;
    }
};

// The rules of the game; they last as long as the program.
GameRules gameRules(GameId game);

// True when an object of this rule makes a push wall stop (an actor or a
// solid thing on the cell), at this skill.
bool stopsPushWall(const ObjectRule& rule, Skill skill);

// How far a push wall moves at most (cells), and whether it may move one
// cell further now and then (Wolfenstein 3-D's off-by-one).
int pushWallReach(GameId game);
bool pushWallMayOvershoot(GameId game);

// True when a push wall's own cell needs solid cells on both sides along one
// axis, or the game stops with an error when it moves.
bool pushWallNeedsSides(GameId game);

// ---------------------------------------------------------------- keys and totals

// The number of keys or cards the game knows (their indices 0..n-1).
int keyCount(GameId game);

// A key's name, lower case: "red access card", "gold key".
const char* keyName(GameId game, int key);

// The colour word of a door it locks: "red", "gold".
const char* keyColour(GameId game, int key);

// True when opening a door spends its key or card (Aliens of Gold, Planet Strike).
bool keysAreSpent(GameId game);

// True for the games whose totals are enemies, points and informants;
// false for those counting kills, treasure and secrets.
bool countsPointsAndInformants(GameId game);

// ---------------------------------------------------------------- data words

// A coordinate word (x << 8) | y naming a cell of a width x height level.
// Returns false when the word names none.
bool decodeCellWord(uint16_t word, unsigned width, unsigned height, unsigned& column,
                    unsigned& row);

// A teleporter wall's target, from the object word on it and the word to its
// right (read in its place when the word on it is 0xF5nn).
struct TeleportTarget {
    bool toFloor = false;  // to floor `floor`; else to the cell
    int floor = -1;
    bool toCell = false;
    unsigned column = 0;
    unsigned row = 0;
};

TeleportTarget teleportTarget(uint16_t word, uint16_t wordToTheRight, unsigned width,
                              unsigned height);

// The barrier a barrier switch wall (map value switchValue) works, from the
// object word on it and the word to its right. Aliens of Gold: 0xF8LL on the
// switch, the barrier's cell to its right, on floor LL (0xFF: this floor);
// Planet Strike: the barrier's cell on the switch, on this floor, the switch
// starting off when its value is 57.
struct SwitchTarget {
    bool toCell = false;      // a cell of this level
    bool otherFloor = false;  // a barrier of another floor
    unsigned column = 0;
    unsigned row = 0;
    bool startsOff = false;  // the barriers begin switched off
};

SwitchTarget switchTarget(GameId game, uint16_t switchValue, uint16_t word, uint16_t wordToTheRight,
                          unsigned width, unsigned height, int floor);

#endif
