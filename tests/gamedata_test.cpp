// The game's map files: the map header and its level-offset table, reading
// one level, and the two plane expanders. In-process where the result is a
// table or a plane, end to end where the console and the exit status matter.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e_helpers.h"
#include "gamedata.h"
#include "gamewriter.h"
#include "runner.h"

namespace {

using Strings = std::vector<std::string>;

// The high byte 0xAB is neither 0xA7 nor 0xA8, so the tag can stand in a Carmack stream as a plain
// word; the blocks that put words({8, tag, 3, 7, 9}) straight behind a carmackLength depend on
// that.
constexpr uint16_t tag = 0xABCD;

// ---------------------------------------------------------------- byte helpers

Bytes words(std::initializer_list<unsigned> values) {
    // Values are unsigned so that plain numbers can be listed without casts; the low byte goes
    // first and anything above 16 bits is dropped. words({0x1234}) gives 34 12.
    Bytes bytes;
    for (unsigned value : values) {
        bytes.push_back(static_cast<uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    }
    return bytes;
}

Bytes joined(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A file holding the bytes, positioned at its first byte.
std::FILE* fileOf(const Bytes& bytes) {
    // tmpfile gives a file that disappears when it is closed, so the caller only has to fclose it.
    // It returns null on failure, which the caller must check before reading.
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return nullptr;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    // The write leaves the position at the end; without going back, the reader would see an empty
    // file.
    std::rewind(file);
    return file;
}

// ---------------------------------------------------------------- reading the map header

struct HeaderCase {
    const char* what;
    Bytes file;
    uint16_t expectedTag;
    int episodeCount;
    std::vector<uint32_t> table;  // row after row from episode 1, level 0; the rest is 0
};

std::vector<uint32_t> rising(size_t count, uint32_t first = 1000, uint32_t step = 10) {
    std::vector<uint32_t> entries;
    for (size_t i = 0; i < count; ++i) entries.push_back(first + static_cast<uint32_t>(i) * step);
    return entries;
}

std::vector<uint32_t> concat(std::vector<std::vector<uint32_t>> parts) {
    std::vector<uint32_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<uint32_t> zeros(size_t count) {
    return std::vector<uint32_t>(count, 0);
}

// Together with 0 this is a value that marks an entry as empty.
const uint32_t none = 0xFFFFFFFFu;

// Rows are 11 entries long, and leading empty entries are dropped before the rows are laid out. A
// row counts as an episode when it holds a valid offset above the highest one in the rows before
// it, so a row can be in the table and yet be missing from the count.
std::vector<HeaderCase> headerCases() {
    // The first valid entry becomes episode 1, level 0: the table starts at 1000, not at the 0 in
    // front of it.
    const std::vector<uint32_t> leading = concat({{0, none}, rising(13)});
    const std::vector<uint32_t> seventy = rising(70);
    const std::vector<uint32_t> nineteen = rising(19);
    // Row 1 runs from 1000 to 1100 and row 2 from 10 to 80, so nothing in row 2 tops 1100 and the
    // count stays 1, while its entries are still in the table.
    const std::vector<uint32_t> lowerSecond = concat({rising(11, 1000), rising(8, 10)});
    // Row 2 has 50 and 150. The 150 is above row 1's first entry but below its highest, 200, so
    // the row does not count.
    const std::vector<uint32_t> backwards = concat({{100, 200}, zeros(9), {50, 150}});
    // An equal offset is not a higher one: the second 100 adds no episode, 101 in the third row
    // does, which gives 2.
    const std::vector<uint32_t> repeatedRow = concat({{100}, zeros(10), {100}, zeros(10), {101}});
    // Taken as a number 0xFFFFFFFF would top everything. It has to be left out of the comparison,
    // or row 2 would count and row 3's 200 would not.
    const std::vector<uint32_t> emptyRow =
        concat({{100}, zeros(10), std::vector<uint32_t>(11, none), {200}});
    // 250 stays under the 300 of row 1 and does not lower the mark; 301 in row 3 is the first to
    // pass it.
    const std::vector<uint32_t> carried =
        concat({{100, 300}, zeros(9), {200, 250}, zeros(9), {301}});
    // Read as signed numbers 0x80000000 and 0xFFFFFFFE would be negative and below 0x7FFFFFFF, and
    // the count would be 1 instead of 3.
    const std::vector<uint32_t> unsignedOrder =
        concat({{0x7FFFFFFF}, zeros(10), {0x80000000u}, zeros(10), {0xFFFFFFFEu}});
    const std::vector<uint32_t> rowEndsInFile = concat({rising(11), {5000}});
    return {
        {"leading 0 and 0xFFFFFFFF entries are dropped", mapHeaderBytes(tag, leading), tag, 2,
         rising(13)},
        {"a 0 after the first valid entry keeps its place", mapHeaderBytes(tag, {0, 500, 0, 600}),
         tag, 1, {500, 0, 600}},
        {"0xFFFFFFFF after the first valid entry keeps its place",
         mapHeaderBytes(tag, {500, none, 600}), tag, 1, {500, none, 600}},
        {"70 entries: the last four are not used", mapHeaderBytes(tag, seventy), tag, 6,
         rising(66)},
        {"after skipped entries still only 66 are used",
         mapHeaderBytes(tag, concat({zeros(4), seventy})), tag, 6, rising(66)},
        {"the file ends two bytes into the 20th entry",
         joined(mapHeaderBytes(tag, nineteen), {0x01, 0x02}), tag, 2, nineteen},
        {"a cut-off second episode below the first is not counted",
         joined(mapHeaderBytes(tag, lowerSecond), {0x01, 0x02}), tag, 1, lowerSecond},
        {"episode 2 entries below episode 1's highest", mapHeaderBytes(tag, backwards), tag, 1,
         backwards},
        {"one valid entry after many empty ones", mapHeaderBytes(tag, concat({zeros(20), {777}})),
         tag, 1, {777}},
        {"six rising episodes", mapHeaderBytes(tag, rising(66)), tag, 6, rising(66)},
        {"a row that repeats the highest offset", mapHeaderBytes(tag, repeatedRow), tag, 2,
         repeatedRow},
        {"a row of 0xFFFFFFFF entries", mapHeaderBytes(tag, emptyRow), tag, 2, emptyRow},
        {"the highest offset carries from row to row", mapHeaderBytes(tag, carried), tag, 2,
         carried},
        {"offsets compare unsigned", mapHeaderBytes(tag, unsignedOrder), tag, 3, unsignedOrder},
        {"a row the file ends inside still counts", mapHeaderBytes(tag, rowEndsInFile), tag, 2,
         rowEndsInFile},
        {"leading empty entry, then a cut-off one", joined(mapHeaderBytes(tag, {none, 5}), {1, 2, 3}),
         tag, 1, {5}},
        {"the tag is little-endian", mapHeaderBytes(0x1234, {8}), 0x1234, 1, {8}},
        {"an empty file", {}, 0, 0, {}},
        {"a single byte", {0xCD}, 0, 0, {}},
        {"only the tag", {0x34, 0x12}, 0x1234, 0, {}},
        {"only empty entries", mapHeaderBytes(tag, concat({zeros(30), {none, none}})), tag, 0, {}},
        {"the file ends inside a skipped entry", joined(mapHeaderBytes(tag, {0}), {0, 0}), tag, 0,
         {}},
        {"the file ends inside the first entry", joined(mapHeaderBytes(tag, {}), {5, 0, 0}), tag,
         0, {}},
    };
}

TEST(MapHeaderReading, TableOfHeaders) {
    for (const HeaderCase& c : headerCases()) {
        SCOPED_TRACE(c.what);
        std::FILE* file = fileOf(c.file);
        ASSERT_NE(file, nullptr);
        MapHeader header{};
        readMapHeader(file, header);
        std::fclose(file);
        EXPECT_EQ(header.episodeCount, c.episodeCount);
        EXPECT_EQ(header.rlewTag, c.expectedTag);
        for (int e = 0; e < maxEpisodes; ++e) {
            for (int l = 0; l < levelsPerEpisode; ++l) {
                // The expected table is a flat list: episode 2, level 1 is at index 1 * 11 + 1 =
                // 12. Whatever lies past its end must be 0, which also covers entries the file
                // ended before.
                size_t index = static_cast<size_t>(e * levelsPerEpisode + l);
                uint32_t expected = index < c.table.size() ? c.table[index] : 0;
                EXPECT_EQ(header.levelOffsets[e][l], expected)
                    << "episode " << e + 1 << ", level " << l;
            }
        }
    }
}

// Only the two end values are rejected. 0x80000000 and 0xFFFFFFFE guard against a signed
// comparison, in which both are negative.
TEST(MapHeaderReading, ValidOffsets) {
    EXPECT_FALSE(isValidOffset(0));
    EXPECT_FALSE(isValidOffset(0xFFFFFFFFu));
    EXPECT_TRUE(isValidOffset(1));
    EXPECT_TRUE(isValidOffset(0xFFFFFFFEu));
    EXPECT_TRUE(isValidOffset(0x80000000u));
}

// ---------------------------------------------------------------- plane expansion

// The block expands without error to the cells, and every cell after them is
// 0 although the plane held other data before.
::testing::AssertionResult expandsTo(const Bytes& block, DataFormat format,
                                     const std::vector<uint16_t>& cells) {
    // Exactly planeCells long, with no guard behind it; NeverWritesPastThePlane checks for strays.
    // The old value 0x5A5A is nonzero, so a cell the expander forgets can't pass for a cleared
    // one.
    std::vector<uint16_t> plane(planeCells, 0x5A5A);
    if (expandPlaneBlock(block.data(), block.size(), format, tag, plane.data()) != 0)
        return ::testing::AssertionFailure() << "reported as damaged";
    for (size_t i = 0; i < planeCells; ++i) {
        uint16_t expected = i < cells.size() ? cells[i] : 0;
        if (plane[i] != expected) {
            return ::testing::AssertionFailure() << "cell " << i << " is 0x" << std::hex
                                                 << plane[i] << ", expected 0x" << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

struct ExpandCase {
    const char* what;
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

// An RLEW block of rlewLength byteLength: the words, then a last part.
Bytes rlewBlockOf(unsigned byteLength, size_t literalCount, const Bytes& last) {
    // byteLength is written as given and not derived from the content, so a block can promise more
    // than it holds: rlewBlockOf(8200, 4098, {}) announces 4100 cells and carries 4098.
    Bytes block = words({byteLength});
    for (size_t i = 0; i < literalCount; ++i) block = joined(block, words({9}));
    return joined(block, last);
}

// In the Carmack rows position 0 of the output is the rlewLength word. A near copy counts back
// from the end of the output, so 02 A7 02 after the words 6 and 0x33 gives 6 and 0x33 again; a far
// copy counts from position 0. A count of 0 makes the token an escaped word whose low byte
// follows: 00 A7 12 is 0xA712.
const ExpandCase expandCases[] = {
    {"RLEW: the run example", RlewOnly, words({8, tag, 3, 7, 9}), {7, 7, 7, 9}},
    {"RLEW: plain words", RlewOnly, words({6, 1, 2, 3}), {1, 2, 3}},
    {"RLEW: a run of count 0 consumes its three words", RlewOnly, words({4, tag, 0, 5, 7, 8}),
     {7, 8}},
    {"RLEW: rlewLength 0 gives no cells", RlewOnly, words({0, 5, 5}), {}},
    {"RLEW: an odd rlewLength drops its remainder", RlewOnly, words({5, 1, 2, 3}), {1, 2}},
    {"RLEW: an odd last byte of the block is ignored", RlewOnly,
     joined(words({4, 1, 2}), {0x99}), {1, 2}},
    {"RLEW: a last run is written whole", RlewOnly, words({4, tag, 5, 3}), same(5, 3)},
    {"RLEW: a long last run is written whole", RlewOnly, words({4, 1, tag, 40, 3}),
     joined16({1}, same(40, 3))},
    {"RLEW: the tag stored as a run of one", RlewOnly, words({2, tag, 1, tag}), {tag}},
    {"RLEW: words after the last cell are not used", RlewOnly, words({2, 1, tag}), {1}},
    {"RLEW: a run over the whole plane", RlewOnly, words({8192, tag, 4096, 9}), same(4096, 9)},
    {"Carmack: the worked example", CarmackRlew,
     {0x0A, 0x00, 0x08, 0x00, 0x05, 0x00, 0x03, 0xA7, 0x01}, {5, 5, 5, 5}},
    {"Carmack: an odd carmackLength drops its remainder", CarmackRlew,
     {0x0B, 0x00, 0x08, 0x00, 0x05, 0x00, 0x03, 0xA7, 0x01}, {5, 5, 5, 5}},
    {"Carmack: bytes after the last token are not used", CarmackRlew,
     {0x0A, 0x00, 0x08, 0x00, 0x05, 0x00, 0x03, 0xA7, 0x01, 0x03, 0xA7}, {5, 5, 5, 5}},
    {"Carmack: escaped literals with high byte 0xA7 and 0xA8", CarmackRlew,
     {0x06, 0x00, 0x04, 0x00, 0x00, 0xA7, 0x12, 0x00, 0xA8, 0x34}, {0xA712, 0xA834}},
    {"Carmack: a plain literal", CarmackRlew, {0x04, 0x00, 0x02, 0x00, 0x34, 0x12}, {0x1234}},
    {"Carmack: near copy of distance 1 and count 5", CarmackRlew,
     {0x0E, 0x00, 0x0C, 0x00, 0x09, 0x00, 0x05, 0xA7, 0x01}, same(6, 9)},
    {"Carmack: overlapping near copy repeats the last two words", CarmackRlew,
     {0x10, 0x00, 0x0E, 0x00, 0x01, 0x00, 0x02, 0x00, 0x05, 0xA7, 0x02},
     {1, 2, 1, 2, 1, 2, 1}},
    {"Carmack: near copy from the first output word", CarmackRlew,
     {0x08, 0x00, 0x06, 0x00, 0x33, 0x00, 0x02, 0xA7, 0x02}, {0x33, 6, 0x33}},
    {"Carmack: far copy from position 0 copies rlewLength", CarmackRlew,
     {0x08, 0x00, 0x06, 0x00, 0x11, 0x00, 0x02, 0xA8, 0x00, 0x00}, {0x11, 6, 0x11}},
    {"Carmack: far copy from position 1", CarmackRlew,
     {0x0A, 0x00, 0x08, 0x00, 0x21, 0x00, 0x22, 0x00, 0x02, 0xA8, 0x01, 0x00},
     {0x21, 0x22, 0x21, 0x22}},
    {"Carmack: overlapping far copy", CarmackRlew,
     {0x0C, 0x00, 0x0A, 0x00, 0x31, 0x00, 0x04, 0xA8, 0x01, 0x00}, same(5, 0x31)},
    {"Carmack: a last copy past carmackLength feeds the RLEW stream", CarmackRlew,
     {0x06, 0x00, 0x0A, 0x00, 0x44, 0x00, 0x04, 0xA7, 0x01}, same(5, 0x44)},
    {"Carmack: rlewLength 0 gives no cells", CarmackRlew, {0x02, 0x00, 0x00, 0x00}, {}},
    {"Carmack: an RLEW run inside the Carmack output", CarmackRlew,
     joined({0x0A, 0x00}, words({8, tag, 3, 7, 9})), {7, 7, 7, 9}},
    {"Carmack: a copy of the longest count", CarmackRlew,
     {0x06, 0x00, 0x00, 0x02, 0x07, 0x00, 0xFF, 0xA7, 0x01}, same(256, 7)},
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

    // One length word and 4100 cells make a block of 8202 bytes, more than the 8192 a plane takes
    // up, so a reader that limits the input to the size of the plane would fail here.
    std::vector<unsigned> literals = {8200};
    for (unsigned i = 0; i < 4100; ++i) literals.push_back(i + 1);
    Bytes literalBlock;
    for (unsigned value : literals) literalBlock = joined(literalBlock, words({value}));

    Bytes shortOfTheEnd = words({8192});
    for (unsigned i = 0; i < 4095; ++i) shortOfTheEnd = joined(shortOfTheEnd, words({9}));
    shortOfTheEnd = joined(shortOfTheEnd, words({tag, 10, 9}));

    // The longest Carmack output: carmackLength 0xFFFE (32767 words), a
    // 32766th word produced just before a last copy of 255.
    Bytes longest = {0xFE, 0xFF, 0xFE, 0xFF, 0x07, 0x00};
    for (int i = 0; i < 128; ++i) longest = joined(longest, {0xFF, 0xA7, 0x01});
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
        // Too much data is not damage: the status must be 0 even for a run of 65535 cells.
        ASSERT_EQ(expandPlaneBlock(c.block.data(), c.block.size(), c.format, tag, plane.data()), 0);
        EXPECT_NE(plane[planeCells - 1], 0);
        for (size_t i = planeCells; i < plane.size(); ++i) ASSERT_EQ(plane[i], guard) << i;
    }
}

// Damaged data: each of these is reported, never followed.
struct DamagedCase {
    const char* what;
    DataFormat format;
    Bytes block;
};

// A full plane does not end the checks. 8200 bytes ask for 4100 cells, and a stream with 4098 is
// damaged although the plane was full after 4096; likewise a run marker without its value after a
// run of 4096. Copies must start inside what has been written: with two words out, a near distance
// of 3 and a far position of 2 are both outside.
const DamagedCase damagedCases[] = {
    {"RLEW: planeLength 1", RlewOnly, {0x04}},
    {"RLEW: no stream at all", RlewOnly, words({4})},
    {"RLEW: stream ends early", RlewOnly, words({8, 1, 2})},
    {"RLEW: run marker without count and value", RlewOnly, words({8, tag})},
    {"RLEW: run marker without value", RlewOnly, words({8, tag, 3})},
    {"RLEW: an odd last byte is not a word", RlewOnly, joined(words({4, 1}), {0x02})},
    {"RLEW: stream ends early past the plane's last cell", RlewOnly, rlewBlockOf(8200, 4098, {})},
    {"RLEW: run marker without its value past the plane's last cell", RlewOnly,
     rlewBlockOf(10000, 0, words({tag, 4096, 9, tag, 5}))},
    {"RLEW: run marker alone past the plane's last cell", RlewOnly,
     rlewBlockOf(10000, 4096, words({tag}))},
    {"Carmack: planeLength 1", CarmackRlew, {0x0A}},
    {"Carmack: planeLength 2", CarmackRlew, {0x0A, 0x00}},
    {"Carmack: planeLength 3", CarmackRlew, {0x0A, 0x00, 0x08}},
    {"Carmack: carmackLength 0", CarmackRlew, {0x00, 0x00, 0x08, 0x00, 0x05, 0x00}},
    {"Carmack: carmackLength 1", CarmackRlew, {0x01, 0x00, 0x08, 0x00, 0x05, 0x00}},
    {"Carmack: stream ends early", CarmackRlew, {0x08, 0x00, 0x04, 0x00, 0x01, 0x00}},
    {"Carmack: token cut after its count byte", CarmackRlew, {0x04, 0x00, 0x02, 0x00, 0x05}},
    {"Carmack: escaped 0xA7 literal without its byte", CarmackRlew,
     {0x06, 0x00, 0x04, 0x00, 0x01, 0x00, 0x00, 0xA7}},
    {"Carmack: escaped 0xA8 literal without its byte", CarmackRlew,
     {0x06, 0x00, 0x04, 0x00, 0x01, 0x00, 0x00, 0xA8}},
    {"Carmack: near copy without its distance", CarmackRlew,
     {0x08, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02, 0xA7}},
    {"Carmack: far copy with half a position", CarmackRlew,
     {0x08, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02, 0xA8, 0x00}},
    {"Carmack: near copy of distance 0", CarmackRlew,
     {0x08, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02, 0xA7, 0x00}},
    {"Carmack: near copy before the first word", CarmackRlew,
     {0x08, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02, 0xA7, 0x03}},
    {"Carmack: near copy as the first token", CarmackRlew, {0x04, 0x00, 0x02, 0xA7, 0x01}},
    {"Carmack: far copy at the end of the output", CarmackRlew,
     {0x08, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02, 0xA8, 0x02, 0x00}},
    {"Carmack: far copy beyond the end of the output", CarmackRlew,
     {0x08, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02, 0xA8, 0x34, 0x12}},
    {"Carmack: RLEW stream in the output ends early", CarmackRlew,
     {0x04, 0x00, 0x08, 0x00, 0x01, 0x00}},
    {"Carmack: RLEW marker at the end of the output", CarmackRlew,
     joined({0x04, 0x00}, words({8, tag}))},
    {"Carmack: RLEW marker with a count and no value", CarmackRlew,
     joined({0x06, 0x00}, words({8, tag, 3}))},
};

TEST(PlaneExpansion, DamagedBlocksAreReported) {
    for (const DamagedCase& c : damagedCases) {
        SCOPED_TRACE(c.what);
        std::vector<uint16_t> plane(planeCells, 0);
        // Any nonzero status will do. DamagedData runs the same table through the program, where
        // the message and the missing files can be seen.
        EXPECT_NE(expandPlaneBlock(c.block.data(), c.block.size(), c.format, tag, plane.data()), 0);
    }
}

// ---------------------------------------------------------------- end to end

const char configText[] =
    "[MAP GROUPS]\n"
    "001 # ## 1 Y Wall\n"
    "[MAP VALUES]\n"
    "001 001\n";

// The console of a /G1 /L<level> run up to the dots of the level's progress line.
std::string upToLevel(int level, const std::string& found = "1-6") {
    // The found range goes with the ending of the header file: 1-6 for .BS6, 1-3 for .BS3 and 1
    // for .BS1. It does not depend on how many offsets the header holds.
    return bannerText + "Found episodes: " + found + "\n\nEpisode number..........: 1\n" +
           "Level number............: " + std::to_string(level) + "\n\n" + progressStart(1, level);
}

// A damaged block anywhere ends the run: the data file's name, status 1, and
// nothing written for the level.
TEST(DamagedData, EndTheRunWithTheDataFileName) {
    // A copy, because two blocks of no bytes at all are added for this test; they reach the
    // program as a planeLength of 0.
    std::vector<DamagedCase> cases(std::begin(damagedCases), std::end(damagedCases));
    cases.push_back({"RLEW: planeLength 0", RlewOnly, {}});
    cases.push_back({"Carmack: planeLength 0", CarmackRlew, {}});
    for (const DamagedCase& c : cases) {
        // The damage goes into one plane at a time and the other stays valid, so each plane is
        // seen to stop the run by itself.
        for (bool objectPlane : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (objectPlane ? " (object plane)" : " (map plane)"));
            FixtureLevel level = filledLevel(2, 2, 1, 0);
            (objectPlane ? level.rawObjectBlock : level.rawMapBlock) = c.block;
            bool carmack = c.format == CarmackRlew;
            FileSet files = withConfig(oneEpisodeFiles({level}, carmack), configText);
            RunResult result = runPlanscan({"/G1", "/L0"}, "", files);
            ASSERT_TRUE(exitedWith(result, 1));
            // Carmack data is looked for in GAMEMAPS and RLEW data in MAPTEMP, and the message has
            // to name the one in use.
            std::string dataName = carmack ? "GAMEMAPS.BS6" : "MAPTEMP.BS6";
            EXPECT_TRUE(sameText(result.stdoutText,
                                 upToLevel(0) + "Error reading file: " + dataName + "\n"));
            // Holds for the object plane too: a good map plane alone must not leave an output
            // file.
            EXPECT_EQ(newFileNames(result, files), Strings{});
        }
    }
}

TEST(LevelSize, OversizedLevelsStopTheLoop) {
    struct Case {
        uint16_t width;
        uint16_t height;
    };
    // The limit is on the product, 4096 cells. 4096 x 16 and 256 x 256 are 65536, which is 0 in 16
    // bits, and 65535 x 65535 is 4294836225, which turns negative in a signed 32-bit int; both
    // would slip through a check done in too narrow a type.
    const Case cases[] = {{65, 64}, {64, 65}, {4097, 1}, {1, 4097}, {4096, 16}, {256, 256},
                          {65535, 65535}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The third level is valid, so its absence from the output shows that the loop really
        // stopped at the second.
        std::vector<FixtureLevel> levels = {filledLevel(2, 2, 1, 0), filledLevel(2, 2, 1, 0),
                                            filledLevel(2, 2, 1, 0)};
        levels[1].width = c.width;  // the planes stay small: the size alone decides
        levels[1].height = c.height;
        FileSet files = withConfig(oneEpisodeFiles(levels, false), configText);
        RunResult result = runPlanscan({"/G1", "/L*"}, "", files);
        ASSERT_TRUE(exitedWith(result, 1));
        std::string expected = bannerText + "Found episodes: 1-6\n\nEpisode number..........: 1\n" +
                               "Level numbers...........: 0 to 10\n\n" + progressStart(1, 0) +
                               " Filename = PSCN1.L00\n" + progressStart(1, 1) +
                               "Invalid map size " + std::to_string(c.width) + "x" +
                               std::to_string(c.height) + " in file: MAPTEMP.BS6\n";
        EXPECT_TRUE(sameText(result.stdoutText, expected));
        // What level 0 produced stays on disk, PSCN1.LEG included, though the run ends with status
        // 1.
        EXPECT_EQ(newFileNames(result, files), (Strings{"PSCN1.L00", "PSCN1.LEG"}));
    }
}

TEST(LevelSize, EmptyAndLargestLevelsAreValid) {
    struct Case {
        uint16_t width;
        uint16_t height;
    };
    // A width or height of 0 gives 0 cells, which is within the limit and not an error; 4096 x 1
    // and 1 x 4096 show that a single side may exceed 64.
    const Case cases[] = {{0, 0}, {0, 100}, {100, 0}, {64, 64}, {4096, 1}, {1, 4096}};
    for (const Case& c : cases) {
        for (bool carmack : {false, true}) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                         (carmack ? " Carmack" : " RLEW"));
            FileSet files =
                withConfig(oneEpisodeFiles({filledLevel(c.width, c.height, 1, 0)}, carmack),
                           configText);
            RunResult result = runPlanscan({"/G1", "/L0", "/T2"}, "", files);
            ASSERT_TRUE(exitedWith(result, 0));
            EXPECT_TRUE(sameText(result.stdoutText,
                                 upToLevel(0) + "PSCN1L00.T2A, PSCN1L00.T2B, PSCN1L00.T2C\n"));
        }
    }
}

TEST(LevelReading, OffsetBeyondTheEndOfTheDataFile) {
    struct Case {
        const char* what;
        std::string dataName;  // the data file as laid down
        long offsetFromEnd;    // the level's offset, counted from the end of the file
    };
    // With -10 only 10 bytes are left of a 38-byte level header, so the read starts inside the
    // file and still comes up short.
    const Case cases[] = {
        {"just past the end", "MAPTEMP.BS6", 0},
        {"far past the end", "MAPTEMP.BS6", 100000},
        {"a header cut short", "MAPTEMP.BS6", -10},
        {"the message names the file as found", "maptemp.bs6", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFiles game = buildGameFiles(
            [] {
                FixtureGame g;
                g.episodes = {{filledLevel(2, 2, 1, 0), filledLevel(2, 2, 1, 0)}};
                return g;
            }(),
            false);
        // The sum is formed in long, because offsetFromEnd can be negative; only the finished
        // offset becomes unsigned. Entry 1 alone is moved, so level 0 still works and the failure
        // comes at level 1.
        game.offsets[1] = static_cast<uint32_t>(static_cast<long>(game.mapData.size()) +
                                                c.offsetFromEnd);
        // The header is built again from the changed offsets; the one in game was laid out before
        // the change and still points at the real level.
        FileSet files = withConfig({{"MAPHEAD.BS6", mapHeaderBytes(tag, game.offsets)},
                                    {c.dataName, game.mapData}},
                                   configText);
        RunResult result = runPlanscan({"/G1", "/L*"}, "", files);
        ASSERT_TRUE(exitedWith(result, 1));
        std::string expected = bannerText + "Found episodes: 1-6\n\nEpisode number..........: 1\n" +
                               "Level numbers...........: 0 to 10\n\n" + progressStart(1, 0) +
                               " Filename = PSCN1.L00\n" + progressStart(1, 1) +
                               "Error reading file: " + c.dataName + "\n";
        EXPECT_TRUE(sameText(result.stdoutText, expected));
    }
}

// ---------------------------------------------------------------- header discovery

// One data file for every edition; each header's first entry picks the
// level whose name shows in the title, so the title tells which header
// was read.
struct DiscoveryGame {
    Bytes data;
    // From the name of a level to where its header lies in data; a map header whose first entry is
    // this offset makes that level come up as level 0.
    std::map<std::string, uint32_t> offsetOf;
};

DiscoveryGame discoveryGame() {
    const Strings names = {"SIX", "THREE", "ONE", "LOWER", "MIXED"};
    FixtureGame game;
    game.episodes.resize(1);
    for (const std::string& name : names) game.episodes[0].push_back(filledLevel(2, 2, 1, 0, name));
    GameFiles files = buildGameFiles(game, false);
    DiscoveryGame result{files.mapData, {}};
    for (size_t i = 0; i < names.size(); ++i) result.offsetOf[names[i]] = files.offsets[i];
    return result;
}

TEST(HeaderDiscovery, OrderAndCase) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> headers;  // file name, level it picks
        std::string found;
        std::string levelName;
        Strings dataNames;  // empty: MAPTEMP.BS6, .BS3 and .BS1
    };
    // The ending is decided before the spelling: any case variant of .BS6 beats an exact .BS3.
    // Within one ending the exact upper-case name wins, then byte order, where upper-case letters
    // come first, so MapHead.Bs6 precedes maphead.bs6.
    const Case cases[] = {
        {".BS6 before .BS1", {{"MAPHEAD.BS6", "SIX"}, {"MAPHEAD.BS1", "ONE"}}, "1-6", "SIX", {}},
        {".BS1 alone", {{"MAPHEAD.BS1", "ONE"}}, "1", "ONE", {}},
        {".BS3 before .BS1", {{"MAPHEAD.BS3", "THREE"}, {"MAPHEAD.BS1", "ONE"}}, "1-3", "THREE",
         {}},
        {"all three", {{"MAPHEAD.BS1", "ONE"}, {"MAPHEAD.BS3", "THREE"}, {"MAPHEAD.BS6", "SIX"}},
         "1-6", "SIX", {}},
        {"lower-case .bs6 before exact .BS3",
         {{"maphead.bs6", "LOWER"}, {"MAPHEAD.BS3", "THREE"}}, "1-6", "LOWER", {}},
        {"of several case variants the first in byte order",
         {{"maphead.bs6", "LOWER"}, {"MapHead.Bs6", "MIXED"}, {"MAPHEAD.BS3", "THREE"}}, "1-6",
         "MIXED", {}},
        {"exact name before a case variant", {{"MAPHEAD.BS6", "SIX"}, {"maphead.bs6", "LOWER"}},
         "1-6", "SIX", {}},
        {"lower-case .bs3", {{"mapHEAD.bs3", "THREE"}, {"MAPHEAD.BS1", "ONE"}}, "1-3", "THREE",
         {}},
        {"lower-case .bs1 alone", {{"maphead.bs1", "ONE"}}, "1", "ONE", {}},
        {"lower-case header and data", {{"maphead.bs6", "LOWER"}}, "1-6", "LOWER",
         {"maptemp.bs6"}},
    };
    DiscoveryGame game = discoveryGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileSet files = withConfig({}, configText);
        Strings dataNames = c.dataNames;
        // All three endings get a data file with the same bytes, so the choice of header can't
        // make the run fail for want of data.
        if (dataNames.empty()) dataNames = {"MAPTEMP.BS6", "MAPTEMP.BS3", "MAPTEMP.BS1"};
        for (const std::string& name : dataNames) files[name] = game.data;
        for (const auto& [name, level] : c.headers)
            files[name] = mapHeaderBytes(tag, {game.offsetOf.at(level)});
        RunResult result = runPlanscan({"/G1", "/L0"}, "", files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(sameText(result.stdoutText,
                             upToLevel(0, c.found) + " Filename = PSCN1.L00\n"));
        auto map = result.files.find("PSCN1.L00");
        ASSERT_NE(map, result.files.end());
        // The found range alone cannot tell MAPHEAD.BS6 from maphead.bs6; the level name in the
        // title can.
        EXPECT_NE(asText(map->second).find(c.levelName + " (Episode 1, Level 0)"),
                  std::string::npos)
            << visible(asText(map->second));
    }
}

TEST(HeaderDiscovery, NoHeaderFile) {
    struct Case {
        const char* what;
        FileSet files;
        std::string input;
    };
    DiscoveryGame game = discoveryGame();
    // The second case supplies answers for the episode and level questions; the run must end
    // before it asks them, so the console shows only the banner and the message. The last case
    // surrounds the search with near misses, such as .BS2, no ending at all, or an extra .OLD.
    const Case cases[] = {
        {"an empty directory", {}, ""},
        {"data and configuration but no header",
         withConfig({{"MAPTEMP.BS6", game.data}, {"GAMEMAPS.BS6", game.data}}, configText),
         "1\n0\n"},
        {"headers of other names",
         withConfig({{"MAPHEAD.BS2", game.data},
                     {"MAPHEAD", game.data},
                     {"MAPHEAD.BS6.OLD", game.data},
                     {"XMAPHEAD.BS6", game.data},
                     {"MAPHEAD.BS", game.data},
                     {"MAPTEMP.BS6", game.data}},
                    configText),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult result = runPlanscan({}, c.input, c.files);
        ASSERT_TRUE(exitedWith(result, 1));
        EXPECT_TRUE(sameText(result.stdoutText,
                             bannerText +
                                 "Unable to locate MAPHEAD.BS6, MAPHEAD.BS3, or MAPHEAD.BS1\n"));
        EXPECT_EQ(newFileNames(result, c.files), Strings{});
    }
}

TEST(HeaderDiscovery, NoMapOffsets) {
    struct Case {
        const char* what;
        FileSet headers;
        bool withConfiguration;
    };
    DiscoveryGame game = discoveryGame();
    const Bytes validHeader = mapHeaderBytes(tag, {game.offsetOf.at("THREE")});
    // Once MAPHEAD.BS6 is found the search is over: an empty one is reported and a good .BS3
    // beside it is not tried. Three bytes after the tag are no entry, since an entry takes four.
    const Case cases[] = {
        {"an empty header", {{"MAPHEAD.BS6", {}}}, true},
        {"a single byte", {{"MAPHEAD.BS6", {0xCD}}}, true},
        {"only the tag", {{"MAPHEAD.BS6", {0xCD, 0xAB}}}, true},
        {"tag and a 0 entry", {{"MAPHEAD.BS6", mapHeaderBytes(tag, {0})}}, true},
        {"only 0 and 0xFFFFFFFF entries",
         {{"MAPHEAD.BS6", mapHeaderBytes(tag, {0, none, 0, none})}}, true},
        {"tag and three bytes", {{"MAPHEAD.BS6", {0xCD, 0xAB, 0x10, 0x00, 0x00}}}, true},
        {"66 empty entries", {{"MAPHEAD.BS6", mapHeaderBytes(tag, zeros(66))}}, true},
        {"an empty .BS6 hides a valid .BS3",
         {{"MAPHEAD.BS6", {}}, {"MAPHEAD.BS3", validHeader}}, true},
        {"an empty .BS1", {{"MAPHEAD.BS1", {}}}, true},
        {"reported before the configuration is read", {{"MAPHEAD.BS6", {0xCD, 0xAB}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileSet files = c.headers;
        files["MAPTEMP.BS6"] = game.data;
        files["MAPTEMP.BS3"] = game.data;
        files["MAPTEMP.BS1"] = game.data;
        // Left out in the last case: without a configuration the same message must still come, so
        // the header is checked first.
        if (c.withConfiguration) files = withConfig(files, configText);
        RunResult result = runPlanscan({"/G1", "/L0"}, "", files);
        ASSERT_TRUE(exitedWith(result, 1));
        EXPECT_TRUE(sameText(result.stdoutText, bannerText + "No map offsets found\n"));
        EXPECT_EQ(newFileNames(result, files), Strings{});
    }
}

// ---------------------------------------------------------------- readLevel in process

// A scratch directory that holds one data file for readLevel, named by path.
class LevelFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/planscan-level-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
        dataPath = directory + "/MAPTEMP.BS6";
        header = MapHeader{};
        // Has to equal the tag gameOf gives the encoder, or the runs in the planes would be taken
        // for plain words.
        header.rlewTag = tag;
        dataFile = {dataPath, RlewOnly};
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    // Lays the game down and points the offset table at it.
    void layDown(const GameFiles& game) {
        ASSERT_EQ(writeFileBytes(dataPath, game.mapData), 0);
        // The data file is named MAPTEMP for both formats here, so this field is what tells them
        // apart and it has to follow the encoder.
        dataFile.dataFormat = game.carmack ? CarmackRlew : RlewOnly;
        for (int e = 0; e < maxEpisodes; ++e)
            for (int l = 0; l < levelsPerEpisode; ++l)
                header.levelOffsets[e][l] =
                    game.offsets[static_cast<size_t>(e * levelsPerEpisode + l)];
    }

    // Episodes count from 1 and levels from 0. Every call fills the same levelData, so what one
    // level leaves behind is visible to the next.
    Failure read(int level) { return readLevel(header, dataFile, episode, level, levelData); }

    std::string directory;
    std::string dataPath;
    MapHeader header;
    DataFile dataFile;
    int episode = 1;
    LevelData levelData;
};

FixtureGame gameOf(std::vector<std::vector<FixtureLevel>> episodes) {
    FixtureGame game;
    game.rlewTag = tag;
    game.episodes = std::move(episodes);
    return game;
}

void expectPlane(const uint16_t* plane, const std::vector<uint16_t>& cells) {
    for (size_t i = 0; i < planeCells; ++i) {
        uint16_t expected = i < cells.size() ? cells[i] : 0;
        // Stops at the first wrong cell instead of reporting up to 4096 of them; cells past the
        // list must be 0.
        ASSERT_EQ(plane[i], expected) << "cell " << i;
    }
}

TEST_F(LevelFile, ReadsBothPlanesOfBlocksOver8192Bytes) {
    FixtureLevel level;
    level.name = "SIXTEEN BYTES!!!";  // 16 bytes, stored without a NUL
    level.mapPlane = randomPlane(planeCells, PlaneStyle::Noise, 7, tag);
    level.objectPlane = randomPlane(planeCells, PlaneStyle::Awkward, 8, tag);
    // A precondition of the test: 4096 plain words and the length word already take 8194 bytes,
    // and a lone tag among the cells takes three words instead of one. Should randomPlane give
    // shorter blocks, the test would no longer cover what it is named for.
    ASSERT_GT(encodeRlewBlock(level.mapPlane, tag).size(), 8192u);
    for (bool carmack : {false, true}) {
        SCOPED_TRACE(carmack ? "Carmack" : "RLEW");
        layDown(buildGameFiles(gameOf({{filledLevel(2, 2, 1, 1), level}}), carmack));
        ASSERT_FALSE(read(1).failed());
        EXPECT_EQ(levelData.header.width, 64);
        EXPECT_EQ(levelData.header.height, 64);
        // Built from a length, because the 16 bytes have no terminator and a C string would run
        // on.
        EXPECT_EQ(std::string(levelData.header.name, levelNameBytes), level.name);
        expectPlane(levelData.mapPlane, level.mapPlane);
        expectPlane(levelData.objectPlane, level.objectPlane);
    }
}

TEST_F(LevelFile, ReadsTheEpisodeOfTheRun) {
    layDown(buildGameFiles(gameOf({{filledLevel(2, 2, 1, 1, "E1")},
                                   {filledLevel(2, 2, 2, 2, "E2"), filledLevel(3, 1, 5, 6, "E2L1")}}),
                           false));
    // Episode 1 has no level 1, so a reader that ignored the episode could not come up with E2L1.
    episode = 2;
    ASSERT_FALSE(read(1).failed());
    EXPECT_STREQ(levelData.header.name, "E2L1");
    expectPlane(levelData.mapPlane, {5, 5, 5});
    expectPlane(levelData.objectPlane, {6, 6, 6});
}

// The third plane is in the header only: whatever it says is never followed.
TEST_F(LevelFile, IgnoresTheThirdPlane) {
    GameFiles game = buildGameFiles(gameOf({{filledLevel(2, 2, 3, 4)}}), false);
    // The header has three 32-bit starts from byte 0 and three 16-bit lengths from byte 12, so the
    // third plane's are at 8 and 16. The values point far past the end of the file, and a reader
    // that used them would fail.
    putU32(game.mapData, game.offsets[0] + 8, 0xFFFFFF00u);
    putU16(game.mapData, game.offsets[0] + 16, 0xFFFF);
    layDown(game);
    EXPECT_FALSE(read(0).failed());
    // Shows that the change landed in the field meant and that the value is kept as read.
    EXPECT_EQ(levelData.header.planeStart[2], 0xFFFFFF00u);
    expectPlane(levelData.mapPlane, {3, 3, 3, 3});
}

TEST_F(LevelFile, ClearsPlanesBetweenLevels) {
    FixtureLevel sparse = filledLevel(64, 64, 0, 0);
    sparse.mapPlane = {8, 9};  // fewer cells than the level's size
    sparse.objectPlane = {};
    // The first level fills all 4096 cells of both planes with 7, so anything the second read does
    // not clear stays visible.
    layDown(buildGameFiles(gameOf({{filledLevel(64, 64, 7, 7), sparse}}), false));
    ASSERT_FALSE(read(0).failed());
    // Without a 7 in the last cell beforehand the zeros after the second read would prove nothing.
    ASSERT_EQ(levelData.mapPlane[4095], 7);
    ASSERT_FALSE(read(1).failed());
    expectPlane(levelData.mapPlane, {8, 9});
    expectPlane(levelData.objectPlane, {});
}

TEST_F(LevelFile, SoftFailures) {
    struct Case {
        const char* what;
        // LONG_MIN is the marker because 0 and small negative numbers are offsets in use here.
        long offsetFromEnd;  // LONG_MIN: the level's own offset
        int width;           // -1: as laid down
        int height;
        bool removeFile;
        FailureKind kind;  // a soft failure of the data file, or None
    };
    // -37 leaves one byte too few for the 38-byte header. 2 x 2049 is 4098 cells, just over the
    // limit, and 0 x 65535 is none at all, so it passes.
    const Case cases[] = {
        {"the data file does not open", LONG_MIN, -1, -1, true, FailureKind::DataFileOpen},
        {"the offset is at the end", 0, -1, -1, false, FailureKind::DataFileRead},
        {"the offset is far beyond the end", 1000000, -1, -1, false, FailureKind::DataFileRead},
        {"the header is cut short", -37, -1, -1, false, FailureKind::DataFileRead},
        {"65 x 64", LONG_MIN, 65, 64, false, FailureKind::MapTooLarge},
        {"2 x 2049", LONG_MIN, 2, 2049, false, FailureKind::MapTooLarge},
        {"4096 x 16, whose product does not fit in 16 bits", LONG_MIN, 4096, 16, false,
         FailureKind::MapTooLarge},
        {"65535 x 65535", LONG_MIN, 65535, 65535, false, FailureKind::MapTooLarge},
        {"64 x 64", LONG_MIN, 64, 64, false, FailureKind::None},
        {"4096 x 1", LONG_MIN, 4096, 1, false, FailureKind::None},
        {"0 x 65535", LONG_MIN, 0, 65535, false, FailureKind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFiles game = buildGameFiles(gameOf({{filledLevel(2, 2, 1, 0)}}), false);
        // Has to come before the offset is changed below, since game.offsets[0] is still where the
        // header really lies. Only the fields at bytes 18 and 20 change; the planes remain those
        // of a 2 x 2 level.
        if (c.width >= 0) {
            putU16(game.mapData, game.offsets[0] + 18, static_cast<unsigned>(c.width));
            putU16(game.mapData, game.offsets[0] + 20, static_cast<unsigned>(c.height));
        }
        if (c.offsetFromEnd != LONG_MIN)
            game.offsets[0] =
                static_cast<uint32_t>(static_cast<long>(game.mapData.size()) + c.offsetFromEnd);
        layDown(game);
        if (c.removeFile) std::filesystem::remove(dataPath);
        Failure failure = read(0);
        EXPECT_EQ(failure.kind, c.kind);
        // The flag, not the kind, separates the two: DataFileRead for a level header is not fatal
        // here, while UnreadableBlocksEndTheRun expects the same kind with fatal set.
        EXPECT_FALSE(failure.fatal);
        if (c.kind != FailureKind::None) {
            EXPECT_EQ(failure.fileName, dataPath);
        }
        // Width and height are passed on unclipped, 65535 included, for the message that quotes
        // them.
        if (c.kind == FailureKind::MapTooLarge) {
            EXPECT_EQ(failure.width, unsigned(c.width));
            EXPECT_EQ(failure.height, unsigned(c.height));
        }
    }
}

// A plane block that cannot be read whole is fatal: the same block would fail
// again for every later reader.
TEST_F(LevelFile, UnreadableBlocksEndTheRun) {
    struct Case {
        const char* what;
        size_t field;   // byte of the level header to change
        bool isLength;  // a 16-bit length, else a 32-bit start
        long value;     // a length, or a start counted from the end of the file
        int plane;      // the block the failure names
    };
    // Starts are at bytes 0 and 4 of the header, lengths at 12 and 14. A start of 0 from the end
    // is the first byte past the file, and 60000 still fits the 16-bit field while reaching far
    // past this small file.
    const Case cases[] = {
        {"map plane starts beyond the end", 0, false, 10, 0},
        {"object plane starts beyond the end", 4, false, 0, 1},
        {"map plane longer than the rest of the file", 12, true, 60000, 0},
        {"object plane longer than the rest of the file", 14, true, 60000, 1},
        {"map planeLength 0", 12, true, 0, 0},
        {"object planeLength 0", 14, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFiles game = buildGameFiles(gameOf({{filledLevel(2, 2, 1, 0)}}), false);
        size_t at = game.offsets[0] + c.field;
        if (c.isLength)
            putU16(game.mapData, at, static_cast<unsigned>(c.value));
        else
            putU32(game.mapData, at,
                   static_cast<uint32_t>(static_cast<long>(game.mapData.size()) + c.value));
        layDown(game);
        Failure failure = read(0);
        EXPECT_EQ(failure.kind, FailureKind::DataFileRead);
        EXPECT_TRUE(failure.fatal);
        EXPECT_EQ(failure.fileName, dataPath);
        // The header reads fine in all of these cases, so the plane number tells which block
        // failed: 0 for the map plane, 1 for the object plane.
        EXPECT_EQ(failure.plane, c.plane);
    }
}

}  // namespace
