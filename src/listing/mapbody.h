// mapbody.h: inside the listing module: the rules that choose the text of
// every map cell, and the body of a map file, one line per map row.
#ifndef PLANSCAN_LISTING_MAPBODY_H
#define PLANSCAN_LISTING_MAPBODY_H

#include "config.h"
#include "gamedata.h"
#include "listing.h"
#include "textfile.h"

// Which planes one map file shows; the index of its rules in ListingRules.
enum MapView : int {
    MapOnly = 0,      // the map plane alone (file B)
    ObjectsOnly = 1,  // the object plane alone (file C)
    Combined = 2,     // the objects laid over the map (file A, and map type 0)
};

// Slots of the rule tables: one for each value 0 to 511, and one that every
// larger value shares (such a value has no group).
inline constexpr int valueSlots = valueCount + 1;

// What each value shows in one view.
struct ViewRules {
    // Symbolic maps (types 0 and 1). A cell shows objectText when objectShows
    // is set for its object (never for the slot of the values above 511),
    // else mapText for its map value. Each text is the symbol pair, or the
    // symbol and a blank, of which a cell of one character takes the first.
    char mapText[valueSlots][2];     // blanks on file C
    char objectText[valueSlots][2];  // blanks for a hidden object and above 511
    bool objectShows[valueSlots];
    // Hex maps (types 2 and 3), values 0 to 511: the five characters of a
    // cell, "%4x " or five blanks for a value that map type 3 leaves out.
    char mapHex[valueCount][5];
    char objectHex[valueCount][5];
};

struct ListingRules {
    ListingSettings settings;
    ViewRules views[3];  // by MapView
};

// True for the hex dumps (map types 2 and 3), whose cells are hex numbers.
bool isHexMapType(MapType mapType);

// Characters that one map cell takes.
int cellWidth(const ListingSettings& settings);

// Fills the views of rules that its settings write, from the tables.
void prepareViews(ListingRules& rules, const SymbolTables& tables);

// Writes every body line (row labels and cell texts) of the view of the level.
void writeMapBody(MapView view, TextFile& file, const LevelData& levelData,
                  const ListingRules& rules);

#endif
