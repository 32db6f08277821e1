// support.cpp: the shared pieces of the fuzz targets.
#include "support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "driver.h"

namespace {

std::string consolePath;
std::vector<std::string> scratchDirectories;

void removeScratchDirectories() {
    std::error_code error;
    for (const std::string& directory : scratchDirectories)
        std::filesystem::remove_all(directory, error);
}

bool writableDirectory(const char* path) {
    return access(path, W_OK | X_OK) == 0;
}

}  // namespace

std::string consoleOf(const Failure& failure) {
    return failureMessage(failure);
}

void fuzzFinding(const std::string& what, const std::string& console) {
    std::fflush(stdout);
    std::fprintf(stderr, "\n==== fuzz finding: %s\n", what.c_str());
    if (!console.empty())
        std::fprintf(stderr, "---- console of the call:\n%s\n---- end of console\n",
                     console.c_str());
    std::abort();
}

std::string makeScratchDirectory(const char* purpose) {
    std::string base = writableDirectory("/dev/shm") ? "/dev/shm" : "";
    if (base.empty()) {
        std::error_code error;
        base = std::filesystem::temp_directory_path(error).string();
        if (error)
            base = "/tmp";
    }
    std::string pattern = base + "/planscan-fuzz-" + purpose + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
        fuzzFinding("harness: cannot create a scratch directory under " + base);
    if (scratchDirectories.empty())
        std::atexit(removeScratchDirectories);
    scratchDirectories.push_back(name.data());
    return name.data();
}

void writeScratchFile(const std::string& path, const uint8_t* bytes, size_t byteCount) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file != nullptr &&
                   (byteCount == 0 || std::fwrite(bytes, 1, byteCount, file) == byteCount);
    if (file != nullptr && std::fclose(file) != 0)
        written = false;
    if (!written)
        fuzzFinding("harness: cannot write the scratch file " + path);
}

void writeScratchFile(const std::string& path, const std::string& bytes) {
    writeScratchFile(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void captureConsole(const std::string& path) {
    consolePath = path;
    if (std::freopen(path.c_str(), "w+b", stdout) == nullptr)
        fuzzFinding("harness: cannot send standard output to " + path);
}

void beginConsole() {
    std::fflush(stdout);
    std::rewind(stdout);
    if (ftruncate(fileno(stdout), 0) != 0)
        fuzzFinding("harness: cannot empty the console file");
}

std::string takeConsole() {
    std::fflush(stdout);
    return readWholeFile(consolePath).value_or(std::string());
}

int openDescriptorCount() {
    int count = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc/self/fd", error), end;
         !error && entry != end; entry.increment(error))
        count++;
    return count;
}

std::vector<std::string> splitParts(const uint8_t* data, size_t size, const std::string& separator) {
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
