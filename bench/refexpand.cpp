// refexpand.cpp: the plain reference expander of the paired expansion
// benchmark.
#include "refexpand.h"

namespace {

// Tokens are read while fewer than 32767 words are out; the last may copy
// 255 more.
constexpr size_t maxCarmackWords = 32766 + 255;
// Holds the Carmack result as low byte, high byte pairs, so wordAt reads it just like the input
// block. Each expansion overwrites this one buffer, so two must not run at once.
uint8_t carmackOutput[2 * maxCarmackWords];

// Does no bounds check; callers compare their position with the word or byte count first.
uint16_t wordAt(const uint8_t* bytes, size_t word) {
    return static_cast<uint16_t>(bytes[2 * word] | (bytes[2 * word + 1] << 8));
}

// RLEW over wordCount little-endian words, byteLength / 2 cells wanted; the
// first planeCells cells are kept.
int rlew(const uint8_t* words, size_t wordCount, uint16_t byteLength, uint16_t tag,
         uint16_t* plane) {
    // An odd byteLength loses its last half word: 7 wants 3 cells.
    const size_t wanted = byteLength / 2;
    size_t next = 0;
    size_t cell = 0;
    while (cell < wanted) {
        if (next + 1 > wordCount)
            return 1;
        uint16_t word = wordAt(words, next++);
        if (word != tag) {
            if (cell < planeCells)
                plane[cell] = word;
            // Cells past planeCells are counted but not stored, so a block that ends early there
            // still returns 1.
            cell++;
            continue;
        }
        if (next + 2 > wordCount)
            return 1;
        uint16_t count = wordAt(words, next++);
        uint16_t value = wordAt(words, next++);
        // A run is not cut at wanted: with wanted 4 and cell 3, a run of 5 ends at 8 and still
        // succeeds. A count of 0 adds nothing.
        for (size_t i = 0; i < count; i++) {
            if (cell < planeCells)
                plane[cell] = value;
            cell++;
        }
    }
    for (; cell < planeCells; cell++)
        plane[cell] = 0;
    return 0;
}

// Carmack tokens into carmackOutput until wordTarget words are out; sets
// produced to the words written.
int carmack(const uint8_t* bytes, size_t byteCount, size_t wordTarget, size_t& produced) {
    size_t at = 0;
    produced = 0;
    while (produced < wordTarget) {
        if (at + 2 > byteCount)
            return 1;
        uint8_t count = bytes[at];
        uint8_t tag = bytes[at + 1];
        at += 2;
        if (tag != 0xA7 && tag != 0xA8) {
            carmackOutput[2 * produced] = count;
            carmackOutput[2 * produced + 1] = tag;
            produced++;
            continue;
        }
        // Count 0 escapes a word whose high byte equals a tag: bytes 00 A7 34 give the word
        // 0xA734.
        if (count == 0) {
            if (at + 1 > byteCount)
                return 1;
            carmackOutput[2 * produced] = bytes[at++];
            carmackOutput[2 * produced + 1] = tag;
            produced++;
            continue;
        }
        size_t from;
        if (tag == 0xA7) {
            if (at + 1 > byteCount)
                return 1;
            // Counted in words back from the end of the output: with 10 words out, distance 3
            // starts at word 7. Distance 0 would name a word not written yet.
            size_t distance = bytes[at++];
            if (distance == 0 || distance > produced)
                return 1;
            from = produced - distance;
        } else {
            if (at + 2 > byteCount)
                return 1;
            // The far form holds a word index from the start of the output, where word 0 is the
            // RLEW length.
            from = wordAt(bytes + at, 0);
            at += 2;
            if (from >= produced)
                return 1;
        }
        // Copying word by word lets source and target overlap: distance 1 with count 4 repeats the
        // last word four times.
        for (size_t i = 0; i < count; i++) {
            carmackOutput[2 * produced] = carmackOutput[2 * from];
            carmackOutput[2 * produced + 1] = carmackOutput[2 * from + 1];
            produced++;
            from++;
        }
    }
    return 0;
}

}  // namespace

int referenceExpandPlane(const uint8_t* block, size_t byteCount, DataFormat format, uint16_t tag,
                         uint16_t* plane) {
    int result = 1;
    if (byteCount >= 2) {
        // For RlewOnly this is the byte length of the cells; otherwise it is that of the Carmack
        // output, which starts with the cell length. Requiring at least 2 there keeps produced - 1
        // from wrapping below zero.
        uint16_t firstWord = wordAt(block, 0);
        size_t produced = 0;
        if (format == RlewOnly)
            result = rlew(block + 2, (byteCount - 2) / 2, firstWord, tag, plane);
        else if (firstWord >= 2 && carmack(block + 2, byteCount - 2, firstWord / 2, produced) == 0)
            result = rlew(carmackOutput + 2, produced - 1, wordAt(carmackOutput, 0), tag, plane);
    }
    // A failed expansion may have stored some cells already, so the plane is cleared again.
    if (result != 0)
        for (size_t cell = 0; cell < planeCells; cell++)
            plane[cell] = 0;
    return result;
}
