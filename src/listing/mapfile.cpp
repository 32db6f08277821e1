// mapfile.cpp: the map files of one level and their page layout: title,
// column scale, body, column scale.
#include <cstdio>

#include "mapbody.h"

namespace {

// The level's name (up to its first NUL, at most 16 bytes as they stand),
// then the episode and the level.
std::string buildTitle(const LevelHeader& header, int episode, int level) {
    size_t nameLength = 0;
    while (nameLength < levelNameBytes && header.name[nameLength] != '\0')
        nameLength++;
    char rest[64];
    std::snprintf(rest, sizeof rest, " (Episode %d, Level %d)", episode, level);
    return std::string(header.name, nameLength) + rest;
}

// Writes the 1 to 4 lines of the column scale for a map of width cells.
void writeXScale(TextFile& file, uint16_t width, const ListingSettings& settings) {
    const bool hex = isHexMapType(settings.mapType);
    const bool spaced = hex || settings.twoChar;
    // Enough lines for the digits of the last column; exactly 16 or 256
    // columns get a line whose digits are all 0.
    int lineCount = width <= 15 ? 1 : width <= 255 ? 2 : width <= 4095 ? 3 : 4;
    std::string line;
    for (int shown = lineCount - 1; shown >= 0; shown--) {
        line.clear();
        if (settings.yScale)
            line.append(hex ? "    " : "   ");
        for (unsigned column = 0; column < width; column++) {
            if (hex)
                line.append("   ");
            line.push_back(hexDigits[(column >> (4 * shown)) & 15]);
            if (spaced)
                line.push_back(' ');
        }
        line.append("\r\n");
        writeBytes(file, line.data(), line.size());
    }
}

}  // namespace

Failure writeMapFile(View view, const std::string& fileName, const RunInputs& inputs,
                     const LevelData& levelData, const SymbolTables& tables,
                     const ListingSettings& settings, int episode, int level) {
    TextFile file;
    if (openTextFile(file, fileName, inputs) != 0)
        return fileFailure(FailureKind::MapFileOpen, fileName);
    writeText(file, "\n");

    // The title is centred over the cells only; row labels do not count.
    const LevelHeader& header = levelData.header;
    std::string title = buildTitle(header, episode, level);
    size_t lineWidth = static_cast<size_t>(cellWidth(settings)) * header.width;
    if (lineWidth > title.size())
        writeRepeated(file, ' ', (lineWidth - title.size()) / 2);
    writeBytes(file, title.data(), title.size());
    writeText(file, "\n\n");

    if (settings.xScale) {
        writeXScale(file, header.width, settings);
        writeText(file, "\n");
    }
    writeMapBody(view, file, levelData, tables, settings);
    if (settings.xScale) {
        writeText(file, "\n");
        writeXScale(file, header.width, settings);
    }
    // Single writes are not checked; a full disk shows when the file closes.
    if (closeTextFile(file) != 0)
        return fileFailure(FailureKind::MapFileWrite, fileName, true);
    return {};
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
    char name[64];
    LevelFileNames names;
    if (mapType == SymbolicSingle) {
        std::snprintf(name, sizeof name, "%s%d.L%02d", "PSCN", episode, level);
        names.combined = name;
        return names;
    }
    std::string* const files[] = {&names.combined, &names.mapOnly, &names.objectsOnly};
    static const char letters[] = {'A', 'B', 'C'};
    for (int i = 0; i < 3; i++) {
        std::snprintf(name, sizeof name, "%s%dL%02d.T%d%c", "PSCN", episode, level, int{mapType},
                      letters[i]);
        *files[i] = name;
    }
    return names;
}

Failure writeLevelMaps(const MapHeader& header, const DataFile& dataFile,
                       const SymbolTables& tables, const ListingSettings& settings, int episode,
                       int level, const LevelFileNames& names, const RunInputs& inputs,
                       LevelData& levelData) {
    if (Failure failure = readLevel(header, dataFile, episode, level, levelData); failure.failed())
        return failure;
    if (settings.mapType == SymbolicSingle)
        return writeMapFile(Combined, names.combined, inputs, levelData, tables, settings,
                            episode, level);
    const struct {
        View view;
        const std::string& name;
    } files[] = {{Combined, names.combined},
                 {MapOnly, names.mapOnly},
                 {ObjectsOnly, names.objectsOnly}};
    for (const auto& file : files) {
        Failure failure = writeMapFile(file.view, file.name, inputs, levelData, tables, settings,
                                       episode, level);
        if (failure.failed())
            return failure;
    }
    return {};
}
