// view_test.cpp: planscan-view's writers in process. The plane code of the
// page, the command line, the page's embedded data, and the PNG images,
// decoded again and checked pixel by pixel at the marked cells of a level
// shaped like the game's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <numbers>
#include <set>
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
#include "demolevels.h"
#include "gamewriter.h"
#include "harness.h"
#include "shapedlevel.h"
#include "view.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The first parent_path drops the file name and the second the tests folder, which leaves the root
// of the source tree. The shipped configuration and the demo levels are found from here, so moving
// this file to another depth breaks each test that loads them.
const fs::path sourceDir = fs::path(__FILE__).parent_path().parent_path();

// ---------------------------------------------------------------- plane code

TEST(PlaneCode, RoundTrips) {
    struct Case {
        const char* what;
        std::vector<uint16_t> cells;
    };
    // Even cells hold 0x7F and odd ones 0xFFFF, so no cell equals its neighbour and the plane has
    // no run to shorten.
    std::vector<uint16_t> alternating;
    for (int i = 0; i < 4096; i++)
        alternating.push_back(static_cast<uint16_t>(i % 2 ? 0xFFFF : 0x7F));
    // The values of the fifth case stand at the edges of 7-bit groups: 0x7F is the largest in 7
    // bits, 0x80 the first that needs 8, 0x3FFF the largest in 14 and 0x4000 the first that needs
    // 15.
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
        // The text goes back through decodePlane with the count of cells it was made from, since
        // the decoder takes that count as an argument and refuses a text that gives more or fewer.
        std::string text = encodePlane(c.cells);
        std::vector<uint16_t> back;
        ASSERT_TRUE(decodePlane(text, c.cells.size(), back));
        EXPECT_EQ(back, c.cells);
    }
    // The page's budget rests on this: a level's planes shrink to a fraction.
    ShapedLevel shaped = shapedLevel(1, "size", false);
    // Two planes of 4096 cells at two bytes each are 16384 bytes raw, so this bound asks for a
    // quarter of that or less, counted in characters of the finished text.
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
    // This text is valid in itself, so in the first two cases below only the count can make
    // decodePlane refuse it: it holds 2 cells where 3 and 1 are asked for.
    const std::string twoCells = encodePlane({3, 4});
    // Each text has one thing wrong with it. "a*b=" has a length of 4, so that the character
    // outside the base64 alphabet is what fails, while "AAA" has only good characters but a length
    // of 3.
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
    // The arguments, then what each option must hold after parsing. A row that leaves an option
    // out states its default: the folder ".", episode 0, cell size 8 and empty paths.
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
    // The rows cover a value as the next argument, after '=' and joined to a short option. After
    // "--" an argument that starts with a dash is a folder, and a lone "-" after -o is taken as
    // its value and not as an option.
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
        // Fresh options for each row, so that nothing set by one command line can show up in the
        // next.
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
    // The numbers lie just outside their ranges: 0 and 7 around 1 to 6, and 65 above 64. "2x"
    // makes sure that the whole value must be a number, not only its start. The cell size comes
    // with --png so that its range is the one thing wrong in that row.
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
        // Only a part of the message is compared, so its wording may change around that part. The
        // whole message is printed when the part is missing.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// ---------------------------------------------------------------- a game in memory

// A game of shaped levels with the shipped configuration, as loadGame would
// leave it.
struct ShapedGame {
    // The two members run in parallel: game.levels[i] is made from shaped[i], so a test draws or
    // writes the first and takes the expected cells and marks from the second. A test that changes
    // one side must keep this in mind.
    ViewGame game;
    std::vector<ShapedLevel> shaped;
};

// With a count of 0 the result has the configuration and no levels, which is enough for the tests
// that only ask for colours. Level i is shaped from the number 100 + i, so a test gets the same
// levels on each run.
std::unique_ptr<ShapedGame> shapedGame(int levelCount) {
    auto result = std::make_unique<ShapedGame>();
    Failure failure = loadConfiguration((sourceDir / "config" / "PLANSCAN.CFG").string(),
                                        *result->game.tables, {});
    // An ASSERT cannot stand here, because it returns without a value and this function returns
    // one. After a failure the test is marked as failed but goes on with whatever the tables hold.
    EXPECT_FALSE(failure.failed());
    // The colours hang on this path as well as on the tables: stylesFor looks for the colour file
    // by the configuration's name, and the colour of a group changes with it.
    result->game.configName = (sourceDir / "config" / "PLANSCAN.CFG").string();
    result->game.title = "shaped";
    for (int i = 0; i < levelCount; i++) {
        result->shaped.push_back(shapedLevel(static_cast<uint64_t>(100 + i), "Floor", true));
        // This reference holds for one turn of the loop only, since the next push_back may move
        // the elements of the vector.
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
    // Three levels of 16 cells, each filled with one map value and one object value, so that a
    // count table of one entry tells which level was read.
    FixtureGame fixture;
    fixture.episodes = {
        {filledLevel(4, 4, 1, 0), filledLevel(4, 4, 2, 0x34), filledLevel(4, 4, 3, 0x200)}};
    GameFiles files = buildGameFiles(fixture, false);
    // Slot 2 now points at the data of level 1, and its offset is equal to the one before it, not
    // above it. The header bytes have to be built again afterwards, since they are made from the
    // offsets.
    files.offsets[2] = files.offsets[1];
    files.mapHead = mapHeaderBytes(fixture.rlewTag, files.offsets);
    std::string error;
    const fs::path folder = makeScratchFolder("view-load", false, error);
    ASSERT_NE(folder, "") << error;
    ASSERT_EQ(writeFileSet(folder.string(), gameFileSet(files, "BS1")), 0);
    ViewGame game;
    ASSERT_FALSE(loadGame(folder.string(), (sourceDir / "config" / "PLANSCAN.CFG").string(), "", 0,
                          true, game)
                     .failed());
    // The folder goes before the checks, so one of them that ends the test early does not leave it
    // behind. From here on only what loadGame put into game is used.
    removeScratchFolder(folder.string());
    ASSERT_EQ(game.levels.size(), 3u);
    const ViewLevel& second = game.levels[1];
    const ViewLevel& repeat = game.levels[2];
    EXPECT_TRUE(game.levels[0].counted);
    EXPECT_TRUE(second.counted);
    EXPECT_FALSE(repeat.counted);
    EXPECT_EQ(repeat.mapPlane, second.mapPlane) << "the repeated offset names the same level";
    // All 16 cells hold the value 2, so the table has a single entry with that value and 16 cells.
    ASSERT_EQ(second.mapCounts.size(), 1u);
    EXPECT_EQ(second.mapCounts[0].value, 2);
    EXPECT_EQ(second.mapCounts[0].cells, 16);
    ASSERT_EQ(second.objectCounts.size(), 1u);
    EXPECT_EQ(second.objectCounts[0].value, 0x34);
    EXPECT_TRUE(repeat.mapCounts.empty());
    // Value 0 has an entry like any other: level 0 was filled with object 0.
    EXPECT_EQ(game.levels[0].objectCounts[0].value, 0);
}

// An episode's extra levels (slots 11 to 14) follow its levels 0 to 10 and
// are never counted, though their offsets lie above every other. A slot whose
// level does not read (junk past the data) is kept for the list alone: the
// page, image and JSON runs drop it.
TEST(LoadGame, ExtraLevelsFollowTheEpisodeUncounted) {
    FixtureGame fixture;
    // A level marked as not present keeps its place in the list, so the levels after it keep their
    // numbers.
    FixtureLevel absent;
    absent.present = false;
    std::vector<FixtureLevel> levels = {filledLevel(4, 4, 1, 0)};
    // The resize fills places 1 to 10 with absent levels, so the level added next gets place 11,
    // the first of the extra slots.
    levels.resize(11, absent);
    levels.push_back(filledLevel(2, 2, 2, 0x34, "EXTRA"));
    fixture.episodes = {levels};
    GameFiles files = buildGameFiles(fixture, false);
    // This offset lies 100 bytes past the end of the map data, so nothing can be read there. As
    // above, the header has to be built again after the change.
    files.offsets[headerSlot(1, 13)] = static_cast<uint32_t>(files.mapData.size() + 100);
    files.mapHead = mapHeaderBytes(fixture.rlewTag, files.offsets);
    std::string error;
    const std::string folder = makeScratchFolder("view-extra", false, error);
    ASSERT_FALSE(folder.empty()) << error;
    ASSERT_EQ(writeFileSet(folder, gameFileSet(files, "BS3")), 0);
    // Both turns load the same folder into a new game, which is why the folder is removed only
    // after the loop. The first turn drops the unread level as the page run does, and the second
    // keeps it.
    for (bool list : {false, true}) {
        SCOPED_TRACE(list ? "--list" : "pages");
        ViewGame game;
        ASSERT_FALSE(
            loadGame(folder, (sourceDir / "config" / "PLANSCAN.CFG").string(), "", 0, true, game)
                .failed());
        if (!list)
            dropUnreadExtraLevels(game);
        // Slots 0, 11 and 13 are left with --list and only 0 and 11 without. The absent slots have
        // no entry at all, so the index in game.levels is not the level number: index 1 is level
        // 11 and index 2 is level 13.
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
    // The search stops at the first end tag after the opening one, as a browser does. An end tag
    // left as it is inside the data would cut the text short there, and json::parse would throw on
    // the rest.
    size_t to = page.find("</script>", from);
    EXPECT_NE(from, std::string::npos);
    std::string text = page.substr(from + open.size(), to - from - open.size());
    return json::parse(text);
}

TEST(Page, SelfContainedWithTheLevelsInside) {
    auto shaped = shapedGame(3);
    // The description holds the very tag that closes the data script, so this test fails if the
    // page writes it without escaping.
    shaped->game.tables->objectGroups[9].description = "ends </script> early?";
    // Gives group 9 a value that belongs to it, so the group whose text was changed is one in use.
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
        // One vector serves both planes: each decodePlane is followed by its comparison before the
        // next one fills the vector again. The 4096 is the 64 x 64 cells of a shaped level.
        std::vector<uint16_t> cells;
        ASSERT_TRUE(decodePlane(level["map"], 4096, cells));
        EXPECT_EQ(cells, shaped->shaped[i].level.mapPlane);
        ASSERT_TRUE(decodePlane(level["objects"], 4096, cells));
        EXPECT_EQ(cells, shaped->shaped[i].level.objectPlane);
    }
    // The groups are searched through, so the test does not depend on where group 9 stands in the
    // page's list. The parser has undone the escaping by now, so the text must equal the original.
    bool found = false;
    for (const json& group : data["objectGroups"])
        found = found || group["description"] == "ends </script> early?";
    EXPECT_TRUE(found) << "a description with an end tag survives";
}

// ---------------------------------------------------------------- images

struct Decoded {
    // An image as rows from the top, three bytes a pixel in the order red, green, blue, with no
    // padding between rows. A default one has no pixels, so a size must be checked before at is
    // called.
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    // Gives the pixel as 0xRRGGBB, the form of the colours it is compared with. In an image 10
    // wide, the pixel at 3,2 starts at byte (2 * 10 + 3) * 3 = 69. The position is not checked
    // against the size.
    uint32_t at(int x, int y) const {
        const uint8_t* p = &pixels[static_cast<size_t>((y * width + x) * 3)];
        return static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
    }
};

// The image goes through encodePng and back through another library's decoder, so the pixel tests
// also test the encoder. The last argument of the load call asks for three channels, which turns a
// palette image into RGB too.
Decoded decodedPng(const Image& image) {
    std::string bytes;
    EXPECT_TRUE(encodePng(image, bytes));
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                              static_cast<int>(bytes.size()), &width, &height, &channels, 3);
    Decoded decoded;
    // A PNG that does not decode gives an image of size 0 x 0. Callers that assert the size first
    // then stop there and never read a pixel.
    if (pixels == nullptr) {
        ADD_FAILURE() << "the PNG does not decode: " << stbi_failure_reason();
        return decoded;
    }
    decoded.width = width;
    decoded.height = height;
    decoded.pixels.assign(pixels, pixels + width * height * 3);
    // The decoder's buffer belongs to the caller and is freed once its pixels are copied.
    stbi_image_free(pixels);
    return decoded;
}

// The value is used as an index without a check, so it must lie inside the table. The loops over
// whole planes further down compare with valueCount first.
uint32_t objectColour(const ViewGame& game, uint16_t value) {
    return groupColour(game, Plane::Objects, game.tables->objectValueGroups[value]);
}

// Without a title the plan starts at row 0, so the cell x,y starts at pixel x * cellSize, y *
// cellSize. Without symbols no ink can cover the colour at a marker's centre.
Image planOnly(const ViewGame& game, const ViewLevel& level, int cellSize) {
    Drawing drawing;
    drawing.cellSize = cellSize;
    drawing.title = false;
    drawing.symbols = false;
    return drawLevel(game, level, drawing);
}

// Each marked cell, at the cell's centre and at its corner, in the colour
// that its groups give it: the object's marker over the map's colour, or
// the map's colour alone where the object is not drawn by default.
TEST(Images, MarkedCellsInTheirGroupsColours) {
    auto shaped = shapedGame(1);
    const ViewGame& game = shaped->game;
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
    // Even and odd sizes, since the centre is found by whole division: at 13 it is pixel 6, with
    // six on either side, while at 8 it is pixel 4, just past the middle.
    for (int cellSize : {4, 8, 13}) {
        Decoded image = decodedPng(planOnly(game, game.levels[0], cellSize));
        ASSERT_EQ(image.width, 64 * cellSize);
        ASSERT_EQ(image.height, 64 * cellSize);
        for (const Case& c : cases) {
            const ShapedMark& mark = markOf(level, c.mark);
            SCOPED_TRACE(std::string(c.mark) + " at cell size " + std::to_string(cellSize));
            // Checked before the position is used, as a negative one would read outside the image.
            ASSERT_GE(mark.x, 0);
            int left = mark.x * cellSize;
            int top = mark.y * cellSize;
            uint32_t map = mapValueColour(game, mark.mapValue);
            // For a mark at cell 5,3 and a cell size of 8 the centre is pixel 44,28 and the corner
            // 40,24. A marker leaves the corner free, so the corner shows the map colour in both
            // kinds of case.
            uint32_t centre = c.markerDrawn ? objectColour(game, mark.objectValue) : map;
            EXPECT_EQ(image.at(left + cellSize / 2, top + cellSize / 2), centre);
            EXPECT_EQ(image.at(left, top), map);
        }
    }
    // What a player tells apart at a glance.
    auto lightness = [](uint32_t c) { return (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF); };
    uint32_t wall = mapValueColour(game, markOf(level, "wall").mapValue);
    uint32_t floor = mapValueColour(game, markOf(level, "floor").mapValue);
    EXPECT_LT(lightness(wall), 300u);
    EXPECT_GT(lightness(floor), 600u);
    EXPECT_NE(floor, mapValueColour(game, markOf(level, "hidden-floor").mapValue));
    EXPECT_EQ(mapValueColour(game, markOf(level, "unknown-map").mapValue), unknownColour);
    EXPECT_EQ(markerOf(game, markOf(level, "enemy").objectValue).shape, MarkerShape::Disc);
    EXPECT_EQ(markerOf(game, markOf(level, "key").objectValue).shape, MarkerShape::Diamond);
}

TEST(Images, LegendStripNamesTheGroupsDrawn) {
    auto shaped = shapedGame(1);
    const ViewGame& game = shaped->game;
    const ShapedLevel& level = shaped->shaped[0];
    // The two images differ in the last argument only, so the extra height is the legend strip,
    // and it lies below row plain.height - 1.
    Decoded plain = decodedPng(drawLevel(game, game.levels[0], 12, false));
    Decoded strip = decodedPng(drawLevel(game, game.levels[0], 12, true));
    ASSERT_GT(strip.height, plain.height);
    // Every colour of the strip; the swatches are among them.
    std::vector<uint32_t> swatches;
    for (int y = plain.height; y < strip.height; y++)
        for (int x = 0; x < strip.width; x++)
            swatches.push_back(strip.at(x, y));
    // One line a group drawn, in as many columns as the width holds: no
    // taller than the lines stacked in two columns.
    const SymbolTables& tables = *game.tables;
    // Object groups are moved up by 1000, so that map group 5 and object group 5 count as two
    // lines. Object values past the table all become 1999 and so share one line. Markers hidden by
    // default add none.
    std::vector<int> groups;
    for (size_t i = 0; i < level.level.mapPlane.size(); i++) {
        groups.push_back(tables.mapValueGroups[level.level.mapPlane[i]]);
        uint16_t object = level.level.objectPlane[i];
        if (markerShown(markerOf(game, object).kind, MarkerChoice{}))
            groups.push_back(1000 + (object < valueCount ? tables.objectValueGroups[object] : 999));
    }
    // std::unique removes only neighbours that are equal, so the list must be sorted first.
    std::sort(groups.begin(), groups.end());
    int lines = static_cast<int>(std::unique(groups.begin(), groups.end()) - groups.begin());
    // Lines of 14 pixels in two columns, plus 8 pixels around them. With 9 lines there are (9 + 1)
    // / 2 = 5 rows, which allows 8 + 70 = 78 pixels.
    EXPECT_LE(strip.height - plain.height, 8 + 14 * ((lines + 1) / 2)) << lines << " lines";
    for (const char* mark : {"wall", "floor", "door"}) {
        uint32_t colour = mapValueColour(game, markOf(level, mark).mapValue);
        EXPECT_NE(std::find(swatches.begin(), swatches.end(), colour), swatches.end()) << mark;
    }
    uint32_t enemy = objectColour(game, markOf(level, "enemy").objectValue);
    EXPECT_NE(std::find(swatches.begin(), swatches.end(), enemy), swatches.end());
    // The plan itself is the same image with or without the strip.
    for (int y = 0; y < plain.height; y += 7)
        for (int x = 0; x < plain.width; x += 5)
            ASSERT_EQ(strip.at(x, y), plain.at(x, y)) << x << "," << y;
}

// The title strip names the episode, the level and its name in ink rows
// above the plan; the plan starts below it.
TEST(Images, TitleAboveThePlan) {
    auto shaped = shapedGame(1);
    const ViewGame& game = shaped->game;
    // At cell size 1 the plan is only 64 pixels wide while the title needs more than 100, so the
    // title widens the image there. At 24 the letters are drawn twice as large, hence the doubled
    // limits below.
    for (int cellSize : {1, 8, 24}) {
        SCOPED_TRACE(cellSize);
        Decoded titled = decodedPng(drawLevel(game, game.levels[0], cellSize, false));
        Drawing untitled;
        untitled.cellSize = cellSize;
        untitled.title = false;
        Decoded plan = decodedPng(drawLevel(game, game.levels[0], untitled));
        int top = titleHeight(cellSize);
        ASSERT_EQ(titled.height, plan.height + top);
        // Rows of ink: the letters, and no colour of the plan among them.
        int inkRows = 0;
        // The rightmost column with ink over all rows, which shows that the text was written at
        // its full length.
        int inkRight = 0;
        for (int y = 0; y < top; y++) {
            bool ink = false;
            for (int x = 0; x < titled.width; x++) {
                uint32_t pixel = titled.at(x, y);
                EXPECT_TRUE(pixel == 0xFFFFFF || pixel == 0x1D2330) << x << "," << y;
                if (pixel != 0xFFFFFF) {
                    ink = true;
                    inkRight = std::max(inkRight, x);
                }
            }
            // Adds 1 for a row with at least one pixel of ink, however many it has.
            inkRows += ink;
        }
        EXPECT_GE(inkRows, 5 * (cellSize >= 24 ? 2 : 1)) << "letters stand in the strip";
        // "Episode 1, level 0: Floor" in the easy font is about 140 pixels.
        EXPECT_GT(inkRight, 100 * (cellSize >= 24 ? 2 : 1));
        EXPECT_GE(titled.width, inkRight + 1);
        for (int y = 0; y < plan.height; y += 3)
            for (int x = 0; x < plan.width; x += 3)
                ASSERT_EQ(titled.at(x, y + top), plan.at(x, y)) << x << "," << y;
    }
}

// From symbolCellSize up a marker carries its group's symbol in ink that
// reads on its colour; below that, and with symbols off, none.
TEST(Images, LettersInMarkers) {
    auto shaped = shapedGame(1);
    const ViewGame& game = shaped->game;
    const ShapedLevel& level = shaped->shaped[0];
    // Each drawing once: decoded from its PNG, but the largest, which is
    // read as drawn (its PNG alone would take seconds to encode).
    std::map<std::pair<int, bool>, Decoded> drawn;
    // The pairs here are the only ones inkIn may ask for, because map::at throws for any other. A
    // new check below needs its pair added to this list.
    for (auto [cellSize, symbols] :
         {std::pair{8, true}, {12, true}, {16, false}, {16, true}, {64, true}}) {
        Drawing drawing;
        drawing.cellSize = cellSize;
        drawing.symbols = symbols;
        Image image = drawLevel(game, game.levels[0], drawing);
        if (cellSize < 64)
            drawn[{cellSize, symbols}] = decodedPng(image);
        else
            drawn[{cellSize, symbols}] = {image.width, image.height, image.pixels};
    }
    // Counts the pixels of one cell that have exactly the ink colour chosen for its marker. These
    // drawings keep their title, so the rows are moved down by its height.
    auto inkIn = [&](int cellSize, bool symbols, const char* what) {
        const Decoded& image = drawn.at({cellSize, symbols});
        const ShapedMark& mark = markOf(level, what);
        Marker marker = markerOf(game, mark.objectValue);
        int top = titleHeight(cellSize);
        int count = 0;
        for (int y = 0; y < cellSize; y++)
            for (int x = 0; x < cellSize; x++)
                count += image.at(mark.x * cellSize + x, top + mark.y * cellSize + y) ==
                         inkOn(marker.colour);
        return count;
    };
    for (const char* what : {"enemy", "item", "key"}) {
        SCOPED_TRACE(what);
        EXPECT_EQ(inkIn(8, true, what), 0) << "no room at 8 px";
        EXPECT_GT(inkIn(12, true, what), 4);
        EXPECT_EQ(inkIn(16, false, what), 0);
        // From 16 to 64 pixels the side grows 4 times and the area 16 times, so a letter that
        // grows with the cell has well over 4 times the ink, while one that kept its size would
        // fail.
        EXPECT_GT(inkIn(64, true, what), 4 * inkIn(16, true, what)) << "letters grow with the cell";
    }
}

// ---------------------------------------------------------------- colours by meaning

// CIEDE2000 between two sRGB colours (D65), as in Sharma, Wu and Dalal's
// notes on the formula.
struct Lab {
    // Lightness from 0 for black to 100 for white, then the green to red and the blue to yellow
    // axis. Greys lie at about 0 on both axes.
    double l, a, b;
};

Lab labOf(uint32_t rgb) {
    // Undoes the sRGB transfer curve, which is a straight line near black and a power above that.
    // The matrix below is only right for linear light.
    auto linear = [](uint32_t channel) {
        double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    double r = linear(rgb >> 16 & 0xFF), g = linear(rgb >> 8 & 0xFF), b = linear(rgb & 0xFF);
    // Each sum is divided by its value for white: the three factors here add up to 0.95047, so
    // white gives 1. With x, y and z all 1 the result is lightness 100 and no colour.
    double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    // The cube root is replaced by a straight line near 0, and both give 6/29 where they meet. For
    // black f is 16/116, which brings the lightness to 116 * 16/116 - 16 = 0.
    auto f = [](double t) {
        return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Splits the difference into lightness, chroma and hue, divides each by a weight taken from the
// mean of the two colours, and joins them as a root of squares with one mixed term. The order of
// the two colours does not matter.
double ciede2000(uint32_t first, uint32_t second) {
    const double pi = std::numbers::pi;
    auto radians = [pi](double degrees) { return degrees * pi / 180; };
    // atan2 gives -180 to 180, and the negative half is moved up so that hues run from 0 to 360:
    // -90 becomes 270. For a grey with both parts 0 it gives 0.
    auto degreesOf = [pi](double y, double x) {
        double h = std::atan2(y, x) * 180 / pi;
        return h < 0 ? h + 360 : h;
    };
    Lab p = labOf(first), q = labOf(second);
    double cMean = (std::hypot(p.a, p.b) + std::hypot(q.a, q.b)) / 2;
    // Stretches the a axis for colours of little chroma: the factor g is 0.5 for greys and falls
    // towards 0 for strong colours. The constant 25 to the 7th power also keeps the divisor above
    // 0 when both are grey.
    double g = 0.5 * (1 - std::sqrt(std::pow(cMean, 7) / (std::pow(cMean, 7) + std::pow(25.0, 7))));
    double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    double c1 = std::hypot(a1, p.b), c2 = std::hypot(a2, q.b);
    double h1 = degreesOf(p.b, a1), h2 = degreesOf(q.b, a2);
    double dl = q.l - p.l, dc = c2 - c1;
    double dh = 0;
    // A grey has no hue, so with one in the pair the hue difference stays 0. Otherwise the shorter
    // way round the circle is taken: from 350 to 10 the difference is -340, which becomes 20.
    if (c1 * c2 != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    // Turns the angle into a length on the scale of the chroma, so that a turn of hue weighs
    // little between pale colours and much between strong ones.
    double dH = 2 * std::sqrt(c1 * c2) * std::sin(radians(dh / 2));
    double lMean = (p.l + q.l) / 2, cpMean = (c1 + c2) / 2;
    // With a grey in the pair its hue is 0 and the sum is simply the other's hue. Otherwise the
    // mean must lie on the shorter arc: 340 and 10 are 330 apart and add to 350, so the mean is
    // (350 + 360) / 2 = 355 and not 175.
    double hMean = h1 + h2;
    if (c1 * c2 != 0)
        hMean = std::fabs(h1 - h2) <= 180 ? (h1 + h2) / 2
                : h1 + h2 < 360           ? (h1 + h2 + 360) / 2
                                          : (h1 + h2 - 360) / 2;
    double t = 1 - 0.17 * std::cos(radians(hMean - 30)) + 0.24 * std::cos(radians(2 * hMean)) +
               0.32 * std::cos(radians(3 * hMean + 6)) - 0.20 * std::cos(radians(4 * hMean - 63));
    // The mixed term matters around hue 275, the blues, and fades on both sides. Its factor rc is
    // near 0 for greys, so it acts on strong blues only.
    double theta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    double rc = 2 * std::sqrt(std::pow(cpMean, 7) / (std::pow(cpMean, 7) + std::pow(25.0, 7)));
    // The weight is 1 at a mean lightness of 50 and grows towards both ends. Black and white have
    // just that mean, so their distance is the plain lightness difference of 100.
    double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
    double sc = 1 + 0.045 * cpMean, sh = 1 + 0.015 * cpMean * t;
    double rt = -std::sin(radians(2 * theta)) * rc;
    return std::sqrt(std::pow(dl / sl, 2) + std::pow(dc / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dc / sc) * (dH / sh));
}

TEST(Colours, DistanceFormulaMatchesPublishedPairs) {
    // Pairs 1 and 17 of Sharma, Wu and Dalal's test data, in sRGB: black
    // against white is 100; a colour against itself is 0.
    EXPECT_NEAR(ciede2000(0x000000, 0xFFFFFF), 100.0, 0.01);
    EXPECT_NEAR(ciede2000(0x3C414D, 0x3C414D), 0.0, 1e-9);
    // The two strong colours bring in the chroma and hue terms, which stay at about 0 in the pairs
    // above.
    EXPECT_NEAR(ciede2000(0xFF0000, 0x00FF00), 86.6, 0.1);
}

// The least distance between two groups drawn on a level that a reader
// could mistake for each other: map groups among themselves, object markers
// of one shape among themselves. Groups drawn in one colour and shape on
// purpose (the four player starts) must share their symbol.
struct Nearest {
    // Far above the 100 between black and white, so the first real distance replaces it. A level
    // with fewer than two groups to compare keeps it and passes the threshold.
    double distance = 1000;
    std::string between;
};

// Collects the groups the level shows on each plane and then compares every two of the plane asked
// for. Values past the tables have no group and are left out, as are objects whose markers are
// hidden by default.
Nearest nearestGroups(const ViewGame& game, const FixtureLevel& level, Plane plane) {
    const SymbolTables& tables = *game.tables;
    std::vector<int> mapGroups, objectGroups;
    for (size_t i = 0; i < level.mapPlane.size(); i++) {
        if (level.mapPlane[i] < valueCount)
            mapGroups.push_back(tables.mapValueGroups[level.mapPlane[i]]);
        uint16_t object = level.objectPlane[i];
        if (object < valueCount && markerShown(markerOf(game, object).kind, MarkerChoice{}))
            objectGroups.push_back(tables.objectValueGroups[object]);
    }
    Nearest nearest;
    // Sorts the list it is given and drops repeats, so each pair is measured once however many
    // cells use the groups.
    auto measure = [&](std::vector<int>& groups) {
        std::sort(groups.begin(), groups.end());
        groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
        const GroupRecord* records = plane == Plane::Map ? tables.mapGroups : tables.objectGroups;
        for (size_t i = 0; i < groups.size(); i++) {
            for (size_t j = i + 1; j < groups.size(); j++) {
                // Markers of different shapes are told apart by shape, so their colours may be
                // close.
                if (plane == Plane::Objects &&
                    groupMarkerShape(game, groups[i]) != groupMarkerShape(game, groups[j]))
                    continue;
                uint32_t first = groupColour(game, plane, groups[i]);
                uint32_t second = groupColour(game, plane, groups[j]);
                std::string between = std::string(plane == Plane::Map ? "map" : "object") +
                                      " groups " + std::to_string(groups[i]) + " and " +
                                      std::to_string(groups[j]);
                // Two groups in one colour are taken as meant to look the same and must then have
                // one symbol. They are skipped afterwards, or their distance of 0 would count as
                // the least.
                if (first == second) {
                    EXPECT_EQ(records[groups[i]].symbol, records[groups[j]].symbol) << between;
                    continue;
                }
                double distance = ciede2000(first, second);
                if (distance < nearest.distance)
                    nearest = {distance, between};
            }
        }
    };
    measure(plane == Plane::Map ? mapGroups : objectGroups);
    return nearest;
}

// Colours by meaning must not make two groups of one level look alike. The
// least CIEDE2000 distance is printed for the record.
TEST(Colours, NoTwoGroupsOfALevelLookAlike) {
    constexpr double threshold = 6.0;
    // Only the configuration and its colours are needed here, so the game has no levels of its
    // own. Those to measure are gathered as fixtures below.
    auto shaped = shapedGame(0);
    const ViewGame& game = shaped->game;
    std::vector<std::pair<std::string, FixtureLevel>> levels;
    FixtureGame demo;
    std::string error;
    ASSERT_TRUE(loadDemoEpisode(sourceDir / "demo", demo, error)) << error;
    for (size_t i = 0; i < demo.episodes[0].size(); i++)
        levels.push_back({"demo level " + std::to_string(i), demo.episodes[0][i]});
    // The levels tools/shaped_game writes for a six-episode game.
    for (uint64_t episode = 1; episode <= 6; episode++)
        for (uint64_t level = 0; level <= 10; level++)
            levels.push_back({"shaped level " + std::to_string(episode * 100 + level),
                              shapedLevel(episode * 100 + level, "Floor", false).level});
    // Each level is checked against the threshold on its own, so one run names all that fail. The
    // least over all levels is kept only to be printed, once for each plane.
    for (Plane plane : {Plane::Map, Plane::Objects}) {
        Nearest least;
        std::string where;
        for (const auto& [name, level] : levels) {
            Nearest nearest = nearestGroups(game, level, plane);
            EXPECT_GE(nearest.distance, threshold) << name << ": " << nearest.between;
            if (nearest.distance < least.distance) {
                least = nearest;
                where = name;
            }
        }
        std::cout << "least colour distance (CIEDE2000) on one level: " << least.distance << ", "
                  << least.between << " on " << where << "\n";
    }
}

// The colour file: its lines, and the fallback for groups it leaves out.
TEST(Colours, ColourFileLinesAndFallback) {
    // The accepted text mixes a comment, an empty line, both kinds of line end, hex digits in both
    // cases and names with and without spaces. A result of 0 means that no line was refused.
    GroupStyles styles;
    EXPECT_EQ(parseGroupStyles("* a comment\n\nM 001 3c414d cell Wall\r\n"
                               "O 040 E00000 diamond Red card\n",
                               styles),
              0);
    EXPECT_TRUE(styles.map[1].named);
    EXPECT_EQ(styles.map[1].colour, 0x3C414Du);
    EXPECT_EQ(styles.objects[40].colour, 0xE00000u);
    EXPECT_EQ(styles.objects[40].shape, MarkerShape::Diamond);
    EXPECT_FALSE(styles.objects[41].named);
    for (const char* bad :
         {"X 001 3c414d cell", "M 1 3c414d cell", "M 256 3c414d cell", "M 001 3c414 cell",
          "M 001 3c414g cell", "O 001 3c414d cell", "M 001 3c414d disc", "O 001 3c414d"}) {
        // The result is the number of the refused line, counted from 1. The comment put first
        // counts too, so a bad line after it must give 2.
        GroupStyles other;
        EXPECT_EQ(parseGroupStyles(std::string("* first\n") + bad + "\n", other), 2) << bad;
    }
    // The shipped file names the shipped configuration's keys in their own
    // colours; a configuration without a file beside it keeps the spread.
    auto shaped = shapedGame(0);
    ViewGame& game = shaped->game;
    EXPECT_EQ(fs::path(stylesFor(game.configName).fileName).filename(), "PLANSCAN.COL");
    EXPECT_EQ(groupColour(game, Plane::Objects, 40), 0xE00000u) << "the red card is red";
    uint32_t shipped = groupColour(game, Plane::Objects, 41);
    game.configName = (fs::temp_directory_path() / "no-such-folder" / "PLANSCAN.CFG").string();
    // Another colour file may still be found for the new path, and then group 41 may keep its
    // colour. The comparison is made only when there is none and the colours come from the
    // fallback.
    if (stylesFor(game.configName).fileName.empty()) {
        EXPECT_NE(groupColour(game, Plane::Objects, 41), shipped);
    }
    EXPECT_EQ(groupColour(game, Plane::Objects, 0), unknownColour);
}

// ---------------------------------------------------------------- image encoding

// The colour type the PNG's header names: 3 a palette, 2 RGB.
int pngColourType(const std::string& bytes) {
    // A PNG starts with 8 bytes of signature, then 4 of length and 4 of type for the header chunk,
    // 4 each of width and height, and 1 of bit depth. The colour type is therefore byte 25.
    // Shorter data gives -1, which equals no type.
    return bytes.size() > 25 ? static_cast<uint8_t>(bytes[25]) : -1;
}

// The bytes encoded here serve for the header alone, as decodedPng encodes the image again for the
// pixels. A failed ASSERT leaves only this function, and the calling test goes on.
void expectDecodesAsDrawn(const Image& image, int colourType) {
    std::string bytes;
    ASSERT_TRUE(encodePng(image, bytes));
    EXPECT_EQ(pngColourType(bytes), colourType);
    Decoded decoded = decodedPng(image);
    ASSERT_EQ(decoded.width, image.width);
    ASSERT_EQ(decoded.height, image.height);
    EXPECT_TRUE(decoded.pixels == image.pixels) << "the decoded pixels differ from the drawing";
}

// Packs each pixel into one number and lets the set drop repeats. The pixels must come in whole
// threes.
size_t colourCount(const Image& image) {
    std::set<uint32_t> colours;
    for (size_t i = 0; i < image.pixels.size(); i += 3)
        colours.insert(static_cast<uint32_t>(image.pixels[i] << 16 | image.pixels[i + 1] << 8 |
                                             image.pixels[i + 2]));
    return colours.size();
}

// A level that uses every value of both planes and some above them, drawn
// with letters and its legend: every colour the drawing has, written as a
// palette and read back pixel for pixel.
TEST(ImageEncoding, ManyColouredLevelAsAPalette) {
    auto shaped = shapedGame(1);
    const ViewGame& game = shaped->game;
    // A copy, so that the planes can be overwritten while the game keeps its own level.
    ViewLevel level = game.levels[0];
    for (size_t i = 0; i < level.mapPlane.size(); i++) {
        level.mapPlane[i] = static_cast<uint16_t>(i * 7 % 700);
        level.objectPlane[i] = static_cast<uint16_t>(i * 13 % 700);
    }
    Drawing drawing;
    drawing.cellSize = 16;
    drawing.legend = true;
    Image image = drawLevel(game, level, drawing);
    size_t colours = colourCount(image);
    std::cout << "colours on the many-coloured level: " << colours << "\n";
    // The lower bound shows that the drawing really is rich in colours. The upper one is the most
    // a PNG palette can hold; above it the image would be written as RGB and the check for type 3
    // would fail.
    ASSERT_GT(colours, 40u);
    ASSERT_LE(colours, 256u) << "the level no longer fits a palette: make it one that does";
    expectDecodesAsDrawn(image, 3);
}

// Up to 256 colours a palette, past that RGB; both decode to the pixels.
TEST(ImageEncoding, PaletteUpTo256ColoursThenRgb) {
    struct Case {
        int width, height, colours, colourType;
    };
    // 256 and 257 stand on either side of the palette's limit. The 40 x 30 images have 1200
    // pixels: in one 256 colours come round again and again, in the other no two pixels are alike.
    const Case cases[] = {
        {1, 1, 1, 3}, {256, 1, 256, 3}, {257, 1, 257, 2}, {40, 30, 256, 3}, {40, 30, 1200, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", " +
                     std::to_string(c.colours) + " colours");
        Image image;
        image.width = c.width;
        image.height = c.height;
        for (int i = 0; i < c.width * c.height; i++) {
            // Scattered, so that rows and neighbours differ in every channel.
            uint32_t colour = static_cast<uint32_t>(i % c.colours) * 2654435761u >> 8;
            // The product wraps at 32 bits and its upper 24 become the colour. Pixel 1 gives
            // 0x9E3779B1, so its bytes are 9E, 37 and 79.
            image.pixels.push_back(static_cast<uint8_t>(colour >> 16));
            image.pixels.push_back(static_cast<uint8_t>(colour >> 8));
            image.pixels.push_back(static_cast<uint8_t>(colour));
        }
        // Dropping the low 8 bits could make two of the colours equal, so the count is confirmed
        // before the colour type is judged by it.
        ASSERT_EQ(colourCount(image), static_cast<size_t>(c.colours));
        expectDecodesAsDrawn(image, c.colourType);
    }
    std::string bytes;
    EXPECT_FALSE(encodePng(Image{}, bytes)) << "no PNG has no pixels";
}

}  // namespace
