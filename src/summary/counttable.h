// counttable.h: inside the summary module (and its benchmarks): the counts
// of a walk and one table of the count file.
#ifndef PLANSCAN_SUMMARY_COUNTTABLE_H
#define PLANSCAN_SUMMARY_COUNTTABLE_H

#include <cstdint>

#include "summary.h"
#include "textfile.h"

// One table: the counts of the values 0 to 511 of one plane kind over the
// counted levels of an episode.
struct ValueCounts {
    uint16_t levelCounts[levelsPerEpisode][valueCount];  // value v in level l: [l][v]
    uint16_t valueTotals[valueCount];                    // value v in all counted levels
};

// Keeps the counts of both planes of levelData (its width x height cells) as
// level (0..10) of walk.
void tallyLevel(EpisodeWalk& walk, int level, const LevelData& levelData);

// Fills counts from levelRows (the walk's map or object counts) for the
// levels of walk that the count takes, whose counts must be kept; 0 for the
// other levels.
void fillCounts(ValueCounts& counts, const EpisodeWalk& walk,
                const uint16_t (&levelRows)[levelsPerEpisode][valueCount]);

// Writes the heading, the rule and a line per value that occurs.
void writeCountTable(TextFile& file, const ValueCounts& counts);

#endif
