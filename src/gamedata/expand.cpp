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

// ---------------------------------------------------------------- state

// The Carmack output, word 0 being rlewLength; allocated once for the run.
uint16_t carmackWords[maxCarmackWords];

// A stream of 16-bit words read from memory, with the end always checked.
struct WordStream {
    const uint16_t* words;  // for Carmack output
    const uint8_t* bytes;   // for words stored as bytes in the block
    size_t wordCount;
    size_t next;
};

bool takeWord(WordStream& stream, uint16_t& word) {
    if (stream.next >= stream.wordCount)
        return false;
    word = stream.words ? stream.words[stream.next] : readU16(stream.bytes + 2 * stream.next);
    stream.next++;
    return true;
}

// RLEW-expands the stream into plane, producing byteLength / 2 cells. A last
// run is written whole even when it passes that count, but nothing lands
// beyond the plane's cells. Returns 1 when the stream ends too early.
int expandRlew(WordStream& stream, uint16_t byteLength, uint16_t tag, uint16_t* plane) {
    long remaining = byteLength / 2;
    size_t cell = 0;
    while (remaining > 0) {
        uint16_t word;
        if (!takeWord(stream, word))
            return 1;
        if (word != tag) {
            if (cell < planeCells)
                plane[cell] = word;
            cell++;
            remaining--;
            continue;
        }
        uint16_t count;
        uint16_t value;
        if (!takeWord(stream, count) || !takeWord(stream, value))
            return 1;
        if (cell < planeCells) {
            size_t kept = std::min<size_t>(count, planeCells - cell);
            std::fill_n(plane + cell, kept, value);
        }
        cell += count;
        remaining -= count;
    }
    return 0;
}

// Carmack-expands the token bytes into carmackWords until wordTarget words
// are produced (a last copy may go beyond). Sets producedCount to the true
// end of the output. Returns 1 when the tokens end early or a copy points
// outside the words already produced.
int expandCarmack(const uint8_t* bytes, size_t byteCount, long wordTarget, size_t& producedCount) {
    size_t next = 0;
    size_t produced = 0;
    long remaining = wordTarget;
    while (remaining > 0) {
        if (byteCount - next < 2)
            return 1;
        uint8_t count = bytes[next];
        uint8_t tag = bytes[next + 1];
        next += 2;
        if ((tag != nearTag && tag != farTag) || count == 0) {
            uint16_t literal = static_cast<uint16_t>(count | (tag << 8));
            if (tag == nearTag || tag == farTag) {
                // Count 0 escapes a word whose high byte is a tag.
                if (next >= byteCount)
                    return 1;
                literal = static_cast<uint16_t>(bytes[next++] | (tag << 8));
            }
            carmackWords[produced++] = literal;
            remaining--;
            continue;
        }
        size_t source;
        if (tag == nearTag) {
            if (next >= byteCount)
                return 1;
            size_t distance = bytes[next++];
            if (distance == 0 || distance > produced)
                return 1;
            source = produced - distance;
        } else {
            if (byteCount - next < 2)
                return 1;
            source = readU16(bytes + next);
            next += 2;
            if (source >= produced)
                return 1;
        }
        // Word by word: a source that reaches into the words being written
        // repeats them, which the format relies on for runs.
        for (int i = 0; i < count; i++)
            carmackWords[produced++] = carmackWords[source++];
        remaining -= count;
    }
    producedCount = produced;
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- operations

int expandPlaneBlock(const uint8_t* block, size_t byteCount, DataFormat format, uint16_t tag,
                     uint16_t* plane) {
    std::memset(plane, 0, planeCells * sizeof plane[0]);
    if (byteCount < 2)
        return 1;
    uint16_t firstWord = readU16(block);
    if (format == RlewOnly) {
        WordStream stream{nullptr, block + 2, (byteCount - 2) / 2, 0};
        return expandRlew(stream, firstWord, tag, plane);
    }
    // The Carmack output starts with rlewLength, so it needs at least a word.
    if (firstWord < 2)
        return 1;
    size_t producedCount = 0;
    if (expandCarmack(block + 2, byteCount - 2, firstWord / 2, producedCount) != 0)
        return 1;
    WordStream stream{carmackWords + 1, nullptr, producedCount - 1, 0};
    return expandRlew(stream, carmackWords[0], tag, plane);
}
