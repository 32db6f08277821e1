// level_fuzzer.cpp: one whole level read from a map data file image: the
// level header, its plane offsets and lengths, oversized maps and both planes.
//
// Input: byte 0 chooses the format (bit 0: Carmack over RLEW), byte 1 the
// episode (1 + byte % 6), byte 2 the level (byte % 11), bytes 3 and 4 are the
// RLEW tag and bytes 5 to 8 the level's offset (low bytes first); the rest is
// the map data file, written to a scratch file that readLevel opens.
//
// Checks: readLevel returns 0 or 1 or ends the run with 1, closes the data
// file either way, prints exactly the message that the data call for, and on
// success holds the header and both planes that the reference reader gives.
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
    std::string console;
    int result = 0;                  // when the run goes on
    std::optional<int> endStatus;    // when it ends
    std::vector<uint16_t> planes[2];
};

std::string invalidSize(unsigned width, unsigned height) {
    char text[512];
    std::snprintf(text, sizeof text, "Invalid map size %ux%u in file: %s\n", width, height,
                  dataPath.c_str());
    return text;
}

ExpectedRead expectedRead(const uint8_t* image, size_t size, uint32_t offset, bool carmack,
                          uint16_t tag) {
    ExpectedRead expected;
    const std::string readError = "Error reading file: " + dataPath + "\n";
    if (offset > size || size - offset < 38) {  // a level header is 38 bytes
        expected.console = readError;
        expected.result = 1;
        return expected;
    }
    const uint8_t* header = image + offset;
    unsigned width = readU16(header + 18);
    unsigned height = readU16(header + 20);
    if (width * height > planeCells) {
        expected.console = invalidSize(width, height);
        expected.result = 1;
        return expected;
    }
    for (int i = 0; i < 2; i++) {
        uint32_t start = readU32(header + 4 * i);
        uint16_t length = readU16(header + 12 + 2 * i);
        ReferencePlane plane;
        if (length != 0 && start <= size && size - start >= length)
            plane = referenceExpandBlock(image + start, length, carmack, tag);
        if (!plane) {
            expected.console = readError;
            expected.endStatus = 1;
            return expected;
        }
        expected.planes[i] = *plane;
    }
    return expected;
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
    const int level = data[2] % levelsPerEpisode;
    const uint16_t tag = readU16(data + 3);
    const uint32_t offset = readU32(data + 5);
    const uint8_t* image = data + 9;
    const size_t imageSize = size - 9;
    writeScratchFile(dataPath, image, imageSize);

    MapHeader header{};
    header.rlewTag = tag;
    header.levelOffsets[episode - 1][level] = offset;
    const DataFile dataFile{dataPath, carmack ? CarmackRlew : RlewOnly};
    std::fill_n(levelData.mapPlane, planeCells, uint16_t{0x5A5A});
    std::fill_n(levelData.objectPlane, planeCells, uint16_t{0xA5A5});

    beginConsole();
    const int descriptorsBefore = openDescriptorCount();
    Failure failure = readLevel(header, dataFile, episode, level, levelData);
    std::string console = takeConsole();
    fuzzCheck(console.empty(), "readLevel printed to the console", console);
    console = consoleOf(failure);
    std::optional<int> endStatus = endStatusOf(failure);
    int result = failure.failed() ? 1 : 0;
    fuzzCheck(openDescriptorCount() == descriptorsBefore, "the data file was left open", console);

    ExpectedRead expected = expectedRead(image, imageSize, offset, carmack, tag);
    fuzzCheck(console == expected.console, "the console differs; expected:\n" + expected.console,
              console);
    if (expected.endStatus) {
        fuzzCheck(endStatus == expected.endStatus, "the run did not end with status 1", console);
        return 0;
    }
    fuzzCheck(!endStatus, "the run ended where readLevel should return", console);
    fuzzCheck(result == expected.result,
              "readLevel gave " + std::to_string(result) + ", expected " +
                  std::to_string(expected.result),
              console);
    if (result != 0)
        return 0;
    checkHeader(image + offset);
    const uint16_t* planes[2] = {levelData.mapPlane, levelData.objectPlane};
    for (size_t i = 0; i < 2; i++)
        for (size_t cell = 0; cell < planeCells; cell++)
            if (planes[i][cell] != expected.planes[i][cell])
                fuzzFinding((i == 0 ? "map" : "object") + std::string(" plane cell ") +
                            std::to_string(cell) + " differs from the reference");
    return 0;
}
