// text.h: the small text rules that the readers and the front ends share:
// ASCII case and decimal numbers as options, answers and configuration
// fields spell them.
#ifndef PLANSCAN_TEXT_H
#define PLANSCAN_TEXT_H

#include <cstddef>
#include <cstdint>

// c with a-z read as A-Z; every other byte as it is.
inline char asciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// A decimal number in at most length characters of text: blanks and tabs
// skipped, one optional '+' or '-', then digits up to the first other
// character (a NUL included); 0 when there are none. Saturates at 32767 and
// -32768 instead of wrapping, so a huge number stays huge.
inline int16_t readDecimal(const char* text, size_t length) {
    size_t at = 0;
    while (at < length && (text[at] == ' ' || text[at] == '\t'))
        at++;
    bool negative = false;
    if (at < length && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    const int limit = negative ? 32768 : 32767;
    int magnitude = 0;
    for (; at < length && text[at] >= '0' && text[at] <= '9'; at++) {
        magnitude = magnitude * 10 + (text[at] - '0');
        if (magnitude > limit)
            magnitude = limit;
    }
    return static_cast<int16_t>(negative ? -magnitude : magnitude);
}

#endif
