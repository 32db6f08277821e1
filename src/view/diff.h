// diff.h: two versions of a game compared level by level, and the text and
// JSON that say what changed. Levels are matched by their slot (episode and
// level) and compared cell by cell after expansion, so how either version
// stores its planes never matters; changes are told by what the cells are,
// in the words of each version's own configuration.
#ifndef PLANSCAN_DIFF_H
#define PLANSCAN_DIFF_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw.h"
#include "model.h"
#include "releases.h"

// What became of a level.
enum class LevelStatus {
    Same,      // the same name, size and cells
    Changed,   // some cells changed (or only its name)
    Replaced,  // more than half of its cells changed, or its size did
    Added,     // in the new version only
    Removed,   // in the old version only
    Damaged,   // did not read on one side or both: not compared
};

// "same", "changed", "replaced", "added", "removed", "damaged".
const char* levelStatusName(LevelStatus status);

// One cell whose value changed.
struct CellChange {
    unsigned column = 0;
    unsigned row = 0;
    Plane plane = Plane::Map;
    uint16_t oldValue = 0;
    uint16_t newValue = 0;
    // A floor whose area code alone changed, as every cell of its code did
    // (see AreaRenumbering).
    bool renumbered = false;
};

// What a change of an object cell is.
enum class ChangeKind {
    Changed,  // one value for another
    Added,    // an object where there was none (value 0)
    Removed,  // none where there was one
};

// The cells of one plane that changed alike: from a thing of one label to
// one of another. Labels are the group's description from each version's
// configuration, with the value for values of no meaning and the area code
// for floors that carry one ("Floor (area code 5)").
struct ChangeGroup {
    Plane plane = Plane::Map;
    ChangeKind kind = ChangeKind::Changed;
    std::string oldLabel;  // "" for an added object
    std::string newLabel;  // "" for a removed object
    unsigned cells = 0;
};

// One area code renumbered: every cell of oldCode in the old version holds
// the same kind of floor with newCode in the new one, and every cell of
// newCode there had oldCode. Such cells are noise, told in one line.
struct AreaRenumbering {
    int oldCode = 0;
    int newCode = 0;
    unsigned cells = 0;
};

// How many of a thing a level holds at the easy, medium and hard skills.
struct InventoryCounts {
    bool present = false;
    unsigned easy = 0;
    unsigned medium = 0;
    unsigned hard = 0;
};

// A thing whose count in the level changed.
struct InventoryChange {
    std::string thing;
    bool byDifficulty = false;  // its counts differ by skill on either side
    InventoryCounts before;
    InventoryCounts after;
};

// One slot compared: what became of its level and how many of its cells
// changed. What the changes are, cell by cell and by group, is made only
// where an output asks for it (levelChanges, markedCells).
struct LevelDiff {
    int episode = 1;
    int level = 0;
    const ViewLevel* before = nullptr;  // nullptr: the old version has no level here
    const ViewLevel* after = nullptr;   // nullptr: the new version has none
    LevelStatus status = LevelStatus::Same;
    bool renamed = false;
    unsigned mapChanged = 0;     // map cells of another value, renumbered ones included
    unsigned mapRenumbered = 0;  // of them, floors whose area code was renumbered
    unsigned objectsChanged = 0;
    unsigned objectsAdded = 0;
    unsigned objectsRemoved = 0;
    std::vector<AreaRenumbering> renumbering;  // the codes renumbered as a whole, by old code
};

// Each version's words for its values (diff.cpp), kept for the details.
struct DiffWords;

// Every slot that either version holds a level in, by episode and level.
struct GameDiff {
    std::vector<LevelDiff> levels;
    const ViewGame* before = nullptr;  // the games compared
    const ViewGame* after = nullptr;
    std::shared_ptr<const DiffWords> words;

    bool differ() const;   // some level is not the same
    bool damaged() const;  // some level did not read on one side or both
};

// Compares the levels of two games, loaded with their own configurations;
// both must outlive the comparison. A level is replaced when more than half
// of its cells changed (floors whose area codes were renumbered not counted)
// or its size did.
GameDiff diffGames(const ViewGame& before, const ViewGame& after);

// What changed in a level that was compared cell by cell (both versions
// read, of one size: the same, changed or replaced in place); empty for any
// other level. Made anew at each call, from the two levels' cells.
struct LevelChanges {
    std::vector<CellChange> cells;  // every changed cell, row by row, map before objects
    // Map changes by count, then the objects added, removed and changed, each
    // by count; alike counts in the order of their first cell.
    std::vector<ChangeGroup> groups;
    std::vector<InventoryChange> inventory;  // the things whose counts changed
};
LevelChanges levelChanges(const GameDiff& diff, const LevelDiff& level);

// What a changed cell of the new version is, as an image marks it.
enum class CellMark {
    Added,    // an object where the old version had none, the map cell as it was
    Removed,  // no object where the old version had one, the map cell as it was
    Changed,  // any other change (area codes renumbered as a whole are none)
};

// Colours of the marks: clear on the walls, floors and markers of a plan.
inline constexpr uint32_t addedMarkColour = 0x00C853;
inline constexpr uint32_t removedMarkColour = 0xFF1744;
inline constexpr uint32_t changedMarkColour = 0xFFB300;

// The cells of a level compared cell by cell (changed or replaced in place),
// by position, with their mark; row after row.
struct MarkedCell {
    unsigned column = 0;
    unsigned row = 0;
    CellMark mark = CellMark::Changed;
};
std::vector<MarkedCell> markedCells(const GameDiff& diff, const LevelDiff& level);

// Marks the cells on an image of level (of the new version, game) drawn as
// drawing says: an outline max(1, s / 6) pixels wide in the mark's colour
// inside the cell, and for a removed object, from 6 pixels a cell, a cross
// as well.
void markCells(Image& image, const ViewGame& game, const ViewLevel& level,
               const std::vector<MarkedCell>& cells, const Drawing& drawing);

// What the two versions are, beside the comparison.
struct DiffSide {
    const ViewGame* game = nullptr;
    ReleaseMatch release;
};

// The text of a comparison: a line naming each version and the release its
// levels match, one block for each level that is not the same, then the
// number of levels that are.
std::string diffText(const DiffSide& before, const DiffSide& after, const GameDiff& diff);

// The page of a comparison: the page of the new version (every episode),
// its data holding "diff": the old version's title and release, the levels
// it has that the new one has not, and for each level of the page its
// status, its changed cells as [column, row, mark] (mark 0 added, 1 removed,
// 2 changed, as CellMark) and, where its size is the same, the old planes
// (encoded as the page's planes are), for the page to show in its place.
std::string buildDiffPage(const DiffSide& before, const DiffSide& after, const GameDiff& diff);

// The --json text of a comparison: {"old", "new", "differ", "levels"}, each
// level with its status, counts, change groups and every changed cell.
std::string diffJson(const DiffSide& before, const DiffSide& after, const GameDiff& diff);

#endif
