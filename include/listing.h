// listing.h: the map files of one level, their page layout and the text of
// every map cell.
#ifndef PLANSCAN_LISTING_H
#define PLANSCAN_LISTING_H

#include <cstdint>
#include <memory>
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

// The rules of the map files of a run: what each value shows in each file,
// worked out once from the configuration and the settings, then read by
// every level's files. Their layout is the listing's own.
struct ListingRules;
struct ListingRulesDeleter {
    void operator()(ListingRules* rules) const;
};
using ListingRulesHandle = std::unique_ptr<ListingRules, ListingRulesDeleter>;

// Works out the rules for the tables and settings (only the files and the
// map kind that the settings write). Never fails.
ListingRulesHandle prepareListingRules(const SymbolTables& tables, const ListingSettings& settings);

// Writes the map files of the level held in levelData (level 0..10 of
// episode) in the order A, B, C. Fails with MapFileOpen (soft: the level's
// later files are not written; also for a map file that is one of inputs)
// or with MapFileWrite (fatal) when a file could not be written whole.
Failure writeLevelMaps(const ListingRules& rules, const LevelData& levelData, int episode,
                       int level, const LevelFileNames& names, const RunInputs& inputs);

#endif
