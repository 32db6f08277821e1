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

// ---------------------------------------------------------------- helpers

// value in lowercase hex, right-aligned in width characters ("%*x").
char* putHexRight(char* out, unsigned value, int width) {
    static const char hexDigits[] = "0123456789abcdef";
    char digits[2 * sizeof value];
    int count = 0;
    do {
        digits[count++] = hexDigits[value & 15];
        value >>= 4;
    } while (value != 0);
    for (int pad = width - count; pad > 0; pad--)
        *out++ = ' ';
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

// value in decimal, right-aligned in width characters ("%*u").
char* putDecimalRight(char* out, unsigned value, int width) {
    char digits[3 * sizeof value];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int pad = width - count; pad > 0; pad--)
        *out++ = ' ';
    while (count > 0)
        *out++ = digits[--count];
    return out;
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
    // Maps hold long runs of one value; counting a run at once spares a
    // chain of increments of the same counter, one per cell.
    size_t cell = 0;
    while (cell < cellCount) {
        uint16_t value = plane[cell];
        size_t end = cell + 1;
        while (end < cellCount && plane[end] == value)
            end++;
        if (value < valueCount) {
            uint16_t run = static_cast<uint16_t>(end - cell);
            levelCounts[level][value] = static_cast<uint16_t>(levelCounts[level][value] + run);
            valueTotals[value] = static_cast<uint16_t>(valueTotals[value] + run);
        }
        cell = end;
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
