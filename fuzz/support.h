// support.h: what the fuzz targets share. The check that stops a target with
// a finding, scratch files, the console captured into a file, and a failure
// of the core as planscan's console shows it.
#ifndef PLANSCAN_FUZZ_SUPPORT_H
#define PLANSCAN_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "failure.h"

using ByteString = std::vector<uint8_t>;

// The console text planscan prints for a failure ("" for none).
std::string consoleOf(const Failure& failure);

// The status planscan ends with after the failure, when it ends the run.
inline std::optional<int> endStatusOf(const Failure& failure) {
    return failure.fatal ? std::optional<int>(1) : std::nullopt;
}

// A finding: prints what went wrong (and the console of the call, when there
// is one) to standard error and aborts, so that libFuzzer keeps the input.
[[noreturn]] void fuzzFinding(const std::string& what, const std::string& console = {});

inline void fuzzCheck(bool condition, const std::string& what, const std::string& console = {}) {
    if (!condition)
        fuzzFinding(what, console);
}

// A new private directory for scratch files, in memory when /dev/shm can be
// written; created once per process and removed when it ends.
std::string makeScratchDirectory(const char* purpose);

// Writes bytes to path, replacing it; a failure is a fault of the harness.
void writeScratchFile(const std::string& path, const uint8_t* bytes, size_t byteCount);
void writeScratchFile(const std::string& path, const std::string& bytes);

// The whole content of a file, or nothing when it does not open.
std::optional<std::string> readWholeFile(const std::string& path);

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
