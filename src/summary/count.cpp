// count.cpp: the count of every map and object value (0 to 511) in each
// level of the episode.
#include <cstdio>
#include <cstring>
#include <vector>

#include "counttable.h"

namespace {

// ---------------------------------------------------------------- constants

// A table line: 78 characters and the line break, with room to spare.
constexpr size_t tableLineBytes = 96;

// ---------------------------------------------------------------- state

// Counts of one plane in four tallies, each value 0 to 511 with a slot of
// its own and one slot for all larger values (not counted).
uint16_t tallies[4][valueCount + 1];

// The counts of the pass being made: large, so not on the stack.
ValueCounts passCounts;

// ---------------------------------------------------------------- helpers

// The tally slot of a cell value: the value itself, or one slot for all
// values above 511, which are not counted.
size_t tallySlot(uint16_t value) {
    return value < valueCount ? value : valueCount;
}

// Counts one plane of every level the episode holds into passCounts. A level
// counts only when its offset lies above the last one counted, so a level
// listed twice (or an older copy further back in the file) is not counted
// again.
Failure countPass(const MapHeader& header, const DataFile& dataFile, int episode, bool objects,
                  LevelData& levelData) {
    std::memset(&passCounts, 0, sizeof passCounts);
    uint32_t highest = 0;
    for (int level = 0; level < levelsPerEpisode; level++) {
        uint32_t offset = header.levelOffsets[episode - 1][level];
        if (!isValidOffset(offset) || offset <= highest)
            continue;
        highest = offset;
        Failure failure = readLevel(header, dataFile, episode, level, levelData);
        if (failure.failed())
            return failure;
        size_t cellCount = size_t{levelData.header.width} * levelData.header.height;
        countPlane(passCounts, level, objects ? levelData.objectPlane : levelData.mapPlane,
                   cellCount);
    }
    return {};
}

}  // namespace

// ---------------------------------------------------------------- operations

std::vector<Failure> writeCountFile(const MapHeader& header, const DataFile& dataFile,
                                    int episode, const std::string& countName,
                                    const RunInputs& inputs, LevelData& levelData) {
    std::vector<Failure> failures;
    TextFile file;
    if (openTextFile(file, countName, inputs) != 0) {
        failures.push_back(fileFailure(FailureKind::CountFileOpen, countName));
        return failures;
    }
    writeFormat(file, "\nBlake Stone AOG:  Episode %d\n\n", episode);
    Failure failure = countPass(header, dataFile, episode, false, levelData);
    if (!failure.failed()) {
        writeText(file, "\nMap data\n\n");
        writeCountTable(file, passCounts);
        failure = countPass(header, dataFile, episode, true, levelData);
        if (!failure.failed()) {
            writeText(file, "\nObject data\n\n");
            writeCountTable(file, passCounts);
        }
    }
    if (failure.failed())
        failures.push_back(failure);
    // The file keeps what was written before a level that failed. After a
    // plane that could not be read nothing more is reported: that ends the run.
    if (closeTextFile(file) != 0 && !failure.fatal)
        failures.push_back(fileFailure(FailureKind::CountFileWrite, countName, true));
    return failures;
}

void countPlane(ValueCounts& counts, int level, const uint16_t* plane, size_t cellCount) {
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
        counts.levelCounts[level][value] =
            static_cast<uint16_t>(counts.levelCounts[level][value] + count);
        counts.valueTotals[value] = static_cast<uint16_t>(counts.valueTotals[value] + count);
    }
}

void writeCountTable(TextFile& file, const ValueCounts& counts) {
    writeText(file, "       TOTAL");
    for (int level = 0; level < levelsPerEpisode; level++)
        writeFormat(file, " %5d", level);
    writeText(file, "\n      ======");
    for (int level = 0; level < levelsPerEpisode; level++)
        writeText(file, " -----");
    writeText(file, "\n");
    // One line per value, formatted in place: a table of the whole episode
    // has up to 1024 lines, and a format call per number would cost more
    // than the rest of the file.
    char line[tableLineBytes];
    const auto& levelCounts = counts.levelCounts;
    for (int value = 0; value < valueCount; value++) {
        if (counts.valueTotals[value] == 0)
            continue;
        char* out = line;
        out = putHexRight(out, unsigned(value), 4);  // "%4x: %6u"
        *out++ = ':';
        *out++ = ' ';
        out = putDecimalRight(out, counts.valueTotals[value], 6);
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
