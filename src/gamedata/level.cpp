// level.cpp: reading one level of the run's episode (header and the first
// two planes) from the map data file.
#include <cstdio>

#include "gamedata.h"
#include "platform.h"

// ---------------------------------------------------------------- state

LevelData levelData;

namespace {

// One plane block as stored; planeLength is 16-bit, so it always fits.
uint8_t blockBytes[maxBlockBytes];

LevelHeader decodeLevelHeader(const uint8_t* bytes) {
    LevelHeader header{};
    for (int i = 0; i < 3; i++) {
        header.planeStart[i] = readU32(bytes + 4 * i);
        header.planeLength[i] = readU16(bytes + 12 + 2 * i);
    }
    header.width = readU16(bytes + 18);
    header.height = readU16(bytes + 20);
    for (int i = 0; i < levelNameBytes; i++)
        header.name[i] = static_cast<char>(bytes[22 + i]);
    return header;
}

// Reads and expands both planes; returns 1 after a failed seek.
int readPlanes(std::FILE* file) {
    uint16_t* planes[2] = {levelData.mapPlane, levelData.objectPlane};
    for (int i = 0; i < 2; i++) {
        if (seekToOffset(file, levelData.header.planeStart[i]) != 0)
            return 1;
        expandPlane(file, planes[i], levelData.header.planeLength[i]);
    }
    return 0;
}

[[noreturn]] void failedBlock(std::FILE* file) {
    std::fclose(file);
    std::printf("Error reading file: %s\n", options.dataPath.c_str());
    endRun(1);
}

}  // namespace

// ---------------------------------------------------------------- operations

int seekToOffset(std::FILE* file, uint32_t offset) {
    if (seekAbsolute(file, offset) == 0)
        return 0;
    std::printf("Error seeking to offset %u\n", static_cast<unsigned>(offset));
    return 1;
}

void expandPlane(std::FILE* file, uint16_t* plane, uint16_t byteCount) {
    // A length of 0 is fatal: every plane holds at least its length word.
    if (byteCount == 0 || std::fread(blockBytes, 1, byteCount, file) != byteCount)
        failedBlock(file);
    if (expandPlaneBlock(blockBytes, byteCount, options.dataFormat, rlewTag, plane) != 0)
        failedBlock(file);
}

int readLevel(int level) {
    const char* dataName = options.dataPath.c_str();
    std::FILE* file = openForReading(options.dataPath);
    if (!file) {
        std::printf("Error opening file: %s\n", dataName);
        return 1;
    }
    int result = 1;
    uint8_t headerBytes[levelHeaderBytes];
    if (seekToOffset(file, levelOffsets[options.episode - 1][level]) != 0) {
        // the seek message is out
    } else if (std::fread(headerBytes, 1, sizeof headerBytes, file) != sizeof headerBytes) {
        std::printf("Error reading file: %s\n", dataName);
    } else {
        levelData.header = decodeLevelHeader(headerBytes);
        const LevelHeader& header = levelData.header;
        // A plane holds 64 x 64 cells; a larger map cannot be listed.
        if (static_cast<unsigned long>(header.width) * header.height > planeCells)
            std::printf("Invalid map size %ux%u in file: %s\n", unsigned{header.width},
                        unsigned{header.height}, dataName);
        else
            result = readPlanes(file);
    }
    std::fclose(file);
    return result;
}
