// outofmemory_e2e_test.cpp: a run that runs out of memory ends with a
// message and status 1, and leaves no part of a file behind.
#include <gtest/gtest.h>

#include <string>

#include "e2e_helpers.h"
#include "gamewriter.h"
#include "runner.h"

namespace {

// AddressSanitizer reserves terabytes of address space at start: a program
// built with it cannot run under a memory limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitizedBuild = true;
#else
constexpr bool sanitizedBuild = false;
#endif
#else
constexpr bool sanitizedBuild = false;
#endif

// The image of a 64 x 64 level at 64 pixels a cell takes more than the
// 48 MiB the run may have: planscan-view says so and stops, and the image's
// earlier file stays as it was.
TEST(OutOfMemory, PlanscanViewStopsWithAMessage) {
    if (testingWindowsViewProgram())
        GTEST_SKIP() << "the memory limit is set with setrlimit, which Wine does not pass on";
    if (sanitizedBuild)
        GTEST_SKIP() << "a program built with AddressSanitizer cannot run under a memory limit";
    RunRequest request;
    request.program = viewProgram;
    request.args = {"--png", "out", "--cell-size", "64", "."};
    request.files = withConfig(oneEpisodeFiles({filledLevel(64, 64, 1, 0, "LARGE")}, false, "BS1"),
                               wallConfigText);
    request.files["out/e1l00.png"] = asBytes("earlier");
    request.memoryLimit = uint64_t{48} << 20;
    request.timeoutSeconds = 120;
    RunResult result = runProgram(request);
    EXPECT_TRUE(exitedWith(result, 1)) << describe(result);
    EXPECT_EQ(result.stderrText, "planscan-view: out of memory, the run was stopped\n");
    FileSet expected = request.files;
    EXPECT_EQ(result.files, expected) << describe(result);
}

}  // namespace
