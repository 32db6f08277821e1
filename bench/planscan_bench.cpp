// planscan_bench.cpp: how fast the program's inner parts run. Plane expansion
// per style and storage format, the map files of a level per map type, and
// the count table. Planes and levels come from the game writer;
// every benchmark takes 16 different ones in turn, since one input decoded
// over and over would let branch prediction learn it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchdata.h"
#include "config.h"
#include "gamedata.h"
#include "listing.h"
#include "summary.h"
#include "textfile.h"

namespace {

// ---------------------------------------------------------------- plane expansion

void expandBenchmark(benchmark::State& state, BenchStyle style, DataFormat format) {
    std::vector<Bytes> blocks = encodedPlanes(style, format, benchPlaneCount);
    static uint16_t plane[planeCells];
    size_t storedBytes = 0;
    for (const Bytes& block : blocks)
        storedBytes += block.size();
    size_t next = 0;
    for (auto _ : state) {
        const Bytes& block = blocks[next];
        next = (next + 1) % blocks.size();
        if (expandPlaneBlock(block.data(), block.size(), format, benchTag, plane) != 0) {
            state.SkipWithError("a generated plane did not expand");
            break;
        }
        benchmark::DoNotOptimize(plane);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));  // planes
    state.counters["stored_bytes"] = double(storedBytes) / double(blocks.size());
}

void registerExpansion() {
    const BenchStyle styles[] = {BenchStyle::Walls, BenchStyle::SparseObjects, BenchStyle::Noise};
    for (DataFormat format : {RlewOnly, CarmackRlew})
        for (BenchStyle style : styles) {
            std::string name = std::string("expand/") + formatName(format) + "/" + styleName(style);
            benchmark::RegisterBenchmark(name.c_str(), expandBenchmark, style, format);
        }
}

// ---------------------------------------------------------------- map files

// Sixteen generated levels, the configuration loaded once.
std::vector<FixtureLevel>& benchLevels() {
    static std::vector<FixtureLevel> levels = [] {
        std::vector<FixtureLevel> made;
        for (int i = 0; i < benchPlaneCount; i++)
            made.push_back(benchLevel(i));
        return made;
    }();
    return levels;
}

ListingSettings settingsFor(int mapType, bool twoChar) {
    ListingSettings settings;
    settings.mapType = static_cast<MapType>(mapType);
    settings.twoChar = twoChar;
    return settings;
}

// The map files of one level, each written to /dev/null, opening and closing
// included: what the program does per level once the level is read.
void levelMapsBenchmark(benchmark::State& state, int mapType, bool twoChar) {
    std::vector<FixtureLevel>& levels = benchLevels();
    const ListingRulesHandle rules =
        prepareListingRules(benchTables, settingsFor(mapType, twoChar));
    const LevelFileNames names = {"/dev/null", "/dev/null", "/dev/null"};
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        loadBenchLevel(levels[next]);
        next = (next + 1) % levels.size();
        state.ResumeTiming();
        if (writeLevelMaps(*rules, benchLevelData, 1, 0, names, RunInputs{}).failed()) {
            state.SkipWithError("cannot write to /dev/null");
            break;
        }
    }
}

void registerMapFiles() {
    for (int mapType = 0; mapType <= 3; mapType++) {
        std::string name = "maps/T" + std::to_string(mapType);
        benchmark::RegisterBenchmark(name.c_str(), levelMapsBenchmark, mapType, false);
        if (mapType <= 1)
            benchmark::RegisterBenchmark((name + "/2char").c_str(), levelMapsBenchmark, mapType,
                                         true);
    }
}

// ---------------------------------------------------------------- count table

// Counting both planes of one level, as the walk keeps them.
void countPlaneBenchmark(benchmark::State& state) {
    std::vector<FixtureLevel>& levels = benchLevels();
    static EpisodeWalk walk;
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        loadBenchLevel(levels[next]);
        int level = static_cast<int>(next % levelsPerEpisode);
        next = (next + 1) % levels.size();
        state.ResumeTiming();
        tallyLevel(walk, level, benchLevelData);
        benchmark::DoNotOptimize(walk);
    }
}

// The two tables (map and object values) of eleven counted levels, written
// to memory.
void countTablesBenchmark(benchmark::State& state) {
    std::vector<FixtureLevel>& levels = benchLevels();
    static EpisodeWalk walk;
    for (int level = 0; level < levelsPerEpisode; level++) {
        loadBenchLevel(levels[size_t(level)]);
        tallyLevel(walk, level, benchLevelData);
        walk.counted[level] = true;
    }
    TextFile file;
    if (openTextFile(file, "/dev/null", {}) != 0) {
        state.SkipWithError("cannot open /dev/null");
        return;
    }
    size_t tableBytes = 0;
    for (auto _ : state) {
        writeCountTables(file, walk);
        tableBytes += file.pending.size();
        file.pending.clear();
    }
    closeTextFile(file);
    state.SetBytesProcessed(static_cast<int64_t>(tableBytes));
}

void registerCounts() {
    benchmark::RegisterBenchmark("count/planes", countPlaneBenchmark);
    benchmark::RegisterBenchmark("count/tables", countTablesBenchmark);
}

}  // namespace

int main(int argc, char** argv) {
    loadBenchConfiguration();
    registerExpansion();
    registerMapFiles();
    registerCounts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
