// benchdata.h: what the benchmarks work on. Plane blocks, levels and a
// configuration, all laid down by the project's own game writer, the same on
// every run and every machine.
#ifndef PLANSCAN_BENCH_BENCHDATA_H
#define PLANSCAN_BENCH_BENCHDATA_H

#include <cstdint>
#include <string>
#include <vector>

#include "config.h"
#include "gamedata.h"
#include "gamewriter.h"

// ---------------------------------------------------------------- constants

inline constexpr uint16_t benchTag = 0xABCD;  // the RLEW tag of the game's files
inline constexpr int benchPlaneCount = 16;    // different planes decoded in turn
inline constexpr int episodeLevels = 11;

// ---------------------------------------------------------------- planes

// The kinds of plane the expansion benchmarks decode.
enum class BenchStyle {
    Walls,          // map plane: wall and floor runs, repeated rows
    SparseObjects,  // object plane: mostly 0
    Noise,          // incompressible: any 16-bit value
};

const char* styleName(BenchStyle style);
const char* formatName(DataFormat format);

// count different 64 x 64 planes of the style, each encoded as a plane block
// of the format (the bytes as stored in the file).
std::vector<Bytes> encodedPlanes(BenchStyle style, DataFormat format, int count);

// ---------------------------------------------------------------- levels

// Level index of a generated episode: a 64 x 64 walls map plane and a sparse
// object plane, named after the index.
FixtureLevel benchLevel(int index);

// The largest game the format holds, for planscan-view's figures: six
// episodes of fifteen 64 x 64 levels, each map cell of a level a different
// value and an object (each a different value) on every other cell. Only
// the first levelCount levels, in episode and level order, are laid down
// (1, 11 or 90 for the figures of scale). A variant other than 0 gives
// every cell other values: a second game for a comparison.
FixtureGame largestGame(int levelCount, unsigned variant = 0);

// The level and the configuration the benchmarks work on.
extern LevelData benchLevelData;
extern SymbolTables benchTables;

// Copies a generated level into benchLevelData, as readLevel would leave it.
void loadBenchLevel(const FixtureLevel& level);

// The text of a configuration that sorts the values of benchLevel into wall,
// floor, door, trivial, enemy and item groups, every group in the legend.
std::string benchConfiguration();

// Fills benchTables from benchConfiguration, through the program's loader
// and a scratch file of the temporary directory.
void loadBenchConfiguration();

#endif
