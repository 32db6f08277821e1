// view_test.cpp: planscan-view's writers in process. The plane code of the
// page, the command line, the page's embedded data, and the PNG images,
// decoded again and checked pixel by pixel at the marked cells of a level
// shaped like the game's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "config.h"
#include "gamewriter.h"
#include "harness.h"
#include "shapedlevel.h"
#include "view.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path sourceDir = fs::path(__FILE__).parent_path().parent_path();

// ---------------------------------------------------------------- plane code

TEST(PlaneCode, RoundTrips) {
    struct Case {
        const char* what;
        std::vector<uint16_t> cells;
    };
    std::vector<uint16_t> alternating;
    for (int i = 0; i < 4096; i++)
        alternating.push_back(static_cast<uint16_t>(i % 2 ? 0xFFFF : 0x7F));
    const Case cases[] = {
        {"no cell", {}},
        {"one cell", {5}},
        {"a whole plane of one value", std::vector<uint16_t>(4096, 0x6C)},
        {"runs of two between single values", {1, 1, 2, 3, 3, 4}},
        {"values of one, two and three bytes", {0x7F, 0x80, 0x3FFF, 0x4000, 0xFFFF}},
        {"a run at the end after literals", {9, 8, 7, 7, 7, 7}},
        {"no two alike", alternating},
        {"walls and sparse objects", randomPlane(4096, PlaneStyle::SparseObjects, 7)},
        {"noise", randomPlane(4096, PlaneStyle::Noise, 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = encodePlane(c.cells);
        std::vector<uint16_t> back;
        ASSERT_TRUE(decodePlane(text, c.cells.size(), back));
        EXPECT_EQ(back, c.cells);
    }
    // The page's budget rests on this: a level's planes shrink to a fraction.
    ShapedLevel shaped = shapedLevel(1, "size", false);
    EXPECT_LT(
        encodePlane(shaped.level.mapPlane).size() + encodePlane(shaped.level.objectPlane).size(),
        4096u);
}

TEST(PlaneCode, RefusesMalformedText) {
    struct Case {
        const char* what;
        std::string text;
        size_t cellCount;
    };
    const std::string twoCells = encodePlane({3, 4});
    const Case cases[] = {
        {"fewer cells than the level", twoCells, 3},
        {"more cells than the level", twoCells, 1},
        {"not base64", "a*b=", 2},
        {"a length that is no multiple of 4", "AAA", 2},
        {"a number cut short", encodePlane({}) + "gA==", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint16_t> cells;
        EXPECT_FALSE(decodePlane(c.text, c.cellCount, cells));
    }
}

// ---------------------------------------------------------------- command line

TEST(ViewOptionsTest, AcceptedForms) {
    struct Case {
        std::vector<std::string> args;
        std::string folder;
        std::string config;
        int episode;
        std::string output;
        std::string png;
        int cellSize;
        bool list;
        bool json;
    };
    const Case cases[] = {
        {{}, ".", "", 0, "", "", 8, false, false},
        {{"game"}, "game", "", 0, "", "", 8, false, false},
        {{"--config", "my.cfg", "-e", "2", "game"}, "game", "my.cfg", 2, "", "", 8, false, false},
        {{"--config=my.cfg", "--episode=6"}, ".", "my.cfg", 6, "", "", 8, false, false},
        {{"-cmy.cfg", "-e3", "-o", "out.html"}, ".", "my.cfg", 3, "out.html", "", 8, false, false},
        {{"--png", "images", "--cell-size", "16", "--legend"},
         ".",
         "",
         0,
         "",
         "images",
         16,
         false,
         false},
        {{"-p", "images", "--cell-size=1"}, ".", "", 0, "", "images", 1, false, false},
        {{"-l"}, ".", "", 0, "", "", 8, true, false},
        {{"--json", "-e", "1"}, ".", "", 1, "", "", 8, false, true},
        {{"--", "-odd-folder"}, "-odd-folder", "", 0, "", "", 8, false, false},
        {{"-o", "-", "-e1"}, ".", "", 1, "-", "", 8, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        ViewOptions options;
        std::string error;
        ASSERT_TRUE(parseViewOptions(c.args, options, error)) << error;
        EXPECT_EQ(options.gameFolder, c.folder);
        EXPECT_EQ(options.configPath, c.config);
        EXPECT_EQ(options.episode, c.episode);
        EXPECT_EQ(options.outputPath, c.output);
        EXPECT_EQ(options.pngFolder, c.png);
        EXPECT_EQ(options.cellSize, c.cellSize);
        EXPECT_EQ(options.list, c.list);
        EXPECT_EQ(options.json, c.json);
    }
}

TEST(ViewOptionsTest, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        std::string says;  // part of the message
    };
    const Case cases[] = {
        {{"--colour"}, "unknown option '--colour'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--episode"}, "needs a value"},
        {{"-e"}, "needs a value"},
        {{"--episode", "0"}, "1 to 6"},
        {{"--episode", "7"}, "1 to 6"},
        {{"--episode", "2x"}, "1 to 6"},
        {{"--cell-size", "65", "--png", "d"}, "1 to 64"},
        {{"--list=yes"}, "takes no value"},
        {{"--config="}, "not empty"},
        {{"one", "two"}, "one game folder at most"},
        {{"--list", "--json"}, "choose one"},
        {{"--json", "-o", "-"}, "choose one"},
        {{"--legend"}, "--png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        ViewOptions options;
        std::string error;
        EXPECT_FALSE(parseViewOptions(c.args, options, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// ---------------------------------------------------------------- a game in memory

// A game of shaped levels with the shipped configuration, as loadGame would
// leave it.
struct ShapedGame {
    ViewGame game;
    std::vector<ShapedLevel> shaped;
};

std::unique_ptr<ShapedGame> shapedGame(int levelCount) {
    auto result = std::make_unique<ShapedGame>();
    std::vector<int> warnings;
    Failure failure = loadConfiguration((sourceDir / "config" / "PLANSCAN.CFG").string(),
                                        *result->game.tables, warnings);
    EXPECT_FALSE(failure.failed());
    result->game.title = "shaped";
    for (int i = 0; i < levelCount; i++) {
        result->shaped.push_back(shapedLevel(static_cast<uint64_t>(100 + i), "Floor", true));
        const FixtureLevel& fixture = result->shaped.back().level;
        ViewLevel level;
        level.level = i;
        level.name = fixture.name;
        level.width = fixture.width;
        level.height = fixture.height;
        level.mapPlane = fixture.mapPlane;
        level.objectPlane = fixture.objectPlane;
        result->game.levels.push_back(level);
    }
    return result;
}

// ---------------------------------------------------------------- loading

// The counts a level's page shows are those of planscan's count table: a
// level whose offset is not above that of the level counted before it has
// none, though it is read and drawn.
TEST(LoadGame, CountsLevelsAsTheCountTableDoes) {
    FixtureGame fixture;
    fixture.episodes = {
        {filledLevel(4, 4, 1, 0), filledLevel(4, 4, 2, 0x34), filledLevel(4, 4, 3, 0x200)}};
    GameFiles files = buildGameFiles(fixture, false);
    files.offsets[2] = files.offsets[1];
    files.mapHead = mapHeaderBytes(fixture.rlewTag, files.offsets);
    fs::path folder = fs::temp_directory_path() / "planscan-view-load";
    fs::remove_all(folder);
    fs::create_directories(folder);
    ASSERT_EQ(writeFileSet(folder.string(), gameFileSet(files, "BS1")), 0);
    ViewGame game;
    std::vector<int> warnings;
    ASSERT_FALSE(loadGame(folder.string(), (sourceDir / "config" / "PLANSCAN.CFG").string(), "", 0,
                          true, game, warnings)
                     .failed());
    fs::remove_all(folder);
    ASSERT_EQ(game.levels.size(), 3u);
    const ViewLevel& second = game.levels[1];
    const ViewLevel& repeat = game.levels[2];
    EXPECT_TRUE(game.levels[0].counted);
    EXPECT_TRUE(second.counted);
    EXPECT_FALSE(repeat.counted);
    EXPECT_EQ(repeat.mapPlane, second.mapPlane) << "the repeated offset names the same level";
    ASSERT_EQ(second.mapCounts.size(), 1u);
    EXPECT_EQ(second.mapCounts[0].value, 2);
    EXPECT_EQ(second.mapCounts[0].cells, 16);
    ASSERT_EQ(second.objectCounts.size(), 1u);
    EXPECT_EQ(second.objectCounts[0].value, 0x34);
    EXPECT_TRUE(repeat.mapCounts.empty());
    EXPECT_EQ(game.levels[0].objectCounts[0].value, 0);
}

// An episode's extra levels (slots 11 to 14) follow its levels 0 to 10 and
// are never counted, though their offsets lie above every other. A slot whose
// level does not read (junk past the data) is kept for the list alone: the
// page, image and JSON runs drop it.
TEST(LoadGame, ExtraLevelsFollowTheEpisodeUncounted) {
    FixtureGame fixture;
    FixtureLevel absent;
    absent.present = false;
    std::vector<FixtureLevel> levels = {filledLevel(4, 4, 1, 0)};
    levels.resize(11, absent);
    levels.push_back(filledLevel(2, 2, 2, 0x34, "EXTRA"));
    fixture.episodes = {levels};
    GameFiles files = buildGameFiles(fixture, false);
    files.offsets[headerSlot(1, 13)] = static_cast<uint32_t>(files.mapData.size() + 100);
    files.mapHead = mapHeaderBytes(fixture.rlewTag, files.offsets);
    std::string error;
    const std::string folder = makeScratchFolder("view-extra", false, error);
    ASSERT_FALSE(folder.empty()) << error;
    ASSERT_EQ(writeFileSet(folder, gameFileSet(files, "BS3")), 0);
    for (bool list : {false, true}) {
        SCOPED_TRACE(list ? "--list" : "pages");
        ViewGame game;
        std::vector<int> warnings;
        ASSERT_FALSE(loadGame(folder, (sourceDir / "config" / "PLANSCAN.CFG").string(), "", 0, true,
                              game, warnings)
                         .failed());
        if (!list)
            dropUnreadExtraLevels(game);
        ASSERT_EQ(game.levels.size(), list ? 3u : 2u);
        EXPECT_FALSE(game.levels[0].extra);
        EXPECT_TRUE(game.levels[0].counted);
        const ViewLevel& extra = game.levels[1];
        EXPECT_EQ(extra.level, 11);
        EXPECT_TRUE(extra.extra);
        EXPECT_TRUE(extra.readCleanly());
        EXPECT_FALSE(extra.counted);
        EXPECT_EQ(extra.mapPlane, std::vector<uint16_t>(4, 2));
        if (list) {
            EXPECT_EQ(game.levels[2].level, 13);
            EXPECT_FALSE(game.levels[2].readCleanly());
        }
    }
    removeScratchFolder(folder);
}

// ---------------------------------------------------------------- the page

// The data script of a page, parsed.
json dataOf(const std::string& page) {
    const std::string open = "<script type=\"application/json\" id=\"planscan-data\">";
    size_t from = page.find(open);
    size_t to = page.find("</script>", from);
    EXPECT_NE(from, std::string::npos);
    std::string text = page.substr(from + open.size(), to - from - open.size());
    return json::parse(text);
}

TEST(Page, SelfContainedWithTheLevelsInside) {
    auto shaped = shapedGame(3);
    shaped->game.tables->objectGroups[9].description = "ends </script> early?";
    shaped->game.tables->objectValueGroups[0x1FF] = 9;
    std::string page = buildPage(shaped->game, 1);
    // Nothing to fetch: no external script, style, image or font.
    for (const char* reference : {"<script src", "<link", "src=\"http", "url(", "@import"})
        EXPECT_EQ(page.find(reference), std::string::npos) << reference;
    json data = dataOf(page);
    ASSERT_EQ(data["levels"].size(), 3u);
    for (size_t i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        const json& level = data["levels"][i];
        std::vector<uint16_t> cells;
        ASSERT_TRUE(decodePlane(level["map"], 4096, cells));
        EXPECT_EQ(cells, shaped->shaped[i].level.mapPlane);
        ASSERT_TRUE(decodePlane(level["objects"], 4096, cells));
        EXPECT_EQ(cells, shaped->shaped[i].level.objectPlane);
    }
    bool found = false;
    for (const json& group : data["objectGroups"])
        found = found || group["description"] == "ends </script> early?";
    EXPECT_TRUE(found) << "a description with an end tag survives";
}

// ---------------------------------------------------------------- images

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    uint32_t at(int x, int y) const {
        const uint8_t* p = &pixels[static_cast<size_t>((y * width + x) * 3)];
        return static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
    }
};

Decoded decodedPng(const Image& image) {
    std::string bytes;
    EXPECT_TRUE(encodePng(image, bytes));
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                              static_cast<int>(bytes.size()), &width, &height, &channels, 3);
    Decoded decoded;
    if (pixels == nullptr) {
        ADD_FAILURE() << "the PNG does not decode: " << stbi_failure_reason();
        return decoded;
    }
    decoded.width = width;
    decoded.height = height;
    decoded.pixels.assign(pixels, pixels + width * height * 3);
    stbi_image_free(pixels);
    return decoded;
}

uint32_t objectColour(const SymbolTables& tables, uint16_t value) {
    int group = tables.objectValueGroups[value];
    return groupColour(Plane::Objects, group, tables.objectGroups[group]);
}

// Each marked cell, at the cell's centre and at its corner, in the colour
// that its groups give it: the object's marker over the map's colour, or
// the map's colour alone where the object is not drawn by default.
TEST(Images, MarkedCellsInTheirGroupsColours) {
    auto shaped = shapedGame(1);
    const SymbolTables& tables = *shaped->game.tables;
    const ShapedLevel& level = shaped->shaped[0];
    struct Case {
        const char* mark;
        bool markerDrawn;  // the object is drawn over the cell
    };
    const Case cases[] = {
        {"wall", false},  // a code word above 1ff, hidden by default
        {"floor", false},
        {"hidden-floor", false},
        {"door", false},
        {"elevator-door", false},
        {"elevator-panel", false},
        {"enemy", true},
        {"item", true},
        {"key", true},
        {"trivial", false},  // hidden by default, as on the listings
        {"unknown-map", false},
        {"unknown-object", true},
    };
    for (int cellSize : {4, 8, 13}) {
        Decoded image =
            decodedPng(drawLevel(shaped->game, shaped->game.levels[0], cellSize, false));
        ASSERT_EQ(image.width, 64 * cellSize);
        ASSERT_EQ(image.height, 64 * cellSize);
        for (const Case& c : cases) {
            const ShapedMark& mark = markOf(level, c.mark);
            SCOPED_TRACE(std::string(c.mark) + " at cell size " + std::to_string(cellSize));
            ASSERT_GE(mark.x, 0);
            int left = mark.x * cellSize;
            int top = mark.y * cellSize;
            uint32_t map = mapValueColour(tables, mark.mapValue);
            uint32_t centre = c.markerDrawn ? objectColour(tables, mark.objectValue) : map;
            EXPECT_EQ(image.at(left + cellSize / 2, top + cellSize / 2), centre);
            EXPECT_EQ(image.at(left, top), map);
        }
    }
    // What a player tells apart at a glance.
    auto lightness = [](uint32_t c) { return (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF); };
    uint32_t wall = mapValueColour(tables, markOf(level, "wall").mapValue);
    uint32_t floor = mapValueColour(tables, markOf(level, "floor").mapValue);
    uint32_t enemy = objectColour(tables, markOf(level, "enemy").objectValue);
    EXPECT_LT(lightness(wall), 300u);
    EXPECT_GT(lightness(floor), 600u);
    EXPECT_GT(enemy >> 16 & 0xFF, (enemy >> 8 & 0xFF) + 60) << "enemies are red";
    EXPECT_NE(floor, mapValueColour(tables, markOf(level, "hidden-floor").mapValue));
    EXPECT_EQ(mapValueColour(tables, markOf(level, "unknown-map").mapValue), unknownColour);
}

TEST(Images, LegendStripNamesTheGroupsDrawn) {
    auto shaped = shapedGame(1);
    const SymbolTables& tables = *shaped->game.tables;
    const ShapedLevel& level = shaped->shaped[0];
    Decoded plain = decodedPng(drawLevel(shaped->game, shaped->game.levels[0], 8, false));
    Decoded strip = decodedPng(drawLevel(shaped->game, shaped->game.levels[0], 8, true));
    ASSERT_GT(strip.height, plain.height);
    // The swatches stand in one column below the plan.
    std::vector<uint32_t> swatches;
    for (int y = plain.height; y < strip.height; y++)
        swatches.push_back(strip.at(9, y));
    for (const char* mark : {"wall", "floor", "door"}) {
        uint32_t colour = mapValueColour(tables, markOf(level, mark).mapValue);
        EXPECT_NE(std::find(swatches.begin(), swatches.end(), colour), swatches.end()) << mark;
    }
    uint32_t enemy = objectColour(tables, markOf(level, "enemy").objectValue);
    EXPECT_NE(std::find(swatches.begin(), swatches.end(), enemy), swatches.end());
    // The plan itself is the same image with or without the strip.
    for (int y = 0; y < plain.height; y += 7)
        for (int x = 0; x < plain.width; x += 5)
            ASSERT_EQ(strip.at(x, y), plain.at(x, y)) << x << "," << y;
}

}  // namespace
