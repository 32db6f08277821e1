// mapbody.cpp: the body of a map file, one line per map row, and the rules
// that choose the text of every cell.
#include <cstdio>

#include "config.h"
#include "driver.h"
#include "gamedata.h"
#include "listing.h"

namespace {

// ---------------------------------------------------------------- state

// Covers the cell holding an object value above 511 and the cell after it
// in row order (also across a row end): such values are parameters, and the
// game reads the next word as part of them.
int skipRun;

// ---------------------------------------------------------------- cell texts

void appendSymbol(std::string& row, const GroupRecord& group) {
    if (options.twoChar)
        row.append(group.symbolPair, 2);
    else
        row.push_back(group.symbol);
}

void appendSymbolicBlank(std::string& row) {
    row.append(options.twoChar ? "  " : " ");
}

// "%4x ": lowercase hex right-aligned in four columns, then a blank.
void appendHex(std::string& row, uint16_t value) {
    static const char hexDigits[] = "0123456789abcdef";
    char text[5] = {' ', ' ', ' ', ' ', ' '};
    int at = 3;
    do {
        text[at--] = hexDigits[value & 15];
        value = static_cast<uint16_t>(value >> 4);
    } while (value != 0);
    row.append(text, 5);
}

void appendHexBlank(std::string& row) {
    row.append("     ");
}

bool isHiddenObject(uint16_t object) {
    int16_t type = objectGroupOf(object).type;
    switch (options.mapType) {
    case SymbolicSingle:
        if (options.objectMode == NonTrivialObjects)
            return type == trivialType;
        if (options.objectMode == ObjectsSuppressed)
            return !(type == enemyType && options.showEnemies);
        return false;
    case SymbolicSet:
    case PartialHex:
        return options.objectMode == NonTrivialObjects && type == trivialType;
    default:
        return false;
    }
}

bool usesSkipRun(View view) {
    return options.mapType == SymbolicSingle ||
           (options.mapType == SymbolicSet && view != MapOnly);
}

void appendSymbolicCell(std::string& row, View view, uint16_t mapValue, uint16_t object) {
    bool objectShows = skipRun == 0 && !isHiddenObject(object);
    if (view == MapOnly)
        appendSymbol(row, mapGroupOf(mapValue));
    else if (view == ObjectsOnly)
        objectShows ? appendSymbol(row, objectGroupOf(object)) : appendSymbolicBlank(row);
    else if (object != 0 && objectShows)
        appendSymbol(row, objectGroupOf(object));
    else
        appendSymbol(row, mapGroupOf(mapValue));
}

void appendFullHexCell(std::string& row, View view, uint16_t mapValue, uint16_t object) {
    if (view == MapOnly)
        appendHex(row, mapValue);
    else if (view == ObjectsOnly || object != 0)
        appendHex(row, object);
    else
        appendHex(row, mapValue);
}

void appendPartialHexCell(std::string& row, View view, uint16_t mapValue, uint16_t object) {
    bool blank;
    uint16_t shown = mapValue;
    if (view == MapOnly) {
        blank = mapValue == 0 || mapGroupOf(mapValue).type == wallType;
    } else if (view == ObjectsOnly || object != 0) {
        blank = object == 0 || isHiddenObject(object);
        shown = object;
    } else {
        blank = mapValue == 0 || mapGroupOf(mapValue).type == floorType;
    }
    blank ? appendHexBlank(row) : appendHex(row, shown);
}

void appendCell(std::string& row, View view, uint16_t mapValue, uint16_t object) {
    switch (options.mapType) {
    case SymbolicSingle:
    case SymbolicSet: appendSymbolicCell(row, view, mapValue, object); break;
    case FullHex: appendFullHexCell(row, view, mapValue, object); break;
    default: appendPartialHexCell(row, view, mapValue, object); break;
    }
}

// "%02x": the row number in at least two lowercase hex digits.
void appendRowNumber(std::string& row, unsigned rowNumber) {
    char label[16];
    int length = std::snprintf(label, sizeof label, "%02x", rowNumber);
    row.append(label, static_cast<size_t>(length));
}

}  // namespace

// ---------------------------------------------------------------- operations

void writeMapBody(View view, TextFile& file, const uint16_t* plane) {
    const unsigned width = levelData.header.width;
    const unsigned height = levelData.header.height;
    const bool hex = options.mapType == FullHex || options.mapType == PartialHex;
    const bool skipping = usesSkipRun(view);
    skipRun = 0;
    std::string row;
    row.reserve(static_cast<size_t>(cellWidth()) * width + 16);
    for (unsigned r = 0; r < height; r++) {
        row.clear();
        if (options.yScale) {
            appendRowNumber(row, r);
            row.append(hex ? "  " : " ");
        }
        for (unsigned c = 0; c < width; c++) {
            size_t cell = static_cast<size_t>(r) * width + c;
            uint16_t mapValue = view == ObjectsOnly ? 0 : plane[cell];
            uint16_t object = view == ObjectsOnly ? plane[cell] : levelData.objectPlane[cell];
            if (skipping && object > 511 && skipRun == 0)
                skipRun = 1;
            appendCell(row, view, mapValue, object);
            if (skipRun != 0)
                skipRun = skipRun == 1 ? 2 : 0;
        }
        if (options.yScale) {
            row.push_back(' ');
            appendRowNumber(row, r);
        }
        row.append("\r\n");
        writeText(file, row);
    }
}
