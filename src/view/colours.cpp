// colours.cpp: the colour of every group and the marker of every object
// value. The page and the PNG images both take them from here (the page
// through its data), so the two always agree.
#include <cmath>

#include "view.h"

namespace {

// ---------------------------------------------------------------- constants

// Steps of the golden ratio spread the hues of neighbouring group numbers
// (a door pair, say) far apart around the wheel.
constexpr double goldenFraction = 0.6180339887498949;

// Enemies take the reds and a value with no group magenta; the other groups
// keep clear of both.
struct Tone {
    double hueFrom;  // degrees: hues are taken from hueFrom to hueFrom + hueSpan
    double hueSpan;
    double saturation;  // 0 to 1
    double lightness;   // 0 to 1
};

constexpr Tone wallTone{0, 360, 0.12, 0.30};
constexpr Tone floorTone{0, 360, 0.45, 0.88};
constexpr Tone otherMapTone{30, 250, 0.75, 0.50};
constexpr Tone enemyTone{345, 40, 0.85, 0.50};
constexpr Tone trivialTone{0, 360, 0.25, 0.60};
constexpr Tone itemTone{50, 230, 0.85, 0.45};

// ---------------------------------------------------------------- helpers

uint32_t channel(double value) {
    long rounded = std::lround(value * 255.0);
    return static_cast<uint32_t>(rounded < 0 ? 0 : rounded > 255 ? 255 : rounded);
}

double hueToChannel(double p, double q, double t) {
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (t < 1.0 / 6)
        return p + (q - p) * 6 * t;
    if (t < 1.0 / 2)
        return q;
    if (t < 2.0 / 3)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

uint32_t fromHsl(double hueDegrees, double saturation, double lightness) {
    double h = std::fmod(hueDegrees, 360.0) / 360.0;
    double q = lightness < 0.5 ? lightness * (1 + saturation)
                               : lightness + saturation - lightness * saturation;
    double p = 2 * lightness - q;
    return channel(hueToChannel(p, q, h + 1.0 / 3)) << 16 | channel(hueToChannel(p, q, h)) << 8 |
           channel(hueToChannel(p, q, h - 1.0 / 3));
}

Tone toneOf(Plane plane, int16_t type) {
    if (plane == Plane::Map)
        return type == wallType ? wallTone : type == floorType ? floorTone : otherMapTone;
    return type == enemyType ? enemyTone : type == trivialType ? trivialTone : itemTone;
}

const GroupRecord& objectGroupRecord(const SymbolTables& tables, uint16_t value) {
    return tables.objectGroups[tables.objectValueGroups[value]];
}

}  // namespace

// ---------------------------------------------------------------- operations

bool isUndefinedGroup(const GroupRecord& record) {
    return record.symbol == '?' && record.symbolPair[0] == '?' && record.symbolPair[1] == '?' &&
           record.type == 0 && record.legend == 'N' && record.description.empty();
}

bool isUnknownGroup(int groupNumber, const GroupRecord& record) {
    return groupNumber == 0 || isUndefinedGroup(record);
}

uint32_t groupColour(Plane plane, int groupNumber, const GroupRecord& record) {
    if (isUnknownGroup(groupNumber, record))
        return unknownColour;
    Tone tone = toneOf(plane, record.type);
    double fraction = std::fmod(groupNumber * goldenFraction, 1.0);
    return fromHsl(tone.hueFrom + fraction * tone.hueSpan, tone.saturation, tone.lightness);
}

uint32_t mapValueColour(const SymbolTables& tables, uint16_t value) {
    if (value >= valueCount)
        return unknownColour;
    int group = tables.mapValueGroups[value];
    return groupColour(Plane::Map, group, tables.mapGroups[group]);
}

Marker markerOf(const SymbolTables& tables, uint16_t objectValue) {
    if (objectValue == 0)
        return {};
    if (objectValue >= valueCount)
        return {MarkerKind::Code, codeColour};
    int group = tables.objectValueGroups[objectValue];
    const GroupRecord& record = objectGroupRecord(tables, objectValue);
    MarkerKind kind = record.type == enemyType     ? MarkerKind::Enemy
                      : record.type == trivialType ? MarkerKind::Trivial
                                                   : MarkerKind::Item;
    return {kind, groupColour(Plane::Objects, group, record)};
}

bool markerShown(MarkerKind kind, const MarkerChoice& choice) {
    switch (kind) {
    case MarkerKind::None: return false;
    case MarkerKind::Code: return choice.objects && choice.codes;
    case MarkerKind::Enemy: return choice.objects && choice.enemies;
    case MarkerKind::Trivial: return choice.objects && choice.trivial;
    case MarkerKind::Item: return choice.objects;
    }
    return false;
}
