// listing.h: the map files of one level, their page layout and the text of
// every map cell.
#ifndef PLANSCAN_LISTING_H
#define PLANSCAN_LISTING_H

#include <cstdint>
#include <string>

#include "textfile.h"

// The map type chosen with /T.
enum MapType : int16_t {
    SymbolicSingle = 0,  // one symbolic file, objects over the map
    SymbolicSet = 1,     // three symbolic files
    FullHex = 2,         // three full hex dumps
    PartialHex = 3,      // three hex dumps without walls, floors and zeros
};

// Which planes one map file shows.
enum View : int {
    MapOnly,      // the map plane alone (file B)
    ObjectsOnly,  // the object plane alone (file C)
    Combined,     // the objects laid over the map (file A, and map type 0)
};

// Reads level l (0..10) and writes its map files: only combinedName on map
// type 0, else the Combined, MapOnly and ObjectsOnly files in that order.
// Returns 0 when every file was written, 1 after a failed read or open.
int writeLevelMaps(int level, const std::string& combinedName, const std::string& mapName,
                   const std::string& objectsName);

// Writes one map file of the level in levelData; plane is the plane the view
// reads cell by cell. Returns 0, or 1 when the file cannot be opened.
int writeMapFile(View view, int level, const std::string& fileName, const uint16_t* plane);

// Writes the 1 to 4 lines of the column scale for a map of width cells.
void writeXScale(TextFile& file, uint16_t width, int mapType);

// Writes every body line (row labels and cell texts) of the view.
void writeMapBody(View view, TextFile& file, const uint16_t* plane);

// Characters that one map cell takes on the current map type.
int cellWidth();

// True for the hex dumps (map types 2 and 3), whose cells are hex numbers.
bool isHexMapType(int mapType);

#endif
