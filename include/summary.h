// summary.h: the two summaries of a run. The walk over an episode's levels
// that decides which the count takes, the count of every value per level
// (/C), and the legend of the symbols on symbolic maps. Not reentrant: the
// count file is built in static tables.
#ifndef PLANSCAN_SUMMARY_H
#define PLANSCAN_SUMMARY_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config.h"
#include "failure.h"
#include "gamedata.h"

struct TextFile;

// ---------------------------------------------------------------- the count

// One walk over the levels of an episode: which of them the count takes, and
// the counts of those a run has read, so that no level is read twice. A
// level counts only when its offset is valid and lies above that of the last
// level counted, so a level listed twice (or an older copy further back in
// the file) is not counted again. Values above 511 are not counted.
struct EpisodeWalk {
    int episode = 0;                                      // 1 to 6
    bool counted[levelsPerEpisode] = {};                  // the count takes level l
    bool tallying = false;                                // counts are kept of levels read
    bool held[levelsPerEpisode] = {};                     // the counts of level l are kept
    uint16_t mapCounts[levelsPerEpisode][valueCount];     // value v in level l: [l][v]
    uint16_t objectCounts[levelsPerEpisode][valueCount];  // the same for the object plane
};

// Starts walk over episode (1..6) of header: marks the levels the count
// takes and keeps no counts yet; with tallying, readWalkLevel keeps them.
void startEpisodeWalk(EpisodeWalk& walk, const MapHeader& header, int episode, bool tallying);

// Reads level (0..14) of the walk's episode from game, as readLevel does and
// with its failures. When the level reads, the walk is tallying and the count
// takes the level, its counts (of its width x height cells) are kept; the
// extra levels 11 to 14 are never counted.
Failure readWalkLevel(Game& game, EpisodeWalk& walk, int level, LevelData& levelData);

// Keeps the counts of both planes of levelData (its width x height cells) as
// level (0..10) of walk, as readWalkLevel does for a level the count takes.
void tallyLevel(EpisodeWalk& walk, int level, const LevelData& levelData);

// Writes the two tables of the count file (the map values, then the object
// values, each with its title) for the levels of walk that the count takes,
// whose counts walk must keep. Uses static tables of about 12 KiB.
void writeCountTables(TextFile& file, const EpisodeWalk& walk);

// The count file of an episode: PSCN<episode>.COU.
std::string countFileName(int episode);

// Writes countFileName(walk.episode): a table of the map values and one of
// the object values of every level of the walk that the count takes. A level
// whose counts the walk keeps is not read again; any other is read from game
// into levelData and kept. Returns the failures in the order they happened,
// none on success: CountFileOpen alone (soft; nothing written; also when the
// name is one of the game's inputs); or a failure of readLevel (soft, or
// fatal for a plane block; the file keeps what was written before it), then
// CountFileWrite (fatal) when the file could not be written whole. Uses
// static tables of about 12 KiB.
std::vector<Failure> writeCountFile(Game& game, EpisodeWalk& walk, LevelData& levelData);

// Writes PSCN<episode>.LEG with every group marked 'Y', sorted by symbol (or
// symbol pair with twoChar) and description. Fails (fatal) with
// LegendFileCreate when the file cannot be created (or is one of inputs) or
// cannot be written whole.
Failure writeLegend(const SymbolTables& tables, int episode, bool twoChar, const RunInputs& inputs);

#endif
