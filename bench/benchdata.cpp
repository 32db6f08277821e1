// benchdata.cpp: the generated planes, levels and configuration of the
// benchmarks.
#include "benchdata.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <unistd.h>

#include "config.h"

namespace {

// At 4096 cells, a plane has far fewer cells than there are 16-bit values, which is what lets
// largestGame give each map cell of a level its own value.
constexpr size_t cellsPerPlane = 64 * 64;

PlaneStyle writerStyle(BenchStyle style) {
    switch (style) {
    case BenchStyle::Walls: return PlaneStyle::Walls;
    case BenchStyle::SparseObjects: return PlaneStyle::SparseObjects;
    default: return PlaneStyle::Noise;
    }
}

// Seeds apart per style, so that no two benchmarks share a plane.
uint64_t planeSeed(BenchStyle style, int index) {
    // Walls index 3 gives 1003 and Noise index 0 gives 3000; the styles' ranges stay apart while
    // index is below 1000.
    return 1000u * (static_cast<uint64_t>(style) + 1) + static_cast<uint64_t>(index);
}

}  // namespace

// The words are the same ones planscan_expandcount accepts on its command line.
const char* styleName(BenchStyle style) {
    switch (style) {
    case BenchStyle::Walls: return "walls";
    case BenchStyle::SparseObjects: return "objects";
    default: return "noise";
    }
}

const char* formatName(DataFormat format) {
    return format == RlewOnly ? "rlew" : "carmack";
}

std::vector<Bytes> encodedPlanes(BenchStyle style, DataFormat format, int count) {
    std::vector<Bytes> blocks;
    for (int i = 0; i < count; i++) {
        std::vector<uint16_t> cells =
            randomPlane(cellsPerPlane, writerStyle(style), planeSeed(style, i), benchTag);
        // RLEW always comes first; the Carmack form is made from the finished RLEW block, not from
        // the cells.
        Bytes block = encodeRlewBlock(cells, benchTag);
        blocks.push_back(format == RlewOnly ? block : encodeCarmackBlock(block));
    }
    return blocks;
}

// Shared by the benchmarks: call loadBenchLevel and loadBenchConfiguration to fill these before
// use.
LevelData benchLevelData;
SymbolTables benchTables;

// Level 3 takes seeds 503 and 603. Width and height are not set here, so they keep the defaults of
// FixtureLevel.
FixtureLevel benchLevel(int index) {
    FixtureLevel level;
    level.name = "BENCH LEVEL " + std::to_string(index);
    level.mapPlane =
        randomPlane(cellsPerPlane, PlaneStyle::Walls, 500u + unsigned(index), benchTag);
    level.objectPlane =
        randomPlane(cellsPerPlane, PlaneStyle::SparseObjects, 600u + unsigned(index), benchTag);
    return level;
}

FixtureGame largestGame(int levelCount, unsigned variant) {
    FixtureGame game;
    game.rlewTag = benchTag;
    for (int episode = 0; episode < 6; episode++) {
        std::vector<FixtureLevel>& levels = game.episodes.emplace_back();
        for (int slot = 0; slot < slotsPerEpisode; slot++) {
            const int index = episode * slotsPerEpisode + slot;
            FixtureLevel& level = levels.emplace_back();
            // Absent slots still get an entry, so each episode keeps slotsPerEpisode entries. With
            // 15 slots and levelCount 11, slots 0-10 of the first episode are present and the rest
            // of the game is empty.
            level.present = index < levelCount;
            if (!level.present)
                continue;
            level.name = "LARGEST " + std::to_string(index);
            // An odd factor makes cell * factor a bijection on 16 bits, so
            // the values of a level's cells all differ.
            const unsigned shift = 7919u * unsigned(index) + variant;
            for (unsigned cell = 0; cell < cellsPerPlane; cell++) {
                // The cast keeps the low 16 bits: with shift 0, cell 33 gives 66891, stored as
                // 1355.
                level.mapPlane.push_back(static_cast<uint16_t>(cell * 2027u + shift));
                // Halving numbers the odd cells 0 to 2047, and the odd factor keeps their values
                // apart. Since 0 marks an empty cell, a computed 0 becomes 1; that repeats no
                // other object, because 0 and 1 lie 30599 steps apart in this sequence.
                const uint16_t object = static_cast<uint16_t>((cell / 2) * 40503u + shift);
                level.objectPlane.push_back(cell % 2 == 0 ? 0 : object == 0 ? 1 : object);
            }
        }
    }
    return game;
}

void loadBenchLevel(const FixtureLevel& level) {
    LevelHeader header{};
    header.width = level.width;
    header.height = level.height;
    // The header starts zeroed, so a shorter name is padded with zeros; a longer one is cut at
    // levelNameBytes.
    std::memcpy(header.name, level.name.data(),
                std::min<size_t>(level.name.size(), levelNameBytes));
    benchLevelData.header = header;
    // Clearing both planes in full keeps cells of a previously loaded, larger level from showing
    // past the end of this one.
    std::fill_n(benchLevelData.mapPlane, planeCells, uint16_t{0});
    std::fill_n(benchLevelData.objectPlane, planeCells, uint16_t{0});
    std::copy_n(level.mapPlane.begin(), std::min<size_t>(level.mapPlane.size(), planeCells),
                benchLevelData.mapPlane);
    std::copy_n(level.objectPlane.begin(), std::min<size_t>(level.objectPlane.size(), planeCells),
                benchLevelData.objectPlane);
}

std::string benchConfiguration() {
    // The value ranges follow the walls and sparse-object styles of the
    // game writer: walls 1-40, doors 88-103, floors 108-143.
    std::string text =
        "* Configuration of the generated benchmark episode\r\n"
        "[MAP GROUPS]\r\n"
        "001 # ## 1 Y Wall\r\n"
        "002 . .. 3 Y Floor\r\n"
        "003 D DD 2 Y Door\r\n"
        "[OBJECT GROUPS]\r\n"
        "000       0 N Nothing\r\n"
        "001 t tt 1 Y Trivial object\r\n"
        "002 E EE 3 Y Enemy\r\n"
        "003 $ $$ 2 Y Item\r\n";
    char line[32];
    text += "[MAP VALUES]\r\n";
    for (int value = 1; value <= 143; value++) {
        // Values 41-87 and 104-107 belong to no group and get no line. Value 40 is written as "028
        // 001", 88 as "058 003" and 108 as "06C 002": the value in hexadecimal, the group in
        // decimal.
        int group = value <= 40 ? 1 : value >= 108 ? 2 : (value >= 88 && value <= 103) ? 3 : 0;
        if (group == 0)
            continue;
        std::snprintf(line, sizeof line, "%03X %03d\r\n", unsigned(value), group);
        text += line;
    }
    text += "[OBJECT VALUES]\r\n";
    for (int value = 1; value < valueCount; value++) {
        // Groups rotate: 1 goes to group 2, 2 to group 3, 3 to group 1. Object value 0 gets no
        // line.
        int group = value % 3 + 1;
        std::snprintf(line, sizeof line, "%03X %03d\r\n", unsigned(value), group);
        text += line;
    }
    return text;
}

void loadBenchConfiguration() {
    // A name of this process alone: other runs may share the directory.
    std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                    ("planscan-bench-" + std::to_string(getpid()) + ".cfg");
    std::string path = scratch.string();
    std::string text = benchConfiguration();
    writeFileBytes(path, Bytes(text.begin(), text.end()));
    int warningCount = 0;
    // The lambda captures nothing, so it can serve as a plain function pointer; the counter
    // reaches it through context.
    const ConfigWarnings countWarnings = {[](void* context, int) { ++*static_cast<int*>(context); },
                                          &warningCount};
    // A single warning counts as failure too, so no benchmark runs on tables that were only partly
    // understood.
    if (loadConfiguration(path, benchTables, countWarnings).failed() || warningCount != 0) {
        std::fprintf(stderr, "the benchmark configuration does not load cleanly\n");
        std::abort();
    }
    std::remove(path.c_str());
}
