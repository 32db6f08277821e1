// mapbody.h: inside the listing module (and its benchmarks): one map file,
// its body of one line per map row, and what the page layout needs to know
// of its cells.
#ifndef PLANSCAN_LISTING_MAPBODY_H
#define PLANSCAN_LISTING_MAPBODY_H

#include <string>

#include "config.h"
#include "gamedata.h"
#include "listing.h"
#include "textfile.h"

// Which planes one map file shows; the index of its rules in ListingRules.
enum View : int {
    MapOnly = 0,      // the map plane alone (file B)
    ObjectsOnly = 1,  // the object plane alone (file C)
    Combined = 2,     // the objects laid over the map (file A, and map type 0)
};

// True for the hex dumps (map types 2 and 3), whose cells are hex numbers.
bool isHexMapType(MapType mapType);

// Characters that one map cell takes.
int cellWidth(const ListingSettings& settings);

// The lines above and below the body, the same in all files of a level: the
// title, and the column scales when the settings show them.
struct PageFrame {
    std::string top;     // the blank line, the title, the blank line, the scale and a blank line
    std::string bottom;  // a blank line and the scale
};

// The frame of the pages of a level (level 0..10 of episode).
PageFrame framePage(const LevelHeader& header, const ListingSettings& settings, int episode,
                    int level);

// Writes one map file of the view of the level: the frame around the body.
// Fails with MapFileOpen (soft; also when fileName is one of inputs) or
// MapFileWrite (fatal).
Failure writeFramedFile(View view, const std::string& fileName, const RunInputs& inputs,
                        const PageFrame& frame, const LevelData& levelData,
                        const ListingRules& rules);

// Writes one map file of the view of the level with a frame of its own.
Failure writeMapFile(View view, const std::string& fileName, const RunInputs& inputs,
                     const LevelData& levelData, const ListingRules& rules, int episode, int level);

// Writes every body line (row labels and cell texts) of the view of the level.
void writeMapBody(View view, TextFile& file, const LevelData& levelData, const ListingRules& rules);

#endif
