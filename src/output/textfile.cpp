// textfile.cpp: output files built in memory and handed to the file system
// in large pieces, so that a map file costs a handful of system calls.
#include "textfile.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstring>

namespace {

constexpr size_t flushThreshold = 1 << 16;  // bytes gathered before a write

// A refused write only sets failed: pending is emptied all the same, so the buffer stays bounded
// and closeTextFile passes the failure on.
void writePending(TextFile& file) {
    if (file.pending.empty())
        return;
    if (!writeOutput(file.output, file.pending.data(), file.pending.size()))
        file.failed = true;
    file.pending.clear();
}

void afterAppend(TextFile& file) {
    if (file.pending.size() >= flushThreshold)
        writePending(file);
}

}  // namespace

TextFile::~TextFile() {
    // Only a file given up on gets here open (closeTextFile closes every
    // other): an exception unwinding through its writer. Its temporary goes,
    // and an earlier file of its name stays.
    if (output.descriptor >= 0)
        closeOutput(output, false);
}

int openTextFile(TextFile& file, const std::string& name, std::span<const FileIdentity> inputs) {
    file.pending.clear();
    file.failed = false;
    // The file gets only large writes of its own: straight to the file, with
    // no stream (and no buffer) between.
    if (openOutput(file.output, name, inputs, nullptr, OutputAccess::Descriptor) !=
        OutputRefusal::None)
        return 1;
    file.pending.reserve(flushThreshold + 4096);
    return 0;
}

// The bytes go out as they stand: unlike writeText, "\n" is not turned into lineEnd, so callers
// put in their own line ends.
void writeBytes(TextFile& file, const char* bytes, size_t byteCount) {
    file.pending.append(bytes, byteCount);
    afterAppend(file);
}

namespace {

// Appends byteCount bytes, each "\n" as lineEnd.
void appendWithLineBreaks(TextFile& file, const char* text, size_t byteCount) {
    // "ab\ncd" appends "ab", lineEnd and "cd"; after a final "\n" text equals end and the loop
    // stops.
    for (const char* end = text + byteCount; text < end;) {
        const char* lineBreak =
            static_cast<const char*>(std::memchr(text, '\n', size_t(end - text)));
        if (!lineBreak) {
            file.pending.append(text, size_t(end - text));
            break;
        }
        file.pending.append(text, size_t(lineBreak - text));
        file.pending.append(lineEnd, lineEndBytes);
        text = lineBreak + 1;
    }
    afterAppend(file);
}

}  // namespace

void writeText(TextFile& file, const char* text) {
    appendWithLineBreaks(file, text, std::strlen(text));
}

void writeRepeated(TextFile& file, char c, size_t count) {
    file.pending.append(count, c);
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
    // vsnprintf returns the length the whole text needs, not what it stored: at 600 only the 511
    // characters in the buffer are appended.
    appendWithLineBreaks(file, text, std::min(static_cast<size_t>(length), sizeof text - 1));
}

int closeTextFile(TextFile& file) {
    // Must come before closeOutput, since this last write can still set failed.
    writePending(file);
    return closeOutput(file.output, !file.failed) ? 0 : 1;
}

namespace {

// Each writes its digits from the right end of its field, which is known
// once they are counted: every byte once, no digit kept aside and copied.

// The number of hex digits of value.
int hexDigitCount(unsigned value) {
    int count = 1;
    for (unsigned rest = value >> 4; rest != 0; rest >>= 4)
        count++;
    return count;
}

// The hex digits of value, digitCount of them (high zeros included), ending
// at end.
void putHexDigitsBefore(char* end, unsigned value, int digitCount) {
    for (char* at = end; digitCount > 0; digitCount--, value >>= 4)
        *--at = hexDigits[value & 15];
}

}  // namespace

char* putHexRight(char* out, unsigned value, int width) {
    const int count = hexDigitCount(value);
    for (int pad = width - count; pad > 0; pad--)
        *out++ = ' ';
    putHexDigitsBefore(out + count, value, count);
    return out + count;
}

char* putHexZeroPadded(char* out, unsigned value, int digitCount) {
    // The padding is the digits of the high zeros.
    const int count = std::max(digitCount, hexDigitCount(value));
    putHexDigitsBefore(out + count, value, count);
    return out + count;
}

char* putDecimalRight(char* out, unsigned value, int width) {
    int count = 1;
    for (uint64_t power = 10; power <= value; power *= 10)
        count++;
    for (int pad = width - count; pad > 0; pad--)
        *out++ = ' ';
    char* const end = out + count;
    for (char* at = end; at != out; value /= 10)
        *--at = static_cast<char>('0' + value % 10);
    return end;
}

char* putLineEnd(char* out) {
    std::memcpy(out, lineEnd, lineEndBytes);
    return out + lineEndBytes;
}

std::string outputFileName(int episode, const std::string& rest) {
    return "PSCN" + std::to_string(episode) + rest;
}
