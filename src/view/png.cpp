// png.cpp: a level as an image. The cells in their map group's colour, the
// object markers over them with the geometry the page uses (page.js,
// drawMarker), and on request a legend strip below, lettered with the
// stb_easy_font quads. Encoded by stb_image_write.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wcast-qual"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "view.h"

namespace {

// ---------------------------------------------------------------- constants

constexpr int legendRow = 14;     // pixels a legend line takes
constexpr int legendMargin = 4;   // pixels around the legend's text
constexpr int legendSwatch = 10;  // pixels of a legend row's colour square
constexpr uint32_t legendInk = 0x1D2330;
constexpr uint32_t legendPaper = 0xFFFFFF;

// ---------------------------------------------------------------- pixels

void setPixel(Image& image, int x, int y, uint32_t colour) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return;
    uint8_t* pixel = &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                    static_cast<size_t>(x)) *
                                   3];
    pixel[0] = static_cast<uint8_t>(colour >> 16);
    pixel[1] = static_cast<uint8_t>(colour >> 8);
    pixel[2] = static_cast<uint8_t>(colour);
}

void fillRect(Image& image, int x, int y, int width, int height, uint32_t colour) {
    for (int row = y; row < y + height; row++)
        for (int column = x; column < x + width; column++)
            setPixel(image, column, row, colour);
}

// A disc of the given radius about (centreX, centreY), in pixel units: the
// pixels whose centres lie inside it.
void fillDisc(Image& image, int x, int y, int size, double radius, uint32_t colour) {
    double centre = size / 2.0;
    for (int row = 0; row < size; row++) {
        for (int column = 0; column < size; column++) {
            double dx = column + 0.5 - centre;
            double dy = row + 0.5 - centre;
            if (dx * dx + dy * dy <= radius * radius)
                setPixel(image, x + column, y + row, colour);
        }
    }
}

// The marker geometry of page.js: items fill the cell but for an inset of
// max(1, s / 6), enemies are a disc in the same square, trivial objects and
// codes a square inset by max(1, s / 3); from 6 pixels on, items and enemies
// get a one-pixel outline.
void drawMarker(Image& image, const Marker& marker, int x, int y, int s) {
    int inset = std::max(1, s / 6);
    bool outline = s >= 6;
    if (marker.kind == MarkerKind::Trivial || marker.kind == MarkerKind::Code) {
        int small = std::max(1, s / 3);
        fillRect(image, x + small, y + small, s - 2 * small, s - 2 * small, marker.colour);
    } else if (marker.kind == MarkerKind::Enemy) {
        double radius = s / 2.0 - inset;
        if (outline) {
            fillDisc(image, x, y, s, radius, outlineColour);
            fillDisc(image, x, y, s, radius - 1, marker.colour);
        } else {
            fillDisc(image, x, y, s, radius, marker.colour);
        }
    } else if (outline) {
        fillRect(image, x + inset, y + inset, s - 2 * inset, s - 2 * inset, outlineColour);
        fillRect(image, x + inset + 1, y + inset + 1, s - 2 * inset - 2, s - 2 * inset - 2,
                 marker.colour);
    } else {
        fillRect(image, x + inset, y + inset, s - 2 * inset, s - 2 * inset, marker.colour);
    }
}

// ---------------------------------------------------------------- legend

struct LegendLine {
    uint32_t colour;
    MarkerKind kind;  // None for a map group
    std::string text;
};

// Text in the easy font's 7-pixel-high capitals and digits; characters it
// lacks (beyond ASCII) are left out.
void drawText(Image& image, int x, int y, const std::string& text, uint32_t colour) {
    std::string ascii;
    for (char c : text)
        if (c >= 32 && c < 127)
            ascii.push_back(c);
    static char buffer[65536];
    int quads = stb_easy_font_print(0, 0, ascii.data(), nullptr, buffer, sizeof buffer);
    for (int q = 0; q < quads; q++) {
        float corners[4][2];
        for (int v = 0; v < 4; v++)
            std::memcpy(corners[v], buffer + (q * 4 + v) * 16, sizeof corners[v]);
        int left = x + static_cast<int>(corners[0][0]);
        int top = y + static_cast<int>(corners[0][1]);
        int right = x + static_cast<int>(corners[2][0]);
        int bottom = y + static_cast<int>(corners[2][1]);
        fillRect(image, left, top, right - left, bottom - top, colour);
    }
}

std::string countText(int cells) {
    char text[16];
    std::snprintf(text, sizeof text, "%5d", cells);
    return text;
}

std::vector<LegendLine> legendLines(const ViewGame& game, const ViewLevel& level,
                                    const MarkerChoice& choice) {
    const SymbolTables& tables = *game.tables;
    std::map<int, int> mapCells;  // group (or valueCount for above 1ff) -> cells
    std::map<int, int> objectCells;
    for (size_t i = 0; i < level.mapPlane.size(); i++) {
        uint16_t value = level.mapPlane[i];
        mapCells[value < valueCount ? tables.mapValueGroups[value] : valueCount]++;
        uint16_t object = level.objectPlane[i];
        if (markerShown(markerOf(tables, object).kind, choice))
            objectCells[object < valueCount ? tables.objectValueGroups[object] : valueCount]++;
    }
    std::vector<LegendLine> lines;
    auto add = [&](Plane plane, const std::map<int, int>& cells) {
        const GroupRecord* groups = plane == Plane::Map ? tables.mapGroups : tables.objectGroups;
        for (const auto& [group, count] : cells) {
            LegendLine line{};
            if (group == valueCount) {
                line.colour = plane == Plane::Map ? unknownColour : codeColour;
                line.kind = plane == Plane::Map ? MarkerKind::None : MarkerKind::Code;
                line.text = countText(count) + "  values above 1ff";
            } else {
                const GroupRecord& record = groups[group];
                line.colour = groupColour(plane, group, record);
                line.kind = plane == Plane::Map          ? MarkerKind::None
                            : record.type == enemyType   ? MarkerKind::Enemy
                            : record.type == trivialType ? MarkerKind::Trivial
                                                         : MarkerKind::Item;
                line.text = countText(count) + "  " + std::string(1, record.symbol) + "  " +
                            record.description;
            }
            lines.push_back(line);
        }
    };
    add(Plane::Map, mapCells);
    add(Plane::Objects, objectCells);
    return lines;
}

void drawLegend(Image& image, int top, const std::vector<LegendLine>& lines) {
    fillRect(image, 0, top, image.width, image.height - top, legendPaper);
    int y = top + legendMargin;
    for (const LegendLine& line : lines) {
        int x = legendMargin;
        if (line.kind == MarkerKind::None) {
            fillRect(image, x, y, legendSwatch, legendSwatch, outlineColour);
            fillRect(image, x + 1, y + 1, legendSwatch - 2, legendSwatch - 2, line.colour);
        } else {
            fillRect(image, x, y, legendSwatch, legendSwatch, backgroundColour);
            drawMarker(image, {line.kind, line.colour}, x, y, legendSwatch);
        }
        drawText(image, x + legendSwatch + legendMargin, y + 1, line.text, legendInk);
        y += legendRow;
    }
}

void appendBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::string*>(context);
    bytes->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

// ---------------------------------------------------------------- operations

Image drawLevel(const ViewGame& game, const ViewLevel& level, int cellSize, bool legend) {
    const SymbolTables& tables = *game.tables;
    const MarkerChoice choice;
    std::vector<LegendLine> lines;
    if (legend)
        lines = legendLines(game, level, choice);
    Image image;
    int planWidth = static_cast<int>(level.width) * cellSize;
    int planHeight = static_cast<int>(level.height) * cellSize;
    int legendHeight = legend ? 2 * legendMargin + legendRow * static_cast<int>(lines.size()) : 0;
    image.width = std::max(planWidth, legend ? 320 : 1);
    image.height = std::max(planHeight + legendHeight, 1);
    image.pixels.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3,
                        0xFF);

    for (size_t i = 0; i < level.mapPlane.size(); i++) {
        int x = static_cast<int>(i % level.width) * cellSize;
        int y = static_cast<int>(i / level.width) * cellSize;
        fillRect(image, x, y, cellSize, cellSize, mapValueColour(tables, level.mapPlane[i]));
        Marker marker = markerOf(tables, level.objectPlane[i]);
        if (markerShown(marker.kind, choice))
            drawMarker(image, marker, x, y, cellSize);
    }
    if (legend)
        drawLegend(image, planHeight, lines);
    return image;
}

bool encodePng(const Image& image, std::string& bytes) {
    bytes.clear();
    int stride = image.width * 3;
    return stbi_write_png_to_func(appendBytes, &bytes, image.width, image.height, 3,
                                  image.pixels.data(), stride) != 0;
}

std::string pngName(const ViewLevel& level) {
    char name[32];
    std::snprintf(name, sizeof name, "e%dl%02d.png", level.episode, level.level);
    return name;
}
