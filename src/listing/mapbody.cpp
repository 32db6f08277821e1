// mapbody.cpp: the body of a map file, one line per map row, and the rules
// that choose the text of every cell.
//
// The rules depend on a cell's values only through their groups, and the
// groups and options do not change while a body is written, so what each
// value shows is worked out once per body (for the values 0 to 511, and once
// for all values above) and every cell then costs a table lookup.
#include <cstring>

#include "config.h"
#include "driver.h"
#include "gamedata.h"
#include "listing.h"

namespace {

// ---------------------------------------------------------------- constants

// Values 0 to 511 have a slot each; every larger value shares the last one.
constexpr size_t valueSlots = valueCount + 1;

// ---------------------------------------------------------------- state

// What each value shows in the body being written.
struct CellRules {
    char mapSymbol[valueSlots][2];     // symbol text of the value's map group
    char objectSymbol[valueSlots][2];  // symbol text of the value's object group
    bool objectHidden[valueSlots];     // the object settings leave the value off the map
    bool mapLeftOut[valueSlots];       // map type 3: a wall (MapOnly) or a floor (Combined)
};

CellRules rules;

// ---------------------------------------------------------------- rules

size_t slotOf(uint16_t value) {
    return value < valueCount ? value : valueCount;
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

bool isHexMap() {
    return options.mapType == FullHex || options.mapType == PartialHex;
}

void setSymbol(char* text, const GroupRecord& group) {
    if (options.twoChar) {
        text[0] = group.symbolPair[0];
        text[1] = group.symbolPair[1];
    } else {
        text[0] = group.symbol;
        text[1] = ' ';
    }
}

// Fills the rules for the view; a slot's value stands for its group (the
// last slot for any value above 511, which has none).
void prepareRules(View view) {
    for (size_t slot = 0; slot < valueSlots; slot++) {
        uint16_t value = static_cast<uint16_t>(slot);
        const GroupRecord& mapGroup = mapGroupOf(value);
        setSymbol(rules.mapSymbol[slot], mapGroup);
        setSymbol(rules.objectSymbol[slot], objectGroupOf(value));
        rules.objectHidden[slot] = isHiddenObject(value);
        int16_t leftOutType = view == MapOnly ? wallType : floorType;
        rules.mapLeftOut[slot] = mapGroup.type == leftOutType;
    }
}

// ---------------------------------------------------------------- cell texts

// The settings a body reads at every cell, copied out of the program-wide
// records: the cell texts are written through a char pointer, and the
// compiler must assume that such a write could change any of those.
struct BodyState {
    View view;
    bool partialHex;     // map type 3
    bool skipping;       // the view uses the skip run
    size_t symbolWidth;  // 1, or 2 in two-character mode
    // Covers the cell holding an object value above 511 and the cell after
    // it in row order (also across a row end): such values are parameters,
    // and the game reads the next word as part of them. 0, 1 or 2.
    int skipRun;
};

// The symbol text of a cell on map types 0 and 1; nullptr for a blank.
const char* symbolicText(const BodyState& state, uint16_t mapValue, uint16_t object) {
    bool objectShows = state.skipRun == 0 && !rules.objectHidden[slotOf(object)];
    if (state.view == MapOnly)
        return rules.mapSymbol[slotOf(mapValue)];
    if (state.view == ObjectsOnly)
        return objectShows ? rules.objectSymbol[slotOf(object)] : nullptr;
    if (object != 0 && objectShows)
        return rules.objectSymbol[slotOf(object)];
    return rules.mapSymbol[slotOf(mapValue)];
}

// The value a hex cell shows; false for a hex blank.
bool hexValue(const BodyState& state, uint16_t mapValue, uint16_t object, uint16_t& shown) {
    if (state.view == ObjectsOnly || (state.view == Combined && object != 0)) {
        shown = object;
        return !(state.partialHex && (object == 0 || rules.objectHidden[slotOf(object)]));
    }
    shown = mapValue;
    return !(state.partialHex && (mapValue == 0 || rules.mapLeftOut[slotOf(mapValue)]));
}

// "%4x ": lowercase hex right-aligned in four columns, then a blank.
char* putHex(char* out, uint16_t value) {
    static const char hexDigits[] = "0123456789abcdef";
    std::memcpy(out, "     ", 5);
    int at = 3;
    do {
        out[at--] = hexDigits[value & 15];
        value = static_cast<uint16_t>(value >> 4);
    } while (value != 0);
    return out + 5;
}

// "%02x": the row number in at least two lowercase hex digits.
char* putRowNumber(char* out, unsigned rowNumber) {
    static const char hexDigits[] = "0123456789abcdef";
    char digits[sizeof rowNumber * 2];
    int count = 0;
    do {
        digits[count++] = hexDigits[rowNumber & 15];
        rowNumber >>= 4;
    } while (rowNumber != 0);
    if (count < 2)
        digits[count++] = '0';
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

// Writes the cell texts of one row; returns the end of what was written.
// The state is worked on in a copy, for the reason given above.
char* putCells(char* out, BodyState& body, const uint16_t* planeRow, const uint16_t* objectRow,
               size_t width, bool hex) {
    BodyState state = body;
    for (size_t c = 0; c < width; c++) {
        uint16_t mapValue = state.view == ObjectsOnly ? 0 : planeRow[c];
        uint16_t object = objectRow[c];
        if (state.skipping && object > 511 && state.skipRun == 0)
            state.skipRun = 1;
        if (hex) {
            uint16_t shown;
            if (hexValue(state, mapValue, object, shown))
                out = putHex(out, shown);
            else
                out = static_cast<char*>(std::memcpy(out, "     ", 5)) + 5;
        } else {
            const char* text = symbolicText(state, mapValue, object);
            std::memcpy(out, text ? text : "  ", 2);
            out += state.symbolWidth;
        }
        if (state.skipRun != 0)
            state.skipRun = state.skipRun == 1 ? 2 : 0;
    }
    body.skipRun = state.skipRun;
    return out;
}

}  // namespace

// ---------------------------------------------------------------- operations

void writeMapBody(View view, TextFile& file, const uint16_t* plane) {
    const size_t width = levelData.header.width;
    const unsigned height = levelData.header.height;
    const bool hex = isHexMap();
    const bool yScale = options.yScale != 0;
    prepareRules(view);
    BodyState state{view, options.mapType == PartialHex, usesSkipRun(view),
                    options.twoChar ? size_t{2} : size_t{1}, 0};
    // ObjectsOnly reads the object plane it is given, the others the
    // level's object plane beside the map plane.
    const uint16_t* objects = view == ObjectsOnly ? plane : levelData.objectPlane;
    // Row labels, cells, labels again and the line break; a symbol is
    // written as two bytes even in one-character mode, hence the spare one.
    std::string row(static_cast<size_t>(cellWidth()) * width + 32, ' ');
    for (unsigned r = 0; r < height; r++) {
        char* out = row.data();
        if (yScale) {
            out = putRowNumber(out, r);
            std::memcpy(out, "  ", 2);
            out += hex ? 2 : 1;
        }
        const size_t rowStart = static_cast<size_t>(r) * width;
        out = putCells(out, state, plane + rowStart, objects + rowStart, width, hex);
        if (yScale) {
            *out++ = ' ';
            out = putRowNumber(out, r);
        }
        *out++ = '\r';
        *out++ = '\n';
        writeBytes(file, row.data(), static_cast<size_t>(out - row.data()));
    }
}
