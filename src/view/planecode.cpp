// planecode.cpp: the plane code of the page (planecode.h). Runs of a value
// are frequent in a plane (walls, floors, empty object cells), so a run
// takes two numbers however long it is.
#include "planecode.h"

namespace {

// ---------------------------------------------------------------- constants

constexpr char base64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t longestRun = 4096;  // a whole plane; a token never needs more

// ---------------------------------------------------------------- plane code

// A page encodes two planes of every level: their bytes and their text are
// written through pointers into room made once, not a byte at a time onto
// a growing string.

// Writes number at out; returns the end of what it wrote.
uint8_t* putNumber(uint8_t* out, size_t number) {
    do {
        uint8_t low = static_cast<uint8_t>(number & 0x7F);
        number >>= 7;
        *out++ = number != 0 ? low | 0x80 : low;
    } while (number != 0);
    return out;
}

size_t numberLength(size_t number) {
    size_t length = 1;
    while (number >>= 7)
        length++;
    return length;
}

std::string base64(const uint8_t* bytes, size_t size) {
    std::string text((size + 2) / 3 * 4, '=');
    char* out = text.data();
    for (size_t at = 0; at < size; at += 3, out += 4) {
        uint32_t group = static_cast<uint32_t>(bytes[at]) << 16;
        if (at + 1 < size)
            group |= static_cast<uint32_t>(bytes[at + 1]) << 8;
        if (at + 2 < size)
            group |= bytes[at + 2];
        out[0] = base64Digits[(group >> 18) & 63];
        out[1] = base64Digits[(group >> 12) & 63];
        if (at + 1 < size)
            out[2] = base64Digits[(group >> 6) & 63];
        if (at + 2 < size)
            out[3] = base64Digits[group & 63];
    }
    return text;
}

size_t runLength(std::span<const uint16_t> cells, size_t at) {
    size_t end = at + 1;
    while (end < cells.size() && cells[end] == cells[at] && end - at < longestRun)
        end++;
    return end - at;
}

uint8_t* putLiterals(uint8_t* out, std::span<const uint16_t> cells, size_t from, size_t to) {
    if (from == to)
        return out;
    out = putNumber(out, (to - from - 1) << 1 | 1);
    for (size_t i = from; i < to; i++)
        out = putNumber(out, cells[i]);
    return out;
}
// A cell's number takes at most three bytes, and every token (no longer than
// the longest, of literals over the whole plane) stands for a cell or more.
size_t encodedBytesLimit(size_t cellCount) {
    return cellCount * (3 + numberLength(cellCount << 1 | 1));
}

}  // namespace

std::string encodePlane(std::span<const uint16_t> cells) {
    std::vector<uint8_t> bytes(encodedBytesLimit(cells.size()));
    uint8_t* out = bytes.data();
    size_t literalsFrom = 0;
    size_t at = 0;
    while (at < cells.size()) {
        size_t run = runLength(cells, at);
        if (run < 2) {
            at++;
            continue;
        }
        out = putLiterals(out, cells, literalsFrom, at);
        out = putNumber(out, (run - 1) << 1);
        out = putNumber(out, cells[at]);
        at += run;
        literalsFrom = at;
    }
    out = putLiterals(out, cells, literalsFrom, at);
    return base64(bytes.data(), static_cast<size_t>(out - bytes.data()));
}

size_t encodedPlaneLimit(size_t cellCount) {
    return (encodedBytesLimit(cellCount) + 2) / 3 * 4;
}
