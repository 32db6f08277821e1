// inventory.h: what a level holds, thing by thing, the way a wiki gives it.
#ifndef PLANSCAN_VIEW_INVENTORY_H
#define PLANSCAN_VIEW_INVENTORY_H

#include <string>
#include <vector>

#include "model.h"

// How hard a game must be for a group's things to be placed. The game keeps
// copies of its enemies for its harder skills as values of their own; the
// shipped configuration gives each copy its group, marked at the end of its
// description: "(medium, hard)" or "(hard only)".
enum class Difficulty { Every, MediumAndHard, HardOnly };

// What a group's description says of it: the difficulty, and the name of
// the thing without the mark (the same for the copies of one enemy).
Difficulty groupDifficulty(const std::string& description, std::string& thing);

// One row of an inventory: a thing (the object groups of one name) and how
// many of it a player meets at each skill. The two lowest skills place the
// same things; "easy" counts them.
struct InventoryRow {
    std::string thing;          // the groups' name, without the difficulty mark
    std::vector<int> groups;    // the object groups counted, ascending
    bool byDifficulty = false;  // some of its groups are for harder skills only
    unsigned easy = 0;
    unsigned medium = 0;
    unsigned hard = 0;
};

// The things on the given levels, in the order of their first group; groups
// of no meaning and words above 1ff are left out (they are problems and
// data words, not things).
std::vector<InventoryRow> inventoryOf(const ViewGame& game,
                                      const std::vector<const ViewLevel*>& levels);

#endif
