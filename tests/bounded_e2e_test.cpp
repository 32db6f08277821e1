// bounded_e2e_test.cpp: inputs of any size. A configuration several times
// larger than the memory a run may take is read in pieces, and a sparse map
// header of a terabyte ends at once: neither holds its file in memory, and
// neither reads the holes of a sparse file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_helpers.h"
#include "gamewriter.h"
#include "runner.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t memoryLimit = uint64_t{48} << 20;  // the address space a run may take

const char* const noLimitUnderSanitizer =
    "a program built with AddressSanitizer cannot run under a memory limit";

FileSet gameFiles() {
    return oneEpisodeFiles({filledLevel(8, 8, 1, 0, "FIRST")}, false, "BS1");
}

// config, then comment lines up to more than byteCount bytes.
bool writePaddedConfig(const std::string& path, const std::string& config, size_t byteCount) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::string block = config;
    const std::string comment = "* a comment line that pads the configuration out to its size\n";
    std::string padding;
    while (padding.size() < (size_t{1} << 20))
        padding += comment;
    bool written = std::fwrite(block.data(), 1, block.size(), file) == block.size();
    for (size_t done = 0; written && done < byteCount; done += padding.size())
        written = std::fwrite(padding.data(), 1, padding.size(), file) == padding.size();
    return std::fclose(file) == 0 && written;
}

// config, a Ctrl-Z, and a hole up to byteCount bytes.
bool writeConfigBeforeHole(const std::string& path, const std::string& config, off_t byteCount) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = std::fwrite(config.data(), 1, config.size(), file) == config.size() &&
                   std::fputc(0x1A, file) != EOF;
    written = std::fflush(file) == 0 && written && ftruncate(fileno(file), byteCount) == 0;
    return std::fclose(file) == 0 && written;
}

struct Command {
    const char* what;
    std::string program;
    std::vector<std::string> args;
    std::string written;  // a file the run leaves, "" for none
};

std::vector<Command> commands() {
    return {
        {"planscan", "", {"/G1", "/L0"}, "PSCN1.L00"},
        {"planscan-view", viewProgram, {"-o", "out.html", "."}, "out.html"},
    };
}

// Both programs under a memory limit, on a configuration at the end of a
// link to path: each ends well and writes its file.
void checkUnderLimit(const std::string& path) {
    for (const Command& command : commands()) {
        SCOPED_TRACE(command.what);
        RunRequest request;
        request.program = command.program;
        request.args = command.args;
        request.files = gameFiles();
        request.symlinks = {{"PLANSCAN.CFG", path}};
        request.memoryLimit = memoryLimit;
        request.timeoutSeconds = 120;
        RunResult result = runProgram(request);
        EXPECT_TRUE(exitedWith(result, 0));
        EXPECT_EQ(result.files.count(command.written), 1u) << describe(result);
    }
}

TEST(InputsOfAnySize, AConfigurationLargerThanTheMemoryOfTheRun) {
    if (testingWindowsProgram() || testingWindowsViewProgram())
        GTEST_SKIP() << "the memory limit is set with setrlimit, which Wine does not pass on";
    if (sanitizedBuild)
        GTEST_SKIP() << noLimitUnderSanitizer;
    ScratchFile config("config");
    ASSERT_FALSE(config.path.empty());
    ASSERT_TRUE(writePaddedConfig(config.path, wallConfigText, 4 * memoryLimit));
    checkUnderLimit(config.path);
}

TEST(InputsOfAnySize, AConfigurationEndedByCtrlZBeforeAHugeHole) {
    if (testingWindowsProgram() || testingWindowsViewProgram())
        GTEST_SKIP() << "the memory limit is set with setrlimit, which Wine does not pass on";
    if (sanitizedBuild)
        GTEST_SKIP() << noLimitUnderSanitizer;
    ScratchFile config("config-hole");
    ASSERT_FALSE(config.path.empty());
    ASSERT_TRUE(writeConfigBeforeHole(config.path, wallConfigText, off_t{4} << 30));
    checkUnderLimit(config.path);
}

// A map header of a terabyte of zeros, stored as one hole, is looked at in
// no more time than a small one: the hole is never read. The limit is a
// hang limit; reading the terabyte would take minutes.
TEST(InputsOfAnySize, ASparseTerabyteMapHeader) {
    if (testingWindowsProgram() || testingWindowsViewProgram())
        GTEST_SKIP() << "the Windows programs read the holes of a sparse file as zeros, "
                        "which takes minutes for a terabyte";
    ScratchFile header("header");
    ASSERT_FALSE(header.path.empty());
    ASSERT_EQ(truncate(header.path.c_str(), off_t{1} << 40), 0);
    FileSet files = gameFiles();
    files.erase("MAPHEAD.BS1");
    const std::vector<Command> runs = {
        {"planscan", "", {"/G1", "/L0"}, ""},
        {"planscan-view --list", viewProgram, {"--list", "."}, ""},
    };
    for (const Command& command : runs) {
        SCOPED_TRACE(command.what);
        RunRequest request;
        request.program = command.program;
        request.args = command.args;
        request.files = withConfig(files, wallConfigText);
        request.symlinks = {{"MAPHEAD.BS1", header.path}};
        request.timeoutSeconds = 60;
        RunResult result = runProgram(request);
        EXPECT_FALSE(result.timedOut);
        if (command.program.empty()) {
            EXPECT_TRUE(exitedWith(result, 1));
            EXPECT_EQ(result.stdoutText, bannerText + "No map offsets found\n");
        } else {
            EXPECT_TRUE(exitedWith(result, 1)) << describe(result);
        }
    }
}

}  // namespace

namespace {

// A legal level drawn at a size no picture needs is refused before anything
// is drawn, whatever memory the run has; one just inside the limits is drawn.
TEST(ImagesOfAnySize, ALevelBeyondTheLargestImageIsDrawnAtTheCellSizeThatFits) {
    const struct {
        const char* what;
        uint16_t width, height;
        const char* cellSize;
        uint32_t imageWidth;  // as the PNG's header gives it
        std::string errors;
    } cases[] = {
        {"4096 x 1 cells at 64 pixels, with the legend", 4096, 1, "64", 16384,
         "planscan-view: ./MAPTEMP.BS1: episode 1, level 0: drawn at 4 pixels a cell, not 64: "
         "the largest at which its image fits (16384 pixels a side, 256 MB of pixels)\n"},
        {"1 x 4096 cells at 5 pixels, with the legend", 1, 4096, "5", 320,
         "planscan-view: ./MAPTEMP.BS1: episode 1, level 0: drawn at 4 pixels a cell, not 5: "
         "the largest at which its image fits (16384 pixels a side, 256 MB of pixels)\n"},
        {"4096 x 1 cells at 4 pixels, with the legend", 4096, 1, "4", 16384, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunRequest request;
        request.program = viewProgram;
        request.args = {"--png", "images", "--cell-size", c.cellSize, "--legend", "."};
        FixtureGame game;
        game.episodes = {{filledLevel(c.width, c.height, 1, 0, "WIDE"), filledLevel(100, 2, 1, 0)}};
        request.files = withConfig(gameFileSet(buildGameFiles(game, false), "BS1"), wallConfigText);
        if (!testingWindowsViewProgram() && !sanitizedBuild)
            request.memoryLimit = uint64_t{400} << 20;
        request.timeoutSeconds = 120;
        RunResult result = runProgram(request);
        EXPECT_TRUE(exitedWith(result, 0));
        EXPECT_EQ(result.stderrText, c.errors + "wrote 2 images in images/\n");
        const Bytes& png = result.files["images/e1l00.png"];
        ASSERT_GE(png.size(), 24u);
        EXPECT_EQ(
            uint32_t{png[16]} << 24 | uint32_t{png[17]} << 16 | uint32_t{png[18]} << 8 | png[19],
            c.imageWidth);
        // The other level is drawn as asked: 100 cells across at the size given.
        const Bytes& other = result.files["images/e1l01.png"];
        ASSERT_GE(other.size(), 24u);
        EXPECT_EQ(uint32_t{other[16]} << 24 | uint32_t{other[17]} << 16 | uint32_t{other[18]} << 8 |
                      other[19],
                  100u * static_cast<uint32_t>(std::stoi(c.cellSize)));
    }
}

}  // namespace
