// mapfile.cpp: the map files of one level and their page layout: title,
// column scale, body, column scale.
#include <cstdio>

#include "driver.h"
#include "gamedata.h"
#include "listing.h"

namespace {

// The level's name (up to its first NUL, at most 16 bytes as they stand),
// then the episode and the level.
std::string buildTitle(int level) {
    const char* name = levelData.header.name;
    size_t nameLength = 0;
    while (nameLength < levelNameBytes && name[nameLength] != '\0')
        nameLength++;
    char rest[64];
    std::snprintf(rest, sizeof rest, " (Episode %d, Level %d)", options.episode, level);
    return std::string(name, nameLength) + rest;
}

}  // namespace

// ---------------------------------------------------------------- operations

bool isHexMapType(int mapType) {
    return mapType == FullHex || mapType == PartialHex;
}

int cellWidth() {
    if (isHexMapType(options.mapType))
        return 5;
    return options.twoChar ? 2 : 1;
}

int writeLevelMaps(int level, const std::string& combinedName, const std::string& mapName,
                   const std::string& objectsName) {
    if (readLevel(level) != 0)
        return 1;
    if (writeMapFile(Combined, level, combinedName, levelData.mapPlane) != 0)
        return 1;
    if (options.mapType == SymbolicSingle)
        return 0;
    if (writeMapFile(MapOnly, level, mapName, levelData.mapPlane) != 0)
        return 1;
    return writeMapFile(ObjectsOnly, level, objectsName, levelData.objectPlane);
}

int writeMapFile(View view, int level, const std::string& fileName, const uint16_t* plane) {
    TextFile file;
    if (openTextFile(file, fileName) != 0) {
        std::printf("Error opening file: %s\n", fileName.c_str());
        return 1;
    }
    writeLineBreak(file);

    // The title is centred over the cells only; row labels do not count.
    std::string title = buildTitle(level);
    size_t lineWidth = static_cast<size_t>(cellWidth()) * levelData.header.width;
    if (lineWidth > title.size())
        writeRepeated(file, ' ', (lineWidth - title.size()) / 2);
    writeText(file, title);
    writeLineBreak(file);
    writeLineBreak(file);

    if (options.xScale) {
        writeXScale(file, levelData.header.width, options.mapType);
        writeLineBreak(file);
    }
    writeMapBody(view, file, plane);
    if (options.xScale) {
        writeLineBreak(file);
        writeXScale(file, levelData.header.width, options.mapType);
    }
    // Single writes are not checked; a full disk shows when the file closes.
    if (closeTextFile(file) != 0) {
        std::printf("Error creating map file.\n");
        endRun(1);
    }
    return 0;
}

void writeXScale(TextFile& file, uint16_t width, int mapType) {
    static const char hexDigits[] = "0123456789abcdef";
    const bool hex = isHexMapType(mapType);
    const bool spaced = hex || options.twoChar;
    // Enough lines for the digits of the last column; exactly 16 or 256
    // columns get a line whose digits are all 0.
    int lineCount = width <= 15 ? 1 : width <= 255 ? 2 : width <= 4095 ? 3 : 4;
    std::string line;
    for (int shown = lineCount - 1; shown >= 0; shown--) {
        line.clear();
        if (options.yScale)
            line.append(hex ? "    " : "   ");
        for (unsigned column = 0; column < width; column++) {
            if (hex)
                line.append("   ");
            line.push_back(hexDigits[(column >> (4 * shown)) & 15]);
            if (spaced)
                line.push_back(' ');
        }
        line.append("\r\n");
        writeText(file, line);
    }
}
