// plane_fuzzer.cpp: the plane expanders on any block of bytes, under any
// RLEW tag and in either data format.
//
// Input: byte 0 chooses the format (bit 0: Carmack over RLEW), bytes 1 and 2
// are the RLEW tag (low byte first), the rest is the plane block as stored.
//
// Checks: the block is read only within its bytes (AddressSanitizer: it is
// copied to a buffer of its exact size), no cell outside the plane is written
// (canary cells on both sides), the plane is cleared before it is filled, and
// the result and every cell agree with the reference expander.
#include <algorithm>
#include <cstring>
#include <memory>

#include "gamedata.h"
#include "reference.h"
#include "support.h"

namespace {

constexpr size_t canaryCells = 256;
constexpr uint16_t canary = 0xC0DE;
constexpr uint16_t staleCell = 0x5A5A;  // what an earlier level left in the plane

std::string cellMismatch(size_t cell, uint16_t got, uint16_t expected) {
    char text[96];
    std::snprintf(text, sizeof text, "cell %zu is 0x%04x, the reference gives 0x%04x", cell,
                  unsigned{got}, unsigned{expected});
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    const bool carmack = (data[0] & 1) != 0;
    const uint16_t tag = static_cast<uint16_t>(data[1] | data[2] << 8);
    const size_t blockSize = size - 3;
    // Exactly the block's bytes, so that a read one past its end is caught.
    std::unique_ptr<uint8_t[]> block(new uint8_t[blockSize]);
    std::memcpy(block.get(), data + 3, blockSize);

    const size_t totalCells = canaryCells + planeCells + canaryCells;
    std::unique_ptr<uint16_t[]> cells(new uint16_t[totalCells]);
    std::fill_n(cells.get(), totalCells, canary);
    uint16_t* plane = cells.get() + canaryCells;
    std::fill_n(plane, planeCells, staleCell);

    int result =
        expandPlaneBlock(block.get(), blockSize, carmack ? CarmackRlew : RlewOnly, tag, plane);

    fuzzCheck(result == 0 || result == 1, "expandPlaneBlock gave " + std::to_string(result));
    for (size_t i = 0; i < canaryCells; i++) {
        fuzzCheck(cells[i] == canary, "a cell before the plane was written");
        fuzzCheck(cells[canaryCells + planeCells + i] == canary,
                  "a cell after the plane was written");
    }
    ReferencePlane expected = referenceExpandBlock(block.get(), blockSize, carmack, tag);
    if (!expected) {
        fuzzCheck(result == 1, "a damaged block was expanded as sound");
        return 0;
    }
    fuzzCheck(result == 0, "a sound block was reported as damaged");
    for (size_t cell = 0; cell < planeCells; cell++)
        if (plane[cell] != (*expected)[cell])
            fuzzFinding(cellMismatch(cell, plane[cell], (*expected)[cell]));
    return 0;
}
