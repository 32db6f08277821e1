// draw.h: a level as an image, drawn as the page draws it.
#ifndef PLANSCAN_VIEW_DRAW_H
#define PLANSCAN_VIEW_DRAW_H

#include <cstdint>
#include <string>
#include <vector>

#include "model.h"

// An image as rows of 8-bit RGB pixels.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width x height x 3 bytes
};

// Sets the pixel at x, y to colour (0xRRGGBB); a pixel outside the image is
// left alone.
void setPixel(Image& image, int x, int y, uint32_t colour);

// What an image holds beside the plan.
struct Drawing {
    int cellSize = 8;     // pixels a cell
    bool title = true;    // a strip above naming the game, episode and level, from titleCellSize
    bool legend = false;  // a strip below naming the groups drawn, in columns
    bool symbols = true;  // the group's symbol in its marker, from symbolCellSize
    bool rulers = false;  // hexadecimal column numbers above the plan, row numbers left of it
    // The reach of the level, one letter a cell as a reach's rows give it,
    // shading the plan; nullptr for none.
    const std::vector<std::string>* reachRows = nullptr;
};

// The smallest cell that carries its marker's symbol.
inline constexpr int symbolCellSize = 12;

// The smallest cell drawn with a title strip: below it the strip would be
// wider than the plan, and the image is a thumbnail.
inline constexpr int titleCellSize = 3;

// Pixels the title strip takes above the plan (and its rulers): the game's
// title, the episode, the level and its name on one line, or the title on
// a line of its own where one line is wider than the plan; 0 without one.
int titleHeight(const ViewGame& game, const ViewLevel& level, const Drawing& drawing);

// Pixels the rulers take above and left of the plan; 0 without them.
int rulerHeight(const Drawing& drawing);
int rulerWidth(const ViewLevel& level, const Drawing& drawing);

// Draws a level with the page's default markers, under the game's title. The caller bounds the
// size: the image holds every pixel, however large.
Image drawLevel(const ViewGame& game, const ViewLevel& level, const Drawing& drawing);
// The same into image, whose pixels' storage is kept: a run of images drawn
// into one Image takes its memory from the system once.
void drawLevel(const ViewGame& game, const ViewLevel& level, const Drawing& drawing, Image& image);
Image drawLevel(const ViewGame& game, const ViewLevel& level, int cellSize, bool legend);

// The image file name of a level, e.g. e1l03.png.
std::string pngName(const ViewLevel& level);

#endif
