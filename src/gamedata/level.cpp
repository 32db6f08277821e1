// level.cpp: reading one level (header and the first two planes) from the
// map data file.
#include <cstdio>

#include "gamedata.h"
#include "platform.h"

namespace {

// ---------------------------------------------------------------- constants

constexpr int levelHeaderBytes = 38;
constexpr int maxBlockBytes = 65535;  // planeLength is 16-bit

// ---------------------------------------------------------------- state

// One plane block as stored; planeLength is 16-bit, so it always fits.
uint8_t blockBytes[maxBlockBytes];

// ---------------------------------------------------------------- helpers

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

Failure seekFailure(uint32_t offset) {
    Failure failure;
    failure.kind = FailureKind::DataFileSeek;
    failure.offset = offset;
    return failure;
}

// Reads the plane block of byteCount bytes at the file position and expands
// it into plane. A length of 0 is fatal as well: every plane holds at least
// its length word.
bool expandPlane(std::FILE* file, const MapHeader& header, DataFormat format, uint16_t* plane,
                 uint16_t byteCount) {
    return byteCount != 0 && std::fread(blockBytes, 1, byteCount, file) == byteCount &&
           expandPlaneBlock(blockBytes, byteCount, format, header.rlewTag, plane) == 0;
}

// Reads the header and both planes of the level at offset from the open file.
Failure readLevelFrom(std::FILE* file, const MapHeader& header, const DataFile& dataFile,
                      uint32_t offset, LevelData& levelData) {
    uint8_t headerBytes[levelHeaderBytes];
    if (seekAbsolute(file, offset) != 0)
        return seekFailure(offset);
    if (std::fread(headerBytes, 1, sizeof headerBytes, file) != sizeof headerBytes)
        return fileFailure(FailureKind::DataFileRead, dataFile.dataPath);
    levelData.header = decodeLevelHeader(headerBytes);
    const LevelHeader& level = levelData.header;
    // A plane holds 64 x 64 cells; a larger map cannot be listed.
    if (static_cast<unsigned long>(level.width) * level.height > planeCells) {
        Failure failure = fileFailure(FailureKind::MapTooLarge, dataFile.dataPath);
        failure.width = level.width;
        failure.height = level.height;
        return failure;
    }
    uint16_t* planes[2] = {levelData.mapPlane, levelData.objectPlane};
    for (int i = 0; i < 2; i++) {
        if (seekAbsolute(file, level.planeStart[i]) != 0)
            return seekFailure(level.planeStart[i]);
        if (!expandPlane(file, header, dataFile.dataFormat, planes[i], level.planeLength[i])) {
            Failure failure = fileFailure(FailureKind::DataFileRead, dataFile.dataPath, true);
            failure.plane = i;
            return failure;
        }
    }
    return {};
}

}  // namespace

// ---------------------------------------------------------------- operations

Failure readLevel(const MapHeader& header, const DataFile& dataFile, int episode, int level,
                  LevelData& levelData) {
    std::FILE* file = openInput(dataFile.dataPath);
    if (!file)
        return fileFailure(FailureKind::DataFileOpen, dataFile.dataPath);
    Failure failure =
        readLevelFrom(file, header, dataFile, header.levelOffsets[episode - 1][level], levelData);
    std::fclose(file);
    return failure;
}
