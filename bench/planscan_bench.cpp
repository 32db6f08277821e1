// planscan_bench.cpp: how fast the program's inner parts run. Plane expansion
// per style and storage format, the body of a map file per map type and
// view, and the count table. Planes and levels come from the game writer;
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
#include "counttable.h"
#include "gamedata.h"
#include "listing.h"
#include "mapbody.h"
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

// The bytes of the file are dropped after each body, so the benchmark
// measures the cell rules and the text, not the file system.
// The rules of a run with these settings, worked out before the timing.
const ListingRules& rulesFor(int mapType, bool twoChar) {
    static ListingRules rules;
    prepareListingRules(rules, benchTables, settingsFor(mapType, twoChar));
    return rules;
}

void mapBodyBenchmark(benchmark::State& state, int mapType, View view, bool twoChar) {
    std::vector<FixtureLevel>& levels = benchLevels();
    const ListingRules& rules = rulesFor(mapType, twoChar);
    TextFile file;
    if (openTextFile(file, "/dev/null", RunInputs{}) != 0) {
        state.SkipWithError("cannot open /dev/null");
        return;
    }
    size_t next = 0;
    size_t bodyBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        loadBenchLevel(levels[next]);
        next = (next + 1) % levels.size();
        state.ResumeTiming();
        writeMapBody(view, file, benchLevelData, rules);
        bodyBytes += file.pending.size();
        file.pending.clear();
    }
    closeTextFile(file);
    state.SetBytesProcessed(static_cast<int64_t>(bodyBytes));
}

// A whole map file (title, scales, body) written to /dev/null, open and
// close included.
void mapFileBenchmark(benchmark::State& state, int mapType, View view) {
    std::vector<FixtureLevel>& levels = benchLevels();
    const ListingRules& rules = rulesFor(mapType, false);
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        loadBenchLevel(levels[next]);
        next = (next + 1) % levels.size();
        state.ResumeTiming();
        writeMapFile(view, "/dev/null", RunInputs{}, benchLevelData, rules, 1, 0);
    }
}

const char* viewName(View view) {
    switch (view) {
    case MapOnly: return "map";
    case ObjectsOnly: return "objects";
    default: return "combined";
    }
}

void registerMapFiles() {
    benchmark::RegisterBenchmark("mapbody/T0/combined", mapBodyBenchmark, 0, Combined, false);
    benchmark::RegisterBenchmark("mapbody/T0/combined/2char", mapBodyBenchmark, 0, Combined, true);
    for (int mapType = 1; mapType <= 3; mapType++)
        for (View view : {Combined, MapOnly, ObjectsOnly}) {
            std::string name = "mapbody/T" + std::to_string(mapType) + "/" + viewName(view);
            benchmark::RegisterBenchmark(name.c_str(), mapBodyBenchmark, mapType, view, false);
        }
    benchmark::RegisterBenchmark("mapbody/T1/combined/2char", mapBodyBenchmark, 1, Combined, true);
    for (int mapType = 0; mapType <= 3; mapType++) {
        std::string name = "mapfile/T" + std::to_string(mapType) + "/combined";
        benchmark::RegisterBenchmark(name.c_str(), mapFileBenchmark, mapType, Combined);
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

// One table of eleven counted levels, written to memory.
void countTableBenchmark(benchmark::State& state, bool objects) {
    std::vector<FixtureLevel>& levels = benchLevels();
    static EpisodeWalk walk;
    static ValueCounts counts;
    for (int level = 0; level < levelsPerEpisode; level++) {
        loadBenchLevel(levels[size_t(level)]);
        tallyLevel(walk, level, benchLevelData);
        walk.counted[level] = true;
    }
    fillCounts(counts, walk, objects ? walk.objectCounts : walk.mapCounts);
    TextFile file;
    if (openTextFile(file, "/dev/null", RunInputs{}) != 0) {
        state.SkipWithError("cannot open /dev/null");
        return;
    }
    size_t tableBytes = 0;
    for (auto _ : state) {
        writeCountTable(file, counts);
        tableBytes += file.pending.size();
        file.pending.clear();
    }
    closeTextFile(file);
    state.SetBytesProcessed(static_cast<int64_t>(tableBytes));
}

void registerCounts() {
    benchmark::RegisterBenchmark("count/planes", countPlaneBenchmark);
    benchmark::RegisterBenchmark("count/table/map", countTableBenchmark, false);
    benchmark::RegisterBenchmark("count/table/objects", countTableBenchmark, true);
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
