// releases.h: which original release a game's levels are. The levels of
// the releases known are kept by the SHA-256 of their planes (the table of
// data/known-releases.tsv, built into the program); a game's levels are
// looked up there slot by slot.
#ifndef PLANSCAN_RELEASES_H
#define PLANSCAN_RELEASES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model.h"

// One level of a known release: a line of the table.
struct ReleaseLevel {
    std::string game;     // e.g. "Blake Stone: Aliens of Gold"
    std::string release;  // e.g. "shareware 2.0, 2.1, 3.0"
    int slot = 0;         // the level's slot in the map header (levelSlot)
    std::string name;     // the level's name
    unsigned width = 0;
    unsigned height = 0;
    std::string mapSha256;  // 64 lower-case hexadecimal digits
    std::string objectsSha256;
};

// The name of the table's file, in the data folder and beside a configuration.
inline constexpr const char* releaseFileName = "known-releases.tsv";

// The largest table file read: a larger one is left out with a warning.
inline constexpr size_t releaseFileLimit = 8 << 20;

// Adds the lines of text (the form of known-releases.tsv: comments from '#',
// one line naming the fields, then eight tab-separated fields a line) to
// table; a line for a game, release and slot already there replaces it.
// Returns 0, or the number of the first line not of the form (it and the
// lines after it are left out).
int parseReleaseTable(const std::string& text, std::vector<ReleaseLevel>& table);

// The table built into the program.
const std::vector<ReleaseLevel>& builtInReleases();

// The known releases for a game read with configPath: the built-in table,
// then the lines of known-releases.tsv in the folder of installedConfig and
// in the folder of configPath (either may be ""; a missing file adds
// nothing). Each file with a line not of the form adds a warning naming the
// file and the line to warnings. Read once per pair of paths and kept.
struct ReleaseTable {
    std::vector<ReleaseLevel> levels;
    std::vector<std::string> warnings;
};
const ReleaseTable& knownReleases(const std::string& configPath,
                                  const std::string& installedConfig);

// The SHA-256 of cells as little-endian 16-bit words, in lower-case hex.
std::string planeSha256(std::span<const uint16_t> cells);

// A level's slot in its game's map header, as the table counts them: the
// layout's slots an episode times (episode - 1), plus the level's slot in its
// episode (Aliens of Gold: 15 (episode - 1) + level; Wolfenstein 3-D:
// 10 (episode - 1) + level - 1).
int levelSlot(const GameLayout& layout, const ViewLevel& level);

// How the levels of a game match the best of the known releases.
struct ReleaseMatch {
    // "game release" of the release matched, or of each of several whose
    // levels match alike; empty when no release has more than half of its
    // levels in the game.
    std::vector<std::string> releases;
    // The release's levels that the game does not hold as they are, by slot.
    std::vector<const ReleaseLevel*> differing;
    unsigned matched = 0;      // its levels the game holds as they are
    unsigned otherLevels = 0;  // the game's levels in slots the release has none of
    const GameLayout* layout = &gameLayouts().front();  // the game's, for naming its levels
};

// Looks up the game's levels that read in table. A release matches when
// more than half of its levels are in the game, each in its slot with both
// planes as the table has them; the one with the most such levels is given.
ReleaseMatch matchRelease(const ViewGame& game, const std::vector<ReleaseLevel>& table);

// What a match says, to go on a sentence: "the levels of Blake Stone:
// Aliens of Gold shareware 2.0, 2.1, 3.0", "... except level 3
// (Game1_Floor3)", "..., and 2 levels of its own", or "levels of no known
// release".
std::string releaseText(const ReleaseMatch& match);

// The same as a sentence of its own, without the full stop: "The levels
// of ...", "Levels of no known release".
std::string releaseSentence(const ReleaseMatch& match);

#endif
