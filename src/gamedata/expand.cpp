// expand.cpp: the two plane expanders, Carmack and RLEW, working on a plane
// block held in memory. Every count is checked against the room left and
// every back-reference against the words already produced; damaged data are
// reported, never followed.
#include <algorithm>
#include <cstring>

#include "gamedata.h"

namespace {

// ---------------------------------------------------------------- constants

constexpr uint8_t nearTag = 0xA7;
constexpr uint8_t farTag = 0xA8;
constexpr size_t planeCellCount = planeCells;

// fillRun writes a run of up to shortRun cells as shortRun cells, in stores
// of four, when the plane has that room behind the run's first cell.
constexpr size_t shortRun = 32;
static_assert(shortRun % 4 == 0, "a short run is written in whole stores of four cells");
static_assert(shortRun <= planeCellCount, "a short run fits the plane");

// The words a Carmack stream is expanded to: carmackLength / 2, at most
// 65535 / 2. Tokens are read while fewer are out.
constexpr size_t longestCarmackTarget = 0xFFFF / 2;
// The words one copy token appends: its count byte.
constexpr size_t longestCopy = 0xFF;
// copyBack moves a copy of up to copyStoreWords words clear of its source
// as copyStoreWords words, one 8-byte store, whatever its count.
constexpr size_t copyStoreWords = 4;
static_assert(copyStoreWords * 2 == sizeof(uint64_t), "a short copy is one 8-byte move");

// Longest Carmack output: the last token read starts below the target and
// may copy longestCopy words.
constexpr size_t maxCarmackWords = (longestCarmackTarget - 1) + longestCopy;
static_assert(maxCarmackWords >= (longestCarmackTarget - 1) + copyStoreWords,
              "a short copy's store past its words stays inside the output");

// ---------------------------------------------------------------- state

// The Carmack output as little-endian words, word 0 being rlewLength: the
// same layout as an RLEW-only block, so one RLEW expander serves both.
// Allocated once for the run, no larger than the longest output, so that a
// sanitizer sees a copy that writes past its words.
uint8_t carmackBytes[2 * maxCarmackWords];

// ---------------------------------------------------------------- helpers

// True when a token's tag byte (its high byte) is the near or the far tag.
bool isCopyTag(uint8_t tag) {
    return tag == nearTag || tag == farTag;
}

// count copies of value from cell on, none of them past the plane's end.
// Four or eight cells go in one or two stores; the last ones overlap cells
// already written, so that no store reaches past the run. A short run with
// room behind it is written as shortRun cells whatever its count: the cells
// past it are written again by what follows, or cleared once the plane is
// expanded, and the run's length costs no branch.
void fillRun(uint16_t* plane, size_t cell, size_t count, uint16_t value) {
    const uint64_t four = uint64_t{value} * 0x0001000100010001u;
    uint16_t* out = plane + cell;
    if (count <= shortRun && planeCellCount - cell >= shortRun) {
        for (size_t i = 0; i < shortRun; i += 4)
            std::memcpy(out + i, &four, sizeof four);
        return;
    }
    const size_t kept = std::min(count, planeCellCount - cell);
    if (kept >= 8) {
        for (size_t i = 0; i + 8 < kept; i += 8) {
            std::memcpy(out + i, &four, sizeof four);
            std::memcpy(out + i + 4, &four, sizeof four);
        }
        std::memcpy(out + kept - 8, &four, sizeof four);
        std::memcpy(out + kept - 4, &four, sizeof four);
    } else if (kept >= 4) {
        std::memcpy(out, &four, sizeof four);
        std::memcpy(out + kept - 4, &four, sizeof four);
    } else if (kept >= 2) {
        const uint32_t two = static_cast<uint32_t>(four);
        std::memcpy(out, &two, sizeof two);
        std::memcpy(out + kept - 2, &two, sizeof two);
    } else if (kept == 1) {
        out[0] = value;
    }
}

// Reads the rest of a stream whose cells fall beyond the plane, from cell up
// to target, so that a stream that ends too early is still found. Returns 1
// when it does.
int skipRlew(const uint8_t* in, const uint8_t* inEnd, size_t cell, size_t target, uint16_t tag,
             size_t& producedCount) {
    int result = 0;
    while (cell < target) {
        if (inEnd - in < 2) {
            result = 1;
            break;
        }
        uint16_t word = readU16(in);
        in += 2;
        if (word != tag) {
            cell++;
            continue;
        }
        if (inEnd - in < 4) {
            result = 1;
            break;
        }
        cell += readU16(in);
        in += 4;
    }
    producedCount = cell;
    return result;
}

// RLEW-expands wordCount little-endian words into plane, producing
// byteLength / 2 cells. A last run is written whole even when it passes that
// count, but nothing lands beyond the plane's cells; a stream longer than
// the plane is still read to its end. Returns 1 when the stream ends too
// early. Sets producedCount to the cells produced (those dropped included).
int expandRlew(const uint8_t* words, size_t wordCount, uint16_t byteLength, uint16_t tag,
               uint16_t* plane, size_t& producedCount) {
    const size_t target = byteLength / 2;
    const size_t writable = std::min(target, planeCellCount);
    const uint8_t* in = words;
    const uint8_t* const inEnd = words + 2 * wordCount;
    size_t cell = 0;
    while (cell < writable) {
        if (in == inEnd) {
            producedCount = cell;
            return 1;  // the stream ended early
        }
        if (readU16(in) == tag) {
            if (inEnd - in < 6) {
                producedCount = cell;
                return 1;  // a run marker without its count and value
            }
            uint16_t count = readU16(in + 2);
            fillRun(plane, cell, count, readU16(in + 4));
            in += 6;
            cell += count;
            continue;
        }
        // Literals take a word and give a cell: as many as both the stream
        // and the room hold need no other test than the tag.
        size_t stretch = std::min(writable - cell, static_cast<size_t>(inEnd - in) / 2);
        plane[cell] = readU16(in);
        size_t i = 1;
        for (; i < stretch; i++) {
            uint16_t word = readU16(in + 2 * i);
            if (word == tag)
                break;
            plane[cell + i] = word;
        }
        in += 2 * i;
        cell += i;
    }
    return skipRlew(in, inEnd, cell, target, tag, producedCount);
}

void storeU16(uint8_t* bytes, uint16_t word) {
    bytes[0] = static_cast<uint8_t>(word & 0xFF);
    bytes[1] = static_cast<uint8_t>(word >> 8);
}

// Appends count words to the Carmack output that start distance words back.
// Word by word, a source that reaches into the words being written repeats
// them, which the format relies on for runs. Most copies are of two or three
// words clear of the words they write: those go as four words in one move,
// whose last words land past the copy, where the following tokens write and
// nothing reads before them, never past the buffer (produced is below
// longestCarmackTarget here: maxCarmackWords leaves copyStoreWords of room).
// No memcpy of variable size:
// it becomes a string move whose start-up outweighs a short copy.
void copyBack(uint8_t* output, size_t produced, size_t distance, size_t count) {
    uint8_t* to = output + 2 * produced;
    const uint8_t* from = to - 2 * distance;
    if (count <= copyStoreWords && count <= distance) {
        uint64_t four;
        std::memcpy(&four, from, sizeof four);
        std::memcpy(to, &four, sizeof four);
        return;
    }
    for (size_t i = 0; i < count; i++)
        std::memcpy(to + 2 * i, from + 2 * i, 2);
}

// Carmack-expands the token bytes into carmackBytes until wordTarget words
// are produced (a last copy may go beyond). Sets producedCount to the true
// end of the output. Returns 1 when the tokens end early or a copy points
// outside the words already produced.
int expandCarmack(const uint8_t* bytes, size_t byteCount, size_t wordTarget,
                  size_t& producedCount) {
    uint8_t* const output = carmackBytes;
    const uint8_t* in = bytes;
    const uint8_t* const inEnd = bytes + byteCount;
    size_t produced = 0;
    while (produced < wordTarget) {
        // A plain literal takes two bytes and gives its word as it stands:
        // as many as both the tokens and the room hold need no other test
        // than the tag.
        const size_t stretch = std::min(wordTarget - produced, static_cast<size_t>(inEnd - in) / 2);
        size_t i = 0;
        for (; i < stretch && !isCopyTag(in[2 * i + 1]); i++)
            std::memcpy(output + 2 * (produced + i), in + 2 * i, 2);
        in += 2 * i;
        produced += i;
        if (produced == wordTarget)
            break;
        if (inEnd - in < 3)
            return 1;  // the tokens ended early: a copy or escape needs three bytes
        const uint8_t count = in[0];
        const uint8_t tag = in[1];
        if (count == 0) {
            // Count 0 escapes a word whose high byte is a tag.
            storeU16(output + 2 * produced, static_cast<uint16_t>(in[2] | (tag << 8)));
            in += 3;
            produced++;
            continue;
        }
        size_t distance;
        if (tag == nearTag) {
            distance = in[2];
            in += 3;
            if (distance == 0 || distance > produced)
                return 1;
        } else {
            if (inEnd - in < 4)
                return 1;
            size_t source = readU16(in + 2);
            in += 4;
            if (source >= produced)
                return 1;
            distance = produced - source;
        }
        // produced < wordTarget <= longestCarmackTarget here, so a copy of
        // up to longestCopy words stays inside the buffer.
        copyBack(output, produced, distance, count);
        produced += count;
    }
    producedCount = produced;
    return 0;
}

int expandBlock(const uint8_t* block, size_t byteCount, DataFormat format, uint16_t tag,
                uint16_t* plane, size_t& producedCount) {
    producedCount = 0;
    if (byteCount < 2)
        return 1;
    uint16_t firstWord = readU16(block);
    if (format == RlewOnly)
        return expandRlew(block + 2, (byteCount - 2) / 2, firstWord, tag, plane, producedCount);
    // The Carmack output starts with rlewLength, so it needs at least a word.
    if (firstWord < 2)
        return 1;
    size_t carmackWords = 0;
    if (expandCarmack(block + 2, byteCount - 2, firstWord / 2, carmackWords) != 0)
        return 1;
    return expandRlew(carmackBytes + 2, carmackWords - 1, readU16(carmackBytes), tag, plane,
                      producedCount);
}

}  // namespace

// ---------------------------------------------------------------- operations

int expandPlaneBlock(const uint8_t* block, size_t byteCount, DataFormat format, uint16_t tag,
                     uint16_t* plane) {
    size_t producedCount = 0;
    int result = expandBlock(block, byteCount, format, tag, plane, producedCount);
    // Cells the expansion did not reach hold 0, never data of an earlier
    // level nor what a short run wrote past its end; clearing only them
    // spares a pass over a full plane.
    size_t reached = std::min(producedCount, planeCellCount);
    std::memset(plane + reached, 0, (planeCellCount - reached) * sizeof plane[0]);
    return result;
}
