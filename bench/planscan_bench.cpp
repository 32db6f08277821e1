// planscan_bench.cpp: how fast the program's inner parts run. Plane expansion
// per style and storage format, the body of a map file per map type and
// view, and the count table. Planes and levels come from the game writer;
// every benchmark takes 16 different ones in turn, since one input decoded
// over and over would let branch prediction learn it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <vector>

#include "benchdata.h"
#include "config.h"
#include "driver.h"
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

void prepareOptions(int mapType, bool twoChar) {
    resetOptions();
    options.episode = 1;
    options.mapType = static_cast<int16_t>(mapType);
    options.twoChar = twoChar ? 1 : 0;
}

// The bytes of the file are dropped after each body, so the benchmark
// measures the cell rules and the text, not the file system.
void mapBodyBenchmark(benchmark::State& state, int mapType, View view, bool twoChar) {
    std::vector<FixtureLevel>& levels = benchLevels();
    prepareOptions(mapType, twoChar);
    TextFile file;
    if (openTextFile(file, "/dev/null") != 0) {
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
        const uint16_t* plane = view == ObjectsOnly ? levelData.objectPlane : levelData.mapPlane;
        writeMapBody(view, file, plane);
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
    prepareOptions(mapType, false);
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        loadBenchLevel(levels[next]);
        next = (next + 1) % levels.size();
        state.ResumeTiming();
        const uint16_t* plane = view == ObjectsOnly ? levelData.objectPlane : levelData.mapPlane;
        writeMapFile(view, 0, "/dev/null", plane);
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
            std::string name =
                "mapbody/T" + std::to_string(mapType) + "/" + viewName(view);
            benchmark::RegisterBenchmark(name.c_str(), mapBodyBenchmark, mapType, view, false);
        }
    benchmark::RegisterBenchmark("mapbody/T1/combined/2char", mapBodyBenchmark, 1, Combined, true);
    for (int mapType = 0; mapType <= 3; mapType++) {
        std::string name = "mapfile/T" + std::to_string(mapType) + "/combined";
        benchmark::RegisterBenchmark(name.c_str(), mapFileBenchmark, mapType, Combined);
    }
}

// ---------------------------------------------------------------- count table

// Counting both planes of one level into the table.
void countPlaneBenchmark(benchmark::State& state) {
    std::vector<FixtureLevel>& levels = benchLevels();
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        loadBenchLevel(levels[next]);
        int level = static_cast<int>(next % levelsPerEpisode);
        next = (next + 1) % levels.size();
        state.ResumeTiming();
        countPlane(level, levelData.mapPlane);
        countPlane(level, levelData.objectPlane);
        benchmark::DoNotOptimize(levelCounts);
    }
}

// One table of eleven counted levels, written to memory.
void countTableBenchmark(benchmark::State& state, bool objects) {
    std::vector<FixtureLevel>& levels = benchLevels();
    prepareOptions(1, false);
    std::fill(&levelCounts[0][0], &levelCounts[0][0] + levelsPerEpisode * valueCount, uint16_t{0});
    std::fill(valueTotals, valueTotals + valueCount, uint16_t{0});
    for (int level = 0; level < levelsPerEpisode; level++) {
        loadBenchLevel(levels[size_t(level)]);
        countPlane(level, objects ? levelData.objectPlane : levelData.mapPlane);
    }
    TextFile file;
    if (openTextFile(file, "/dev/null") != 0) {
        state.SkipWithError("cannot open /dev/null");
        return;
    }
    size_t tableBytes = 0;
    for (auto _ : state) {
        writeCountTable(file);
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

// A damaged benchmark input must not end the benchmark process silently.
[[noreturn]] void benchEndRun(int status) {
    std::fprintf(stderr, "planscan_bench: the program ended the run with status %d\n", status);
    std::abort();
}

}  // namespace

int main(int argc, char** argv) {
    setEndRunHook(benchEndRun);
    resetSymbolTables();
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
