// bound.cpp: the least run that does the work of planscan /G1 /L* /C /T1 on
// an episode of a six-episode game. A whole run is measured against it. It
// does what no such run can leave out, each in the cheapest plain way:
//
//   - reads the map header whole, episode 1's levels of the data file (its
//     first bytes, to the end of the episode's last level header) in one
//     read, and the configuration whole, finding its lines;
//   - expands both planes of each of the episode's 11 levels with the
//     program's own expander (expandPlaneBlock) and counts the values of
//     both planes of every level;
//   - writes the run's files (same names, same sizes): in a map file the
//     body, one row of the level a line, each cell one table lookup (a value
//     to its character), the rest of the file a fixed text; each file under
//     a temporary name beside it, created exclusively (O_CREAT | O_EXCL |
//     O_NOFOLLOW), in one write, closed and renamed over its name.
//
// Nothing is printed; no stdio.
//
//   planscan_bound MAPHEAD DATA CONFIGURATION --outputs NAME SIZE [NAME SIZE]...
//
// A map file is one whose name ends in .T?A, .T?B or .T?C (file A shows the
// objects, B the map, C the objects again); its level is the two digits
// before the dot.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "config.h"
#include "gamedata.h"
#include "temporaryfile.h"

namespace {

constexpr int levels = 11;
constexpr size_t bufferBytes = 1 << 20;
constexpr size_t headerBytes = 2 + 4 * 100;

uint8_t header[headerBytes];
uint8_t data[bufferBytes];
char configuration[bufferBytes];
char out[bufferBytes];
uint16_t planes[levels][2][planeCells];
uint16_t counts[levels][2][valueCount + 1];
unsigned short widths[levels];
unsigned short heights[levels];
char cellText[valueCount + 1];

// Reads up to byteCount bytes at offset; -1 when the file does not open.
long readFile(const char* name, void* buffer, size_t byteCount, off_t offset = 0) {
    int file = open(name, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return -1;
    ssize_t got = pread(file, buffer, byteCount, offset);
    close(file);
    return long(got);
}

bool isValid(uint32_t offset) {
    return offset != 0 && offset != 0xFFFFFFFFu;
}

// Expands and counts the episode's levels; false when one does not read.
bool readLevels(const char* headerName, const char* dataName) {
    long headerGot = readFile(headerName, header, sizeof header);
    if (headerGot < 6)
        return false;
    const size_t entries = size_t(headerGot - 2) / 4;
    const uint16_t tag = readU16(header);
    // MAPTEMP holds RLEW-only planes, GAMEMAPS Carmack-compressed ones.
    const DataFormat format = std::strstr(dataName, "MAPTEMP") ? RlewOnly : CarmackRlew;
    size_t first = 0;  // slots count from the first valid entry
    while (first < entries && !isValid(readU32(header + 2 + 4 * first)))
        first++;
    auto slot = [&](size_t s) {
        return first + s < entries ? readU32(header + 2 + 4 * (first + s)) : 0u;
    };
    // Episode 1's planes come first in the file and each level's header
    // after its planes: the episode is the file's first bytes, up to the end
    // of its last level header.
    const uint32_t start = 0;
    size_t span = 0;
    for (int level = 0; level < levels; level++)
        span = std::max<size_t>(span, size_t{slot(size_t(level))} + 38);
    long got = readFile(dataName, data, std::min(span, bufferBytes), off_t(start));
    if (got < 0)
        return false;
    for (int level = 0; level < levels; level++) {
        const size_t at = slot(size_t(level)) - start;
        if (at + 38 > size_t(got))
            return false;
        const uint8_t* levelHeader = data + at;
        widths[level] = readU16(levelHeader + 18);
        heights[level] = readU16(levelHeader + 20);
        for (int plane = 0; plane < 2; plane++) {
            const size_t blockAt = readU32(levelHeader + 4 * plane) - start;
            const size_t blockBytes = readU16(levelHeader + 12 + 2 * plane);
            if (blockAt + blockBytes > size_t(got) ||
                expandPlaneBlock(data + blockAt, blockBytes, format, tag, planes[level][plane]) !=
                    0)
                return false;
            const size_t cells = size_t{widths[level]} * heights[level];
            for (size_t cell = 0; cell < cells; cell++)
                counts[level][plane][valueSlot(planes[level][plane][cell])]++;
        }
    }
    return true;
}

// The configuration read whole and its lines found; the number of lines.
long readConfiguration(const char* name) {
    long got = readFile(name, configuration, sizeof configuration);
    if (got < 0)
        return -1;
    long lines = 0;
    const char* at = configuration;
    const char* end = configuration + got;
    while (const void* lineEnd = std::memchr(at, '\n', size_t(end - at))) {
        lines++;
        at = static_cast<const char*>(lineEnd) + 1;
    }
    return lines;
}

// Fills out with the file's bytes: a map file's body, then a fixed text.
void fillFile(const char* name, size_t byteCount) {
    const size_t nameLength = std::strlen(name);
    size_t filled = 0;
    if (nameLength > 4 && name[nameLength - 4] == '.' && name[nameLength - 3] == 'T' &&
        name[nameLength - 1] >= 'A' && name[nameLength - 1] <= 'C' && nameLength >= 6) {
        const int level = (name[nameLength - 6] - '0') * 10 + (name[nameLength - 5] - '0');
        const int plane = name[nameLength - 1] == 'B' ? 0 : 1;
        if (level >= 0 && level < levels) {
            const uint16_t* cells = planes[level][plane];
            const size_t width = widths[level];
            char* at = out;
            for (size_t row = 0; row < heights[level]; row++) {
                if (size_t(at - out) + width + 2 > byteCount)
                    break;
                for (size_t c = 0; c < width; c++)
                    at[c] = cellText[valueSlot(cells[row * width + c])];
                at += width;
                *at++ = '\r';
                *at++ = '\n';
            }
            filled = size_t(at - out);
        }
    }
    std::memset(out + filled, ' ', byteCount - filled);
}

bool writeFile(const char* name, size_t byteCount, const std::string& suffix) {
    fillFile(name, byteCount);
    std::string temporary = std::string(name) + suffix;
    if (!writeTemporaryFile(temporary, out, byteCount))
        return false;
    return rename(temporary.c_str(), name) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || std::strcmp(argv[4], "--outputs") != 0)
        return 2;
    for (size_t slot = 0; slot <= valueCount; slot++)
        cellText[slot] = " #.+o*"[slot % 6];
    if (!readLevels(argv[1], argv[2]) || readConfiguration(argv[3]) < 0)
        return 1;
    // A temporary name of this process alone.
    const std::string suffix = ".~" + std::to_string(getpid());
    for (int i = 5; i + 1 < argc; i += 2) {
        size_t byteCount = std::strtoul(argv[i + 1], nullptr, 10);
        if (byteCount > bufferBytes || !writeFile(argv[i], byteCount, suffix))
            return 1;
    }
    return 0;
}
