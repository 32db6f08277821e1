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

// ---------------------------------------------------------------- constants

// A table line: 78 characters and the line break, with room to spare.
constexpr size_t tableLineBytes = 96;

// ---------------------------------------------------------------- state

// Counts of one plane in four tallies, each value 0 to 511 with a slot of
// its own and one slot for all larger values (not counted).
uint16_t tallies[4][valueCount + 1];

// ---------------------------------------------------------------- helpers

// The tally slot of a cell value: the value itself, or one slot for all
// values above 511, which are not counted.
size_t tallySlot(uint16_t value) {
    return value < valueCount ? value : valueCount;
}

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
    // Maps hold long runs of one value, and one counter bumped cell after
    // cell makes each increment wait for the one before. Four tallies, taken
    // by the cells in turn, let the increments overlap.
    std::memset(tallies, 0, sizeof tallies);
    size_t cell = 0;
    for (; cell + 4 <= cellCount; cell += 4) {
        tallies[0][tallySlot(plane[cell])]++;
        tallies[1][tallySlot(plane[cell + 1])]++;
        tallies[2][tallySlot(plane[cell + 2])]++;
        tallies[3][tallySlot(plane[cell + 3])]++;
    }
    for (; cell < cellCount; cell++)
        tallies[0][tallySlot(plane[cell])]++;
    for (int value = 0; value < valueCount; value++) {
        unsigned count = 0u + tallies[0][value] + tallies[1][value] + tallies[2][value] +
                         tallies[3][value];
        levelCounts[level][value] = static_cast<uint16_t>(levelCounts[level][value] + count);
        valueTotals[value] = static_cast<uint16_t>(valueTotals[value] + count);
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
    // One line per value, formatted in place: a table of the whole episode
    // has up to 1024 lines, and a format call per number would cost more
    // than the rest of the file.
    char line[tableLineBytes];
    for (int value = 0; value < valueCount; value++) {
        if (valueTotals[value] == 0)
            continue;
        char* out = line;
        out = putHexRight(out, unsigned(value), 4);  // "%4x: %6u"
        *out++ = ':';
        *out++ = ' ';
        out = putDecimalRight(out, valueTotals[value], 6);
        for (int level = 0; level < levelsPerEpisode; level++) {
            *out++ = ' ';
            if (levelCounts[level][value] == 0)
                out = static_cast<char*>(std::memcpy(out, "     ", 5)) + 5;
            else
                out = putDecimalRight(out, levelCounts[level][value], 5);  // " %5u"
        }
        *out++ = '\r';
        *out++ = '\n';
        writeBytes(file, line, static_cast<size_t>(out - line));
    }
}
