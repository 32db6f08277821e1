// count.cpp: the walk over the levels of an episode that the count takes,
// and the count of every map and object value (0 to 511) in each of them.
#include <cstdio>
#include <cstring>
#include <vector>

#include "summary.h"
#include "textfile.h"

namespace {

// ---------------------------------------------------------------- constants

// A table line: 78 characters and the line break, with room to spare.
constexpr size_t tableLineBytes = 96;

// ---------------------------------------------------------------- state

// One table: the counts of the values 0 to 511 of one plane kind over the
// counted levels of an episode.
struct ValueCounts {
    uint16_t levelCounts[levelsPerEpisode][valueCount];  // value v in level l: [l][v]
    uint16_t valueTotals[valueCount];                    // value v in all counted levels
};

// The table being written: large, so not on the stack.
ValueCounts passCounts;

// ---------------------------------------------------------------- helpers

// Counts the first cellCount cells of plane into counts (values 0 to 511).
// Cells are counted in two tallies in turn: in a run of one value (a wall, a
// floor, the values above 511 of a noisy plane) each count would otherwise
// wait for the one before it to be stored.
void tallyCells(const uint16_t* plane, size_t cellCount, uint16_t (&counts)[valueCount]) {
    // One slot more for all values above 511, which are not counted.
    uint16_t even[valueCount + 1] = {};
    uint16_t odd[valueCount + 1] = {};
    size_t cell = 0;
    for (; cell + 1 < cellCount; cell += 2) {
        even[valueSlot(plane[cell])]++;
        odd[valueSlot(plane[cell + 1])]++;
    }
    if (cell < cellCount)
        even[valueSlot(plane[cell])]++;
    for (size_t value = 0; value < valueCount; value++)
        counts[value] = static_cast<uint16_t>(even[value] + odd[value]);
}

// Fills counts from levelRows (the walk's map or object counts) for the
// levels of walk that the count takes, whose counts must be kept; 0 for the
// other levels.
void fillCounts(ValueCounts& counts, const EpisodeWalk& walk,
                const uint16_t (&levelRows)[levelsPerEpisode][valueCount]) {
    // No total exceeds 11 x 4096, so the sums fit in 16 bits.
    uint16_t totals[valueCount] = {};
    for (int level = 0; level < levelsPerEpisode; level++) {
        if (!walk.counted[level]) {
            std::memset(counts.levelCounts[level], 0, sizeof counts.levelCounts[level]);
            continue;
        }
        const uint16_t* row = levelRows[level];
        std::memcpy(counts.levelCounts[level], row, sizeof counts.levelCounts[level]);
        for (int value = 0; value < valueCount; value++)
            totals[value] = static_cast<uint16_t>(totals[value] + row[value]);
    }
    std::memcpy(counts.valueTotals, totals, sizeof totals);
}

// Writes the heading, the rule and a line per value that occurs.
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

// Reads and keeps the counts of every level of the walk that the count
// takes and the walk does not hold yet. Stops at the first level that cannot
// be read.
Failure gatherLevels(Game& game, EpisodeWalk& walk, LevelData& levelData) {
    for (int level = 0; level < levelsPerEpisode; level++) {
        if (!walk.counted[level] || walk.held[level])
            continue;
        Failure failure = readLevel(game, walk.episode, level, levelData);
        if (failure.failed())
            return failure;
        tallyLevel(walk, level, levelData);
    }
    return {};
}

}  // namespace

// ---------------------------------------------------------------- operations

void startEpisodeWalk(EpisodeWalk& walk, const MapHeader& header, int episode, bool tallying) {
    walk.episode = episode;
    walk.tallying = tallying;
    uint32_t highest = 0;
    for (int level = 0; level < levelsPerEpisode; level++) {
        walk.held[level] = false;
        uint32_t offset = levelOffset(header, episode, level);
        walk.counted[level] = isValidOffset(offset) && offset > highest;
        if (walk.counted[level])
            highest = offset;
    }
}

Failure readWalkLevel(Game& game, EpisodeWalk& walk, int level, LevelData& levelData) {
    Failure failure = readLevel(game, walk.episode, level, levelData);
    if (!failure.failed() && walk.tallying && level < levelsPerEpisode && walk.counted[level])
        tallyLevel(walk, level, levelData);
    return failure;
}

std::string countFileName(int episode) {
    return outputFileName(episode, ".COU");
}

std::vector<Failure> writeCountFile(Game& game, EpisodeWalk& walk, LevelData& levelData) {
    const std::string countName = countFileName(walk.episode);
    std::vector<Failure> failures;
    TextFile file;
    if (openTextFile(file, countName, inputList(game.inputs)) != 0) {
        failures.push_back(fileFailure(FailureKind::CountFileOpen, countName));
        return failures;
    }
    writeFormat(file, "\nBlake Stone AOG:  Episode %d\n\n", walk.episode);
    // Both tables count the same levels, so each level is read (at most)
    // once, for both.
    Failure failure = gatherLevels(game, walk, levelData);
    if (!failure.failed())
        writeCountTables(file, walk);
    if (failure.failed())
        failures.push_back(failure);
    // The file keeps what was written before a level that failed. After a
    // plane that could not be read nothing more is reported: that ends the run.
    if (closeTextFile(file) != 0 && !failure.fatal)
        failures.push_back(fileFailure(FailureKind::CountFileWrite, countName, true));
    return failures;
}

void tallyLevel(EpisodeWalk& walk, int level, const LevelData& levelData) {
    const size_t cellCount = size_t{levelData.header.width} * levelData.header.height;
    tallyCells(levelData.mapPlane, cellCount, walk.mapCounts[level]);
    tallyCells(levelData.objectPlane, cellCount, walk.objectCounts[level]);
    walk.held[level] = true;
}

void writeCountTables(TextFile& file, const EpisodeWalk& walk) {
    writeText(file, "\nMap data\n\n");
    fillCounts(passCounts, walk, walk.mapCounts);
    writeCountTable(file, passCounts);
    writeText(file, "\nObject data\n\n");
    fillCounts(passCounts, walk, walk.objectCounts);
    writeCountTable(file, passCounts);
}
