// listing.h: the map files of one level, their page layout and the text of
// every map cell.
#ifndef PLANSCAN_LISTING_H
#define PLANSCAN_LISTING_H

#include <cstdint>
#include <string>

#include "config.h"
#include "failure.h"
#include "gamedata.h"
#include "textfile.h"

// The map type chosen with /T.
enum MapType : int16_t {
    SymbolicSingle = 0,  // one symbolic file, objects over the map
    SymbolicSet = 1,     // three symbolic files
    FullHex = 2,         // three full hex dumps
    PartialHex = 3,      // three hex dumps without walls, floors and zeros
};

// Which objects a map shows (/O-, /O1, /O2).
enum ObjectMode : int16_t {
    ObjectsSuppressed = 0,
    AllObjects = 1,
    NonTrivialObjects = 2,
};

// What decides the look of a listing.
struct ListingSettings {
    MapType mapType = SymbolicSingle;
    ObjectMode objectMode = NonTrivialObjects;
    bool showEnemies = true;  // enemies stay when objects are suppressed (map type 0)
    bool twoChar = false;     // two characters per symbolic cell
    bool xScale = true;       // column scale above and below each map
    bool yScale = true;       // row labels on each map
};

// The names of a level's map files: only combined on map type 0, else the
// Combined, MapOnly and ObjectsOnly files (A, B, C).
struct LevelFileNames {
    std::string combined;
    std::string mapOnly;
    std::string objectsOnly;
};

// The names of level (0..10) of episode for the map type: PSCN<g>.L<nn> on
// map type 0, else PSCN<g>L<nn>.T<t>A, B and C.
LevelFileNames nameLevelFiles(int episode, int level, MapType mapType);

// ---------------------------------------------------------------- the rules of a run

// Slots of the rule tables: one for each value 0 to 511, and one that every
// larger value shares (such a value has no group).
inline constexpr int valueSlots = valueCount + 1;

// What each value shows in one view of the map files: file A (objects over
// the map), B (the map alone) or C (the objects alone).
struct ViewRules {
    // Symbolic maps (types 0 and 1). A cell shows objectText when objectShows
    // is set for its object, else mapText for its map value. Each text is the
    // symbol and a blank that the next cell overwrites, or the symbol pair.
    char mapText[valueSlots][2];     // blanks on file C
    char objectText[valueSlots][2];  // blanks for a hidden object
    bool objectShows[valueSlots];
    // Hex maps (types 2 and 3), values 0 to 511: the five characters of a
    // cell, "%4x " or five blanks for a value that map type 3 leaves out, and
    // three spare bytes so that a cell is one 8-byte copy.
    char mapHex[valueCount][8];
    char objectHex[valueCount][8];
};

// The rules of the map files of a run, worked out once from the
// configuration and the settings, then read by every level's files.
struct ListingRules {
    ListingSettings settings;
    ViewRules views[3];  // by view: [0] file B, [1] file C, [2] file A
};

// Works out the rules for the tables and settings (only the views and the
// map kind that the settings write). Never fails.
void prepareListingRules(ListingRules& rules, const SymbolTables& tables,
                         const ListingSettings& settings);

// Writes the map files of the level held in levelData (level 0..10 of
// episode) in the order A, B, C. Fails with MapFileOpen (soft: the level's
// later files are not written; also for a map file that is one of inputs)
// or with MapFileWrite (fatal) when a file could not be written whole.
Failure writeLevelMaps(const ListingRules& rules, const LevelData& levelData, int episode,
                       int level, const LevelFileNames& names, const RunInputs& inputs);

#endif
