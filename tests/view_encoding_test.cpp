// view_encoding_test.cpp: planscan-view's encodings. The plane code of the
// page, read back by the tests' decoder, and the PNG files, decoded again.
#include <gtest/gtest.h>

#include <cstdlib>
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
    const std::string twoCells = encodePlane(std::vector<uint16_t>{3, 4});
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

// An image of that many colours, scattered so that rows and neighbours
// differ in every channel.
Image scatteredImage(int width, int height, int colours) {
    Image image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; i++) {
        uint32_t colour = static_cast<uint32_t>(i % colours) * 2654435761u >> 8;
        image.pixels.push_back(static_cast<uint8_t>(colour >> 16));
        image.pixels.push_back(static_cast<uint8_t>(colour >> 8));
        image.pixels.push_back(static_cast<uint8_t>(colour));
    }
    return image;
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
        Image image = scatteredImage(c.width, c.height, c.colours);
        ASSERT_EQ(colourCount(image), static_cast<size_t>(c.colours));
        expectDecodesAsDrawn(image, c.colourType);
    }
    std::string bytes;
    EXPECT_FALSE(encodePng(Image{}, bytes)) << "no PNG has no pixels";
}

// The IDAT chunks' data of a PNG file, joined: its zlib stream.
std::string zlibStreamOf(const std::string& bytes) {
    std::string stream;
    auto word = [&](size_t at) {
        return static_cast<size_t>(static_cast<uint8_t>(bytes[at])) << 24 |
               static_cast<size_t>(static_cast<uint8_t>(bytes[at + 1])) << 16 |
               static_cast<size_t>(static_cast<uint8_t>(bytes[at + 2])) << 8 |
               static_cast<uint8_t>(bytes[at + 3]);
    };
    for (size_t at = 8; at + 12 <= bytes.size(); at += 12 + word(at))
        if (bytes.compare(at + 4, 4, "IDAT") == 0)
            stream += bytes.substr(at + 8, word(at));
    return stream;
}

// Adler-32 by its definition, a byte at a time.
uint32_t plainAdler32(const std::string& data) {
    uint32_t a = 1, b = 0;
    for (char c : data) {
        a = (a + static_cast<uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// The stream is zlib's at its level (the header's level flags 1) and ends
// with the Adler-32 of every row, however many repeat the row above: the
// decoder of the other tests does not check the sum, which image viewers
// that do would refuse.
TEST(ImageEncoding, StreamEndsWithTheRowsAdler32) {
    auto shaped = shapedGame(1);
    Drawing drawing;
    drawing.cellSize = 7;
    drawing.legend = true;
    Image rgbRepeated = scatteredImage(300, 1, 300);
    rgbRepeated.height = 5;
    for (int copy = 1; copy < 5; copy++)
        rgbRepeated.pixels.insert(rgbRepeated.pixels.end(), rgbRepeated.pixels.begin(),
                                  rgbRepeated.pixels.begin() + 900);
    // Rows alike but for their last pixel, which changes from row to row.
    Image lastPixels = rgbRepeated;
    for (int y = 0; y < lastPixels.height; y++)
        lastPixels.pixels[static_cast<size_t>(y * 900 + 899)] = static_cast<uint8_t>(y % 3 * 7);
    const Image images[] = {
        drawLevel(shaped->game, shaped->game.levels[0], drawing),
        lastPixels,
        scatteredImage(40, 30, 200),
        scatteredImage(40, 30, 1200),
        rgbRepeated,
    };
    for (const Image& image : images) {
        SCOPED_TRACE(std::to_string(image.width) + " x " + std::to_string(image.height));
        std::string bytes;
        ASSERT_TRUE(encodePng(image, bytes));
        std::string stream = zlibStreamOf(bytes);
        ASSERT_GT(stream.size(), 6u);
        EXPECT_EQ(stream.substr(0, 2), "\x78\x5E");
        int size = 0;
        char* rows = stbi_zlib_decode_malloc(stream.data(), static_cast<int>(stream.size()), &size);
        ASSERT_NE(rows, nullptr);
        std::string inflated(rows, static_cast<size_t>(size));
        std::free(rows);
        const int bytesAPixel = pngColourType(bytes) == 3 ? 1 : 3;
        EXPECT_EQ(inflated.size(),
                  static_cast<size_t>((image.width * bytesAPixel + 1) * image.height));
        uint32_t stored = 0;
        for (size_t i = stream.size() - 4; i < stream.size(); i++)
            stored = stored << 8 | static_cast<uint8_t>(stream[i]);
        EXPECT_EQ(stored, plainAdler32(inflated));
    }
}

// The work kept from image to image (larger, smaller, RGB after a palette
// and back, a failure between) leaves no trace: each file is the one a
// fresh encoder writes.
TEST(ImageEncoding, KeptWorkWritesWhatFreshWorkDoes) {
    auto shaped = shapedGame(1);
    Drawing drawing;
    drawing.cellSize = 5;
    drawing.legend = true;
    const std::vector<Image> images = {
        drawLevel(shaped->game, shaped->game.levels[0], drawing),
        scatteredImage(40, 30, 1200),
        scatteredImage(1, 1, 1),
        Image{},
        scatteredImage(257, 3, 200),
        scatteredImage(300, 2, 600),
    };
    PngWork work;
    for (int pass = 0; pass < 2; pass++)
        for (size_t n = 0; n < images.size(); n++) {
            const Image& image = images[pass == 0 ? n : images.size() - 1 - n];
            SCOPED_TRACE(std::to_string(image.width) + " x " + std::to_string(image.height));
            std::string fresh;
            std::string kept;
            bool encoded = encodePng(image, fresh);
            EXPECT_EQ(encodePng(image, kept, work), encoded);
            EXPECT_TRUE(kept == fresh) << "the bytes differ from a fresh encoder's";
        }
}

}  // namespace
