// expandcount.cpp: expands a given number of generated planes, for counting
// instructions with callgrind. Two runs that differ only in the number of
// planes give the cost of one plane by difference, free of process start and
// of making the planes.
//
//   planscan_expandcount walls|objects|noise rlew|carmack planeCount
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "benchdata.h"

namespace {

int usage() {
    std::printf("usage: planscan_expandcount walls|objects|noise rlew|carmack planeCount\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return usage();
    BenchStyle style;
    if (std::strcmp(argv[1], "walls") == 0)
        style = BenchStyle::Walls;
    else if (std::strcmp(argv[1], "objects") == 0)
        style = BenchStyle::SparseObjects;
    else if (std::strcmp(argv[1], "noise") == 0)
        style = BenchStyle::Noise;
    else
        return usage();
    DataFormat format;
    if (std::strcmp(argv[2], "rlew") == 0)
        format = RlewOnly;
    else if (std::strcmp(argv[2], "carmack") == 0)
        format = CarmackRlew;
    else
        return usage();
    long planeCount = std::strtol(argv[3], nullptr, 10);

    std::vector<Bytes> blocks = encodedPlanes(style, format, benchPlaneCount);
    static uint16_t plane[planeCells];
    // A sum over every plane keeps the expansions from being optimised away.
    unsigned long checksum = 0;
    for (long i = 0; i < planeCount; i++) {
        const Bytes& block = blocks[size_t(i) % blocks.size()];
        if (expandPlaneBlock(block.data(), block.size(), format, benchTag, plane) != 0) {
            std::printf("plane %ld did not expand\n", i);
            return 1;
        }
        checksum += plane[size_t(i) % planeCells];
    }
    size_t storedBytes = 0;
    for (const Bytes& block : blocks)
        storedBytes += block.size();
    std::printf("%s %s: %ld planes, %zu bytes stored per plane on average, checksum %lu\n", argv[1],
                argv[2], planeCount, storedBytes / blocks.size(), checksum);
    return 0;
}
