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

// The table being written: large, so not on the stack.
ValueCounts passCounts;

// ---------------------------------------------------------------- helpers

// The tally slot of a cell value: the value itself, or one slot for all
// values above 511, which are not counted.
size_t tallySlot(uint16_t value) {
    return value < valueCount ? value : valueCount;
}

// Counts the first cellCount cells of plane into the four tallies.
void tallyCells(const uint16_t* plane, size_t cellCount) {
    // Maps hold long runs of one value, and one counter bumped cell after
    // cell makes each increment wait for the one before. Four tallies, taken
    // by the cells in turn, let the increments overlap.
    std::memset(tallies, 0, sizeof tallies);
    // Eight cells are looked at together: most object cells are 0, and four
    // cells whose values are all below 512 need no slot test.
    constexpr uint64_t aboveCountedMask = 0xFE00FE00FE00FE00u;
    auto tallyFour = [](const uint16_t* four, uint64_t cells) {
        if ((cells & aboveCountedMask) == 0) {
            tallies[0][four[0]]++;
            tallies[1][four[1]]++;
            tallies[2][four[2]]++;
            tallies[3][four[3]]++;
        } else {
            tallies[0][tallySlot(four[0])]++;
            tallies[1][tallySlot(four[1])]++;
            tallies[2][tallySlot(four[2])]++;
            tallies[3][tallySlot(four[3])]++;
        }
    };
    size_t zeros = 0;
    size_t cell = 0;
    for (; cell + 8 <= cellCount; cell += 8) {
        const uint16_t* eight = plane + cell;
        uint64_t first, second;
        std::memcpy(&first, eight, sizeof first);
        std::memcpy(&second, eight + 4, sizeof second);
        if ((first | second) == 0) {
            zeros += 8;
            continue;
        }
        tallyFour(eight, first);
        tallyFour(eight + 4, second);
    }
    for (; cell < cellCount; cell++)
        tallies[0][tallySlot(plane[cell])]++;
    // The groups of eight zeros, counted apart, join the 0s of one tally.
    tallies[1][0] = static_cast<uint16_t>(tallies[1][0] + zeros);
}

// Writes the sum of the four tallies of every value 0 to 511 into counts.
void foldTallies(uint16_t* counts) {
    // Summed in a local array, which nothing else can reach, so that the
    // compiler may add many values at once.
    uint16_t sums[valueCount];
    for (int value = 0; value < valueCount; value++)
        sums[value] = static_cast<uint16_t>(tallies[0][value] + tallies[1][value] +
                                            tallies[2][value] + tallies[3][value]);
    std::memcpy(counts, sums, sizeof sums);
}

// Reads and tallies every level of the episode that the count takes and
// tallies does not hold yet; marks in counted the levels the count takes. A
// level counts only when its offset lies above the last one counted, so a
// level listed twice (or an older copy further back in the file) is not
// counted again. Stops at the first level that cannot be read.
Failure gatherLevels(OpenDataFile& dataOpen, const MapHeader& header, const DataFile& dataFile,
                     int episode, LevelTallies& levelTallies, LevelData& levelData,
                     bool (&counted)[levelsPerEpisode]) {
    uint32_t highest = 0;
    for (int level = 0; level < levelsPerEpisode; level++) {
        counted[level] = false;
        uint32_t offset = header.levelOffsets[episode - 1][level];
        if (!isValidOffset(offset) || offset <= highest)
            continue;
        highest = offset;
        counted[level] = true;
        if (levelTallies.held[level])
            continue;
        Failure failure = readLevel(dataOpen, header, dataFile, episode, level, levelData);
        if (failure.failed())
            return failure;
        tallyLevel(levelTallies, level, levelData);
    }
    return {};
}

// Fills passCounts with the counted levels of one plane kind.
void fillPass(const uint16_t (&levelRows)[levelsPerEpisode][valueCount],
              const bool (&counted)[levelsPerEpisode]) {
    // No total exceeds 11 x 4096, so the sums fit in 16 bits. They are made
    // in a local array, which nothing else can reach, so that the compiler
    // may add many values at once.
    uint16_t totals[valueCount] = {};
    for (int level = 0; level < levelsPerEpisode; level++) {
        if (!counted[level]) {
            std::memset(passCounts.levelCounts[level], 0, sizeof passCounts.levelCounts[level]);
            continue;
        }
        const uint16_t* row = levelRows[level];
        std::memcpy(passCounts.levelCounts[level], row, sizeof passCounts.levelCounts[level]);
        for (int value = 0; value < valueCount; value++)
            totals[value] = static_cast<uint16_t>(totals[value] + row[value]);
    }
    std::memcpy(passCounts.valueTotals, totals, sizeof totals);
}

}  // namespace

// ---------------------------------------------------------------- operations

std::vector<Failure> writeCountFile(OpenDataFile& dataOpen, const MapHeader& header,
                                    const DataFile& dataFile, int episode,
                                    const std::string& countName, const RunInputs& inputs,
                                    LevelTallies& levelTallies, LevelData& levelData) {
    std::vector<Failure> failures;
    TextFile file;
    if (openTextFile(file, countName, inputs) != 0) {
        failures.push_back(fileFailure(FailureKind::CountFileOpen, countName));
        return failures;
    }
    writeFormat(file, "\nBlake Stone AOG:  Episode %d\n\n", episode);
    // Both tables count the same levels, so each level is read (at most)
    // once, for both.
    bool counted[levelsPerEpisode];
    Failure failure =
        gatherLevels(dataOpen, header, dataFile, episode, levelTallies, levelData, counted);
    if (!failure.failed()) {
        writeText(file, "\nMap data\n\n");
        fillPass(levelTallies.mapCounts, counted);
        writeCountTable(file, passCounts);
        writeText(file, "\nObject data\n\n");
        fillPass(levelTallies.objectCounts, counted);
        writeCountTable(file, passCounts);
    }
    if (failure.failed())
        failures.push_back(failure);
    // The file keeps what was written before a level that failed. After a
    // plane that could not be read nothing more is reported: that ends the run.
    if (closeTextFile(file) != 0 && !failure.fatal)
        failures.push_back(fileFailure(FailureKind::CountFileWrite, countName, true));
    return failures;
}

void tallyLevel(LevelTallies& levelTallies, int level, const LevelData& levelData) {
    const size_t cellCount = size_t{levelData.header.width} * levelData.header.height;
    tallyCells(levelData.mapPlane, cellCount);
    foldTallies(levelTallies.mapCounts[level]);
    tallyCells(levelData.objectPlane, cellCount);
    foldTallies(levelTallies.objectCounts[level]);
    levelTallies.held[level] = true;
}

void countPlane(ValueCounts& counts, int level, const uint16_t* plane, size_t cellCount) {
    tallyCells(plane, cellCount);
    uint16_t planeCounts[valueCount];
    foldTallies(planeCounts);
    for (int value = 0; value < valueCount; value++) {
        counts.levelCounts[level][value] =
            static_cast<uint16_t>(counts.levelCounts[level][value] + planeCounts[value]);
        counts.valueTotals[value] =
            static_cast<uint16_t>(counts.valueTotals[value] + planeCounts[value]);
    }
}

void writeCountTable(TextFile& file, const ValueCounts& counts) {
    static_assert(levelsPerEpisode == 11, "the heading names levels 0 to 10");
    writeText(file,
              "       TOTAL     0     1     2     3     4     5     6     7     8     9    10\n"
              "      ====== ----- ----- ----- ----- ----- ----- ----- ----- ----- ----- -----\n");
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
        out = putLineEnd(out);
        writeBytes(file, line, static_cast<size_t>(out - line));
    }
}
