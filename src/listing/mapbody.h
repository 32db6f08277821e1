// mapbody.h: inside the listing module (and its benchmarks): one map file,
// its body of one line per map row, and what the page layout needs to know
// of its cells.
#ifndef PLANSCAN_LISTING_MAPBODY_H
#define PLANSCAN_LISTING_MAPBODY_H

#include "config.h"
#include "gamedata.h"
#include "listing.h"
#include "textfile.h"

// Which planes one map file shows.
enum View : int {
    MapOnly,      // the map plane alone (file B)
    ObjectsOnly,  // the object plane alone (file C)
    Combined,     // the objects laid over the map (file A, and map type 0)
};

// True for the hex dumps (map types 2 and 3), whose cells are hex numbers.
bool isHexMapType(MapType mapType);

// Characters that one map cell takes.
int cellWidth(const ListingSettings& settings);

// Writes one map file of the view of the level: title, scales and body.
// Fails with MapFileOpen (soft; also when fileName is one of inputs) or
// MapFileWrite (fatal).
Failure writeMapFile(View view, const std::string& fileName, const RunInputs& inputs,
                     const LevelData& levelData, const SymbolTables& tables,
                     const ListingSettings& settings, int episode, int level);

// Writes every body line (row labels and cell texts) of the view of the level.
void writeMapBody(View view, TextFile& file, const LevelData& levelData,
                  const SymbolTables& tables, const ListingSettings& settings);

#endif
