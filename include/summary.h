// summary.h: the two summaries of a run. The count of every value per level
// (/C) and the legend of the symbols on symbolic maps.
#ifndef PLANSCAN_SUMMARY_H
#define PLANSCAN_SUMMARY_H

#include <cstdint>

#include "config.h"
#include "driver.h"
#include "textfile.h"

// Count of value v in level l, and over all counted levels; rebuilt by each
// of the two passes (map plane, then object plane).
extern uint16_t levelCounts[levelsPerEpisode][valueCount];
extern uint16_t valueTotals[valueCount];

// Writes options.countName: a table of the map values and one of the object
// values of all eleven levels of options.episode. Returns 0, or 1 when the
// file cannot be opened or a level cannot be read (the file keeps what was
// written before).
int writeCountFile();

// Adds the width x height cells of plane (values 0 to 511 only) to the
// counts of level l.
void countPlane(int level, const uint16_t* plane);

// Writes one table from levelCounts and valueTotals.
void writeCountTable(TextFile& file);

// One group listed in the legend.
struct LegendEntry {
    const GroupRecord* group;
};

// Writes PSCN<episode>.LEG with every group marked 'Y', sorted by symbol (or
// symbol pair) and description. Ends the run with 1 when it cannot be written.
void writeLegend(const SymbolTables& tables, int episode, bool twoChar);

#endif
