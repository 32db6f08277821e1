// counttable.h: inside the summary module (and its benchmarks): one table of
// the count file.
#ifndef PLANSCAN_SUMMARY_COUNTTABLE_H
#define PLANSCAN_SUMMARY_COUNTTABLE_H

#include "summary.h"
#include "textfile.h"

// Writes the heading, the rule and a line per value that occurs.
void writeCountTable(TextFile& file, const ValueCounts& counts);

#endif
