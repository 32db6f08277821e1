// The two plane expanders on blocks laid out by hand: what each token and
// run gives, the plane's last cells, and damaged blocks, which are reported
// and never followed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "blocks.h"

namespace {

using Strings = std::vector<std::string>;

// ---------------------------------------------------------------- plane expansion

// The block expands without error to the cells, every cell after them is 0
// although the plane held other data before, and nothing lands past the
// plane's last cell.
::testing::AssertionResult expandsTo(const Bytes& block, DataFormat format,
                                     const std::vector<uint16_t>& cells) {
    // The guard cells follow the plane's 4096 cells in the same vector, so a store that strays by
    // up to 16 cells lands in memory the test owns and shows up as a changed guard.
    constexpr size_t guardCells = 16;
    constexpr uint16_t guard = 0xEEEE;
    std::vector<uint16_t> plane(planeCells + guardCells, 0x5A5A);
    std::fill(plane.begin() + planeCells, plane.end(), guard);
    if (expandPlaneBlock(block.data(), block.size(), format, tag, plane.data()) != 0)
        return ::testing::AssertionFailure() << "reported as damaged";
    for (size_t i = 0; i < plane.size(); ++i) {
        // The guard test has to come first: past cell 4095 the answer is the guard whatever cells
        // holds, and below it the listed cells are followed by zeros. For {7, 7, 7, 9} cells 0 to
        // 3 are compared with the list and cells 4 to 4095 with 0.
        uint16_t expected = i >= planeCells ? guard : i < cells.size() ? cells[i] : 0;
        if (plane[i] != expected) {
            return ::testing::AssertionFailure() << "cell " << i << " is 0x" << std::hex << plane[i]
                                                 << ", expected 0x" << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

struct ExpandCase {
    const char* what;
    // Picks the decoder: with RlewOnly the block starts with rlewLength, with CarmackRlew it
    // starts with carmackLength and rlewLength is the first word of the Carmack output.
    DataFormat format;
    Bytes block;
    std::vector<uint16_t> cells;
};

std::vector<uint16_t> same(size_t count, uint16_t value) {
    return std::vector<uint16_t>(count, value);
}

std::vector<uint16_t> joined16(std::vector<uint16_t> first, const std::vector<uint16_t>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Lengths are in bytes and words are little-endian. In the worked example carmackLength 0x0A asks
// for five words: the plain word 8, which becomes rlewLength, the plain word 5, then 03 A7 01,
// which copies three words from one word back. The RLEW stage then reads 8 / 2 = 4 cells, all of
// them 5.
const ExpandCase expandCases[] = {
    {"RLEW: the run example", RlewOnly, words({8, tag, 3, 7, 9}), {7, 7, 7, 9}},
    {"RLEW: plain words", RlewOnly, words({6, 1, 2, 3}), {1, 2, 3}},
    {"RLEW: a run of count 0 consumes its three words",
     RlewOnly,
     words({4, tag, 0, 5, 7, 8}),
     {7, 8}},
    {"RLEW: rlewLength 0 gives no cells", RlewOnly, words({0, 5, 5}), {}},
    {"RLEW: an odd rlewLength drops its remainder", RlewOnly, words({5, 1, 2, 3}), {1, 2}},
    {"RLEW: an odd last byte of the block is ignored",
     RlewOnly,
     joined(words({4, 1, 2}), {0x99}),
     {1, 2}},
    {"RLEW: a last run is written whole", RlewOnly, words({4, tag, 5, 3}), same(5, 3)},
    {"RLEW: a long last run is written whole", RlewOnly, words({4, 1, tag, 40, 3}),
     joined16({1}, same(40, 3))},
    {"RLEW: the tag stored as a run of one", RlewOnly, words({2, tag, 1, tag}), {tag}},
    {"RLEW: words after the last cell are not used", RlewOnly, words({2, 1, tag}), {1}},
    {"RLEW: a run over the whole plane", RlewOnly, words({8192, tag, 4096, 9}), same(4096, 9)},
    {"Carmack: the worked example",
     CarmackRlew,
     {0x0A, 0x00, 0x08, 0x00, 0x05, 0x00, 0x03, 0xA7, 0x01},
     {5, 5, 5, 5}},
    {"Carmack: an odd carmackLength drops its remainder",
     CarmackRlew,
     {0x0B, 0x00, 0x08, 0x00, 0x05, 0x00, 0x03, 0xA7, 0x01},
     {5, 5, 5, 5}},
    {"Carmack: bytes after the last token are not used",
     CarmackRlew,
     {0x0A, 0x00, 0x08, 0x00, 0x05, 0x00, 0x03, 0xA7, 0x01, 0x03, 0xA7},
     {5, 5, 5, 5}},
    {"Carmack: escaped literals with high byte 0xA7 and 0xA8",
     CarmackRlew,
     {0x06, 0x00, 0x04, 0x00, 0x00, 0xA7, 0x12, 0x00, 0xA8, 0x34},
     {0xA712, 0xA834}},
    {"Carmack: a plain literal", CarmackRlew, {0x04, 0x00, 0x02, 0x00, 0x34, 0x12}, {0x1234}},
    {"Carmack: near copy of distance 1 and count 5",
     CarmackRlew,
     {0x0E, 0x00, 0x0C, 0x00, 0x09, 0x00, 0x05, 0xA7, 0x01},
     same(6, 9)},
    {"Carmack: overlapping near copy repeats the last two words",
     CarmackRlew,
     {0x10, 0x00, 0x0E, 0x00, 0x01, 0x00, 0x02, 0x00, 0x05, 0xA7, 0x02},
     {1, 2, 1, 2, 1, 2, 1}},
    {"Carmack: near copy from the first output word",
     CarmackRlew,
     {0x08, 0x00, 0x06, 0x00, 0x33, 0x00, 0x02, 0xA7, 0x02},
     {0x33, 6, 0x33}},
    {"Carmack: far copy from position 0 copies rlewLength",
     CarmackRlew,
     {0x08, 0x00, 0x06, 0x00, 0x11, 0x00, 0x02, 0xA8, 0x00, 0x00},
     {0x11, 6, 0x11}},
    {"Carmack: far copy from position 1",
     CarmackRlew,
     {0x0A, 0x00, 0x08, 0x00, 0x21, 0x00, 0x22, 0x00, 0x02, 0xA8, 0x01, 0x00},
     {0x21, 0x22, 0x21, 0x22}},
    {"Carmack: overlapping far copy",
     CarmackRlew,
     {0x0C, 0x00, 0x0A, 0x00, 0x31, 0x00, 0x04, 0xA8, 0x01, 0x00},
     same(5, 0x31)},
    {"Carmack: a last copy past carmackLength feeds the RLEW stream",
     CarmackRlew,
     {0x06, 0x00, 0x0A, 0x00, 0x44, 0x00, 0x04, 0xA7, 0x01},
     same(5, 0x44)},
    {"Carmack: rlewLength 0 gives no cells", CarmackRlew, {0x02, 0x00, 0x00, 0x00}, {}},
    {"Carmack: an RLEW run inside the Carmack output",
     CarmackRlew,
     joined({0x0A, 0x00}, words({8, tag, 3, 7, 9})),
     {7, 7, 7, 9}},
    {"Carmack: a copy of the longest count",
     CarmackRlew,
     {0x06, 0x00, 0x00, 0x02, 0x07, 0x00, 0xFF, 0xA7, 0x01},
     same(256, 7)},
};

TEST(PlaneExpansion, TableOfBlocks) {
    for (const ExpandCase& c : expandCases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(expandsTo(c.block, c.format, c.cells));
    }
}

// Nothing lands beyond the 4096 cells of a plane, whatever the lengths say.
TEST(PlaneExpansion, NeverWritesPastThePlane) {
    constexpr size_t guardCells = 64;
    constexpr uint16_t guard = 0xEEEE;

    // 8200 bytes are 4100 words, four more than a plane holds, so the last four literals must be
    // dropped. The values 1 to 4100 are never 0, which keeps the check of the last cell
    // meaningful.
    std::vector<unsigned> literals = {8200};
    for (unsigned i = 0; i < 4100; ++i)
        literals.push_back(i + 1);
    Bytes literalBlock;
    for (unsigned value : literals)
        literalBlock = joined(literalBlock, words({value}));

    // The 4095 literals leave one cell free, and a run of 10 starts there: one 9 fits and nine
    // must be dropped.
    Bytes shortOfTheEnd = words({8192});
    for (unsigned i = 0; i < 4095; ++i)
        shortOfTheEnd = joined(shortOfTheEnd, words({9}));
    shortOfTheEnd = joined(shortOfTheEnd, words({tag, 10, 9}));

    // The longest Carmack output: carmackLength 0xFFFE (32767 words), a
    // 32766th word produced just before a last copy of 255.
    Bytes longest = {0xFE, 0xFF, 0xFE, 0xFF, 0x07, 0x00};
    // The two plain words 0xFFFE and 7 are followed by 128 * 255 = 32640 copied sevens, 32642
    // words so far; the copy of 124 brings that to 32766, one short of the 32767 asked for, and
    // the last copy runs 254 words over.
    for (int i = 0; i < 128; ++i)
        longest = joined(longest, {0xFF, 0xA7, 0x01});
    longest = joined(longest, {124, 0xA7, 0x01, 0xFF, 0xA7, 0x01});

    struct Case {
        const char* what;
        DataFormat format;
        Bytes block;
    };
    const Case cases[] = {
        {"a run of 5000 cells", RlewOnly, words({10000, tag, 5000, 9})},
        {"4100 literal words (a block of over 8192 bytes)", RlewOnly, literalBlock},
        {"a last run that passes the last cell", RlewOnly, shortOfTheEnd},
        {"the longest rlewLength and run", RlewOnly, words({0xFFFE, tag, 0xFFFF, 9})},
        {"the longest Carmack output", CarmackRlew, longest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint16_t> plane(planeCells + guardCells, guard);
        // Lengths that reach beyond the plane are no damage here: the surplus is dropped and the
        // status stays 0.
        ASSERT_EQ(expandPlaneBlock(c.block.data(), c.block.size(), c.format, tag, plane.data()), 0);
        EXPECT_NE(plane[planeCells - 1], 0);
        for (size_t i = planeCells; i < plane.size(); ++i)
            ASSERT_EQ(plane[i], guard) << i;
    }
}

// A run near the plane's end fills exactly its own cells, whatever its
// length: the last stores of a run are the ones that could stray past it,
// and a short run with room behind it (up to 32 cells) is stored whole
// across the cells after it. Literals fill the plane before the run and
// after it, up to the last cell.
TEST(PlaneExpansion, RunsNearThePlanesLastCell) {
    constexpr uint16_t runValue = 0x0777;
    // Literals differ from cell to cell, so a store shifted by one cell shows. The runs start at
    // cell 4056 or later, where the literals are above 4000 and can't be mistaken for the run
    // value, 1911.
    auto literal = [](size_t cell) { return static_cast<uint16_t>(cell + 1); };
    auto addWord = [](Bytes& block, unsigned word) {
        block.push_back(static_cast<uint8_t>(word & 0xFF));
        block.push_back(static_cast<uint8_t>(word >> 8));
    };
    for (size_t left = 1; left <= 40; ++left) {
        const size_t start = planeCells - left;
        // Lengths go from 8 under to 8 over the room that is left, but not below 1: with 3 cells
        // left the counts are 1 to 11, with 40 left they are 32 to 48.
        for (size_t count = left > 8 ? left - 8 : 1; count <= left + 8; ++count) {
            SCOPED_TRACE("a run of " + std::to_string(count) + " from cell " +
                         std::to_string(start));
            // rlewLength covers the whole plane, 8192 bytes. A run longer than the room left still
            // ends the stream, because it gives at least as many cells as are asked for.
            Bytes block = words({2 * planeCells});
            // Starting from a plane full of the run value leaves only the literals to set; the
            // cells no literal overwrites are the run's own share.
            std::vector<uint16_t> cells(planeCells, runValue);
            for (size_t cell = 0; cell < start; ++cell) {
                addWord(block, literal(cell));
                cells[cell] = literal(cell);
            }
            for (unsigned word : {unsigned{tag}, static_cast<unsigned>(count), unsigned{runValue}})
                addWord(block, word);
            for (size_t cell = start + count; cell < planeCells; ++cell) {
                addWord(block, literal(cell));
                cells[cell] = literal(cell);
            }
            EXPECT_TRUE(expandsTo(block, RlewOnly, cells));
        }
    }
}

TEST(PlaneExpansion, DamagedBlocksAreReported) {
    for (const DamagedCase& c : damagedCases) {
        SCOPED_TRACE(c.what);
        std::vector<uint16_t> plane(planeCells, 0);
        // Only the status counts; the test says nothing about what a damaged block leaves in the
        // plane.
        EXPECT_NE(expandPlaneBlock(c.block.data(), c.block.size(), c.format, tag, plane.data()), 0);
    }
}

}  // namespace
