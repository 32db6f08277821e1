// gamedata.h: the game's map files. The map header with its level-offset
// table, one level read into memory, and the RLEW and Carmack expanders.
#ifndef PLANSCAN_GAMEDATA_H
#define PLANSCAN_GAMEDATA_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "driver.h"

// ---------------------------------------------------------------- constants

inline constexpr int planeCells = 4096;           // 64 x 64 cells of a plane
inline constexpr int maxBlockBytes = 65535;       // planeLength is 16-bit
inline constexpr int levelHeaderBytes = 38;
inline constexpr int levelNameBytes = 16;
// Longest Carmack output: carmackLength / 2 words plus a last copy of 255.
inline constexpr int maxCarmackWords = 32767 + 255;

// ---------------------------------------------------------------- map header

// Row e - 1 holds episode e, column l level l; 0 or 0xFFFFFFFF mark no level.
using LevelOffsetTable = uint32_t[maxEpisodes][levelsPerEpisode];

extern LevelOffsetTable levelOffsets;
extern uint16_t rlewTag;            // marker word of RLEW runs
extern std::string mapHeaderName;   // the header file opened, e.g. MAPHEAD.BS6
extern int mapHeaderVariant;        // 6, 3 or 1; 0 before a header is found
extern int episodeCount;            // rows holding an offset above every earlier one

// True when the offset names a level: neither 0 nor 0xFFFFFFFF.
bool isValidOffset(uint32_t offset);

// Sets every table entry to 0 and the header variant to none.
void resetMapHeader();

// Finds MAPHEAD.BS6, .BS3 or .BS1 (exact name first, then any case) and loads
// it. Does not return when there is none or it holds no level offset.
void findMapHeader();

// Reads the tag and up to maxEpisodes x 11 offsets from a file positioned at
// its first byte, skipping leading empty entries; returns episodeCount.
int readMapHeader(std::FILE* file, int maxEpisodes);

// ---------------------------------------------------------------- levels

// The 38 bytes at a level's offset.
struct LevelHeader {
    uint32_t planeStart[3];   // absolute byte positions of the plane blocks
    uint16_t planeLength[3];  // byte lengths of the plane blocks
    uint16_t width;           // cells per row
    uint16_t height;          // rows
    char name[levelNameBytes];  // NUL-ended when shorter than 16 bytes
};

// The level last read. Cells are stored row after row: cell y * width + x.
struct LevelData {
    LevelHeader header;
    uint16_t mapPlane[planeCells];
    uint16_t objectPlane[planeCells];
};

extern LevelData levelData;

// Reads level l (0..10) of options.episode from options.dataPath into
// levelData. Returns 0 on success, 1 after printing why it failed. A plane
// block that cannot be read or expanded ends the run instead.
int readLevel(int level);

// Moves the file to an absolute byte offset; returns 0, or 1 after printing
// the seek message.
int seekToOffset(std::FILE* file, uint32_t offset);

// Reads a plane block of byteCount bytes at the file position and expands it
// into plane (planeCells cells). Ends the run when the block is short or damaged.
void expandPlane(std::FILE* file, uint16_t* plane, uint16_t byteCount);

// Expands a plane block held in memory, exactly as stored in the file, into
// plane (planeCells cells; those the expansion does not reach hold 0).
// Returns 0, or 1 when the data are damaged (truncated, or a copy that points
// outside the output).
int expandPlaneBlock(const uint8_t* block, size_t byteCount, DataFormat format,
                     uint16_t tag, uint16_t* plane);

// Reads a little-endian number from a byte pointer.
inline uint16_t readU16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}
inline uint32_t readU32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

#endif
