// reference.h: plain, slow, independent readers of the game files and the
// configuration, written from the file formats alone. The targets compare
// the program with them, so that a fuzzer finds wrong answers as well as
// crashes.
#ifndef PLANSCAN_FUZZ_REFERENCE_H
#define PLANSCAN_FUZZ_REFERENCE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// ---------------------------------------------------------------- planes

inline constexpr size_t referencePlaneCells = 4096;

// One expanded plane: exactly 4096 cells (cells beyond the expansion are 0),
// or nothing when the block is damaged.
using ReferencePlane = std::optional<std::vector<uint16_t>>;

// A plane block as stored; carmack chooses Carmack over RLEW.
ReferencePlane referenceExpandBlock(const uint8_t* block, size_t byteCount, bool carmack,
                                    uint16_t tag);

// ---------------------------------------------------------------- map header

struct ReferenceMapHeader {
    uint16_t tag = 0;
    std::array<std::array<uint32_t, 11>, 6> offsets{};  // 0 where nothing was read
    std::array<std::array<uint32_t, 4>, 6> extras{};    // slots 11 to 14 of each episode
    int episodeCount = 0;
};

// The header file's bytes, read into rowCount rows (at most 6).
ReferenceMapHeader referenceReadMapHeader(const uint8_t* bytes, size_t byteCount, int rowCount);

// ---------------------------------------------------------------- configuration

struct ReferenceGroup {
    char symbol = '?';
    char symbolPair[2] = {'?', '?'};
    int type = 0;
    char legend = 'N';
    std::string description;
};

struct ReferenceConfiguration {
    std::array<ReferenceGroup, 256> mapGroups;
    std::array<ReferenceGroup, 256> objectGroups;
    std::array<int, 512> mapValueGroups{};
    std::array<int, 512> objectValueGroups{};
    std::vector<int> warningLines;  // lines outside every section, in file order
    int faultLine = 0;              // the malformed line that ends loading; 0 for none
    std::string fault;              // what is wrong with it
};

// Loads a configuration file's bytes.
ReferenceConfiguration referenceLoadConfiguration(const std::string& bytes);

#endif
