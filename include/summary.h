// summary.h: the two summaries of a run. The count of every value per level
// (/C) and the legend of the symbols on symbolic maps.
#ifndef PLANSCAN_SUMMARY_H
#define PLANSCAN_SUMMARY_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config.h"
#include "failure.h"
#include "gamedata.h"
#include "textfile.h"

// Counts of the values 0 to 511 of one plane kind over the levels of an
// episode. Larger values are not counted.
struct ValueCounts {
    uint16_t levelCounts[levelsPerEpisode][valueCount];  // value v in level l: [l][v]
    uint16_t valueTotals[valueCount];                    // value v in all counted levels
};

// Adds the first cellCount cells of plane to the counts of level (0..10).
void countPlane(ValueCounts& counts, int level, const uint16_t* plane, size_t cellCount);

// The counts of each level of an episode that a run has read, kept so that
// the count file reads no level a second time.
struct LevelTallies {
    uint16_t mapCounts[levelsPerEpisode][valueCount];     // value v in level l: [l][v]
    uint16_t objectCounts[levelsPerEpisode][valueCount];  // the same for the object plane
    bool held[levelsPerEpisode] = {};                     // level l has been counted
};

// Counts both planes of the level held in levelData (its width x height
// cells) as level (0..10) of tallies.
void tallyLevel(LevelTallies& tallies, int level, const LevelData& levelData);

// Writes countName: a table of the map values and one of the object values of
// every level of episode that the count takes (a level counts only when its
// offset lies above the last one counted). A level that tallies already
// holds is not read again; any other is read through dataOpen into levelData
// and added to tallies. Returns the failures in the order they happened,
// none on success: CountFileOpen alone (soft; nothing written; also when
// countName is one of inputs); or a failure of readLevel (soft, or fatal for
// a plane block; the file keeps what was written before it), then
// CountFileWrite (fatal) when the file could not be written whole.
std::vector<Failure> writeCountFile(OpenDataFile& dataOpen, const MapHeader& header,
                                    const DataFile& dataFile, int episode,
                                    const std::string& countName, const RunInputs& inputs,
                                    LevelTallies& tallies, LevelData& levelData);

// Writes PSCN<episode>.LEG with every group marked 'Y', sorted by symbol (or
// symbol pair with twoChar) and description. Fails (fatal) with
// LegendFileCreate when the file cannot be created (or is one of inputs) or
// cannot be written whole.
Failure writeLegend(const SymbolTables& tables, int episode, bool twoChar, const RunInputs& inputs);

#endif
