// planecode.cpp: the plane code of the page (planecode.h). Runs of a value
// are frequent in a plane (walls, floors, empty object cells), so a run
// takes two numbers however long it is.
#include "planecode.h"

namespace {

// ---------------------------------------------------------------- constants

constexpr char base64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t longestRun = 4096;  // a whole plane; a token never needs more

// ---------------------------------------------------------------- plane code

void putNumber(std::string& bytes, size_t number) {
    do {
        uint8_t low = static_cast<uint8_t>(number & 0x7F);
        number >>= 7;
        bytes.push_back(static_cast<char>(number != 0 ? low | 0x80 : low));
    } while (number != 0);
}

// The text is sized at once and filled in place: a page encodes two planes
// of every level.
std::string base64(const std::string& bytes) {
    std::string text((bytes.size() + 2) / 3 * 4, '=');
    char* out = text.data();
    for (size_t at = 0; at < bytes.size(); at += 3, out += 4) {
        uint32_t group = static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 16;
        if (at + 1 < bytes.size())
            group |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
        if (at + 2 < bytes.size())
            group |= static_cast<uint8_t>(bytes[at + 2]);
        out[0] = base64Digits[(group >> 18) & 63];
        out[1] = base64Digits[(group >> 12) & 63];
        if (at + 1 < bytes.size())
            out[2] = base64Digits[(group >> 6) & 63];
        if (at + 2 < bytes.size())
            out[3] = base64Digits[group & 63];
    }
    return text;
}

size_t runLength(const std::vector<uint16_t>& cells, size_t at) {
    size_t end = at + 1;
    while (end < cells.size() && cells[end] == cells[at] && end - at < longestRun)
        end++;
    return end - at;
}

void putLiterals(std::string& bytes, const std::vector<uint16_t>& cells, size_t from, size_t to) {
    if (from == to)
        return;
    putNumber(bytes, (to - from - 1) << 1 | 1);
    for (size_t i = from; i < to; i++)
        putNumber(bytes, cells[i]);
}
}  // namespace

std::string encodePlane(const std::vector<uint16_t>& cells) {
    std::string bytes;
    // Room for three bytes a cell and the tokens between them, made once.
    bytes.reserve(cells.size() * 4 + 8);
    size_t literalsFrom = 0;
    size_t at = 0;
    while (at < cells.size()) {
        size_t run = runLength(cells, at);
        if (run < 2) {
            at++;
            continue;
        }
        putLiterals(bytes, cells, literalsFrom, at);
        putNumber(bytes, (run - 1) << 1);
        putNumber(bytes, cells[at]);
        at += run;
        literalsFrom = at;
    }
    putLiterals(bytes, cells, literalsFrom, at);
    return base64(bytes);
}
