// colourfile.h: the colour file of a configuration (PLANSCAN.COL): the
// colour and marker shape it gives each group it names.
#ifndef PLANSCAN_VIEW_COLOURFILE_H
#define PLANSCAN_VIEW_COLOURFILE_H

#include <cstdint>
#include <string>

#include "config.h"
#include "platform.h"

// How an object value's marker looks.
enum class MarkerShape {
    Square,   // the cell but for an inset of max(1, s / 6), outlined from 6 pixels
    Disc,     // a disc in that square, outlined likewise
    Diamond,  // a diamond in that square, outlined likewise
    Small,    // a square inset by max(1, s / 3), no outline
};

// The colour (0xRRGGBB) and shape a colour file gives a group; named false
// where it names none.
struct GroupStyle {
    bool named = false;
    uint32_t colour = 0;
    MarkerShape shape = MarkerShape::Square;
};

// A colour file, read.
struct GroupStyles {
    std::string fileName;   // the file read; "" when none was found
    FileIdentity identity;  // the file's, once opened: no output replaces it
    int badLine = 0;        // the first line not of the form, from which on all is left out; 0 none
    GroupStyle map[groupCount];
    GroupStyle objects[groupCount];
};

// The name of the colour file planscan-view looks for beside a configuration.
inline constexpr const char* styleFileName = "PLANSCAN.COL";

// Reads the text of a colour file into styles. Returns 0, or the number of
// the first line that is not a comment and not a well-formed group line
// (that line and the rest are then left out).
int parseGroupStyles(const std::string& text, GroupStyles& styles);

// The colour file for a configuration: PLANSCAN.COL beside configPath (any
// case), else beside installedConfig (either "" for none). A file that does
// not read, or none, names no group (fileName "").
GroupStyles stylesFor(const std::string& configPath, const std::string& installedConfig);

#endif
