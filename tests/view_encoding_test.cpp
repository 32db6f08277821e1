// view_encoding_test.cpp: planscan-view's encodings. The plane code of the
// page, read back by the tests' decoder, and the PNG files, decoded again.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "planedecode.h"
#include "pngdecode.h"
#include "view.h"
#include "viewgame.h"

namespace {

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
        {"one cell of three bytes", {0xFFFF}},
        {"three-byte values, each alone", {0xFFFF, 0x4000, 0xFFFF}},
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

// ---------------------------------------------------------------- image encoding

// The colour type the PNG's header names: 3 a palette, 2 RGB.
int pngColourType(const std::string& bytes) {
    return bytes.size() > 25 ? static_cast<uint8_t>(bytes[25]) : -1;
}

void expectDecodesAsDrawn(const Image& image, int colourType) {
    std::string bytes;
    ASSERT_TRUE(encodePng(image, bytes));
    EXPECT_EQ(pngColourType(bytes), colourType);
    Decoded decoded = decodedPng(image);
    ASSERT_EQ(decoded.width, image.width);
    ASSERT_EQ(decoded.height, image.height);
    EXPECT_TRUE(decoded.pixels == image.pixels) << "the decoded pixels differ from the drawing";
}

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
    ASSERT_GT(colours, 40u);
    ASSERT_LE(colours, 256u) << "the level no longer fits a palette: make it one that does";
    expectDecodesAsDrawn(image, 3);
}

// Up to 256 colours a palette, past that RGB; both decode to the pixels.
TEST(ImageEncoding, PaletteUpTo256ColoursThenRgb) {
    struct Case {
        int width, height, colours, colourType;
    };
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
            image.pixels.push_back(static_cast<uint8_t>(colour >> 16));
            image.pixels.push_back(static_cast<uint8_t>(colour >> 8));
            image.pixels.push_back(static_cast<uint8_t>(colour));
        }
        ASSERT_EQ(colourCount(image), static_cast<size_t>(c.colours));
        expectDecodesAsDrawn(image, c.colourType);
    }
    std::string bytes;
    EXPECT_FALSE(encodePng(Image{}, bytes)) << "no PNG has no pixels";
}

}  // namespace
