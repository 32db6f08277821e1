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

// Reads level (0..10) of episode into levelData and writes its map files in
// the order A, B, C. Soft failures end the level's files: the failures of
// readLevel, and MapFileOpen (also for a map file that is one of inputs).
// Fatal: a plane block that cannot be read, and MapFileWrite when a file
// could not be written whole.
Failure writeLevelMaps(const MapHeader& header, const DataFile& dataFile,
                       const SymbolTables& tables, const ListingSettings& settings, int episode,
                       int level, const LevelFileNames& names, const RunInputs& inputs,
                       LevelData& levelData);

#endif
