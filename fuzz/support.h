// support.h: what the fuzz targets share beyond the tests' harness
// (harness.h: scratch folders, whole files, a failure as the console shows
// it): the check that stops a target with a finding, scratch files that must
// be written, and the console captured into a file.
#ifndef PLANSCAN_FUZZ_SUPPORT_H
#define PLANSCAN_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "harness.h"

// A finding: prints what went wrong (and the console of the call, when there
// is one) to standard error and aborts, so that libFuzzer keeps the input.
[[noreturn]] void fuzzFinding(const std::string& what, const std::string& console = {});

inline void fuzzCheck(bool condition, const std::string& what, const std::string& console = {}) {
    if (!condition)
        fuzzFinding(what, console);
}

// A new private directory for scratch files, in memory when /dev/shm can be
// written, removed when the process ends; a failure is a fault of the harness.
std::string makeScratchDirectory(const char* purpose);

// Writes bytes to path, replacing it; a failure is a fault of the harness.
void writeScratchFile(const std::string& path, const uint8_t* bytes, size_t byteCount);
void writeScratchFile(const std::string& path, const std::string& bytes);

// Standard output sent into a file, so that a target can compare what the
// program printed. beginConsole empties it; takeConsole gives what came since.
void captureConsole(const std::string& path);
void beginConsole();
std::string takeConsole();

// The number of file descriptors the process has open: a call that leaves
// one open more than before has lost a file.
int openDescriptorCount();

// Splits the input at every occurrence of separator.
std::vector<std::string> splitParts(const uint8_t* data, size_t size, const std::string& separator);

#endif
