// level_fuzzer.cpp: one whole level read from a map data file image: the
// level header, its plane offsets and lengths, oversized maps and both planes.
//
// Input: byte 0 chooses the format (bit 0: Carmack over RLEW), byte 1 the
// episode (1 + byte % 6), byte 2 the level (byte % 15), bytes 3 and 4 are the
// RLEW tag and bytes 5 to 8 the level's offset (low bytes first); the rest is
// the map data file, written to a scratch file that readLevel opens.
//
// Checks: readLevel prints nothing and the game closes the data file; it fails
// exactly as the data call for (the kind, whether the run can go on, the file
// and the plane named, the size of an oversized map), and on success holds
// the header and both planes that the reference reader gives.
#include <algorithm>
#include <cstdio>

#include "gamedata.h"
#include "reference.h"
#include "support.h"

namespace {

LevelData levelData;

std::string dataPath;

// What readLevel must do with the image.
struct ExpectedRead {
    FailureKind kind = FailureKind::None;
    bool fatal = false;  // nothing more can be read from the data file
    unsigned width = 0;  // of an oversized map
    unsigned height = 0;
    int plane = -1;  // the block that cannot be read: 0 map, 1 objects
    std::vector<uint16_t> planes[2];
};

ExpectedRead expectedRead(const uint8_t* image, size_t size, uint32_t offset, bool carmack,
                          uint16_t tag) {
    ExpectedRead expected;
    if (offset > size || size - offset < 38) {  // a level header is 38 bytes
        expected.kind = FailureKind::DataFileRead;
        return expected;
    }
    const uint8_t* header = image + offset;
    unsigned width = readU16(header + 18);
    unsigned height = readU16(header + 20);
    if (width * height > planeCells) {
        expected.kind = FailureKind::MapTooLarge;
        expected.width = width;
        expected.height = height;
        return expected;
    }
    for (int i = 0; i < 2; i++) {
        uint32_t start = readU32(header + 4 * i);
        uint16_t length = readU16(header + 12 + 2 * i);
        ReferencePlane plane;
        if (length != 0 && start <= size && size - start >= length)
            plane = referenceExpandBlock(image + start, length, carmack, tag);
        if (!plane) {
            expected.kind = FailureKind::DataFileRead;
            expected.fatal = true;
            expected.plane = i;
            return expected;
        }
        expected.planes[i] = *plane;
    }
    return expected;
}

std::string kindName(FailureKind kind) {
    switch (kind) {
    case FailureKind::None: return "none";
    case FailureKind::DataFileRead: return "DataFileRead";
    case FailureKind::MapTooLarge: return "MapTooLarge";
    default: return "kind " + std::to_string(static_cast<int>(kind));
    }
}

void checkHeader(const uint8_t* header) {
    const LevelHeader& got = levelData.header;
    for (int i = 0; i < 3; i++) {
        fuzzCheck(got.planeStart[i] == readU32(header + 4 * i), "wrong planeStart");
        fuzzCheck(got.planeLength[i] == readU16(header + 12 + 2 * i), "wrong planeLength");
    }
    fuzzCheck(got.width == readU16(header + 18) && got.height == readU16(header + 20),
              "wrong size");
    for (int i = 0; i < levelNameBytes; i++)
        fuzzCheck(static_cast<uint8_t>(got.name[i]) == header[22 + i], "wrong name");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string scratch = makeScratchDirectory("level");
    dataPath = scratch + "/GAMEMAPS.BS6";
    captureConsole(scratch + "/console.txt");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 9)
        return 0;
    const bool carmack = (data[0] & 1) != 0;
    const int episode = 1 + data[1] % maxEpisodes;
    const int level = data[2] % slotsPerEpisode;  // the extra levels 11 to 14 too
    const uint16_t tag = readU16(data + 3);
    const uint32_t offset = readU32(data + 5);
    const uint8_t* image = data + 9;
    const size_t imageSize = size - 9;
    writeScratchFile(dataPath, image, imageSize);

    std::fill_n(levelData.mapPlane, planeCells, uint16_t{0x5A5A});
    std::fill_n(levelData.objectPlane, planeCells, uint16_t{0xA5A5});

    beginConsole();
    const int descriptorsBefore = openDescriptorCount();
    Failure failure;
    {
        Game game;
        game.header.rlewTag = tag;
        game.header.slots[slotOf(planscanLayout, episode, level)] = offset;
        game.dataFile = {dataPath, carmack ? CarmackRlew : RlewOnly};
        failure = readLevel(game, episode, level, levelData);
    }
    std::string console = takeConsole();
    fuzzCheck(console.empty(), "readLevel printed to the console", console);
    console = outcomeOf(failure).console;
    fuzzCheck(openDescriptorCount() == descriptorsBefore, "the data file was left open", console);

    ExpectedRead expected = expectedRead(image, imageSize, offset, carmack, tag);
    fuzzCheck(
        failure.kind == expected.kind,
        "readLevel failed with " + kindName(failure.kind) + ", expected " + kindName(expected.kind),
        console);
    if (!failure.failed()) {
        checkHeader(image + offset);
        const uint16_t* planes[2] = {levelData.mapPlane, levelData.objectPlane};
        for (size_t i = 0; i < 2; i++)
            for (size_t cell = 0; cell < planeCells; cell++)
                if (planes[i][cell] != expected.planes[i][cell])
                    fuzzFinding((i == 0 ? "map" : "object") + std::string(" plane cell ") +
                                std::to_string(cell) + " differs from the reference");
        return 0;
    }
    fuzzCheck(failure.fatal == expected.fatal,
              expected.fatal ? "a plane that cannot be read lets the run go on"
                             : "a level that cannot be read ends the run",
              console);
    fuzzCheck(failure.fileName == dataPath, "the failure names " + failure.fileName, console);
    fuzzCheck(failure.plane == expected.plane,
              "the failure names plane " + std::to_string(failure.plane) + ", expected " +
                  std::to_string(expected.plane),
              console);
    if (failure.kind == FailureKind::MapTooLarge)
        fuzzCheck(failure.width == expected.width && failure.height == expected.height,
                  "the oversized map has the wrong size", console);
    return 0;
}
