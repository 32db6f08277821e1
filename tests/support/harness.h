// harness.h: what the tests and the fuzz targets share: scratch folders,
// whole files, and the console and status that planscan ends a call of the
// core with, so that a check of the core reads like the run it stands for.
#ifndef PLANSCAN_TESTS_HARNESS_H
#define PLANSCAN_TESTS_HARNESS_H

#include <optional>
#include <string>
#include <vector>

#include "config.h"
#include "failure.h"

// ---------------------------------------------------------------- files

// Makes a new private folder named planscan-<purpose>-XXXXXX: in /dev/shm
// when inMemory is set and that can be written, else in the temp folder.
// Returns its path, or "" with error saying why there is none.
std::string makeScratchFolder(const std::string& purpose, bool inMemory, std::string& error);

// Removes the folder and everything in it; a path of "" is left alone.
void removeScratchFolder(const std::string& path);

// A file of a test's own, made empty as planscan-<purpose>-XXXXXX in the
// temp folder (outside any scratch folder, which the runner reads back
// whole) and removed when the guard goes. path is "" when none could be made.
struct ScratchFile {
    std::string path;
    explicit ScratchFile(const std::string& purpose);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
};

// The whole content of a file, or nothing when it does not open.
std::optional<std::string> readWholeFile(const std::string& path);

// ---------------------------------------------------------------- outcomes

// What planscan's console shows after a call of the core, and the status
// the run ends with there (none when the run goes on).
struct CallOutcome {
    std::string console;
    std::optional<int> endStatus;
};

// A failure (or none) as planscan prints it; a fatal one ends the run with 1.
CallOutcome outcomeOf(const Failure& failure);

// A sink for loadConfiguration that adds each warning's line number to
// lines, in file order: for tests, whose files hold a few.
ConfigWarnings warningsInto(std::vector<int>& lines);

// A configuration load: each warning in order, then the failure.
CallOutcome configurationOutcome(const std::string& path, const std::vector<int>& warningLines,
                                 const Failure& failure);

#endif
