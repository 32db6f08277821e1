// shapedlevel.h: levels generated in the shape of the game's own floors, for
// the tests and benchmarks of planscan-view: 64 x 64 cells, rooms of area
// floors walled apart, doors between them, an elevator, a hidden room,
// enemies, items, decorations and the code words the game keeps in its
// object plane. The same seed gives the same level on every machine.
#ifndef PLANSCAN_SHAPEDLEVEL_H
#define PLANSCAN_SHAPEDLEVEL_H

#include <cstdint>
#include <string>
#include <vector>

#include "gamewriter.h"

// A cell of a shaped level and what it holds.
struct ShapedMark {
    std::string what;  // e.g. "wall", "enemy"
    int x = 0;         // column
    int y = 0;         // row
    uint16_t mapValue = 0;
    uint16_t objectValue = 0;
};

// One of each kind of cell the level holds, found in every level:
//   wall, floor, hidden-floor, door, elevator-door, elevator-panel, enemy,
//   item, key, trivial, code (a word above 1ff), and with plant set also
//   unknown-map and unknown-object (values that the shipped configuration
//   gives no meaning: map 040, object 00A).
struct ShapedLevel {
    FixtureLevel level;
    std::vector<ShapedMark> marks;
};

ShapedLevel shapedLevel(uint64_t seed, const std::string& name, bool plant);

// The mark of the given kind; the first one when there are several.
const ShapedMark& markOf(const ShapedLevel& level, const std::string& what);

#endif
