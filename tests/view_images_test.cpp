// view_images_test.cpp: the PNG images of planscan-view, decoded again and
// checked pixel by pixel at the marked cells of a level shaped like the
// game's: colours, markers, symbols, title and legend.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "pngdecode.h"
#include "view.h"
#include "viewgame.h"

namespace {

uint32_t objectColour(const ViewGame& game, uint16_t value) {
    return groupColour(game, Plane::Objects, game.tables->objectValueGroups[value]);
}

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
    for (int cellSize : {4, 8, 13}) {
        Decoded image = decodedPng(planOnly(game, game.levels[0], cellSize));
        ASSERT_EQ(image.width, 64 * cellSize);
        ASSERT_EQ(image.height, 64 * cellSize);
        for (const Case& c : cases) {
            const ShapedMark& mark = markOf(level, c.mark);
            SCOPED_TRACE(std::string(c.mark) + " at cell size " + std::to_string(cellSize));
            ASSERT_GE(mark.x, 0);
            int left = mark.x * cellSize;
            int top = mark.y * cellSize;
            uint32_t map = mapValueColour(game, mark.mapValue);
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
    std::vector<int> groups;
    for (size_t i = 0; i < level.level.mapPlane.size(); i++) {
        groups.push_back(tables.mapValueGroups[level.level.mapPlane[i]]);
        uint16_t object = level.level.objectPlane[i];
        if (markerShown(markerOf(game, object).kind, MarkerChoice{}))
            groups.push_back(1000 + (object < valueCount ? tables.objectValueGroups[object] : 999));
    }
    std::sort(groups.begin(), groups.end());
    int lines = static_cast<int>(std::unique(groups.begin(), groups.end()) - groups.begin());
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

// The title strip names the game, the episode, the level and its name in
// ink rows above the plan, on one line where it fits the plan and on two
// where it does not; the plan starts below it. Below titleCellSize there is
// none: a thumbnail is as wide as its plan.
TEST(Images, TitleAboveThePlan) {
    auto shaped = shapedGame(1);
    ViewGame& game = shaped->game;
    const ViewLevel& level = game.levels[0];
    const std::string longTitle =
        "Blake Stone: Aliens of Gold, the shareware release as a wiki author names it, with "
        "the folder it came from";
    struct Case {
        int cellSize;
        std::string title;
        int lines;
    };
    const Case cases[] = {
        {1, "shaped", 0},  {2, "shaped", 0},  {3, "shaped", 1},
        {8, "shaped", 1},  {8, longTitle, 2},  // wider than the plan on one line
        {24, "shaped", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cellSize);
        SCOPED_TRACE(c.title);
        game.title = c.title;
        Drawing titledDrawing;
        titledDrawing.cellSize = c.cellSize;
        Decoded titled = decodedPng(drawLevel(game, level, titledDrawing));
        Drawing untitled = titledDrawing;
        untitled.title = false;
        Decoded plan = decodedPng(drawLevel(game, level, untitled));
        int scale = c.cellSize >= 24 ? 2 : 1;
        int top = titleHeight(game, level, titledDrawing);
        EXPECT_EQ(top, c.lines == 0 ? 0 : (4 + 11 * c.lines) * scale);
        EXPECT_EQ(titleHeight(game, level, untitled), 0);
        ASSERT_EQ(titled.height, plan.height + top);
        if (c.lines == 0) {
            EXPECT_EQ(titled.width, static_cast<int>(level.width) * c.cellSize);
            continue;
        }
        // Rows of ink: the letters, and no colour of the plan among them.
        int inkRows = 0;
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
            inkRows += ink;
        }
        EXPECT_GE(inkRows, 5 * c.lines * scale) << "letters stand in the strip";
        // "Episode 1, level 0: Floor" in the easy font is about 140 pixels.
        EXPECT_GT(inkRight, 100 * scale);
        EXPECT_GE(titled.width, inkRight + 1);
        if (c.lines == 1) {
            EXPECT_EQ(titled.width, plan.width) << "one line stays within the plan";
        }
        for (int y = 0; y < plan.height; y += 3)
            for (int x = 0; x < plan.width; x += 3)
                ASSERT_EQ(titled.at(x, y + top), plan.at(x, y)) << x << "," << y;
    }
}

// An Image drawn into again, larger or smaller, with or without the strips
// and the reach, holds what a fresh one does.
TEST(Images, DrawnOverAnEarlierImageAsIfFresh) {
    auto shaped = shapedGame(1);
    const ViewGame& game = shaped->game;
    const ViewLevel& level = game.levels[0];
    const std::vector<std::string> reach(level.height, std::string(level.width, 'u'));
    struct Case {
        int cellSize;
        bool legend, rulers, title, reach;
    };
    const Case cases[] = {
        {8, false, false, true, false}, {13, true, true, true, true},
        {2, false, false, true, false}, {3, true, false, false, true},
        {1, false, true, true, false},  {6, false, false, false, false},
    };
    Image kept;
    for (const Case& c : cases) {
        SCOPED_TRACE("cell size " + std::to_string(c.cellSize));
        Drawing drawing;
        drawing.cellSize = c.cellSize;
        drawing.legend = c.legend;
        drawing.rulers = c.rulers;
        drawing.title = c.title;
        drawing.reachRows = c.reach ? &reach : nullptr;
        drawLevel(game, level, drawing, kept);
        Image fresh = drawLevel(game, level, drawing);
        EXPECT_EQ(kept.width, fresh.width);
        EXPECT_EQ(kept.height, fresh.height);
        EXPECT_TRUE(kept.pixels == fresh.pixels) << "pixels left from the image before";
    }
}

// A level whose planes hold fewer cells than its size says is drawn as far
// as both reach, the rest left white, never read past its planes' end.
TEST(Images, ShortPlanesDrawnAsFarAsTheyReach) {
    auto shaped = shapedGame(1);
    const ViewGame& game = shaped->game;
    ViewLevel level = game.levels[0];
    level.objectPlane = level.objectPlane.first(level.width * 10 + 3);
    level.mapPlane = level.mapPlane.first(level.width * 20);
    Decoded image = decodedPng(planOnly(game, level, 4));
    Decoded full = decodedPng(planOnly(game, game.levels[0], 4));
    ASSERT_EQ(image.height, full.height);
    EXPECT_EQ(image.at(5, 9 * 4 + 1), full.at(5, 9 * 4 + 1)) << "the rows both planes hold";
    for (int y = 10 * 4; y < image.height; y += 7)
        for (int x = 0; x < image.width; x += 5)
            ASSERT_EQ(image.at(x, y), 0xFFFFFFu) << x << "," << y;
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
    auto inkIn = [&](int cellSize, bool symbols, const char* what) {
        const Decoded& image = drawn.at({cellSize, symbols});
        const ShapedMark& mark = markOf(level, what);
        Marker marker = markerOf(game, mark.objectValue);
        Drawing drawing;
        drawing.cellSize = cellSize;
        int top = titleHeight(game, game.levels[0], drawing);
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
        EXPECT_GT(inkIn(64, true, what), 4 * inkIn(16, true, what)) << "letters grow with the cell";
    }
}

}  // namespace
