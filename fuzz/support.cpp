// support.cpp: the shared pieces of the fuzz targets.
#include "support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "gamewriter.h"

namespace {

// Set by captureConsole and read back by takeConsole, which opens the file by this name again, so
// a relative path would depend on the current directory at that moment.
std::string consolePath;
std::vector<std::string> scratchDirectories;

// Runs through atexit on a normal end only; std::abort skips such handlers, so after a finding the
// directories stay on disk.
void removeScratchDirectories() {
    for (const std::string& directory : scratchDirectories)
        removeScratchFolder(directory);
}

}  // namespace

void fuzzFinding(const std::string& what, const std::string& console) {
    std::fflush(stdout);
    std::fprintf(stderr, "\n==== fuzz finding: %s\n", what.c_str());
    if (!console.empty())
        std::fprintf(stderr, "---- console of the call:\n%s\n---- end of console\n",
                     console.c_str());
    std::abort();
}

std::string makeScratchDirectory(const char* purpose) {
    std::string error;
    std::string directory = makeScratchFolder(std::string("fuzz-") + purpose, true, error);
    if (directory.empty())
        fuzzFinding("harness: cannot create a scratch directory: " + error);
    // The list is empty only before the first directory, so the handler is registered once however
    // many directories follow.
    if (scratchDirectories.empty())
        std::atexit(removeScratchDirectories);
    scratchDirectories.push_back(directory);
    return directory;
}

void writeScratchFile(const std::string& path, const uint8_t* bytes, size_t byteCount) {
    writeScratchFile(path, std::string(reinterpret_cast<const char*>(bytes), byteCount));
}

void writeScratchFile(const std::string& path, const std::string& bytes) {
    if (writeFileBytes(path, bytes) != 0)
        fuzzFinding("harness: cannot write the scratch file " + path);
}

void captureConsole(const std::string& path) {
    consolePath = path;
    if (std::freopen(path.c_str(), "w+b", stdout) == nullptr)
        fuzzFinding("harness: cannot send standard output to " + path);
}

void beginConsole() {
    // Flushing first keeps output still buffered from an earlier call from landing in the file
    // after it is emptied.
    std::fflush(stdout);
    // Truncating does not move the write position; without the rewind the next output would start
    // past a gap of zero bytes.
    std::rewind(stdout);
    if (ftruncate(fileno(stdout), 0) != 0)
        fuzzFinding("harness: cannot empty the console file");
}

std::string takeConsole() {
    std::fflush(stdout);
    return readWholeFile(consolePath).value_or(std::string());
}

// The count includes the descriptor the iterator itself holds, so only the difference between two
// calls means anything.
int openDescriptorCount() {
    int count = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc/self/fd", error), end;
         !error && entry != end; entry.increment(error))
        count++;
    return count;
}

// Gives at least one part, even for empty input. With a 6-byte separator, "a", separator, "b" is
// found at 1, start moves to 7, and the parts are "a" and "b". The separator must not be empty,
// since start advances by its length.
std::vector<std::string> splitParts(const uint8_t* data, size_t size,
                                    const std::string& separator) {
    std::string whole(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t found = whole.find(separator, start);
        if (found == std::string::npos) {
            parts.push_back(whole.substr(start));
            return parts;
        }
        parts.push_back(whole.substr(start, found - start));
        start = found + separator.size();
    }
}
