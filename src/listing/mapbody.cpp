// mapbody.cpp: the body of a map file, one line per map row, and the rules
// that choose the text of every cell.
//
// The rules depend on a cell's values only through their groups, and the
// groups and settings do not change during a run, so what each value shows
// is worked out once per run and view (for the values 0 to 511, and once for
// all values above) and every cell then costs a table lookup.
#include <algorithm>
#include <cstring>

#include "mapbody.h"

namespace {

// ---------------------------------------------------------------- constants

// The slot that every value above 511 shares (valueSlot).
constexpr size_t highSlot = valueCount;

// Body lines are gathered in a buffer that stays in the cache and holds the
// whole body of a 64 x 64 map, even with symbol pairs, so that such a body
// reaches the file in one piece (a row that does not fit gets a buffer of
// its own).
constexpr size_t chunkBytes = 16384;

// Room for a row's labels and its line end.
constexpr size_t rowExtraBytes = 32;

// A value above 511 has no group, so it has type 0, which is neither a wall,
// a floor nor a trivial object: map type 3 never leaves it out, and the hex
// tables need no slot for it.
static_assert(wallType != 0 && floorType != 0 && trivialType != 0);

// ---------------------------------------------------------------- state

char chunk[chunkBytes];

// ---------------------------------------------------------------- rules

// Whether the object settings leave an object of a group of this type off
// the map.
bool isHiddenType(const ListingSettings& settings, int16_t type) {
    switch (settings.mapType) {
    case SymbolicSingle:
        if (settings.objectMode == NonTrivialObjects)
            return type == trivialType;
        if (settings.objectMode == ObjectsSuppressed)
            return !(type == enemyType && settings.showEnemies);
        return false;
    case SymbolicSet:
    case PartialHex: return settings.objectMode == NonTrivialObjects && type == trivialType;
    default: return false;
    }
}

// The symbol text of a group: its symbol pair, or its symbol and a blank
// that the next cell overwrites.
void setSymbol(char* text, const GroupRecord& group, bool twoChar) {
    text[0] = twoChar ? group.symbolPair[0] : group.symbol;
    text[1] = twoChar ? group.symbolPair[1] : ' ';
}

// "%4x ", or five blanks.
void setHexText(char* text, unsigned value, bool blank) {
    std::memset(text, ' ', 5);
    if (!blank)
        putHexRight(text, value, 4);
}

// Fills the rules of one view; a slot's value stands for its group (the
// last slot for any value above 511, which has none).
void prepareView(ViewRules& rules, MapView view, const SymbolTables& tables,
                 const ListingSettings& settings) {
    const bool hex = isHexMapType(settings.mapType);
    const bool partial = settings.mapType == PartialHex;
    const bool twoChar = settings.twoChar;
    const int16_t leftOutType = view == MapOnly ? wallType : floorType;
    // Only the types that the rules test can differ from the others.
    const bool hiddenTrivial = isHiddenType(settings, trivialType);
    const bool hiddenEnemy = isHiddenType(settings, enemyType);
    const bool hiddenOther = isHiddenType(settings, 0);
    for (size_t slot = 0; slot < valueSlots; slot++) {
        uint16_t value = static_cast<uint16_t>(slot);
        const GroupRecord& mapGroup = mapGroupOf(tables, value);
        const GroupRecord& objectGroup = objectGroupOf(tables, value);
        int16_t objectType = objectGroup.type;
        bool hidden = objectType == trivialType ? hiddenTrivial
                      : objectType == enemyType ? hiddenEnemy
                                                : hiddenOther;
        if (hex) {
            if (slot == highSlot)
                continue;
            setHexText(rules.mapHex[slot], value,
                       partial && (value == 0 || mapGroup.type == leftOutType));
            setHexText(rules.objectHex[slot], value, partial && (value == 0 || hidden));
            continue;
        }
        if (view == ObjectsOnly)
            std::memcpy(rules.mapText[slot], "  ", 2);
        else
            setSymbol(rules.mapText[slot], mapGroup, twoChar);
        if (hidden || slot == highSlot)
            std::memcpy(rules.objectText[slot], "  ", 2);
        else
            setSymbol(rules.objectText[slot], objectGroup, twoChar);
        // On Combined a 0 lets the map show through; ObjectsOnly shows it.
        // No value above 511 shows as an object.
        rules.objectShows[slot] = slot != highSlot && (view == ObjectsOnly ||
                                                       (view == Combined && value != 0 && !hidden));
    }
}

// Fills the rules of file B or C from those of file A, which differ only
// where the view itself matters: B shows no object, C shows every object
// over blanks, and on map type 3 B leaves out walls instead of floors.
void deriveView(ViewRules& rules, MapView view, const ViewRules& combined,
                const SymbolTables& tables, const ListingSettings& settings) {
    if (isHexMapType(settings.mapType)) {
        std::memcpy(rules.objectHex, combined.objectHex, sizeof rules.objectHex);
        if (view != MapOnly) {
            std::memcpy(rules.mapHex, combined.mapHex, sizeof rules.mapHex);
            return;
        }
        const bool partial = settings.mapType == PartialHex;
        for (size_t slot = 0; slot < valueCount; slot++) {
            uint16_t value = static_cast<uint16_t>(slot);
            setHexText(rules.mapHex[slot], value,
                       partial && (value == 0 || mapGroupOf(tables, value).type == wallType));
        }
        return;
    }
    std::memcpy(rules.objectText, combined.objectText, sizeof rules.objectText);
    if (view == MapOnly)
        std::memcpy(rules.mapText, combined.mapText, sizeof rules.mapText);
    else
        std::memset(rules.mapText, ' ', sizeof rules.mapText);
    std::fill_n(rules.objectShows, valueCount, view == ObjectsOnly);
    rules.objectShows[highSlot] = false;
}

// ---------------------------------------------------------------- cells

// The cells of one row, written at out; returns the end of what was written.
// Which function writes a body's rows is chosen once per body (cellWriter),
// so that the loop over a row's cells tests neither the view nor the width.
using CellWriter = char* (*)(char* __restrict out, const ViewRules& rules, bool& nextCovered,
                             const uint16_t* __restrict mapRow,
                             const uint16_t* __restrict objectRow, size_t width);

// The characters of one symbolic cell, copied as one piece.
template <size_t symbolWidth>
struct CellText {
    char bytes[symbolWidth];
};

// A skip run covers the cell holding an object value above 511 and the cell
// after it in row order (also across a row end): such values are
// parameters, and the game reads the next word as part of them. In a covered
// cell the object counts as absent, and a value there starts no run of its
// own. nextCovered carries the second cell of a run into the next row.

// The symbolic cells of file B: each cell's map value. symbolWidth is the
// characters of a cell (1, or 2 with symbol pairs).
template <size_t symbolWidth>
char* putMapCells(char* __restrict out, const ViewRules& rules, bool&,
                  const uint16_t* __restrict mapRow, const uint16_t* __restrict, size_t width) {
    for (size_t c = 0; c < width; c++, out += symbolWidth)
        std::memcpy(out, rules.mapText[valueSlot(mapRow[c])], symbolWidth);
    return out;
}

// The symbolic cells of file A (and of map type 0's file): a cell's object
// where the rules show it, else its map value. An object value above 511
// starts a skip run: that cell and the next show their map values.
template <size_t symbolWidth>
char* putObjectCells(char* __restrict out, const ViewRules& rules, bool& nextCovered,
                     const uint16_t* __restrict mapRow, const uint16_t* __restrict objectRow,
                     size_t width) {
    if (width == 0)
        return out;
    size_t c = 0;
    if (nextCovered) {
        std::memcpy(out, rules.mapText[valueSlot(mapRow[0])], symbolWidth);
        out += symbolWidth;
        c = 1;
    }
    nextCovered = false;
    for (; c < width; c++, out += symbolWidth) {
        const uint16_t object = objectRow[c];
        const char* mapText = rules.mapText[valueSlot(mapRow[c])];
        if (object >= valueCount) {
            std::memcpy(out, mapText, symbolWidth);
            if (c + 1 == width) {
                nextCovered = true;
                continue;
            }
            c++;
            out += symbolWidth;
            std::memcpy(out, rules.mapText[valueSlot(mapRow[c])], symbolWidth);
            continue;
        }
        // Both texts are looked up and one taken, with no branch: which one
        // it is changes from cell to cell.
        CellText<symbolWidth> objectCell;
        CellText<symbolWidth> mapCell;
        std::memcpy(objectCell.bytes, rules.objectText[object], symbolWidth);
        std::memcpy(mapCell.bytes, mapText, symbolWidth);
        const CellText<symbolWidth> cell = rules.objectShows[object] ? objectCell : mapCell;
        std::memcpy(out, cell.bytes, symbolWidth);
    }
    return out;
}

// The symbolic cells of file C: a cell's object; a value above 511 and the
// cell after it (its skip run) show blanks, the object text of the slot of
// such values.
template <size_t symbolWidth>
char* putObjectsOnlyCells(char* __restrict out, const ViewRules& rules, bool& nextCovered,
                          const uint16_t* __restrict, const uint16_t* __restrict objectRow,
                          size_t width) {
    const char* blank = rules.objectText[highSlot];
    if (width == 0)
        return out;
    size_t c = 0;
    if (nextCovered) {
        std::memcpy(out, blank, symbolWidth);
        out += symbolWidth;
        c = 1;
    }
    nextCovered = false;
    for (; c < width; c++, out += symbolWidth) {
        const uint16_t object = objectRow[c];
        if (object >= valueCount) {
            std::memcpy(out, blank, symbolWidth);
            if (c + 1 == width) {
                nextCovered = true;
                continue;
            }
            c++;
            out += symbolWidth;
            std::memcpy(out, blank, symbolWidth);
            continue;
        }
        std::memcpy(out, rules.objectText[object], symbolWidth);
    }
    return out;
}

// One hex cell: its text from the table, or formatted for a value above 511.
char* putHexValue(char* __restrict out, const char (*table)[5], uint16_t value) {
    if (value >= valueCount) {
        out = putHexRight(out, value, 4);
        *out = ' ';
        return out + 1;
    }
    std::memcpy(out, table[value], 5);
    return out + 5;
}

// The hex cells of map types 2 and 3, file B and file C.
char* putHexMapCells(char* __restrict out, const ViewRules& rules, bool&,
                     const uint16_t* __restrict mapRow, const uint16_t* __restrict, size_t width) {
    for (size_t c = 0; c < width; c++)
        out = putHexValue(out, rules.mapHex, mapRow[c]);
    return out;
}

char* putHexObjectCells(char* __restrict out, const ViewRules& rules, bool&,
                        const uint16_t* __restrict, const uint16_t* __restrict objectRow,
                        size_t width) {
    for (size_t c = 0; c < width; c++)
        out = putHexValue(out, rules.objectHex, objectRow[c]);
    return out;
}

// File A shows a cell's object where it has one (not 0), else its map value.
char* putHexCombinedCells(char* __restrict out, const ViewRules& rules, bool&,
                          const uint16_t* __restrict mapRow, const uint16_t* __restrict objectRow,
                          size_t width) {
    for (size_t c = 0; c < width; c++) {
        const uint16_t object = objectRow[c];
        out = object != 0 ? putHexValue(out, rules.objectHex, object)
                          : putHexValue(out, rules.mapHex, mapRow[c]);
    }
    return out;
}

// The row function for the view under the settings.
CellWriter cellWriter(MapView view, const ListingSettings& settings) {
    if (isHexMapType(settings.mapType))
        return view == MapOnly       ? putHexMapCells
               : view == ObjectsOnly ? putHexObjectCells
                                     : putHexCombinedCells;
    if (view == MapOnly)
        return settings.twoChar ? putMapCells<2> : putMapCells<1>;
    if (view == ObjectsOnly)
        return settings.twoChar ? putObjectsOnlyCells<2> : putObjectsOnlyCells<1>;
    return settings.twoChar ? putObjectCells<2> : putObjectCells<1>;
}

}  // namespace

// ---------------------------------------------------------------- operations

bool isHexMapType(MapType mapType) {
    return mapType == FullHex || mapType == PartialHex;
}

int cellWidth(const ListingSettings& settings) {
    if (isHexMapType(settings.mapType))
        return 5;
    return settings.twoChar ? 2 : 1;
}

void prepareViews(ListingRules& rules, const SymbolTables& tables) {
    const ListingSettings& settings = rules.settings;
    prepareView(rules.views[Combined], Combined, tables, settings);
    if (settings.mapType == SymbolicSingle)
        return;
    for (MapView view : {MapOnly, ObjectsOnly})
        deriveView(rules.views[view], view, rules.views[Combined], tables, settings);
}

void writeMapBody(MapView view, TextFile& file, const LevelData& levelData,
                  const ListingRules& rules) {
    const ListingSettings& settings = rules.settings;
    const ViewRules& viewRules = rules.views[view];
    const size_t width = levelData.header.width;
    const unsigned height = levelData.header.height;
    const bool hex = isHexMapType(settings.mapType);
    const bool yScale = settings.yScale;
    const CellWriter putCells = cellWriter(view, settings);
    const uint16_t* mapPlane = levelData.mapPlane;
    const uint16_t* objects = levelData.objectPlane;
    bool nextCovered = false;  // a skip run is not carried from one body to the next

    // Rows are gathered in the chunk; a row too long for it gets a buffer of
    // its own.
    const size_t rowBytes = static_cast<size_t>(cellWidth(settings)) * width + rowExtraBytes;
    std::string large;
    char* buffer = chunk;
    size_t capacity = chunkBytes;
    if (rowBytes > capacity) {
        large.resize(rowBytes);
        buffer = large.data();
        capacity = rowBytes;
    }
    char* out = buffer;
    for (unsigned r = 0; r < height; r++) {
        if (static_cast<size_t>(buffer + capacity - out) < rowBytes) {
            writeBytes(file, buffer, static_cast<size_t>(out - buffer));
            out = buffer;
        }
        if (yScale) {
            out = putHexZeroPadded(out, r, 2);  // "%02x"
            std::memcpy(out, "  ", 2);
            out += hex ? 2 : 1;
        }
        const size_t rowStart = static_cast<size_t>(r) * width;
        out = putCells(out, viewRules, nextCovered, mapPlane + rowStart, objects + rowStart, width);
        if (yScale) {
            *out++ = ' ';
            out = putHexZeroPadded(out, r, 2);  // "%02x"
        }
        std::memcpy(out, lineEnd, lineEndBytes);
        out += lineEndBytes;
    }
    writeBytes(file, buffer, static_cast<size_t>(out - buffer));
}
