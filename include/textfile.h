// textfile.h: the output files. Each is built in memory and written in a few
// large writes; every line break of a file is CR LF.
#ifndef PLANSCAN_TEXTFILE_H
#define PLANSCAN_TEXTFILE_H

#include <cstddef>
#include <cstdio>
#include <string>

struct TextFile {
    std::FILE* handle = nullptr;  // open while the file is being written
    std::string pending;          // bytes not yet handed to the file
    bool failed = false;          // a write has failed

    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();  // closes a file left open when a run is cut short
};

// Creates (or replaces) the named file. Returns 0, or 1 when it cannot be opened.
int openTextFile(TextFile& file, const std::string& name);

// Appends bytes as they stand; no line-end translation.
void writeBytes(TextFile& file, const char* bytes, size_t byteCount);
void writeText(TextFile& file, const char* text);
void writeText(TextFile& file, const std::string& text);
void writeRepeated(TextFile& file, char c, size_t count);

// Appends the file format's line break, CR LF.
void writeLineBreak(TextFile& file);

// Appends printf-style text; each '\n' in the result becomes CR LF.
void writeFormat(TextFile& file, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// Hands the pending bytes to the file, so that they stay if the run ends early.
void flushTextFile(TextFile& file);

// Writes what is pending and closes the file. Returns 0, or 1 when any write
// or the close failed.
int closeTextFile(TextFile& file);

// Formats a number right-aligned in width characters at out, as "%*x"
// (lowercase) or "%*u" would; returns the end of what was written. For the
// fixed-column lines that are built in place.
char* putHexRight(char* out, unsigned value, int width);
char* putDecimalRight(char* out, unsigned value, int width);

#endif
