// draw.cpp: a level as an image. A title strip naming the episode and the
// level, the cells in their map group's colour, the object markers over them
// with the geometry the page uses (page.js, drawMarker), the group's symbol
// in its marker from symbolCellSize up, and on request a legend strip below
// in as many columns as the width holds. Text is stb_easy_font's bitmap
// glyphs (public domain or MIT, from libstb-dev), scaled by whole pixels.
#include "draw.h"

#include <algorithm>
#include <cmath>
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
#include <stb/stb_easy_font.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "style.h"

namespace {

// ---------------------------------------------------------------- constants

constexpr int legendMargin = 4;   // pixels around the legend's text
constexpr int legendSwatch = 10;  // pixels of a legend row's colour square
constexpr int legendRow = 14;     // pixels a legend line takes
constexpr int legendGap = 16;     // pixels between legend columns
constexpr int glyphHeight = 7;    // the easy font's capitals and digits
constexpr uint32_t legendInk = 0x1D2330;
constexpr uint32_t legendPaper = 0xFFFFFF;
constexpr int smallestLegendWidth = 320;

// ---------------------------------------------------------------- pixels

// The part of the rectangle inside the image is filled: its first row pixel
// by pixel, the rows below copied from it.
void fillRect(Image& image, int x, int y, int width, int height, uint32_t colour) {
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + width, image.width);
    const int bottom = std::min(y + height, image.height);
    if (left >= right || top >= bottom)
        return;
    const size_t stride = static_cast<size_t>(image.width) * 3;
    const size_t bytes = static_cast<size_t>(right - left) * 3;
    uint8_t* first =
        &image.pixels[static_cast<size_t>(top) * stride + static_cast<size_t>(left) * 3];
    const uint8_t red = static_cast<uint8_t>(colour >> 16);
    const uint8_t green = static_cast<uint8_t>(colour >> 8);
    const uint8_t blue = static_cast<uint8_t>(colour);
    for (size_t i = 0; i < bytes; i += 3) {
        first[i] = red;
        first[i + 1] = green;
        first[i + 2] = blue;
    }
    for (int row = top + 1; row < bottom; row++)
        std::memcpy(first + static_cast<size_t>(row - top) * stride, first, bytes);
}

// Copies the run of width pixels at (x, y) to the height - 1 rows below it,
// all inside the image.
void copyRowDown(Image& image, int x, int y, int width, int height) {
    const size_t stride = static_cast<size_t>(image.width) * 3;
    uint8_t* from = &image.pixels[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3];
    for (int row = 1; row < height; row++)
        std::memcpy(from + static_cast<size_t>(row) * stride, from, static_cast<size_t>(width) * 3);
}

// A disc or a diamond of the given radius in the square of size pixels at
// (x, y): in each row the run of pixels whose centres lie inside it. page.js
// fills the same runs with the same arithmetic.
void fillRound(Image& image, int x, int y, int size, double radius, bool diamond, uint32_t colour) {
    double centre = size / 2.0;
    radius = std::max(radius, 0.5);
    for (int row = 0; row < size; row++) {
        double dy = row + 0.5 - centre;
        double half = diamond ? radius - std::fabs(dy) : radius * radius - dy * dy;
        if (half < 0)
            continue;
        if (!diamond)
            half = std::sqrt(half);
        int first = std::max(0, static_cast<int>(std::ceil(centre - half - 0.5)));
        int last = std::min(size - 1, static_cast<int>(std::floor(centre + half - 0.5)));
        if (last >= first)
            fillRect(image, x + first, y + row, last - first + 1, 1, colour);
    }
}

// ---------------------------------------------------------------- text

struct Quad {
    int left, top, right, bottom;
};

// The easy font's quads of a line of text at (0, 0); characters it lacks
// (beyond ASCII) are left out.
std::vector<Quad> glyphQuads(const std::string& text) {
    std::string ascii;
    for (char c : text)
        if (c >= 32 && c < 127)
            ascii.push_back(c);
    static char buffer[65536];
    int count = stb_easy_font_print(0, 0, ascii.data(), nullptr, buffer, sizeof buffer);
    std::vector<Quad> quads;
    for (int q = 0; q < count; q++) {
        float corners[4][2];
        for (int v = 0; v < 4; v++)
            std::memcpy(corners[v], buffer + (q * 4 + v) * 16, sizeof corners[v]);
        quads.push_back({static_cast<int>(corners[0][0]), static_cast<int>(corners[0][1]),
                         static_cast<int>(corners[2][0]), static_cast<int>(corners[2][1])});
    }
    return quads;
}

int textWidth(const std::string& text, int scale) {
    int right = 0;
    for (const Quad& quad : glyphQuads(text))
        right = std::max(right, quad.right);
    return right * scale;
}

void drawText(Image& image, int x, int y, const std::string& text, uint32_t colour, int scale = 1) {
    for (const Quad& q : glyphQuads(text))
        fillRect(image, x + q.left * scale, y + q.top * scale, (q.right - q.left) * scale,
                 (q.bottom - q.top) * scale, colour);
}

// A symbol centred in a cell of size s at (x, y), by the box its quads fill.
void drawSymbol(Image& image, char symbol, int x, int y, int s, uint32_t colour) {
    std::vector<Quad> quads = glyphQuads(std::string(1, symbol));
    if (quads.empty())
        return;
    Quad box = quads[0];
    for (const Quad& q : quads)
        box = {std::min(box.left, q.left), std::min(box.top, q.top), std::max(box.right, q.right),
               std::max(box.bottom, q.bottom)};
    int scale = std::max(1, s / 16);
    int left = x + (s - (box.right - box.left) * scale) / 2 - box.left * scale;
    int top = y + (s - (box.bottom - box.top) * scale) / 2 - box.top * scale;
    for (const Quad& q : quads)
        fillRect(image, left + q.left * scale, top + q.top * scale, (q.right - q.left) * scale,
                 (q.bottom - q.top) * scale, colour);
}

int titleScale(int cellSize) {
    return cellSize >= 24 ? 2 : 1;
}

// ---------------------------------------------------------------- markers

// The marker geometry of page.js: squares fill the cell but for an inset of
// max(1, s / 6), discs and diamonds stand in the same square, small squares
// are inset by max(1, s / 3); from 6 pixels on, all but the small ones get a
// one-pixel outline.
void drawMarker(Image& image, const Marker& marker, int x, int y, int s) {
    int inset = std::max(1, s / 6);
    bool outline = s >= 6;
    switch (marker.shape) {
    case MarkerShape::Small: {
        int small = std::max(1, s / 3);
        fillRect(image, x + small, y + small, s - 2 * small, s - 2 * small, marker.colour);
        return;
    }
    case MarkerShape::Disc:
    case MarkerShape::Diamond: {
        bool diamond = marker.shape == MarkerShape::Diamond;
        double radius = s / 2.0 - inset;
        if (outline)
            fillRound(image, x, y, s, radius, diamond, outlineColour);
        fillRound(image, x, y, s, outline ? radius - 1 : radius, diamond, marker.colour);
        return;
    }
    case MarkerShape::Square:
        if (outline) {
            fillRect(image, x + inset, y + inset, s - 2 * inset, s - 2 * inset, outlineColour);
            fillRect(image, x + inset + 1, y + inset + 1, s - 2 * inset - 2, s - 2 * inset - 2,
                     marker.colour);
        } else {
            fillRect(image, x + inset, y + inset, s - 2 * inset, s - 2 * inset, marker.colour);
        }
        return;
    }
}

// ---------------------------------------------------------------- legend

struct LegendLine {
    uint32_t colour;
    bool cell;  // a map group: a filled square; else the marker
    Marker marker;
    std::string text;
};

// A count right-aligned in digits places: a legend's counts line up, as
// wide as its largest needs.
std::string countText(int cells, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "%*d", digits, cells);
    return text;
}

int digitsOf(int number) {
    int digits = 1;
    for (; number >= 10; number /= 10)
        digits++;
    return digits;
}

// The legend line a value counts in: its group's, or past every group the
// one line of all values above 1ff (which share valueSlot's last slot).
constexpr int aboveGroups = groupCount;

int legendKey(const uint16_t* valueGroups, uint16_t value) {
    size_t slot = valueSlot(value);
    return slot < valueCount ? valueGroups[slot] : aboveGroups;
}

std::vector<LegendLine> legendLines(const ViewGame& game, const ViewLevel& level,
                                    const MarkerChoice& choice) {
    const SymbolTables& tables = *game.tables;
    std::map<int, int> mapCells;  // legendKey -> cells
    std::map<int, int> objectCells;
    for (size_t i = 0; i < level.mapPlane.size(); i++) {
        mapCells[legendKey(tables.mapValueGroups, level.mapPlane[i])]++;
        uint16_t object = level.objectPlane[i];
        if (markerShown(markerOf(game, object).kind, choice))
            objectCells[legendKey(tables.objectValueGroups, object)]++;
    }
    int largest = 0;
    for (const std::map<int, int>* cells : {&mapCells, &objectCells})
        for (const auto& [group, count] : *cells)
            largest = std::max(largest, count);
    const int digits = digitsOf(largest);
    std::vector<LegendLine> lines;
    for (const auto& [group, count] : mapCells) {
        if (group == aboveGroups) {
            lines.push_back(
                {unknownColour, true, {}, countText(count, digits) + "   values above 1ff"});
            continue;
        }
        const GroupRecord& record = tables.mapGroups[group];
        lines.push_back({groupColour(game, Plane::Map, group),
                         true,
                         {},
                         countText(count, digits) + " " + std::string(1, record.symbol) + " " +
                             record.description});
    }
    for (const auto& [group, count] : objectCells) {
        if (group == aboveGroups) {
            lines.push_back(
                {codeMarker.colour, false, codeMarker, countText(count, digits) + "   data words"});
            continue;
        }
        const GroupRecord& record = tables.objectGroups[group];
        Marker marker = groupMarker(game, group);
        lines.push_back({marker.colour, false, marker,
                         countText(count, digits) + " " + std::string(1, record.symbol) + " " +
                             record.description});
    }
    return lines;
}

// Where the legend's columns start, column after column, each as tall as
// the first and as wide as its own widest line: the most columns whose
// lines fit in the image's width.
struct LegendLayout {
    int rows = 0;
    std::vector<int> columnLeft;
};

// A legend of more lines than this takes two columns at least, the image
// widened for them where its plan is narrower: one column of many lines
// would make an image several times as tall as its plan.
constexpr size_t oneColumnLines = 12;

LegendLayout legendLayout(int imageWidth, const std::vector<LegendLine>& lines, int& right) {
    const int count = static_cast<int>(lines.size());
    std::vector<int> widths;
    for (const LegendLine& line : lines)
        widths.push_back(legendSwatch + legendMargin + textWidth(line.text, 1));
    for (int columns = std::max(count, 1); columns >= 1; columns--) {
        LegendLayout layout;
        layout.rows = (count + columns - 1) / columns;
        if (columns > 1 && (columns - 1) * layout.rows >= count)
            continue;  // as many rows as one column fewer: that one is wider apart
        int x = legendMargin;
        right = 0;
        for (int first = 0; first < count; first += layout.rows) {
            layout.columnLeft.push_back(x);
            int widest = 0;
            for (int i = first; i < std::min(count, first + layout.rows); i++)
                widest = std::max(widest, widths[static_cast<size_t>(i)]);
            right = x + widest;
            x = right + legendGap;
        }
        const int least = lines.size() > oneColumnLines ? 2 : 1;
        if (right + legendMargin <= imageWidth || columns <= least)
            return layout;
    }
    return {};
}

LegendLayout legendLayout(int imageWidth, const std::vector<LegendLine>& lines) {
    int right = 0;
    return legendLayout(imageWidth, lines, right);
}

// The width an image needs for its legend: at least two columns of a long one.
int legendWidth(int imageWidth, const std::vector<LegendLine>& lines) {
    int right = 0;
    legendLayout(imageWidth, lines, right);
    return std::max(imageWidth, right + legendMargin);
}

int legendHeight(int imageWidth, const std::vector<LegendLine>& lines) {
    return 2 * legendMargin + legendRow * legendLayout(imageWidth, lines).rows;
}

void drawLegend(Image& image, int top, const std::vector<LegendLine>& lines) {
    fillRect(image, 0, top, image.width, image.height - top, legendPaper);
    LegendLayout layout = legendLayout(image.width, lines);
    for (size_t i = 0; i < lines.size(); i++) {
        const LegendLine& line = lines[i];
        int x = layout.columnLeft[i / static_cast<size_t>(layout.rows)];
        int y = top + legendMargin + static_cast<int>(i) % layout.rows * legendRow;
        if (line.cell) {
            fillRect(image, x, y, legendSwatch, legendSwatch, outlineColour);
            fillRect(image, x + 1, y + 1, legendSwatch - 2, legendSwatch - 2, line.colour);
        } else {
            fillRect(image, x, y, legendSwatch, legendSwatch, backgroundColour);
            drawMarker(image, line.marker, x, y, legendSwatch);
        }
        drawText(image, x + legendSwatch + legendMargin, y + 1, line.text, legendInk);
    }
}

// ---------------------------------------------------------------- title and rulers

// Where the level is, what kind of level it is and its name: "Episode 2,
// level 9 (boss level): Wolf2 Boss"; a game of one episode (Planet Strike,
// Spear of Destiny) names no episode: "Level 5 (boss level): Tunnels 5".
std::string levelText(const ViewGame& game, const ViewLevel& level) {
    std::string text = levelPlace(game, level);
    if (!level.kind.empty())
        text += " (" + level.kind + ")";
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text + ": " + level.name;
}

int planWidthOf(const ViewLevel& level, const Drawing& drawing) {
    return static_cast<int>(level.width) * drawing.cellSize;
}

// The title's lines: one, or the game's title and the level on two where
// one is wider than the plan and its rulers.
std::vector<std::string> titleLines(const ViewGame& game, const ViewLevel& level,
                                    const Drawing& drawing) {
    if (!drawing.title || drawing.cellSize < titleCellSize)
        return {};
    std::string level1 = levelText(game, level);
    if (game.title.empty())
        return {level1};
    std::string one =
        game.title + ", " + static_cast<char>(level1[0] - 'A' + 'a') + level1.substr(1);
    int scale = titleScale(drawing.cellSize);
    if (textWidth(one, scale) + 2 * legendMargin * scale <=
        planWidthOf(level, drawing) + rulerWidth(level, drawing))
        return {one};
    return {game.title, level1};
}

int titleLineHeight(int scale) {
    return (glyphHeight + legendMargin) * scale;
}

// The hexadecimal digits of the largest column or row number, at least 2.
int rulerDigits(const ViewLevel& level) {
    unsigned largest = std::max(level.width, level.height);
    int digits = 2;
    for (unsigned limit = 0x100; largest > limit && digits < 8; limit <<= 4)
        digits++;
    return digits;
}

// The widest a ruler's number of that many digits can be.
int rulerLabelWidth(int digits, int scale) {
    int widest = 0;
    for (char digit : std::string("0123456789abcdef"))
        widest = std::max(widest, textWidth(std::string(1, digit), scale));
    return digits * (widest + scale);
}

// Every step-th number along a ruler, the step the smallest power of 2 at
// which a label of size pixels fits between two.
int rulerStep(int cellSize, int size) {
    int step = 1;
    while (step * cellSize < size && step < 4096)
        step *= 2;
    return step;
}

std::string hexText(unsigned number, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", digits, number);
    return text;
}

void drawRulers(Image& image, const ViewLevel& level, const Drawing& drawing, int left, int top) {
    const int s = drawing.cellSize;
    const int scale = titleScale(s);
    const int digits = rulerDigits(level);
    const int labelWidth = rulerLabelWidth(digits, scale);
    const int labelHeight = glyphHeight * scale;
    const int above = top - rulerHeight(drawing);
    int columnStep = rulerStep(s, labelWidth + 2 * scale);
    for (unsigned column = 0; column < level.width; column += static_cast<unsigned>(columnStep)) {
        std::string label = hexText(column, digits);
        int x = left + static_cast<int>(column) * s;
        if (columnStep == 1)
            x += (s - textWidth(label, scale)) / 2;
        drawText(image, x, above + 2 * scale, label, legendInk, scale);
    }
    int rowStep = rulerStep(s, labelHeight + 2 * scale);
    for (unsigned row = 0; row < level.height; row += static_cast<unsigned>(rowStep)) {
        std::string label = hexText(row, digits);
        int y = top + static_cast<int>(row) * s;
        if (rowStep == 1)
            y += (s - labelHeight) / 2;
        drawText(image, left - 3 * scale - textWidth(label, scale), y, label, legendInk, scale);
    }
}

// The letter of a cell in a reach's rows; '#' where they do not reach.
char reachLetter(const std::vector<std::string>& rows, size_t column, size_t row) {
    return row < rows.size() && column < rows[row].size() ? rows[row][column] : '#';
}

// A cell's colour under the reach shading: half the shade of what reaches
// it, over the map colour; cells reached with nothing and walls unchanged.
uint32_t reachShade(uint32_t colour, char letter) {
    uint32_t shade = 0;
    switch (letter) {
    case 'k': shade = reachKeyColour; break;
    case 's': shade = reachSecretColour; break;
    case 'u': shade = reachNeverColour; break;
    default: return colour;
    }
    uint32_t mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        mixed |= ((((colour >> shift) & 0xFF) + ((shade >> shift) & 0xFF)) / 2) << shift;
    return mixed;
}

}  // namespace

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

// ---------------------------------------------------------------- operations

int rulerHeight(const Drawing& drawing) {
    return drawing.rulers ? (glyphHeight + 4) * titleScale(drawing.cellSize) : 0;
}

int rulerWidth(const ViewLevel& level, const Drawing& drawing) {
    if (!drawing.rulers)
        return 0;
    int scale = titleScale(drawing.cellSize);
    return rulerLabelWidth(rulerDigits(level), scale) + 4 * scale;
}

int titleHeight(const ViewGame& game, const ViewLevel& level, const Drawing& drawing) {
    size_t lines = titleLines(game, level, drawing).size();
    int scale = titleScale(drawing.cellSize);
    return lines == 0 ? 0 : legendMargin * scale + static_cast<int>(lines) * titleLineHeight(scale);
}

void drawLevel(const ViewGame& game, const ViewLevel& level, const Drawing& drawing, Image& image) {
    const MarkerChoice choice;
    const int s = drawing.cellSize;
    std::vector<LegendLine> lines;
    if (drawing.legend)
        lines = legendLines(game, level, choice);
    std::vector<std::string> title = titleLines(game, level, drawing);
    const int scale = titleScale(s);
    const int left = rulerWidth(level, drawing);
    const int top = titleHeight(game, level, drawing) + rulerHeight(drawing);
    const int planWidth = planWidthOf(level, drawing);
    const int planHeight = static_cast<int>(level.height) * s;
    image.width = std::max(left + planWidth, 1);
    for (const std::string& line : title)
        image.width = std::max(image.width, textWidth(line, scale) + 2 * legendMargin * scale);
    if (drawing.legend)
        image.width = legendWidth(std::max(image.width, smallestLegendWidth), lines);
    int below = drawing.legend ? legendHeight(image.width, lines) : 0;
    image.height = std::max(top + planHeight + below, 1);
    image.pixels.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3,
                        0xFF);
    for (size_t i = 0; i < title.size(); i++)
        drawText(image, legendMargin * scale,
                 legendMargin * scale + static_cast<int>(i) * titleLineHeight(scale), title[i],
                 legendInk, scale);
    if (drawing.rulers)
        drawRulers(image, level, drawing, left, top);

    bool symbols = drawing.symbols && s >= symbolCellSize;
    // Planes hold width x height cells; rows past shorter ones are left white.
    const size_t cells = std::min(level.mapPlane.size(), level.objectPlane.size());
    for (size_t row = 0; row < level.height && (row + 1) * level.width <= cells; row++) {
        const size_t first = row * level.width;
        const int y = top + static_cast<int>(row) * s;
        // The cells' colours along the row's top pixel row, copied down the
        // cells' other rows; then the markers over them.
        for (size_t column = 0; column < level.width; column++) {
            uint32_t colour = mapValueColour(game, level.mapPlane[first + column]);
            if (drawing.reachRows)
                colour = reachShade(colour, reachLetter(*drawing.reachRows, column, row));
            fillRect(image, left + static_cast<int>(column) * s, y, s, 1, colour);
        }
        copyRowDown(image, left, y, planWidth, s);
        for (size_t column = 0; column < level.width; column++) {
            Marker marker = markerOf(game, level.objectPlane[first + column]);
            if (!markerShown(marker.kind, choice))
                continue;
            const int x = left + static_cast<int>(column) * s;
            drawMarker(image, marker, x, y, s);
            if (symbols && marker.shape != MarkerShape::Small && marker.symbol != ' ')
                drawSymbol(image, marker.symbol, x, y, s, inkOn(marker.colour));
        }
    }
    if (drawing.legend)
        drawLegend(image, top + planHeight, lines);
}

Image drawLevel(const ViewGame& game, const ViewLevel& level, const Drawing& drawing) {
    Image image;
    drawLevel(game, level, drawing, image);
    return image;
}

Image drawLevel(const ViewGame& game, const ViewLevel& level, int cellSize, bool legend) {
    Drawing drawing;
    drawing.cellSize = cellSize;
    drawing.legend = legend;
    return drawLevel(game, level, drawing);
}

std::string pngName(const ViewLevel& level) {
    char name[32];
    std::snprintf(name, sizeof name, "e%dl%02d.png", level.episode, level.level);
    return name;
}
