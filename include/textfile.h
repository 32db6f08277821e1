// textfile.h: the output files. Each is built in memory and written in a few
// large writes. Every line of every output file ends in CR LF (lineEnd): text
// handed to writeText and writeFormat has "\n" for a line break, which the
// file gets as lineEnd; lines built in place end with putLineEnd; writeBytes
// writes bytes as they stand.
#ifndef PLANSCAN_TEXTFILE_H
#define PLANSCAN_TEXTFILE_H

#include <cstddef>
#include <cstdio>
#include <span>
#include <string>

#include "platform.h"

struct TextFile {
    OutputFile output;    // open while the file is being written
    std::string pending;  // bytes not yet handed to the file
    bool failed = false;  // a write has failed

    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();  // abandons a file not closed: an earlier file of the name stays
};

// Opens the named file to be written under a temporary name beside it
// (openOutput). Returns 0, or 1 when it cannot be opened: also when it is a
// directory, a FIFO, a socket, a file the user may not write or the same
// file as one of inputs (the files the run reads, those not opened yet left
// empty).
int openTextFile(TextFile& file, const std::string& name, std::span<const FileIdentity> inputs);

// Appends bytes as they stand; no line-end translation.
void writeBytes(TextFile& file, const char* bytes, size_t byteCount);
void writeRepeated(TextFile& file, char c, size_t count);

// Appends text, each "\n" in it as CR LF.
void writeText(TextFile& file, const char* text);

// Appends printf-style text, each "\n" in the result as CR LF. The result is
// cut after its first 511 bytes (for short lines: headings and the like);
// longer text goes through writeText or writeBytes. Nothing is appended
// when the format fails.
void writeFormat(TextFile& file, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// Writes what is pending, closes the file and puts it under its name
// (closeOutput). Returns 0, or 1 when any write, the close or the rename
// failed; an earlier file of the name then stays as it was.
int closeTextFile(TextFile& file);

// The name of an output file of a run over episode: "PSCN", the episode
// number, then rest (".LEG", or a level's part of a map file's name).
std::string outputFileName(int episode, const std::string& rest);

// ---------------------------------------------------------------- lines built in place

// For the fixed-column lines that are built in a buffer: each writes at out
// and returns the end of what was written.
inline constexpr char hexDigits[] = "0123456789abcdef";

// The end of every line of an output file.
inline constexpr char lineEnd[] = "\r\n";
inline constexpr size_t lineEndBytes = sizeof lineEnd - 1;
char* putLineEnd(char* out);

// value right-aligned in width characters, as "%*x" (lowercase) or "%*u".
char* putHexRight(char* out, unsigned value, int width);
char* putDecimalRight(char* out, unsigned value, int width);

// value in lowercase hex with at least digitCount digits, as "%0*x".
char* putHexZeroPadded(char* out, unsigned value, int digitCount);

#endif
