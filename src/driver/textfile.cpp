// textfile.cpp: output files built in memory and handed to the file system
// in large pieces, so that a map file costs a handful of system calls.
#include "textfile.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

namespace {

constexpr size_t flushThreshold = 1 << 16;  // bytes gathered before a write

void writePending(TextFile& file) {
    if (file.pending.empty())
        return;
    if (std::fwrite(file.pending.data(), 1, file.pending.size(), file.handle) !=
        file.pending.size())
        file.failed = true;
    file.pending.clear();
}

void afterAppend(TextFile& file) {
    if (file.pending.size() >= flushThreshold)
        writePending(file);
}

}  // namespace

TextFile::~TextFile() {
    if (handle) {
        writePending(*this);
        std::fclose(handle);
    }
}

int openTextFile(TextFile& file, const std::string& name) {
    file.handle = std::fopen(name.c_str(), "wb");
    file.pending.clear();
    file.failed = false;
    if (!file.handle)
        return 1;
    // The file gets only large writes of its own; no second buffer needed.
    std::setvbuf(file.handle, nullptr, _IONBF, 0);
    file.pending.reserve(flushThreshold + 4096);
    return 0;
}

void writeBytes(TextFile& file, const char* bytes, size_t byteCount) {
    file.pending.append(bytes, byteCount);
    afterAppend(file);
}

void writeText(TextFile& file, const char* text) {
    writeBytes(file, text, std::strlen(text));
}

void writeText(TextFile& file, const std::string& text) {
    writeBytes(file, text.data(), text.size());
}

void writeRepeated(TextFile& file, char c, size_t count) {
    file.pending.append(count, c);
    afterAppend(file);
}

void writeLineBreak(TextFile& file) {
    file.pending.append("\r\n", 2);
    afterAppend(file);
}

void writeFormat(TextFile& file, const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length < 0)
        return;
    size_t kept = std::min(static_cast<size_t>(length), sizeof text - 1);
    for (size_t i = 0; i < kept; i++) {
        if (text[i] == '\n')
            file.pending.append("\r\n", 2);
        else
            file.pending.push_back(text[i]);
    }
    afterAppend(file);
}

void flushTextFile(TextFile& file) {
    writePending(file);
}

int closeTextFile(TextFile& file) {
    writePending(file);
    int closeResult = std::fclose(file.handle);
    file.handle = nullptr;
    return (file.failed || closeResult != 0) ? 1 : 0;
}

// value in lowercase hex, right-aligned in width characters ("%*x").
char* putHexRight(char* out, unsigned value, int width) {
    static const char hexDigits[] = "0123456789abcdef";
    char digits[2 * sizeof value];
    int count = 0;
    do {
        digits[count++] = hexDigits[value & 15];
        value >>= 4;
    } while (value != 0);
    for (int pad = width - count; pad > 0; pad--)
        *out++ = ' ';
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

// value in decimal, right-aligned in width characters ("%*u").
char* putDecimalRight(char* out, unsigned value, int width) {
    char digits[3 * sizeof value];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int pad = width - count; pad > 0; pad--)
        *out++ = ' ';
    while (count > 0)
        *out++ = digits[--count];
    return out;
}
