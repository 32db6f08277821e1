// mapfile.cpp: the map files of one level and their page layout: title,
// column scale, body, column scale.
#include <cstdio>

#include "mapbody.h"

namespace {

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
    const size_t lineBytes = lead + (before + 1 + after) * width + 2;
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
        *out++ = '\r';
        *out++ = '\n';
    }
}

// "PSCN", the episode, what comes between, and the level in at least two
// digits.
std::string levelStem(int episode, const char* between, int level) {
    std::string stem = "PSCN" + std::to_string(episode) + between;
    if (level >= 0 && level < 10)
        stem += '0';
    return stem + std::to_string(level);
}

}  // namespace

PageFrame framePage(const LevelHeader& header, const ListingSettings& settings, int episode,
                    int level) {
    PageFrame frame;
    frame.top = "\r\n";
    // The title is centred over the cells only; row labels do not count.
    std::string title = buildTitle(header, episode, level);
    size_t lineWidth = static_cast<size_t>(cellWidth(settings)) * header.width;
    if (lineWidth > title.size())
        frame.top.append((lineWidth - title.size()) / 2, ' ');
    frame.top += title;
    frame.top += "\r\n\r\n";
    if (settings.xScale) {
        std::string scale;
        appendXScale(scale, header.width, settings);
        frame.top += scale;
        frame.top += "\r\n";
        frame.bottom = "\r\n" + scale;
    }
    return frame;
}

Failure writeFramedFile(View view, const std::string& fileName, const RunInputs& inputs,
                        const PageFrame& frame, const LevelData& levelData,
                        const ListingRules& rules) {
    TextFile file;
    if (openTextFile(file, fileName, inputs) != 0)
        return fileFailure(FailureKind::MapFileOpen, fileName);
    writeBytes(file, frame.top.data(), frame.top.size());
    writeMapBody(view, file, levelData, rules);
    writeBytes(file, frame.bottom.data(), frame.bottom.size());
    // Single writes are not checked; a full disk shows when the file closes.
    if (closeTextFile(file) != 0)
        return fileFailure(FailureKind::MapFileWrite, fileName, true);
    return {};
}

Failure writeMapFile(View view, const std::string& fileName, const RunInputs& inputs,
                     const LevelData& levelData, const ListingRules& rules, int episode,
                     int level) {
    PageFrame frame = framePage(levelData.header, rules.settings, episode, level);
    return writeFramedFile(view, fileName, inputs, frame, levelData, rules);
}

// ---------------------------------------------------------------- operations

bool isHexMapType(MapType mapType) {
    return mapType == FullHex || mapType == PartialHex;
}

int cellWidth(const ListingSettings& settings) {
    if (isHexMapType(settings.mapType))
        return 5;
    return settings.twoChar ? 2 : 1;
}

LevelFileNames nameLevelFiles(int episode, int level, MapType mapType) {
    LevelFileNames names;
    if (mapType == SymbolicSingle) {
        names.combined = levelStem(episode, ".L", level);  // PSCN1.L00
        return names;
    }
    // PSCN1L00.T1A, B and C
    const std::string stem = levelStem(episode, "L", level) + ".T" + std::to_string(int{mapType});
    names.combined = stem + 'A';
    names.mapOnly = stem + 'B';
    names.objectsOnly = stem + 'C';
    return names;
}

Failure writeLevelMaps(const ListingRules& rules, const LevelData& levelData, int episode,
                       int level, const LevelFileNames& names, const RunInputs& inputs) {
    const PageFrame frame = framePage(levelData.header, rules.settings, episode, level);
    if (rules.settings.mapType == SymbolicSingle)
        return writeFramedFile(Combined, names.combined, inputs, frame, levelData, rules);
    const struct {
        View view;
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
