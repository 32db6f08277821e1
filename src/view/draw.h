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

// What an image holds beside the plan.
struct Drawing {
    int cellSize = 8;     // pixels a cell
    bool title = true;    // a strip above naming the episode and the level
    bool legend = false;  // a strip below naming the groups drawn, in columns
    bool symbols = true;  // the group's symbol in its marker, from symbolCellSize
    // The reach of the level, one letter a cell as a reach's rows give it,
    // shading the plan; nullptr for none.
    const std::vector<std::string>* reachRows = nullptr;
};

// The smallest cell that carries its marker's symbol.
inline constexpr int symbolCellSize = 12;

// Pixels the title strip takes above the plan.
int titleHeight(int cellSize);

// Draws a level with the page's default markers. The caller bounds the
// size: the image holds every pixel, however large.
Image drawLevel(const ViewGame& game, const ViewLevel& level, const Drawing& drawing);
Image drawLevel(const ViewGame& game, const ViewLevel& level, int cellSize, bool legend);

// The image file name of a level, e.g. e1l03.png.
std::string pngName(const ViewLevel& level);

#endif
