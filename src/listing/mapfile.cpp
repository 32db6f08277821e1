// mapfile.cpp: the map files of one level and their page layout: title,
// column scale, body, column scale.
#include <cstdio>

#include "mapbody.h"

namespace {

// ---------------------------------------------------------------- page frame

// The lines above and below the body, the same in all files of a level: the
// title, and the column scales when the settings show them.
struct PageFrame {
    std::string top;     // the blank line, the title, the blank line, the scale and a blank line
    std::string bottom;  // a blank line and the scale
};

// The level's name (up to its first NUL, at most 16 bytes as they stand),
// then the episode and the level.
std::string buildTitle(const LevelHeader& header, int episode, int level) {
    char rest[64];
    std::snprintf(rest, sizeof rest, " (Episode %d, Level %d)", episode, level);
    return levelName(header) + rest;
}

// Appends the 1 to 4 lines of the column scale for a map of width cells.
void appendXScale(std::string& text, uint16_t width, const ListingSettings& settings) {
    const bool hex = isHexMapType(settings.mapType);
    const bool spaced = hex || settings.twoChar;
    // Enough lines for the digits of the last column; exactly 16 or 256
    // columns get a line whose digits are all 0.
    const int lineCount = width <= 15 ? 1 : width <= 255 ? 2 : width <= 4095 ? 3 : 4;
    // Each column is its digit, led by three blanks on the hex maps and
    // followed by one where the cells are wider than a character.
    const size_t lead = settings.yScale ? (hex ? 4 : 3) : 0;
    const size_t before = hex ? 3 : 0;
    const size_t after = spaced ? 1 : 0;
    const size_t lineBytes = lead + (before + 1 + after) * width + lineEndBytes;
    const size_t start = text.size();
    text.resize(start + static_cast<size_t>(lineCount) * lineBytes, ' ');
    char* out = text.data() + start;
    for (int shown = lineCount - 1; shown >= 0; shown--) {
        out += lead;
        for (unsigned column = 0; column < width; column++) {
            out += before;
            *out++ = hexDigits[(column >> (4 * shown)) & 15];
            out += after;
        }
        out = putLineEnd(out);
    }
}

// The frame of the pages of a level (level 0..10 of episode).
PageFrame framePage(const LevelHeader& header, const ListingSettings& settings, int episode,
                    int level) {
    PageFrame frame;
    frame.top = lineEnd;
    // The title is centred over the cells only; row labels do not count.
    std::string title = buildTitle(header, episode, level);
    size_t lineWidth = static_cast<size_t>(cellWidth(settings)) * header.width;
    if (lineWidth > title.size())
        frame.top.append((lineWidth - title.size()) / 2, ' ');
    frame.top += title;
    frame.top += lineEnd;
    frame.top += lineEnd;
    if (settings.xScale) {
        std::string scale;
        appendXScale(scale, header.width, settings);
        frame.top += scale;
        frame.top += lineEnd;
        frame.bottom = lineEnd + scale;
    }
    return frame;
}

// Writes one map file of the view of the level: the frame around the body.
// Fails with MapFileOpen (soft; also when fileName is one of inputs) or
// MapFileWrite (fatal).
Failure writeFramedFile(MapView view, const std::string& fileName, const RunInputs& inputs,
                        const PageFrame& frame, const LevelData& levelData,
                        const ListingRules& rules) {
    TextFile file;
    if (openTextFile(file, fileName, inputList(inputs)) != 0)
        return fileFailure(FailureKind::MapFileOpen, fileName);
    writeBytes(file, frame.top.data(), frame.top.size());
    writeMapBody(view, file, levelData, rules);
    writeBytes(file, frame.bottom.data(), frame.bottom.size());
    // Single writes are not checked; a full disk shows when the file closes.
    if (closeTextFile(file) != 0)
        return fileFailure(FailureKind::MapFileWrite, fileName, true);
    return {};
}

// ---------------------------------------------------------------- names

// What comes after "PSCN" and the episode: between, then the level in two
// digits.
std::string levelPart(const char* between, int level) {
    return between + std::string(level >= 0 && level < 10 ? "0" : "") + std::to_string(level);
}

}  // namespace

// ---------------------------------------------------------------- operations

LevelFileNames nameLevelFiles(int episode, int level, MapType mapType) {
    LevelFileNames names;
    if (mapType == SymbolicSingle) {
        names.combined = outputFileName(episode, levelPart(".L", level));  // PSCN1.L00
        return names;
    }
    // PSCN1L00.T1A, B and C
    const std::string stem =
        outputFileName(episode, levelPart("L", level) + ".T" + std::to_string(int{mapType}));
    names.combined = stem + 'A';
    names.mapOnly = stem + 'B';
    names.objectsOnly = stem + 'C';
    return names;
}

void ListingRulesDeleter::operator()(ListingRules* rules) const {
    delete rules;
}

ListingRulesHandle prepareListingRules(const SymbolTables& tables,
                                       const ListingSettings& settings) {
    ListingRulesHandle rules(new ListingRules());
    rules->settings = settings;
    prepareViews(*rules, tables);
    return rules;
}

Failure writeLevelMaps(const ListingRules& rules, const LevelData& levelData, int episode,
                       int level, const LevelFileNames& names, const RunInputs& inputs) {
    const PageFrame frame = framePage(levelData.header, rules.settings, episode, level);
    if (rules.settings.mapType == SymbolicSingle)
        return writeFramedFile(Combined, names.combined, inputs, frame, levelData, rules);
    const struct {
        MapView view;
        const std::string& name;
    } files[] = {{Combined, names.combined},
                 {MapOnly, names.mapOnly},
                 {ObjectsOnly, names.objectsOnly}};
    for (const auto& file : files) {
        Failure failure = writeFramedFile(file.view, file.name, inputs, frame, levelData, rules);
        if (failure.failed())
            return failure;
    }
    return {};
}
