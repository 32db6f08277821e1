// png.h: an image as a PNG file.
#ifndef PLANSCAN_VIEW_PNG_H
#define PLANSCAN_VIEW_PNG_H

#include <string>

#include "draw.h"

// The PNG file of an image, indexed where its colours fit a palette, else
// RGB. Returns false when it cannot be encoded (no pixel, pixels that do not
// match the size, or more bytes than zlib takes).
bool encodePng(const Image& image, std::string& bytes);

#endif
