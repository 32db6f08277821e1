// blocks.h: plane blocks as the tests lay them out by hand: words, joined
// byte strings, fields written over bytes, and the damaged blocks that every
// reader must refuse.
#ifndef PLANSCAN_TESTS_BLOCKS_H
#define PLANSCAN_TESTS_BLOCKS_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "gamedata.h"
#include "gamewriter.h"

// Builds plane data byte by byte. The helper words turns numbers into little-endian pairs, joined
// appends one byte string to another, and rlewBlockOf uses both to put a length word before
// literals and a tail. In contrast, putU16 and putU32 overwrite bytes that already exist. The
// table damagedCases combines these helpers with raw byte lists and pairs each block with its
// format and a label.
inline constexpr uint16_t tag = 0xABCD;  // the RLEW tag of every test block

inline Bytes words(std::initializer_list<unsigned> values) {
    Bytes bytes;
    for (unsigned value : values) {
        // Low byte first, and bits above the low 16 are dropped: words({8, 0xABCD}) gives 08 00 CD
        // AB.
        bytes.push_back(static_cast<uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    }
    return bytes;
}

// Taking first by value leaves the caller's bytes unchanged; the extended copy is returned.
inline Bytes joined(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Writes a little-endian word or double word over the bytes at `at`: how a
// test lays out or damages a field by hand.
inline void putU16(Bytes& bytes, size_t at, size_t value) {
    // Both at and at + 1 must already lie inside bytes, since indexing neither grows the vector
    // nor checks the range.
    bytes[at] = static_cast<uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// Needs four existing bytes from at; the low word goes first, so 0x12345678 is stored as 78 56 34
// 12.
inline void putU32(Bytes& bytes, size_t at, size_t value) {
    putU16(bytes, at, value & 0xFFFF);
    putU16(bytes, at + 2, (value >> 16) & 0xFFFF);
}

// An RLEW block of rlewLength byteLength: the words, then a last part.
inline Bytes rlewBlockOf(unsigned byteLength, size_t literalCount, const Bytes& last) {
    // The length is written as given and not compared with what follows, so a block can promise
    // more than it holds: rlewBlockOf(8200, 4098, {}) announces 4100 words but carries 4098.
    Bytes block = words({byteLength});
    // The literal 9 differs from tag, so it cannot be taken for a run marker.
    for (size_t i = 0; i < literalCount; ++i)
        block = joined(block, words({9}));
    return joined(block, last);
}

// Damaged data: each of these is reported, never followed.
struct DamagedCase {
    const char* what;
    // An RlewOnly block opens with the RLEW byte length; a CarmackRlew block opens with the
    // Carmack length, and the RLEW length is the first word its stream produces.
    DataFormat format;
    Bytes block;
};

// In the cases with a bad copy after literals, the output holds two words, 6 and 1, when the copy
// token comes. Near distance 3 therefore reaches before the first word, and far position 2 lies
// just past the last.
inline const DamagedCase damagedCases[] = {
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
    {"Carmack: escaped 0xA7 literal without its byte",
     CarmackRlew,
     {0x06, 0x00, 0x04, 0x00, 0x01, 0x00, 0x00, 0xA7}},
    {"Carmack: escaped 0xA8 literal without its byte",
     CarmackRlew,
     {0x06, 0x00, 0x04, 0x00, 0x01, 0x00, 0x00, 0xA8}},
    {"Carmack: near copy without its distance",
     CarmackRlew,
     {0x08, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02, 0xA7}},
    {"Carmack: far copy with half a position",
     CarmackRlew,
     {0x08, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02, 0xA8, 0x00}},
    {"Carmack: near copy of distance 0",
     CarmackRlew,
     {0x08, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02, 0xA7, 0x00}},
    {"Carmack: near copy before the first word",
     CarmackRlew,
     {0x08, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02, 0xA7, 0x03}},
    {"Carmack: near copy as the first token", CarmackRlew, {0x04, 0x00, 0x02, 0xA7, 0x01}},
    {"Carmack: far copy at the end of the output",
     CarmackRlew,
     {0x08, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02, 0xA8, 0x02, 0x00}},
    {"Carmack: far copy beyond the end of the output",
     CarmackRlew,
     {0x08, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02, 0xA8, 0x34, 0x12}},
    {"Carmack: RLEW stream in the output ends early",
     CarmackRlew,
     {0x04, 0x00, 0x08, 0x00, 0x01, 0x00}},
    {"Carmack: RLEW marker at the end of the output", CarmackRlew,
     joined({0x04, 0x00}, words({8, tag}))},
    {"Carmack: RLEW marker with a count and no value", CarmackRlew,
     joined({0x06, 0x00}, words({8, tag, 3}))},
};

#endif
