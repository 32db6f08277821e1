// e2e_helpers.h: the small pieces the end-to-end tests all build their
// expectations from: the banner, the first lines of a run's console, the
// count table, the configuration beside a game, and the golden files.
#ifndef PLANSCAN_TESTS_E2E_HELPERS_H
#define PLANSCAN_TESTS_E2E_HELPERS_H

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "harness.h"
#include "runner.h"

// ---------------------------------------------------------------- running

// AddressSanitizer reserves terabytes of address space at start: a program
// built with it, as the tests are then, cannot run under a memory limit.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool sanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool sanitizedBuild = true;
#else
inline constexpr bool sanitizedBuild = false;
#endif
#else
inline constexpr bool sanitizedBuild = false;
#endif

// Every run starts with it, whatever else it prints.
inline const std::string bannerText =
    "\nPLANSCAN v1.0 by the PLANSCAN developers.  For a help summary use: PLANSCAN /?\n\n";

// A configuration of one wall group: enough for a run to load, where the
// listings' symbols do not matter.
inline const char wallConfigText[] =
    "[MAP GROUPS]\n"
    "001 # ## 1 Y Wall\n"
    "[MAP VALUES]\n"
    "001 001\n";

// A wall group and a floor group, each with its one value and no object.
inline const char wallFloorConfigText[] =
    "[MAP GROUPS]\n"
    "001 # ## 1 Y Wall\n"
    "002 . .. 3 N Floor\n"
    "[MAP VALUES]\n"
    "001 001\n"
    "002 002\n"
    "[OBJECT GROUPS]\n"
    "[OBJECT VALUES]\n";

// True when the console ends with tail: what a run writes last, whatever
// came before it.
inline bool consoleEndsWith(const std::string& console, const std::string& tail) {
    return console.size() >= tail.size() &&
           console.compare(console.size() - tail.size(), std::string::npos, tail) == 0;
}

// Puts the configuration under the name the program looks for by default.
inline FileSet withConfig(FileSet files, const std::string& config) {
    files["PLANSCAN.CFG"] = asBytes(config);
    return files;
}

// Every run names episode 1 first (a later /G wins), so no prompt is shown.
inline std::vector<std::string> withEpisode(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"/G1"};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

// planscan run on episode 1 (or the episode a later /G of args names), with
// no standard input.
inline RunResult runWithEpisodeOne(const std::vector<std::string>& args, const FileSet& files) {
    return runProgram(withEpisode(args), "", files);
}

// ---------------------------------------------------------------- console

// The console up to the first progress line of a run on a six-episode game
// with the episode and the level given by options.
inline std::string consoleHead(const std::string& episodeLine, const std::string& levelLine) {
    return bannerText + "Found episodes: 1-6\n\n" + episodeLine + "\n" + levelLine + "\n\n";
}

// A progress line up to its dots; the level number is padded to two places.
inline std::string progressStart(int episode, int level) {
    char text[64];
    std::snprintf(text, sizeof text, "Creating map for Episode %d, Level %2d...", episode, level);
    return text;
}

// The console of a /G1 /L<level> run up to the dots of the level's progress
// line, on a game whose header offers the found episodes.
inline std::string upToLevel(int level, const std::string& found = "1-6") {
    return bannerText + "Found episodes: " + found + "\n\nEpisode number..........: 1\n" +
           "Level number............: " + std::to_string(level) + "\n\n" + progressStart(1, level);
}

// ---------------------------------------------------------------- count table

// The column heading of a count table of eleven levels.
inline const std::string countHeading =
    "       TOTAL     0     1     2     3     4     5     6     7     8     9    10\n"
    "      ======"
    " ----- ----- ----- ----- ----- ----- ----- ----- ----- ----- -----\n";

// One line of a count table: value and total, then the eleven level columns,
// each as written or "" for a blank one.
inline std::string countRow(const std::string& valueAndTotal,
                            const std::vector<std::string>& columns) {
    EXPECT_EQ(valueAndTotal.size(), 12u) << valueAndTotal;
    EXPECT_EQ(columns.size(), 11u) << valueAndTotal;
    std::string line = valueAndTotal;
    for (const std::string& column : columns) {
        EXPECT_TRUE(column.empty() || column.size() == 6) << valueAndTotal;
        line += column.empty() ? std::string("      ") : column;
    }
    return line + "\n";
}

// ---------------------------------------------------------------- files

// A golden file from tests/data/<folder>; a missing one fails the test, so an
// empty expectation cannot pass by accident.
inline std::string goldenFile(const std::string& folder, const std::string& name) {
    std::filesystem::path path =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / folder / name;
    std::optional<std::string> text = readWholeFile(path.string());
    EXPECT_TRUE(text.has_value()) << "missing golden file " << path;
    return text.value_or("");
}

#endif
