// harness.cpp: the shared pieces of the tests and the fuzz targets.
#include "harness.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "driver.h"

namespace fs = std::filesystem;

// Gives tests uniquely named scratch folders and files, and turns what the core reports into the
// console text and end status of a run. For a configuration load, warningsInto gathers line
// numbers while loading, and configurationOutcome afterwards joins them with the Failure, which
// outcomeOf renders. Failure to make a scratch path shows as an empty path, which the removal code
// skips.
std::string makeScratchFolder(const std::string& purpose, bool inMemory, std::string& error) {
    std::string base;
    if (inMemory && access("/dev/shm", W_OK | X_OK) == 0) {
        base = "/dev/shm";
    } else {
        std::error_code failure;
        base = fs::temp_directory_path(failure).string();
        if (failure)
            base = "/tmp";
    }
    std::string pattern = base + "/planscan-" + purpose + "-XXXXXX";
    // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        error = "mkdtemp " + pattern + ": " + std::strerror(errno);
        return "";
    }
    return name.data();
}

void removeScratchFolder(const std::string& path) {
    if (path.empty())
        return;
    // With an error code, remove_all reports a failed removal there instead of throwing, so
    // cleanup does not raise a filesystem error.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

ScratchFile::ScratchFile(const std::string& purpose) {
    std::error_code failure;
    std::string base = fs::temp_directory_path(failure).string();
    if (failure)
        base = "/tmp";
    std::string pattern = base + "/planscan-" + purpose + "-XXXXXX";
    int descriptor = mkstemp(pattern.data());
    if (descriptor < 0)
        return;
    // Only the name is kept; the empty file stays on disk to be reopened by path.
    close(descriptor);
    path = pattern;
}

ScratchFile::~ScratchFile() {
    if (!path.empty())
        std::remove(path.c_str());
}

std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

CallOutcome outcomeOf(const Failure& failure) {
    CallOutcome outcome;
    outcome.console = failureMessage(failure);
    // A failure that is not fatal leaves endStatus empty, so its message can appear without ending
    // the run.
    if (failure.fatal)
        outcome.endStatus = 1;
    return outcome;
}

ConfigWarnings warningsInto(std::vector<int>& lines) {
    // The lambda captures nothing and gets the vector through the context pointer, so lines must
    // outlive the returned sink.
    return {[](void* context, int lineNumber) {
                static_cast<std::vector<int>*>(context)->push_back(lineNumber);
            },
            &lines};
}

CallOutcome configurationOutcome(const std::string& path, const std::vector<int>& warningLines,
                                 const Failure& failure) {
    CallOutcome outcome = outcomeOf(failure);
    std::string warnings;
    for (int line : warningLines)
        warnings += warningMessage(path, line);
    // Warnings go in front because they arise while the file is read, before the load's final
    // result is known.
    outcome.console = warnings + outcome.console;
    return outcome;
}
