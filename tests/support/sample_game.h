// sample_game.h: the game that the tests of the run driver play on: six
// episodes of eleven small levels whose names tell where a listing came
// from, a configuration with a few groups, and the console lines and file
// names that a run on it gives.
#ifndef PLANSCAN_TESTS_SAMPLE_GAME_H
#define PLANSCAN_TESTS_SAMPLE_GAME_H

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e_helpers.h"
#include "gamewriter.h"
#include "runner.h"

using Strings = std::vector<std::string>;

// ---------------------------------------------------------------- fixtures

// A few groups, so that the options that change what a symbolic map shows
// (/O, /E, /2) have something to change.
inline const char sampleConfigText[] =
    "* test configuration\n"
    "[MAP GROUPS]\n"
    "001 # ## 1 Y Wall\n"
    "002 . .. 3 Y Floor\n"
    "[MAP VALUES]\n"
    "001 001\n"
    "002 002\n"
    "[OBJECT GROUPS]\n"
    "001 t tt 1 Y Trivial thing\n"
    "002 E EE 3 Y Enemy\n"
    "003 K KK 2 Y Key\n"
    "[OBJECT VALUES]\n"
    "010 001\n"
    "011 002\n"
    "012 003\n";

// A 4 x 3 level with walls round a floor, a trivial object, an enemy and a
// key. Its name tells which episode and level a listing came from.
inline FixtureLevel sampleLevel(int episode, int level) {
    FixtureLevel fixture;
    fixture.width = 4;
    fixture.height = 3;
    fixture.name = "Ep" + std::to_string(episode) + " Lv" + std::to_string(level);
    fixture.mapPlane = {1, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 1};
    fixture.objectPlane = {0x10, 0, 0, 0, 0, 0x11, 0x12, 0, 0, 0, 0, 0};
    return fixture;
}

inline FixtureGame sampleGame(int episodeCount) {
    FixtureGame game;
    for (int e = 1; e <= episodeCount; ++e) {
        std::vector<FixtureLevel> levels;
        for (int l = 0; l <= 10; ++l)
            levels.push_back(sampleLevel(e, l));
        game.episodes.push_back(levels);
    }
    return game;
}

// A complete game of episodeCount episodes of 11 levels, its header under the
// given extension, its planes stored with RLEW alone, and the configuration.
inline FileSet gameFiles(int episodeCount = 6, const std::string& extension = "BS6") {
    return withConfig(gameFileSet(buildGameFiles(sampleGame(episodeCount), false), extension),
                      sampleConfigText);
}

// ---------------------------------------------------------------- expected console

inline std::string head(const std::string& found) {
    return bannerText + "Found episodes: " + found + "\n\n";
}

inline std::string episodeLine(int episode) {
    return "Episode number..........: " + std::to_string(episode) + "\n";
}

inline std::string levelLine(int level) {
    return "Level number............: " + std::to_string(level) + "\n";
}

inline const std::string allLevelsLine = "Level numbers...........: 0 to 10\n";
inline const std::string episodePrompt6 = "Episode number  (1 to 6)? ";
inline const std::string levelPrompt = "Level # (0 to 10, *=All)? ";

inline std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

inline std::string twoDigits(int level) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", level);
    return text;
}

inline std::string mapType0Name(int episode, int level) {
    return "PSCN" + std::to_string(episode) + ".L" + twoDigits(level);
}

inline std::string mapSetName(int episode, int level, int mapType, char letter) {
    return "PSCN" + std::to_string(episode) + "L" + twoDigits(level) + ".T" +
           std::to_string(mapType) + letter;
}

inline std::string legendName(int episode) {
    return "PSCN" + std::to_string(episode) + ".LEG";
}

// The progress lines of map type 0 for levels first to last.
inline std::string progressLines(int episode, int first, int last) {
    std::string text;
    for (int level = first; level <= last; ++level)
        text +=
            progressStart(episode, level) + " Filename = " + mapType0Name(episode, level) + "\n";
    return text;
}

// The files a map type 0 run of levels first to last leaves: maps and legend.
inline Strings mapType0Files(int episode, int first, int last) {
    Strings names;
    for (int level = first; level <= last; ++level)
        names.push_back(mapType0Name(episode, level));
    names.push_back(legendName(episode));
    std::sort(names.begin(), names.end());
    return names;
}

// The second line of a map file: its title, with the level name.
inline bool titleNames(const RunResult& result, const std::string& file,
                       const std::string& levelName) {
    auto found = result.files.find(file);
    if (found == result.files.end())
        return false;
    return asText(found->second).find(levelName + " (Episode") != std::string::npos;
}

#endif
