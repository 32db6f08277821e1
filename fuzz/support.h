// support.h: what the fuzz targets share. The end of a run turned into an
// exception, the check that stops a target with a finding, scratch files and
// the console captured into a file.
#ifndef PLANSCAN_FUZZ_SUPPORT_H
#define PLANSCAN_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using ByteString = std::vector<uint8_t>;

// Thrown by the end-of-run hook: a fatal error (or a quit at a prompt)
// unwinds back to the target instead of ending the fuzzer.
struct RunEnded {
    int status;
};

// Installs the hook that throws RunEnded from endRun.
void installEndRunHook();

// Runs body; gives the status when it ended the run, nothing when it returned.
template <typename Body>
std::optional<int> callCatchingEnd(Body body) {
    try {
        body();
    } catch (const RunEnded& ended) {
        return ended.status;
    }
    return std::nullopt;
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
