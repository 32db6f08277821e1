// mapbody.cpp: the body of a map file, one line per map row, and the rules
// that choose the text of every cell.
//
// The rules depend on a cell's values only through their groups, and the
// groups and settings do not change during a run, so what each value shows
// is worked out once per run and view (for the values 0 to 511, and once for
// all values above) and every cell then costs a table lookup.
#include <algorithm>
#include <bit>
#include <cstring>

#include "mapbody.h"

namespace {

// ---------------------------------------------------------------- constants

// The slot that every value above 511 shares.
constexpr size_t highSlot = valueCount;

// Four cells are tested at once: a value above 511 has one of these bits
// set in its 16 bits.
constexpr uint64_t aboveGroupsMask = 0xFE00FE00FE00FE00u;

// Body lines are gathered in a small buffer that stays in the cache and
// handed to the file a few rows at a time (a row that does not fit gets a
// buffer of its own).
constexpr size_t chunkBytes = 2048;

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

// Fills the rules of file B or C from those of file A, which differ only
// where the view itself matters: B shows no object, C shows every object
// over blanks, and on map type 3 B leaves out walls instead of floors.
void deriveView(ViewRules& rules, View view, const ViewRules& combined, const SymbolTables& tables,
                const ListingSettings& settings) {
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

// ---------------------------------------------------------------- symbolic cells

using SymbolTexts = const char (*)[2];  // a text per slot

// The bits of four cells from cells on, read as one word.
uint64_t fourCells(const uint16_t* cells) {
    uint64_t four;
    std::memcpy(&four, cells, sizeof four);
    return four;
}

// The bits of eight cells from cells on, or-ed together: 0 when all are 0,
// and without aboveGroupsMask when none is above 511.
uint64_t eightCells(const uint16_t* cells) {
    return fourCells(cells) | fourCells(cells + 4);
}

bool inGroups(uint64_t cellBits) {
    return (cellBits & aboveGroupsMask) == 0;
}

// A symbol text is always written as two bytes; with one character per cell
// the next cell (or what ends the row) overwrites the second.
void putText(char* out, const char* text) {
    std::memcpy(out, text, 2);
}

// Writes the texts of four cells at once, textOf(k) giving that of cell k.
template <size_t symbolWidth, typename TextOf>
void putFour(char* out, TextOf textOf) {
    putText(out, textOf(0));
    putText(out + symbolWidth, textOf(1));
    putText(out + 2 * symbolWidth, textOf(2));
    putText(out + 3 * symbolWidth, textOf(3));
}

// Writes over the map texts of four cells the texts of their objects that
// show; cellBits holds the four objects as fourCells read them.
template <size_t symbolWidth>
void overlayObjects(char* out, uint64_t cellBits, SymbolTexts objectText, const bool* objectShows) {
    constexpr bool littleEndian = std::endian::native == std::endian::little;
    while (cellBits != 0) {
        const int lane = std::countr_zero(cellBits) / 16;
        const auto object = static_cast<uint16_t>(cellBits >> (16 * lane));
        const int cell = littleEndian ? lane : 3 - lane;
        // Exactly the cell's own characters: the next cell's text is already there.
        if (objectShows[object])
            std::memcpy(out + cell * static_cast<int>(symbolWidth), objectText[object],
                        symbolWidth);
        cellBits &= ~(uint64_t{0xFFFF} << (16 * lane));
    }
}

template <size_t symbolWidth, typename TextOf>
void putEight(char* out, TextOf textOf) {
    putFour<symbolWidth>(out, textOf);
    putFour<symbolWidth>(out + 4 * symbolWidth, [&](size_t k) { return textOf(k + 4); });
}

// The symbolic cells of one row of file B: the map alone.
template <size_t symbolWidth>
char* putMapOnlyCells(char* out, SymbolTexts mapText, const uint16_t* mapRow, size_t width) {
    size_t c = 0;
    for (; c + 8 <= width; c += 8, out += 8 * symbolWidth) {
        const uint16_t* cells = mapRow + c;
        if (inGroups(eightCells(cells)))
            putEight<symbolWidth>(out, [&](size_t k) { return mapText[cells[k]]; });
        else
            putEight<symbolWidth>(out, [&](size_t k) { return mapText[slotOf(cells[k])]; });
    }
    for (; c < width; c++, out += symbolWidth)
        putText(out, mapText[slotOf(mapRow[c])]);
    return out;
}

// A skip run covers the cell holding an object value above 511 and the cell
// after it in row order (also across a row end): such values are
// parameters, and the game reads the next word as part of them. In a covered
// cell the object counts as absent, and a value there starts no run of its
// own. nextCovered carries the second cell of a run into the next row.

// The symbolic cells of one row of file A (and of map type 0): each cell
// shows its object when the rules show it, else its map value. An object 0
// never shows there.
template <size_t symbolWidth>
char* putCombinedCells(char* out, const ViewRules& rules, bool& nextCovered, const uint16_t* mapRow,
                       const uint16_t* objectRow, size_t width) {
    const SymbolTexts mapText = rules.mapText;
    const SymbolTexts objectText = rules.objectText;
    const bool* const objectShows = rules.objectShows;
    auto putMap = [&](size_t c) {
        putText(out, mapText[slotOf(mapRow[c])]);
        out += symbolWidth;
    };
    size_t c = 0;
    if (nextCovered && width > 0) {
        putMap(c++);
        nextCovered = false;
    }
    while (c < width) {
        // Eight cells at a time while no value above 511 needs the full
        // rule: their map texts, then the few objects over them.
        for (; c + 8 <= width; c += 8, out += 8 * symbolWidth) {
            const uint16_t* maps = mapRow + c;
            const uint64_t firstObjects = fourCells(objectRow + c);
            const uint64_t lastObjects = fourCells(objectRow + c + 4);
            if (!inGroups(firstObjects | lastObjects | eightCells(maps)))
                break;
            putEight<symbolWidth>(out, [&](size_t k) { return mapText[maps[k]]; });
            if ((firstObjects | lastObjects) == 0)
                continue;
            overlayObjects<symbolWidth>(out, firstObjects, objectText, objectShows);
            overlayObjects<symbolWidth>(out + 4 * symbolWidth, lastObjects, objectText,
                                        objectShows);
        }
        // Four cells at once while no value above 511 needs the full rule.
        if (c + 4 <= width) {
            const uint16_t* maps = mapRow + c;
            const uint16_t* objects = objectRow + c;
            const uint64_t fourObjects = fourCells(objects);
            if (inGroups(fourObjects | fourCells(maps))) {
                putFour<symbolWidth>(out, [&](size_t k) {
                    return objectShows[objects[k]] ? objectText[objects[k]] : mapText[maps[k]];
                });
                out += 4 * symbolWidth;
                c += 4;
                continue;
            }
        }
        if (c == width)
            break;
        uint16_t object = objectRow[c];
        if (object > 511) {
            putMap(c++);
            if (c < width)
                putMap(c++);
            else
                nextCovered = true;
            continue;
        }
        putText(out, objectShows[object] ? objectText[object] : mapText[slotOf(mapRow[c])]);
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
    const SymbolTexts objectText = rules.objectText;
    const char* const blank = rules.mapText[highSlot];
    auto putBlank = [&] {
        putText(out, blank);
        out += symbolWidth;
    };
    size_t c = 0;
    if (nextCovered && width > 0) {
        putBlank();
        c++;
        nextCovered = false;
    }
    while (c < width) {
        for (; c + 8 <= width; c += 8, out += 8 * symbolWidth) {
            const uint16_t* objects = objectRow + c;
            if (!inGroups(eightCells(objects)))
                break;
            putEight<symbolWidth>(out, [&](size_t k) { return objectText[objects[k]]; });
        }
        if (c + 4 <= width && inGroups(fourCells(objectRow + c))) {
            const uint16_t* objects = objectRow + c;
            putFour<symbolWidth>(out, [&](size_t k) { return objectText[objects[k]]; });
            out += 4 * symbolWidth;
            c += 4;
            continue;
        }
        if (c == width)
            break;
        uint16_t object = objectRow[c++];
        if (object <= 511) {
            putText(out, objectText[object]);
            out += symbolWidth;
            continue;
        }
        putBlank();
        if (c < width) {
            putBlank();
            c++;
        } else {
            nextCovered = true;
        }
    }
    return out;
}

template <size_t symbolWidth>
char* putSymbolicCells(char* out, View view, const ViewRules& rules, bool& nextCovered,
                       const uint16_t* mapRow, const uint16_t* objectRow, size_t width) {
    switch (view) {
    case MapOnly: return putMapOnlyCells<symbolWidth>(out, rules.mapText, mapRow, width);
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
    prepareView(rules.views[Combined], Combined, tables, settings);
    if (settings.mapType == SymbolicSingle)
        return;
    for (View view : {MapOnly, ObjectsOnly})
        deriveView(rules.views[view], view, rules.views[Combined], tables, settings);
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
