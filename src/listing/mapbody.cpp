// mapbody.cpp: the body of a map file, one line per map row, and the rules
// that choose the text of every cell.
//
// The rules depend on a cell's values only through their groups, and the
// groups and options do not change while a body is written, so what each
// value shows is worked out once per body (for the values 0 to 511, and once
// for all values above) and every cell then costs a table lookup.
#include <cstring>

#include "mapbody.h"

namespace {

// ---------------------------------------------------------------- constants

// Values 0 to 511 have a slot each; every larger value shares the last one.
constexpr size_t valueSlots = valueCount + 1;

// ---------------------------------------------------------------- state

// What each value shows in the body being written, by slot.
struct CellRules {
    // Symbolic maps. A cell shows objectText when the skip run is 0 and
    // objectShows is set for its object, else mapText for its map value.
    // MapOnly shows no object; ObjectsOnly has a blank for every map text.
    char mapText[valueSlots][2];
    char objectText[valueSlots][2];  // a blank for a hidden object
    bool objectShows[valueSlots];
    // Hex maps: which values map type 3 leaves out (none on map type 2).
    bool mapBlank[valueSlots];     // 0, and walls (MapOnly) or floors (Combined)
    bool objectBlank[valueSlots];  // 0, and hidden objects
};

CellRules rules;

// ---------------------------------------------------------------- rules

size_t slotOf(uint16_t value) {
    return value < valueCount ? value : valueCount;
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

// Fills the rules for the view; a slot's value stands for its group (the
// last slot for any value above 511, which has none). The settings are read
// into locals first, since the rules are written as chars.
void prepareRules(View view, const SymbolTables& tables, const ListingSettings& settings) {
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
            rules.mapBlank[slot] = partial && (value == 0 || mapGroup.type == leftOutType);
            rules.objectBlank[slot] = partial && (value == 0 || hidden);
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

// ---------------------------------------------------------------- cell texts

// "%4x ": lowercase hex right-aligned in four columns, then a blank.
char* putHex(char* out, uint16_t value) {
    out = putHexRight(out, value, 4);
    *out++ = ' ';
    return out;
}

// "%02x": the row number in at least two lowercase hex digits.
char* putRowNumber(char* out, unsigned rowNumber) {
    return putHexZeroPadded(out, rowNumber, 2);
}

// Writes the symbol texts of one row on map types 0 and 1; returns the end
// of what was written. A skip run covers the cell holding an object value
// above 511 and the cell after it in row order (also across a row end):
// such values are parameters, and the game reads the next word as part of
// them. In a covered cell the object counts as absent. nextCovered carries
// the second cell of a run into the next row. MapOnly shows no object, so
// there the run changes nothing.
char* putSymbolicCells(char* out, View view, bool& nextCovered, const uint16_t* mapRow,
                       const uint16_t* objectRow, size_t width, size_t symbolWidth) {
    auto putMapText = [&](size_t c) {
        std::memcpy(out, rules.mapText[slotOf(mapRow[c])], 2);
        out += symbolWidth;
    };
    size_t c = 0;
    if (view == MapOnly) {
        for (; c < width; c++)
            putMapText(c);
        return out;
    }
    if (nextCovered && width > 0) {
        putMapText(c++);
        nextCovered = false;
    }
    while (c < width) {
        uint16_t object = objectRow[c];
        if (object > 511) {
            // A value in the covered cell starts no run of its own.
            putMapText(c++);
            if (c < width)
                putMapText(c++);
            else
                nextCovered = true;
            continue;
        }
        const char* text = rules.objectShows[object] ? rules.objectText[object]
                                                     : rules.mapText[slotOf(mapRow[c])];
        std::memcpy(out, text, 2);
        out += symbolWidth;
        c++;
    }
    return out;
}

// Writes the hex cells of one row on map types 2 and 3.
char* putHexCells(char* out, View view, const uint16_t* mapRow, const uint16_t* objectRow,
                  size_t width) {
    for (size_t c = 0; c < width; c++) {
        uint16_t object = objectRow[c];
        bool useObject = view == ObjectsOnly || (view == Combined && object != 0);
        uint16_t shown = useObject ? object : mapRow[c];
        bool blank = useObject ? rules.objectBlank[slotOf(object)] : rules.mapBlank[slotOf(shown)];
        if (blank)
            out = static_cast<char*>(std::memcpy(out, "     ", 5)) + 5;
        else
            out = putHex(out, shown);
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- operations

void writeMapBody(View view, TextFile& file, const LevelData& levelData,
                  const SymbolTables& tables, const ListingSettings& settings) {
    const size_t width = levelData.header.width;
    const unsigned height = levelData.header.height;
    const bool hex = isHexMapType(settings.mapType);
    const bool yScale = settings.yScale;
    const size_t symbolWidth = settings.twoChar ? 2 : 1;
    prepareRules(view, tables, settings);
    // ObjectsOnly reads the object plane (and no map plane) where the others
    // read the map plane; every view reads the objects beside it.
    const uint16_t* plane = view == ObjectsOnly ? levelData.objectPlane : levelData.mapPlane;
    const uint16_t* objects = levelData.objectPlane;
    bool nextCovered = false;  // a skip run is not carried from one body to the next
    // Row labels, cells, labels again and the line break; a symbol is
    // written as two bytes even in one-character mode, hence the spare one.
    std::string row(static_cast<size_t>(cellWidth(settings)) * width + 32, ' ');
    for (unsigned r = 0; r < height; r++) {
        char* out = row.data();
        if (yScale) {
            out = putRowNumber(out, r);
            std::memcpy(out, "  ", 2);
            out += hex ? 2 : 1;
        }
        const size_t rowStart = static_cast<size_t>(r) * width;
        if (hex)
            out = putHexCells(out, view, plane + rowStart, objects + rowStart, width);
        else
            out = putSymbolicCells(out, view, nextCovered, plane + rowStart, objects + rowStart,
                                   width, symbolWidth);
        if (yScale) {
            *out++ = ' ';
            out = putRowNumber(out, r);
        }
        *out++ = '\r';
        *out++ = '\n';
        writeBytes(file, row.data(), static_cast<size_t>(out - row.data()));
    }
}
