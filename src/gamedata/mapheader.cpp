// mapheader.cpp: finding the map header file and loading the RLEW tag and the
// level-offset table from it.
#include <cstdio>

#include "gamedata.h"
#include "platform.h"

// ---------------------------------------------------------------- state

LevelOffsetTable levelOffsets;
uint16_t rlewTag;
std::string mapHeaderName;
int mapHeaderVariant;
int episodeCount;

namespace {

// Reads one 4-byte entry; false when the file ends inside it.
bool readEntry(std::FILE* file, uint32_t& entry) {
    uint8_t bytes[4];
    if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes)
        return false;
    entry = readU32(bytes);
    return true;
}

// Leading empty entries are dropped altogether, so the first real level
// becomes episode 1, level 0. Leaves the file at the first valid entry, or
// at its end.
void skipLeadingEmptyEntries(std::FILE* file) {
    for (;;) {
        long entryStart = std::ftell(file);
        uint32_t entry;
        if (!readEntry(file, entry))
            return;
        if (isValidOffset(entry)) {
            std::fseek(file, entryStart, SEEK_SET);
            return;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- operations

bool isValidOffset(uint32_t offset) {
    return offset != 0 && offset != 0xFFFFFFFFu;
}

void resetMapHeader() {
    for (auto& row : levelOffsets)
        for (auto& entry : row)
            entry = 0;
    rlewTag = 0;
    mapHeaderName.clear();
    mapHeaderVariant = 0;
    episodeCount = 0;
}

int readMapHeader(std::FILE* file, int rowCount) {
    uint8_t tagBytes[2];
    if (std::fread(tagBytes, 1, sizeof tagBytes, file) != sizeof tagBytes)
        return 0;
    rlewTag = readU16(tagBytes);
    skipLeadingEmptyEntries(file);

    // A row counts as an episode only when it holds an offset above every
    // valid offset before it, so repeated or backward rows do not count.
    uint32_t highest = 0;
    int rowsCounted = 0;
    bool filling = true;
    for (int row = 0; row < rowCount && filling; row++) {
        bool marked = false;
        for (int level = 0; level < levelsPerEpisode; level++) {
            uint32_t entry;
            if (!readEntry(file, entry)) {
                filling = false;
                break;
            }
            levelOffsets[row][level] = entry;
            if (isValidOffset(entry) && entry > highest) {
                marked = true;
                highest = entry;
            }
        }
        if (marked)
            rowsCounted++;
    }
    return rowsCounted;
}

void findMapHeader() {
    static const char digits[] = {'6', '3', '1'};
    for (char digit : digits) {
        std::string name = std::string("MAPHEAD.BS") + digit;
        std::string opened;
        std::FILE* file = openIgnoringCase(name, opened);
        if (!file)
            continue;
        episodeCount = readMapHeader(file, maxEpisodes);
        std::fclose(file);
        mapHeaderName = opened;
        mapHeaderVariant = digit - '0';
        if (episodeCount == 0) {
            std::printf("No map offsets found\n");
            endRun(1);
        }
        return;
    }
    std::printf("Unable to locate %s%s6, %s%s3, or %s%s1\n", "MAPHEAD", ".BS", "MAPHEAD", ".BS",
                "MAPHEAD", ".BS");
    endRun(1);
}
