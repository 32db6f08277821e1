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

// Plane blocks that lie outside the bytes kept of the file, read together
// when they lie one after the other; planeLength is 16-bit, so each always
// fits.
uint8_t blockBytes[2 * maxBlockBytes];

// The bytes kept of the data file of windowOwner: an episode's levels, read
// in one request. A game's episode is mostly far smaller.
constexpr size_t windowLimit = 1 << 20;
uint8_t windowBuffer[windowLimit];
const OpenDataFile* windowOwner = nullptr;

// ---------------------------------------------------------------- helpers

// The part of the file that holds the levels of episode, in the usual
// layout where each level's planes come just before its header: from the
// end of the last level header below the episode's levels (or the start of
// the file) to the end of the episode's last level header. start and end
// are equal when the episode holds no level.
void episodeSpan(const MapHeader& header, int episode, uint64_t& start, uint64_t& end) {
    const GameLayout& layout = *header.layout;
    uint64_t lowest = UINT64_MAX;
    end = 0;
    for (int level = 0; level < layout.levelsPerEpisode + layout.extraLevels; level++) {
        const uint32_t offset = levelOffset(header, episode, level);
        if (!isValidOffset(offset))
            continue;
        lowest = std::min<uint64_t>(lowest, offset);
        end = std::max<uint64_t>(end, uint64_t{offset} + levelHeaderBytes);
    }
    start = 0;
    if (end == 0)
        return;
    for (uint32_t offset : header.slots)
        if (isValidOffset(offset) && uint64_t{offset} + levelHeaderBytes <= lowest)
            start = std::max<uint64_t>(start, uint64_t{offset} + levelHeaderBytes);
}

// Keeps the bytes of episode's levels, in one positioned read.
void readWindow(OpenDataFile& data, const MapHeader& header, int episode) {
    uint64_t start = 0;
    uint64_t end = 0;
    episodeSpan(header, episode, start, end);
    const size_t byteCount = static_cast<size_t>(std::min<uint64_t>(end - start, windowLimit));
    data.windowEpisode = episode;
    data.windowStart = static_cast<uint32_t>(start);
    data.windowBytes =
        byteCount == 0 ? 0 : readAt(data.handle, data.windowStart, windowBuffer, byteCount);
    data.windowEnded = data.windowBytes >= 0 && static_cast<size_t>(data.windowBytes) < byteCount;
    windowOwner = &data;
}

// The byteCount bytes at offset, as readAt gives them: a pointer into the
// bytes kept where they hold the whole range, or what the file has of it
// where the file ends inside them; else read into into. got is the bytes
// there, or -1 when the file cannot be read there.
const uint8_t* readData(OpenDataFile& data, uint32_t offset, size_t byteCount, uint8_t* into,
                        long long& got) {
    const uint64_t end = uint64_t{offset} + byteCount;
    const uint64_t windowEnd = uint64_t{data.windowStart} + static_cast<uint64_t>(data.windowBytes);
    const bool kept = windowOwner == &data && data.windowBytes >= 0 && offset >= data.windowStart;
    if (kept && (end <= windowEnd || data.windowEnded)) {
        if (offset >= windowEnd) {
            got = 0;
            return windowBuffer;
        }
        got = static_cast<long long>(std::min(end, windowEnd) - offset);
        return windowBuffer + (offset - data.windowStart);
    }
    got = readAt(data.handle, offset, into, byteCount);
    return into;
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
// file, each piece from the bytes kept or with one positioned read; two
// plane blocks that lie one after the other are read together.
Failure readLevelFrom(OpenDataFile& file, const MapHeader& header, const DataFile& dataFile,
                      uint32_t offset, LevelData& levelData) {
    uint8_t headerCopy[levelHeaderBytes];
    long long got = 0;
    const uint8_t* headerBytes = readData(file, offset, levelHeaderBytes, headerCopy, got);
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
        const uint8_t* blocks = readData(file, level.planeStart[0],
                                         size_t{firstLength} + secondLength, blockBytes, got);
        if (got < 0)
            return seekFailure(level.planeStart[0]);
        if (!expandPlane(blocks, got, firstLength, header, format, levelData.mapPlane))
            return damagedPlane(dataFile, 0);
        if (!expandPlane(blocks + firstLength, got - firstLength, secondLength, header, format,
                         levelData.objectPlane))
            return damagedPlane(dataFile, 1);
        return {};
    }
    uint16_t* planes[2] = {levelData.mapPlane, levelData.objectPlane};
    for (int i = 0; i < 2; i++) {
        const uint8_t* block =
            readData(file, level.planeStart[i], level.planeLength[i], blockBytes, got);
        if (got < 0)
            return seekFailure(level.planeStart[i]);
        if (!expandPlane(block, got, level.planeLength[i], header, format, planes[i]))
            return damagedPlane(dataFile, i);
    }
    return {};
}

}  // namespace

// ---------------------------------------------------------------- operations

OpenDataFile::~OpenDataFile() {
    if (handle)
        std::fclose(handle);
    if (windowOwner == this)
        windowOwner = nullptr;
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
        dataHandle.windowEpisode = 0;
    }
    if (!dataHandle.handle)
        return fileFailure(FailureKind::DataFileOpen, game.dataFile.dataPath);
    if (dataHandle.windowEpisode != episode || windowOwner != &dataHandle)
        readWindow(dataHandle, game.header, episode);
    return readLevelFrom(dataHandle, game.header, game.dataFile,
                         levelOffset(game.header, episode, level), levelData);
}
