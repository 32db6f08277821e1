// mapbody.cpp: the body of a map file, one line per map row, and the rules
// that choose the text of every cell.
//
// The rules depend on a cell's values only through their groups, and the
// groups and settings do not change during a run, so what each value shows
// is worked out once per run and view (for the values 0 to 511, and once for
// all values above) and every cell then costs a table lookup.
#include <cstring>

#include "mapbody.h"

namespace {

// ---------------------------------------------------------------- constants

// The slot that every value above 511 shares.
constexpr size_t highSlot = valueCount;

// Four cells are tested at once: a value above 511 has one of these bits
// set in its 16 bits.
constexpr uint64_t aboveGroupsMask = 0xFE00FE00FE00FE00u;

// Body lines are gathered here and handed to the file in large pieces.
constexpr size_t chunkBytes = 32 * 1024;

// A row's labels, line end and the spare bytes that a cell's last copy may
// write past the row's end.
constexpr size_t rowExtraBytes = 32;

// A value above 511 has no group, so it has type 0, which is neither a wall,
// a floor nor a trivial object: map type 3 never leaves it out, and the hex
// tables need no slot for it.
static_assert(wallType != 0 && floorType != 0 && trivialType != 0);

// ---------------------------------------------------------------- state

char chunk[chunkBytes];

// ---------------------------------------------------------------- rules

size_t slotOf(uint16_t value) {
    return value < valueCount ? value : highSlot;
}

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
    case PartialHex:
        return settings.objectMode == NonTrivialObjects && type == trivialType;
    default:
        return false;
    }
}

// The symbol text of a group: its symbol pair, or its symbol and a blank
// that the next cell overwrites.
void setSymbol(char* text, const GroupRecord& group, bool twoChar) {
    text[0] = twoChar ? group.symbolPair[0] : group.symbol;
    text[1] = twoChar ? group.symbolPair[1] : ' ';
}

// "%4x ": value in lowercase hex right-aligned in four columns, a blank.
char* putHexCell(char* out, unsigned value) {
    out[0] = value >= 0x1000 ? hexDigits[(value >> 12) & 15] : ' ';
    out[1] = value >= 0x100 ? hexDigits[(value >> 8) & 15] : ' ';
    out[2] = value >= 0x10 ? hexDigits[(value >> 4) & 15] : ' ';
    out[3] = hexDigits[value & 15];
    out[4] = ' ';
    return out + 5;
}

void setHexText(char* text, unsigned value, bool blank) {
    std::memset(text, ' ', 8);
    if (!blank)
        putHexCell(text, value);
}

// Fills the rules of one view; a slot's value stands for its group (the
// last slot for any value above 511, which has none).
void prepareView(ViewRules& rules, View view, const SymbolTables& tables,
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

// ---------------------------------------------------------------- symbolic cells

uint64_t loadFour(const uint16_t* cells) {
    uint64_t four;
    std::memcpy(&four, cells, sizeof four);
    return four;
}

// A symbol text is always written as two bytes; with one character per cell
// the next cell (or what ends the row) overwrites the second.
void putText(char* out, const char* text) {
    std::memcpy(out, text, 2);
}

// The symbolic cells of one row of file B: the map alone.
template <size_t symbolWidth>
char* putMapOnlyCells(char* out, const ViewRules& rules, const uint16_t* mapRow, size_t width) {
    size_t c = 0;
    for (; c + 4 <= width && (loadFour(mapRow + c) & aboveGroupsMask) == 0; c += 4) {
        for (size_t k = 0; k < 4; k++)
            putText(out + k * symbolWidth, rules.mapText[mapRow[c + k]]);
        out += 4 * symbolWidth;
    }
    for (; c < width; c++, out += symbolWidth)
        putText(out, rules.mapText[slotOf(mapRow[c])]);
    return out;
}

// A skip run covers the cell holding an object value above 511 and the cell
// after it in row order (also across a row end): such values are
// parameters, and the game reads the next word as part of them. In a covered
// cell the object counts as absent, and a value there starts no run of its
// own. nextCovered carries the second cell of a run into the next row.

// The symbolic cells of one row of file A (and of map type 0): each cell
// shows its object when the rules show it, else its map value.
template <size_t symbolWidth>
char* putCombinedCells(char* out, const ViewRules& rules, bool& nextCovered,
                       const uint16_t* mapRow, const uint16_t* objectRow, size_t width) {
    auto putMap = [&](size_t c) {
        putText(out, rules.mapText[slotOf(mapRow[c])]);
        out += symbolWidth;
    };
    size_t c = 0;
    if (nextCovered && width > 0) {
        putMap(c++);
        nextCovered = false;
    }
    const bool zeroShows = rules.objectShows[0];
    while (c < width) {
        if (c + 4 <= width) {
            const uint64_t objects = loadFour(objectRow + c);
            if (((objects | loadFour(mapRow + c)) & aboveGroupsMask) == 0) {
                // Most cells hold no object: four map texts at once.
                if (objects == 0 && !zeroShows) {
                    for (size_t k = 0; k < 4; k++)
                        putText(out + k * symbolWidth, rules.mapText[mapRow[c + k]]);
                } else {
                    for (size_t k = 0; k < 4; k++) {
                        uint16_t object = objectRow[c + k];
                        putText(out + k * symbolWidth, rules.objectShows[object]
                                                           ? rules.objectText[object]
                                                           : rules.mapText[mapRow[c + k]]);
                    }
                }
                out += 4 * symbolWidth;
                c += 4;
                continue;
            }
        }
        uint16_t object = objectRow[c];
        if (object > 511) {
            putMap(c++);
            if (c < width)
                putMap(c++);
            else
                nextCovered = true;
            continue;
        }
        putText(out, rules.objectShows[object] ? rules.objectText[object]
                                               : rules.mapText[slotOf(mapRow[c])]);
        out += symbolWidth;
        c++;
    }
    return out;
}

// The symbolic cells of one row of file C: every object shows (a hidden one
// as blanks), and a covered cell is blank.
template <size_t symbolWidth>
char* putObjectsOnlyCells(char* out, const ViewRules& rules, bool& nextCovered,
                          const uint16_t* objectRow, size_t width) {
    const char* const blank = rules.mapText[highSlot];
    size_t c = 0;
    if (nextCovered && width > 0) {
        putText(out, blank);
        out += symbolWidth;
        c++;
        nextCovered = false;
    }
    while (c < width) {
        if (c + 4 <= width && (loadFour(objectRow + c) & aboveGroupsMask) == 0) {
            for (size_t k = 0; k < 4; k++)
                putText(out + k * symbolWidth, rules.objectText[objectRow[c + k]]);
            out += 4 * symbolWidth;
            c += 4;
            continue;
        }
        uint16_t object = objectRow[c++];
        putText(out, object > 511 ? blank : rules.objectText[object]);
        out += symbolWidth;
        if (object > 511) {
            if (c < width) {
                putText(out, blank);
                out += symbolWidth;
                c++;
            } else {
                nextCovered = true;
            }
        }
    }
    return out;
}

template <size_t symbolWidth>
char* putSymbolicCells(char* out, View view, const ViewRules& rules, bool& nextCovered,
                       const uint16_t* mapRow, const uint16_t* objectRow, size_t width) {
    switch (view) {
    case MapOnly: return putMapOnlyCells<symbolWidth>(out, rules, mapRow, width);
    case ObjectsOnly:
        return putObjectsOnlyCells<symbolWidth>(out, rules, nextCovered, objectRow, width);
    default:
        return putCombinedCells<symbolWidth>(out, rules, nextCovered, mapRow, objectRow, width);
    }
}

// ---------------------------------------------------------------- hex cells

// One hex cell: its text from the table (an 8-byte copy, of which the next
// cell overwrites the last three), or formatted for a value above 511.
char* putHexValue(char* out, const char (*table)[8], uint16_t value) {
    if (value >= valueCount)
        return putHexCell(out, value);
    std::memcpy(out, table[value], 8);
    return out + 5;
}

// The hex cells of one row on map types 2 and 3. File A shows a cell's
// object where it has one (not 0), else its map value.
char* putHexCells(char* out, View view, const ViewRules& rules, const uint16_t* mapRow,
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

// ---------------------------------------------------------------- rows

// "%02x": the row number in at least two lowercase hex digits.
char* putRowNumber(char* out, unsigned rowNumber) {
    if (rowNumber < 256) {
        out[0] = hexDigits[rowNumber >> 4];
        out[1] = hexDigits[rowNumber & 15];
        return out + 2;
    }
    return putHexZeroPadded(out, rowNumber, 2);
}

}  // namespace

// ---------------------------------------------------------------- operations

void prepareListingRules(ListingRules& rules, const SymbolTables& tables,
                         const ListingSettings& settings) {
    rules.settings = settings;
    if (settings.mapType == SymbolicSingle) {
        prepareView(rules.views[Combined], Combined, tables, settings);
        return;
    }
    for (View view : {MapOnly, ObjectsOnly, Combined})
        prepareView(rules.views[view], view, tables, settings);
}

void writeMapBody(View view, TextFile& file, const LevelData& levelData,
                  const ListingRules& rules) {
    const ListingSettings& settings = rules.settings;
    const ViewRules& viewRules = rules.views[view];
    const size_t width = levelData.header.width;
    const unsigned height = levelData.header.height;
    const bool hex = isHexMapType(settings.mapType);
    const bool yScale = settings.yScale;
    const bool twoChar = settings.twoChar;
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
            out = putRowNumber(out, r);
            std::memcpy(out, "  ", 2);
            out += hex ? 2 : 1;
        }
        const size_t rowStart = static_cast<size_t>(r) * width;
        const uint16_t* mapRow = mapPlane + rowStart;
        const uint16_t* objectRow = objects + rowStart;
        if (hex)
            out = putHexCells(out, view, viewRules, mapRow, objectRow, width);
        else if (twoChar)
            out = putSymbolicCells<2>(out, view, viewRules, nextCovered, mapRow, objectRow, width);
        else
            out = putSymbolicCells<1>(out, view, viewRules, nextCovered, mapRow, objectRow, width);
        if (yScale) {
            *out++ = ' ';
            out = putRowNumber(out, r);
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    writeBytes(file, buffer, static_cast<size_t>(out - buffer));
}
