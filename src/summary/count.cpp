// count.cpp: the count of every map and object value (0 to 511) in each
// level of the episode.
#include <cstdio>
#include <cstring>

#include "gamedata.h"
#include "summary.h"

// ---------------------------------------------------------------- state

uint16_t levelCounts[levelsPerEpisode][valueCount];
uint16_t valueTotals[valueCount];

namespace {

// Counts one plane of every level the episode holds. A level counts only
// when its offset lies above the last one counted, so a level listed twice
// (or an older copy further back in the file) is not counted again.
// Returns 1 when a level cannot be read.
int countPass(bool objects, TextFile& file) {
    std::memset(levelCounts, 0, sizeof levelCounts);
    std::memset(valueTotals, 0, sizeof valueTotals);
    // What was written stays if the run ends inside a level read.
    flushTextFile(file);
    uint32_t highest = 0;
    for (int level = 0; level < levelsPerEpisode; level++) {
        uint32_t offset = levelOffsets[options.episode - 1][level];
        if (!isValidOffset(offset) || offset <= highest)
            continue;
        highest = offset;
        if (readLevel(level) != 0)
            return 1;
        countPlane(level, objects ? levelData.objectPlane : levelData.mapPlane);
    }
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- operations

int writeCountFile() {
    const char* name = options.countName.c_str();
    TextFile file;
    if (openTextFile(file, options.countName) != 0) {
        std::printf("Error opening %s\n", name);
        return 1;
    }
    writeFormat(file, "\nBlake Stone AOG:  Episode %d\n\n", options.episode);
    int result = 1;
    if (countPass(false, file) == 0) {
        writeFormat(file, "\nMap data\n\n");
        writeCountTable(file);
        if (countPass(true, file) == 0) {
            writeFormat(file, "\nObject data\n\n");
            writeCountTable(file);
            result = 0;
        }
    }
    if (closeTextFile(file) != 0) {
        std::printf("Error creating count file.\n");
        endRun(1);
    }
    return result;
}

void countPlane(int level, const uint16_t* plane) {
    size_t cellCount = static_cast<size_t>(levelData.header.width) * levelData.header.height;
    for (size_t cell = 0; cell < cellCount; cell++) {
        uint16_t value = plane[cell];
        if (value < valueCount) {
            levelCounts[level][value]++;
            valueTotals[value]++;
        }
    }
}

void writeCountTable(TextFile& file) {
    writeText(file, "       TOTAL");
    for (int level = 0; level < levelsPerEpisode; level++)
        writeFormat(file, " %5d", level);
    writeLineBreak(file);
    writeText(file, "      ======");
    for (int level = 0; level < levelsPerEpisode; level++)
        writeText(file, " -----");
    writeLineBreak(file);
    for (int value = 0; value < valueCount; value++) {
        if (valueTotals[value] == 0)
            continue;
        writeFormat(file, "%4x: %6u", unsigned(value), unsigned{valueTotals[value]});
        for (int level = 0; level < levelsPerEpisode; level++) {
            if (levelCounts[level][value] == 0)
                writeText(file, "      ");
            else
                writeFormat(file, " %5u", unsigned{levelCounts[level][value]});
        }
        writeLineBreak(file);
    }
}
