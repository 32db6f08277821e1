// colours.cpp: the colour of every group and the marker of every object
// value (style.h), and the colour file (colourfile.h). Colours by meaning
// come from the colour file beside the configuration, then from the shipped
// one for groups described as the shipped configuration describes them;
// groups neither names keep colours spread by group number.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "colourfile.h"
#include "platform.h"
#include "shipped.h"
#include "style.h"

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
// The range passes 360 and runs on from 0: 345 to 385 means 345 to 25 degrees, as fromHsl takes
// the hue modulo 360.
constexpr Tone enemyTone{345, 40, 0.85, 0.50};
constexpr Tone trivialTone{0, 360, 0.25, 0.60};
constexpr Tone itemTone{50, 230, 0.85, 0.45};

// The colour file is read this many bytes at a time, and of each line the
// first longestStyleLine bytes are looked at (a group line needs a few
// dozen; a longer one is cut there).
constexpr size_t readPieceBytes = 64 * 1024;
constexpr size_t longestStyleLine = 64 * 1024;

// ---------------------------------------------------------------- helpers

uint32_t channel(double value) {
    // lround rounds halves away from zero, so 0.5 gives 127.5 and then 128. The clamp keeps a
    // value just outside 0 to 1 from spilling into the neighbouring channel once shifted.
    long rounded = std::lround(value * 255.0);
    return static_cast<uint32_t>(rounded < 0 ? 0 : rounded > 255 ? 255 : rounded);
}

// One channel as a function of its place t on the hue wheel (a full turn is 1): it climbs from p
// to q in the first sixth, stays at q up to a half, falls back by two thirds and stays at p. One
// wrap is enough, because the callers pass a hue in 0 to 1 shifted by at most a third.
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

// Returns 0xRRGGBB. Red and blue read the same curve as green, a third of a turn ahead and behind.
// Hue 0, saturation 0.85, lightness 0.5 gives q = 0.925 and p = 0.075, so red is 236, green and
// blue 19: 0xEC1313.
uint32_t fromHsl(double hueDegrees, double saturation, double lightness) {
    double h = std::fmod(hueDegrees, 360.0) / 360.0;
    double q = lightness < 0.5 ? lightness * (1 + saturation)
                               : lightness + saturation - lightness * saturation;
    double p = 2 * lightness - q;
    return channel(hueToChannel(p, q, h + 1.0 / 3)) << 16 | channel(hueToChannel(p, q, h)) << 8 |
           channel(hueToChannel(p, q, h - 1.0 / 3));
}

// A type not tested for here falls to the last tone of its plane, so no group is left without one.
Tone toneOf(Plane plane, int16_t type) {
    if (plane == Plane::Map)
        return type == wallType ? wallTone : type == floorType ? floorTone : otherMapTone;
    return type == enemyType ? enemyTone : type == trivialType ? trivialTone : itemTone;
}

// Depends on nothing but plane, type and group number, so a group keeps its colour from run to
// run. An item group 1 has fraction 0.618 and hue 50 + 0.618 x 230 = 192; group 2 has fraction
// 0.236 and hue 104.
uint32_t spreadColour(Plane plane, int groupNumber, const GroupRecord& record) {
    Tone tone = toneOf(plane, record.type);
    double fraction = std::fmod(groupNumber * goldenFraction, 1.0);
    return fromHsl(tone.hueFrom + fraction * tone.hueSpan, tone.saturation, tone.lightness);
}

// ---------------------------------------------------------------- the colour file

bool shapeNamed(const std::string& word, bool mapGroup, MarkerShape& shape) {
    // Map groups fill their cell and have no marker, so shape is left as the caller set it.
    if (mapGroup)
        return word == "cell";
    const std::pair<const char*, MarkerShape> names[] = {{"square", MarkerShape::Square},
                                                         {"disc", MarkerShape::Disc},
                                                         {"diamond", MarkerShape::Diamond},
                                                         {"small", MarkerShape::Small}};
    for (const auto& [name, value] : names)
        if (word == name) {
            shape = value;
            return true;
        }
    return false;
}

// "P GGG RRGGBB SHAPE text": false when the line is not of that form.
bool parseStyleLine(const std::string& line, GroupStyles& styles) {
    // Words are split at any white space. What follows the fourth word is not looked at, so the
    // closing text is free and may be left out.
    std::istringstream words(line);
    std::string plane, group, colour, shapeWord;
    if (!(words >> plane >> group >> colour >> shapeWord))
        return false;
    // The lengths are exact: group 7 must be written 007. They also bound the numbers below to 999
    // and to 24 bits, so neither can overflow.
    if ((plane != "M" && plane != "O") || group.size() != 3 || colour.size() != 6)
        return false;
    int number = 0;
    for (char c : group) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    uint32_t rgb = 0;
    for (char c : colour) {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0)
            return false;
        rgb = rgb << 4 | static_cast<uint32_t>(digit);
    }
    GroupStyle style{true, rgb, MarkerShape::Square};
    // The range test comes before the number is used as an index, and nothing is stored until the
    // whole line has passed. A later line for the same group replaces the earlier one.
    if (number >= groupCount || !shapeNamed(shapeWord, plane == "M", style.shape))
        return false;
    (plane == "M" ? styles.map : styles.objects)[number] = style;
    return true;
}

// One line of the colour file (its line break gone): true when it is blank,
// a comment, or a group line, taken into styles.
bool takeStyleLine(std::string& line, GroupStyles& styles) {
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '*')
        return true;
    return parseStyleLine(line, styles);
}

// Reads an opened colour file into styles, a piece at a time, and closes it:
// a file of any size takes no more memory than a piece and a line. A line
// is judged by its first longestStyleLine bytes, at once when it reaches
// them, and reading stops at the first bad line (it and the rest are left
// out). False when a read fails before it.
bool readStyleFile(std::FILE* file, GroupStyles& styles) {
    std::vector<char> piece(readPieceBytes);
    std::string line;
    bool judged = false;  // the line, cut, is taken already: the rest of it is passed over
    int number = 1;
    auto take = [&] {
        if (!judged && !takeStyleLine(line, styles))
            styles.badLine = number;
        judged = true;
        return styles.badLine == 0;
    };
    size_t got;
    while ((got = std::fread(piece.data(), 1, piece.size(), file)) > 0) {
        for (size_t at = 0; at < got;) {
            const void* found = std::memchr(piece.data() + at, '\n', got - at);
            size_t end =
                found ? static_cast<size_t>(static_cast<const char*>(found) - piece.data()) : got;
            if (!judged)
                line.append(piece.data() + at, std::min(longestStyleLine - line.size(), end - at));
            bool whole = found != nullptr;
            if ((whole || line.size() == longestStyleLine) && !take()) {
                std::fclose(file);
                return true;
            }
            if (!whole)
                break;
            at = end + 1;
            line.clear();
            judged = false;
            number++;
        }
    }
    bool sound = std::ferror(file) == 0;
    std::fclose(file);
    if (sound && !line.empty())
        take();
    return sound;
}

// The colour file in the folder of configPath, read into styles; false when
// there is none there or it does not read.
bool readStylesBeside(const std::string& configPath, GroupStyles& styles) {
    if (configPath.empty())
        return false;
    std::string folder = configPath.substr(0, fileNameOffset(configPath));
    std::string opened;
    FileIdentity identity;
    std::FILE* file = openIgnoringCase(folder, styleFileName, opened, &identity);
    if (file == nullptr || !readStyleFile(file, styles))
        return false;
    styles.fileName = opened;
    styles.identity = identity;
    return true;
}

// The style of a group by the colour file, else by the shipped one; nullptr
// when neither names one.
const GroupStyle* styleOf(const ViewGame& game, Plane plane, int groupNumber) {
    const GroupStyle& own =
        (plane == Plane::Map ? game.styles.map : game.styles.objects)[groupNumber];
    if (own.named)
        return &own;
    const GroupRecord& record =
        (plane == Plane::Map ? game.tables->mapGroups : game.tables->objectGroups)[groupNumber];
    return shippedStyleOf(game.layout->game, plane == Plane::Map, groupNumber, record.description);
}

}  // namespace

// ---------------------------------------------------------------- operations

bool isUndefinedGroup(const GroupRecord& record) {
    // Every field has to match, so a group that shows '?' but has a description, say, counts as
    // defined.
    return record.symbol == '?' && record.symbolPair[0] == '?' && record.symbolPair[1] == '?' &&
           record.type == 0 && record.legend == 'N' && record.description.empty();
}

bool isUnknownGroup(int groupNumber, const GroupRecord& record) {
    return groupNumber == 0 || isUndefinedGroup(record);
}

int parseGroupStyles(const std::string& text, GroupStyles& styles) {
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); number++)
        if (!takeStyleLine(line, styles))
            return number;
    return 0;
}

GroupStyles stylesFor(const std::string& configPath, const std::string& installedConfig) {
    GroupStyles styles;
    if (!readStylesBeside(configPath, styles)) {
        styles = GroupStyles{};
        if (!readStylesBeside(installedConfig, styles))
            styles = GroupStyles{};
    }
    return styles;
}

uint32_t groupColour(const ViewGame& game, Plane plane, int groupNumber) {
    const GroupRecord& record =
        (plane == Plane::Map ? game.tables->mapGroups : game.tables->objectGroups)[groupNumber];
    if (isUnknownGroup(groupNumber, record))
        return unknownColour;
    if (const GroupStyle* style = styleOf(game, plane, groupNumber))
        return style->colour;
    return spreadColour(plane, groupNumber, record);
}

uint32_t mapValueColour(const ViewGame& game, uint16_t value) {
    size_t slot = valueSlot(value);
    if (slot == valueCount)
        return unknownColour;
    return groupColour(game, Plane::Map, game.tables->mapValueGroups[slot]);
}

MarkerKind groupMarkerKind(const GroupRecord& record) {
    return record.type == enemyType     ? MarkerKind::Enemy
           : record.type == trivialType ? MarkerKind::Trivial
                                        : MarkerKind::Item;
}

MarkerShape groupMarkerShape(const ViewGame& game, int objectGroup) {
    if (const GroupStyle* style = styleOf(game, Plane::Objects, objectGroup))
        return style->shape;
    MarkerKind kind = groupMarkerKind(game.tables->objectGroups[objectGroup]);
    return kind == MarkerKind::Enemy     ? MarkerShape::Disc
           : kind == MarkerKind::Trivial ? MarkerShape::Small
                                         : MarkerShape::Square;
}

// The weights add up to 1000, so the sum is the brightness (0 to 255) times 1000 and the limit is
// 128. Pure red gives 76245 and white ink, pure green 149685 and black ink.
uint32_t inkOn(uint32_t colour) {
    uint32_t red = colour >> 16 & 0xFF, green = colour >> 8 & 0xFF, blue = colour & 0xFF;
    return red * 299 + green * 587 + blue * 114 > 128000 ? 0x000000 : 0xFFFFFF;
}

const char* markerKindName(MarkerKind kind) {
    switch (kind) {
    case MarkerKind::None: return "none";
    case MarkerKind::Item: return "item";
    case MarkerKind::Enemy: return "enemy";
    case MarkerKind::Trivial: return "trivial";
    case MarkerKind::Code: return "code";
    }
    return "none";
}

// These are the words that shapeNamed accepts in the colour file.
const char* markerShapeName(MarkerShape shape) {
    switch (shape) {
    case MarkerShape::Square: return "square";
    case MarkerShape::Disc: return "disc";
    case MarkerShape::Diamond: return "diamond";
    case MarkerShape::Small: return "small";
    }
    return "square";
}

Marker groupMarker(const ViewGame& game, int objectGroup) {
    const GroupRecord& record = game.tables->objectGroups[objectGroup];
    return {groupMarkerKind(record), groupMarkerShape(game, objectGroup),
            groupColour(game, Plane::Objects, objectGroup), record.symbol};
}

Marker markerOf(const ViewGame& game, uint16_t objectValue) {
    if (objectValue == 0)
        return {};
    size_t slot = valueSlot(objectValue);
    if (slot == valueCount)
        return codeMarker;
    return groupMarker(game, game.tables->objectValueGroups[slot]);
}

// choice.objects governs every kind; items have no switch of their own.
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
