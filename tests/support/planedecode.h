// planedecode.h: the inverse of the page's plane code (src/view/planecode.h),
// as page.js decodes it, for the tests that read the page data back.
#ifndef PLANSCAN_TESTS_PLANEDECODE_H
#define PLANSCAN_TESTS_PLANEDECODE_H

#include <cstdint>
#include <string>
#include <vector>

inline constexpr char planeBase64Digits[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The bytes of base64 text; false when it is not base64.
inline bool unbase64(const std::string& text, std::string& bytes) {
    if (text.size() % 4 != 0)
        return false;
    bytes.clear();
    for (size_t at = 0; at < text.size(); at += 4) {
        uint32_t group = 0;
        int padding = 0;
        for (size_t i = 0; i < 4; i++) {
            char c = text[at + i];
            const char* digit =
                c == '=' ? nullptr : std::char_traits<char>::find(planeBase64Digits, 64, c);
            if (c == '=')
                padding++;
            else if (digit == nullptr || padding > 0)
                return false;
            group = group << 6 | static_cast<uint32_t>(digit ? digit - planeBase64Digits : 0);
        }
        bytes.push_back(static_cast<char>(group >> 16));
        if (padding < 2)
            bytes.push_back(static_cast<char>((group >> 8) & 0xFF));
        if (padding < 1)
            bytes.push_back(static_cast<char>(group & 0xFF));
    }
    return true;
}

// The cells of an encoded plane of cellCount cells; false on a malformed
// stream (a number too long, a value above ffff, more or fewer cells).
inline bool decodePlane(const std::string& text, size_t cellCount, std::vector<uint16_t>& cells) {
    std::string bytes;
    if (!unbase64(text, bytes))
        return false;
    size_t at = 0;
    auto next = [&](size_t& number) {
        number = 0;
        for (int shift = 0; at < bytes.size() && shift < 28; shift += 7) {
            uint8_t byte = static_cast<uint8_t>(bytes[at++]);
            number |= static_cast<size_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0)
                return true;
        }
        return false;
    };
    cells.clear();
    while (at < bytes.size()) {
        size_t token = 0;
        size_t value = 0;
        if (!next(token))
            return false;
        size_t count = (token >> 1) + 1;
        if (count > cellCount - cells.size())
            return false;
        for (size_t i = 0; i < count; i++) {
            if ((token & 1) != 0 || i == 0)
                if (!next(value) || value > 0xFFFF)
                    return false;
            cells.push_back(static_cast<uint16_t>(value));
        }
    }
    return cells.size() == cellCount;
}

#endif
