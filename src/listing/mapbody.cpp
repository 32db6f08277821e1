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

// Body lines are gathered in a small buffer that stays in the cache and
// handed to the file a few rows at a time (a row that does not fit gets a
// buffer of its own).
constexpr size_t chunkBytes = 2048;

// A row's labels, its line end and the byte that the last cell's text may
// write past the row's end.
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
        if (hidden)
            std::memcpy(rules.objectText[slot], "  ", 2);
        else
            setSymbol(rules.objectText[slot], objectGroup, twoChar);
        // On Combined a 0 lets the map show through; ObjectsOnly shows it.
        rules.objectShows[slot] =
            view == ObjectsOnly || (view == Combined && value != 0 && !hidden);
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
    std::fill_n(rules.objectShows, valueSlots, view == ObjectsOnly);
}

// ---------------------------------------------------------------- cells

// A symbol text is always written as two bytes; with one character per cell
// the next cell (or what ends the row) overwrites the second.
void putText(char* out, const char* text) {
    std::memcpy(out, text, 2);
}

// A skip run covers the cell holding an object value above 511 and the cell
// after it in row order (also across a row end): such values are
// parameters, and the game reads the next word as part of them. In a covered
// cell the object counts as absent, and a value there starts no run of its
// own. nextCovered carries the second cell of a run into the next row.

// The symbolic cells of one row. File B shows each cell's map value. Files
// A and C show a cell's object where the rules show it, else its map value
// (blanks on file C); a cell of a skip run shows its map value.
char* putSymbolicCells(char* out, MapView view, const ViewRules& rules, bool& nextCovered,
                       const uint16_t* mapRow, const uint16_t* objectRow, size_t width,
                       int symbolWidth) {
    if (view == MapOnly) {
        for (size_t c = 0; c < width; c++, out += symbolWidth)
            putText(out, rules.mapText[valueSlot(mapRow[c])]);
        return out;
    }
    bool covered = nextCovered;
    for (size_t c = 0; c < width; c++, out += symbolWidth) {
        const uint16_t object = objectRow[c];
        if (!covered && object < valueCount && rules.objectShows[object])
            putText(out, rules.objectText[object]);
        else
            putText(out, rules.mapText[valueSlot(mapRow[c])]);
        covered = !covered && object >= valueCount;
    }
    nextCovered = covered;
    return out;
}

// One hex cell: its text from the table, or formatted for a value above 511.
char* putHexValue(char* out, const char (*table)[5], uint16_t value) {
    if (value >= valueCount) {
        out = putHexRight(out, value, 4);
        *out = ' ';
        return out + 1;
    }
    std::memcpy(out, table[value], 5);
    return out + 5;
}

// The hex cells of one row on map types 2 and 3. File A shows a cell's
// object where it has one (not 0), else its map value.
char* putHexCells(char* out, MapView view, const ViewRules& rules, const uint16_t* mapRow,
                  const uint16_t* objectRow, size_t width) {
    switch (view) {
    case MapOnly:
        for (size_t c = 0; c < width; c++)
            out = putHexValue(out, rules.mapHex, mapRow[c]);
        return out;
    case ObjectsOnly:
        for (size_t c = 0; c < width; c++)
            out = putHexValue(out, rules.objectHex, objectRow[c]);
        return out;
    default:
        for (size_t c = 0; c < width; c++) {
            uint16_t object = objectRow[c];
            out = object != 0 ? putHexValue(out, rules.objectHex, object)
                              : putHexValue(out, rules.mapHex, mapRow[c]);
        }
        return out;
    }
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
    const int symbolWidth = cellWidth(settings);
    const uint16_t* mapPlane = levelData.mapPlane;
    const uint16_t* objects = levelData.objectPlane;
    bool nextCovered = false;  // a skip run is not carried from one body to the next

    // Rows are gathered in the chunk; a row too long for it gets a buffer of
    // its own.
    const size_t rowBytes = static_cast<size_t>(symbolWidth) * width + rowExtraBytes;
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
            out = putHexZeroPadded(out, r, 2);
            std::memcpy(out, "  ", 2);
            out += hex ? 2 : 1;
        }
        const size_t rowStart = static_cast<size_t>(r) * width;
        const uint16_t* mapRow = mapPlane + rowStart;
        const uint16_t* objectRow = objects + rowStart;
        if (hex)
            out = putHexCells(out, view, viewRules, mapRow, objectRow, width);
        else
            out = putSymbolicCells(out, view, viewRules, nextCovered, mapRow, objectRow, width,
                                   symbolWidth);
        if (yScale) {
            *out++ = ' ';
            out = putHexZeroPadded(out, r, 2);
        }
        out = putLineEnd(out);
    }
    writeBytes(file, buffer, static_cast<size_t>(out - buffer));
}
