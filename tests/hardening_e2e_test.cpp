// End-to-end tests of a run whose files and streams are not what they seem:
// an output name that leads to an input, FIFOs and devices in place of game
// files, a header of gigabytes, closed or failing standard streams and an
// answer line without end. Each case checks the console, the status, the
// files left behind, and that every input still holds its bytes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_helpers.h"
#include "gamewriter.h"
#include "runner.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using Links = std::map<std::string, std::string>;

// ---------------------------------------------------------------- fixtures

FixtureLevel smallLevel(const std::string& name) {
    FixtureLevel level;
    level.width = 3;
    level.height = 3;
    level.name = name;
    level.mapPlane = {1, 1, 1, 1, 2, 1, 1, 1, 1};
    level.objectPlane = std::vector<uint16_t>(9, 0);
    return level;
}

// Episode 1 of two levels, MAPHEAD.BS1 and MAPTEMP.BS1, and PLANSCAN.CFG.
FileSet gameFiles() {
    return withConfig(oneEpisodeFiles({smallLevel("FIRST"), smallLevel("SECOND")}, false, "BS1"),
                      wallFloorConfigText);
}

// The same, but level 1's map plane block is empty (planeLength 0): the
// count table stops there with the count file open.
FileSet gameWithBrokenLevel1() {
    FixtureLevel broken = smallLevel("SECOND");
    broken.rawMapBlock = Bytes{};
    return withConfig(oneEpisodeFiles({smallLevel("FIRST"), broken}, false, "BS1"),
                      wallFloorConfigText);
}

// The same game with its offsets after more than one read's worth of empty
// entries (0, and one 0xFFFFFFFF), so that an entry spans two reads.
FileSet gameAfterEmptyEntries() {
    GameFiles game =
        buildGameFiles(FixtureGame{0xABCD, {{smallLevel("FIRST"), smallLevel("SECOND")}}}, false);
    std::vector<uint32_t> offsets(70000, 0);
    offsets[65600] = 0xFFFFFFFF;
    offsets.insert(offsets.end(), game.offsets.begin(), game.offsets.end());
    game.mapHead = mapHeaderBytes(0xABCD, offsets);
    return withConfig(gameFileSet(game, "BS1"), wallFloorConfigText);
}

FileSet without(FileSet files, const std::string& name) {
    files.erase(name);
    return files;
}

FileSet renamed(FileSet files, const std::string& from, const std::string& to) {
    files[to] = files.at(from);
    files.erase(from);
    return files;
}

// A map header of 3 GiB of zeros, outside the scratch directory (which the
// runner reads back whole), as a sparse file: it takes no space on disk.
// Each test makes its own and removes it at its end.
struct HugeHeader {
    static constexpr off_t hugeSize = off_t{3} << 30;
    ScratchFile file{"huge"};
    std::string path;     // file's, once it has its size; "" when it has not
    blkcnt_t blocks = 0;  // as made: none where the file system keeps holes
    HugeHeader() {
        struct stat status;
        if (!file.path.empty() && truncate(file.path.c_str(), hugeSize) == 0 &&
            stat(file.path.c_str(), &status) == 0) {
            path = file.path;
            blocks = status.st_blocks;
        }
    }
};

// True when the huge header is still as made: its size, and its blocks (a
// write would have given it more). Looked at, not read again.
bool stillAsMade(const HugeHeader& huge) {
    struct stat status;
    return stat(huge.path.c_str(), &status) == 0 && status.st_size == HugeHeader::hugeSize &&
           status.st_blocks == huge.blocks;
}

// ---------------------------------------------------------------- expected console

const std::string episodeLine = "Episode number..........: 1\n";
const std::string allLevels = "Level numbers...........: 0 to 10\n";
const std::string level0 = "Level number............: 0\n";
const std::string levelPrompt = "Level # (0 to 10, *=All)? ";

// The console of a run of episode 1 up to its first progress line.
std::string head(const std::string& levelLine) {
    return bannerText + "Found episodes: 1\n\n" + episodeLine + levelLine + "\n";
}

std::string written(int level) {
    return progressStart(1, level) + " Filename = PSCN1.L0" + std::to_string(level) + "\n";
}

// ---------------------------------------------------------------- cases

struct Case {
    const char* what = "";
    FileSet files = {};    // the inputs, in the scratch directory
    Links symlinks = {};   // name -> target
    Links hardLinks = {};  // name -> one of files
    Strings fifos = {};
    Strings args = {};
    std::string stdinFile = {};   // "" for an empty standard input
    std::string stdoutFile = {};  // "" for a pipe
    bool stdoutClosed = false;
    int status = 0;
    std::string console = {};  // standard output, when it is a pipe
    std::string errors = {};   // standard error
    Strings outputs = {};      // the regular files the run leaves beside its inputs
    FileSet outputBytes = {};  // some of them, with their exact content
};

std::vector<Case> cases(const std::string& hugeHeaderPath) {
    const FileSet game = gameFiles();
    const Strings all = {"/G1", "/L*"};
    const Strings allCounted = {"/G1", "/L*", "/C"};
    const Strings first = {"/G1", "/L0"};
    const Strings firstCounted = {"/G1", "/L0", "/C"};
    const std::string countStart = crlf("\nBlake Stone AOG:  Episode 1\n\n");
    return {
        // An output name that leads to an input is not opened.
        {.what = "a map file is a symbolic link to the map data file",
         .files = game,
         .symlinks = {{"PSCN1.L00", "MAPTEMP.BS1"}},
         .args = allCounted,
         .status = 1,
         .console = head(allLevels) + progressStart(1, 0) + "Error opening file: PSCN1.L00\n",
         .outputs = {"PSCN1.COU", "PSCN1.LEG"}},
        {.what = "the legend is a hard link to the configuration",
         .files = game,
         .hardLinks = {{"PSCN1.LEG", "PLANSCAN.CFG"}},
         .args = first,
         .status = 1,
         .console = head(level0) + written(0) + "Unable to create legend file.\n",
         .outputs = {"PSCN1.L00"}},
        {.what = "the configuration is named as the legend",
         .files = renamed(game, "PLANSCAN.CFG", "PSCN1.LEG"),
         .args = {"/G1", "/L0", "/FCPSCN1.LEG"},
         .status = 1,
         .console = head(level0) + written(0) + "Unable to create legend file.\n",
         .outputs = {"PSCN1.L00"}},
        {.what = "the count file is a hard link to the map header",
         .files = game,
         .hardLinks = {{"PSCN1.COU", "MAPHEAD.BS1"}},
         .args = firstCounted,
         .status = 1,
         .console = head(level0) + written(0) + "Error opening PSCN1.COU\n",
         .outputs = {"PSCN1.L00", "PSCN1.LEG"}},

        // A FIFO never makes the run wait: as an input it is taken as a
        // directory would be, as an output name it is not opened.
        {.what = "the map header is a FIFO",
         .files = without(game, "MAPHEAD.BS1"),
         .fifos = {"MAPHEAD.BS1"},
         .args = first,
         .status = 1,
         .console = bannerText + "No map offsets found\n"},
        {.what = "the map data file is a FIFO",
         .files = without(game, "MAPTEMP.BS1"),
         .fifos = {"MAPTEMP.BS1"},
         .args = all,
         .status = 1,
         .console = head(allLevels) + progressStart(1, 0) + "Error reading file: MAPTEMP.BS1\n",
         .outputs = {"PSCN1.LEG"}},
        {.what = "the configuration is a FIFO",
         .files = without(game, "PLANSCAN.CFG"),
         .fifos = {"PLANSCAN.CFG"},
         .args = first,
         .status = 1,
         .console = bannerText + "Error reading PLANSCAN.CFG\n"},
        {.what = "a map file name is a FIFO",
         .files = game,
         .fifos = {"PSCN1.L01"},
         .args = all,
         .status = 1,
         .console =
             head(allLevels) + written(0) + progressStart(1, 1) + "Error opening file: PSCN1.L01\n",
         .outputs = {"PSCN1.L00", "PSCN1.LEG"}},

        // A device is never read without end.
        {.what = "the configuration is a link to /dev/zero",
         .files = without(game, "PLANSCAN.CFG"),
         .symlinks = {{"PLANSCAN.CFG", "/dev/zero"}},
         .args = first,
         .status = 1,
         .console = bannerText + "Error reading PLANSCAN.CFG\n"},
        {.what = "the map header is a link to /dev/zero",
         .files = without(game, "MAPHEAD.BS1"),
         .symlinks = {{"MAPHEAD.BS1", "/dev/zero"}},
         .args = first,
         .status = 1,
         .console = bannerText + "No map offsets found\n"},

        // Gigabytes of empty entries are read in large pieces.
        {.what = "the map header is 3 GiB of zeros",
         .files = without(game, "MAPHEAD.BS1"),
         .symlinks = {{"MAPHEAD.BS1", hugeHeaderPath}},
         .args = first,
         .status = 1,
         .console = bannerText + "No map offsets found\n"},
        {.what = "the levels come after 273 KiB of empty entries",
         .files = gameAfterEmptyEntries(),
         .args = first,
         .status = 0,
         .console = head(level0) + written(0),
         .outputs = {"PSCN1.L00", "PSCN1.LEG"}},

        // A closed standard output is the null device: no file of the run
        // takes its place, and writing to it is no error.
        {.what = "standard output is closed",
         .files = gameWithBrokenLevel1(),
         .args = firstCounted,
         .stdoutClosed = true,
         .status = 1,
         .outputs = {"PSCN1.COU", "PSCN1.L00"},
         .outputBytes = {{"PSCN1.COU", asBytes(countStart)}}},

        // Lost console text is never success; the files are written all the same.
        {.what = "standard output is a full device",
         .files = game,
         .args = allCounted,
         .stdoutFile = "/dev/full",
         .status = 1,
         .errors = "planscan: error writing to standard output\n",
         .outputs = {"PSCN1.COU", "PSCN1.L00", "PSCN1.L01", "PSCN1.LEG"}},

        // An answer line without end ends the input.
        {.what = "standard input never ends its line",
         .files = game,
         .args = {"/G1"},
         .stdinFile = "/dev/zero",
         .status = 0,
         .console = bannerText + "Found episodes: 1\n\n" + episodeLine + levelPrompt + "\n"},
    };
}

// One run of a case, checked in full.
void checkRun(const Case& c, const HugeHeader* huge) {
    SCOPED_TRACE(c.what);
    RunRequest request;
    request.files = c.files;
    request.symlinks = c.symlinks;
    request.hardLinks = c.hardLinks;
    request.fifos = c.fifos;
    request.args = c.args;
    request.stdinFile = c.stdinFile;
    request.stdoutFile = c.stdoutFile;
    request.stdoutClosed = c.stdoutClosed;
    request.timeoutSeconds = 120;  // a hang limit only
    RunResult result = runProgram(request);

    EXPECT_TRUE(exitedWith(result, c.status));
    EXPECT_TRUE(sameText(result.stdoutText, c.console));
    EXPECT_TRUE(sameText(result.stderrText, c.errors));
    for (const auto& [name, bytes] : c.files)
        EXPECT_TRUE(fileIs(result, name, asText(bytes)));
    for (const auto& [name, target] : c.hardLinks)
        EXPECT_TRUE(fileIs(result, name, asText(c.files.at(target))));
    Strings left;
    for (const std::string& name : newFileNames(result, c.files))
        if (c.hardLinks.count(name) == 0)
            left.push_back(name);
    EXPECT_EQ(left, c.outputs);
    for (const auto& [name, bytes] : c.outputBytes)
        EXPECT_TRUE(fileIs(result, name, asText(bytes)));
    for (const auto& [name, target] : c.symlinks) {
        if (huge && target == huge->path) {
            EXPECT_TRUE(stillAsMade(*huge));
        }
    }
}

TEST(Hardening, FilesAndStreamsThatAreNotWhatTheySeem) {
    HugeHeader huge;
    ASSERT_FALSE(huge.path.empty());
    for (const Case& c : cases(huge.path))
        if (!c.stdoutClosed)
            checkRun(c, &huge);
}

TEST(Hardening, ClosedStandardOutput) {
    if (testingWindowsProgram())
        GTEST_SKIP() << closedStreamUnderWine;
    for (const Case& c : cases(""))
        if (c.stdoutClosed)
            checkRun(c, nullptr);
}

}  // namespace
