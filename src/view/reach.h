// reach.h: what a player can reach on a level, at one skill. From the player
// start the player walks, opens doors (locked ones once their key or card
// has been reached), pushes walls as the game moves them, takes teleporters
// and door triggers; what that reaches, what it does not, the exits and what
// they need, and the game's own totals for 100 %, with how much of each lies
// within reach. A plain function of the level and its game's rules
// (gamerules.h); it never prints and never fails.
#ifndef PLANSCAN_VIEW_REACH_H
#define PLANSCAN_VIEW_REACH_H

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata.h"
#include "gamerules.h"

// A level as the analysis reads it. The planes hold width x height cells,
// row after row; either may be nullptr when width x height is 0.
struct ReachLevel {
    GameId game = GameId::AliensOfGold;
    unsigned width = 0;
    unsigned height = 0;
    const uint16_t* mapPlane = nullptr;
    const uint16_t* objectPlane = nullptr;
    // The level's floor (its number within its episode), where the rules
    // depend on it: the red card to the next floor (Aliens of Gold), the
    // security cube and Goldfire (Planet Strike). -1 when unknown.
    int floor = -1;
};

// Something a designer or a player would want to know: a thing out of
// reach, an exit that needs what cannot be had, a total that cannot be met.
struct ReachFinding {
    bool hasCell = false;  // false: about the whole level
    unsigned column = 0;
    unsigned row = 0;
    std::string text;  // cells in it as the page addresses them: "2a,07"
};

// One of the game's totals for 100 %. Where chance decides it (Bio-Techs
// made informants by a coin flip), min and max differ.
struct ReachTotal {
    std::string name;  // "kills", "treasure", "secrets"; "enemies", "points", "informants"
    uint64_t min = 0;
    uint64_t max = 0;
    uint64_t reachableMin = 0;  // of it, within reach
    uint64_t reachableMax = 0;
    bool ranged() const { return min != max || reachableMin != reachableMax; }
};

// A way off the level.
struct ReachExit {
    unsigned column = 0;
    unsigned row = 0;
    std::string kind;                // "elevator", "secret elevator", "win tile", ...
    bool reachable = false;          // used with what the level gives
    std::vector<std::string> needs;  // "the red access card", "a push wall", ...
};

struct Reach {
    Skill skill = Skill::Easy;
    // One string per row, one letter per cell: 'o' reached with no key or
    // card, 'k' reached only after one, 's' only through a push wall, 'u'
    // walkable but never reached, '#' not walkable (walls, solid objects).
    std::vector<std::string> rows;
    std::vector<ReachFinding> findings;    // the whole level's first, then by row and column
    std::vector<ReachExit> exits;          // by row and column
    std::vector<ReachTotal> totals;        // in the game's own order
    std::vector<std::string> notModelled;  // what this level depends on that is not followed
};

// The reach of a level at a skill.
Reach analyseReach(const ReachLevel& level, Skill skill);

// The reach of a level at each skill, easy, medium and hard, in that order:
// the same as analyseReach at each. What does not depend on the skill is
// worked out once; a skill that places every object as the one before it
// takes that one's reach, and one at which the level is walked alike (no
// object placed or not seals its cell, drops a key or stops a push wall)
// that one's floods.
std::vector<Reach> analyseReachAllSkills(const ReachLevel& level);

// A cell as the page addresses it: hex column and row, two digits each.
std::string cellAddress(unsigned column, unsigned row);

#endif
