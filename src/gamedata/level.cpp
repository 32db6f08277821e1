// level.cpp: reading one level (header and the first two planes) from the
// map data file.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gamedata.h"
#include "platform.h"

namespace {

// ---------------------------------------------------------------- constants

constexpr int levelHeaderBytes = 38;
constexpr int maxBlockBytes = 65535;  // planeLength is 16-bit

// ---------------------------------------------------------------- state

// The two plane blocks as stored, read together when they lie one after the
// other; planeLength is 16-bit, so each always fits.
uint8_t blockBytes[2 * maxBlockBytes];

// The first bytes of the data file of headOwner, read in one request: a
// game's data file is mostly far smaller, and every level read then comes
// from here.
constexpr size_t headLimit = 1 << 20;
uint8_t headBuffer[headLimit];
const OpenDataFile* headOwner = nullptr;

// ---------------------------------------------------------------- helpers

// Reads byteCount bytes at offset as readAt does, from the bytes kept of the
// file's head where they hold the answer: all of the range, or, once the
// head was read short (the end of the file), what the file has of it.
long long readData(OpenDataFile& data, uint32_t offset, void* buffer, size_t byteCount) {
    if (!data.headRead || headOwner != &data) {
        data.headRead = true;
        data.headBytes = readAt(data.handle, 0, headBuffer, headLimit);
        headOwner = &data;
    }
    const long long head = data.headBytes;
    if (head < 0)
        return readAt(data.handle, offset, buffer, byteCount);
    const uint64_t end = uint64_t{offset} + byteCount;
    const bool ended = static_cast<size_t>(head) < headLimit;
    if (end > static_cast<uint64_t>(head) && !ended)
        return readAt(data.handle, offset, buffer, byteCount);
    if (offset >= static_cast<uint64_t>(head))
        return 0;
    const size_t got = std::min<uint64_t>(end, static_cast<uint64_t>(head)) - offset;
    std::memcpy(buffer, headBuffer + offset, got);
    return static_cast<long long>(got);
}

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

// A plane block (plane 0 the map, 1 the objects) that is short or damaged.
Failure damagedPlane(const DataFile& dataFile, int plane) {
    Failure failure = fileFailure(FailureKind::DataFileRead, dataFile.dataPath, true);
    failure.plane = plane;
    return failure;
}

// Expands a plane block of byteCount bytes of which got were read. A length
// of 0 fails as well: every plane holds at least its length word.
bool expandPlane(const uint8_t* block, long long got, uint16_t byteCount, const MapHeader& header,
                 DataFormat format, uint16_t* plane) {
    return byteCount != 0 && got >= byteCount &&
           expandPlaneBlock(block, byteCount, format, header.rlewTag, plane) == 0;
}

// Reads the header and both planes of the level at offset from the open
// file, each piece with one positioned read; two plane blocks that lie one
// after the other are read together.
Failure readLevelFrom(OpenDataFile& file, const MapHeader& header, const DataFile& dataFile,
                      uint32_t offset, LevelData& levelData) {
    uint8_t headerBytes[levelHeaderBytes];
    long long got = readData(file, offset, headerBytes, sizeof headerBytes);
    if (got < 0)
        return seekFailure(offset);
    if (got != levelHeaderBytes)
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
    const DataFormat format = dataFile.dataFormat;
    const uint16_t firstLength = level.planeLength[0];
    const uint16_t secondLength = level.planeLength[1];
    if (firstLength != 0 && secondLength != 0 &&
        uint64_t{level.planeStart[0]} + firstLength == level.planeStart[1]) {
        got = readData(file, level.planeStart[0], blockBytes, size_t{firstLength} + secondLength);
        if (got < 0)
            return seekFailure(level.planeStart[0]);
        if (!expandPlane(blockBytes, got, firstLength, header, format, levelData.mapPlane))
            return damagedPlane(dataFile, 0);
        if (!expandPlane(blockBytes + firstLength, got - firstLength, secondLength, header, format,
                         levelData.objectPlane))
            return damagedPlane(dataFile, 1);
        return {};
    }
    uint16_t* planes[2] = {levelData.mapPlane, levelData.objectPlane};
    for (int i = 0; i < 2; i++) {
        got = readData(file, level.planeStart[i], blockBytes, level.planeLength[i]);
        if (got < 0)
            return seekFailure(level.planeStart[i]);
        if (!expandPlane(blockBytes, got, level.planeLength[i], header, format, planes[i]))
            return damagedPlane(dataFile, i);
    }
    return {};
}

}  // namespace

// ---------------------------------------------------------------- operations

OpenDataFile::~OpenDataFile() {
    if (handle)
        std::fclose(handle);
    if (headOwner == this)
        headOwner = nullptr;
}

namespace {

Failure openDataFileOf(const std::string& folder, Game& game) {
    return findDataFile(folder, game.header, game.dataFile, &game.inputs.dataFile,
                        &game.dataHandle.handle);
}

}  // namespace

Failure openGame(const std::string& folder, Game& game) {
    if (Failure failure = findMapHeader(folder, game.header, &game.inputs.mapHeader);
        failure.failed())
        return failure;
    return openDataFileOf(folder, game);
}

Failure openGame(const std::string& folder, const GameLayout& layout, Game& game) {
    if (Failure failure = findGameMapHeader(folder, layout, game.header, &game.inputs.mapHeader);
        failure.failed())
        return failure;
    return openDataFileOf(folder, game);
}

Failure readLevel(Game& game, int episode, int level, LevelData& levelData) {
    OpenDataFile& dataHandle = game.dataHandle;
    if (!dataHandle.handle) {
        dataHandle.handle = openInput(game.dataFile.dataPath);
        dataHandle.headRead = false;
    }
    if (!dataHandle.handle)
        return fileFailure(FailureKind::DataFileOpen, game.dataFile.dataPath);
    return readLevelFrom(dataHandle, game.header, game.dataFile,
                         levelOffset(game.header, episode, level), levelData);
}
