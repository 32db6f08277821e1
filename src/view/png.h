// png.h: an image as a PNG file.
#ifndef PLANSCAN_VIEW_PNG_H
#define PLANSCAN_VIEW_PNG_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw.h"

struct z_stream_s;

// Ends a deflate stream and frees it.
struct DeflateEnd {
    void operator()(z_stream_s* stream) const;
};

// What encodePng works in: the rows handed to deflate, the palette and
// deflate's own state. Kept from one image to the next, a run of images
// takes that memory from the system once rather than for every image (whose
// fresh pages cost more than drawing and compressing it).
struct PngWork {
    std::vector<uint8_t> rows;
    std::vector<uint8_t> palette;
    std::vector<uint8_t> packed;
    std::unique_ptr<z_stream_s, DeflateEnd> stream;  // made on first use, reset for each image
};

// The PNG file of an image, indexed where its colours fit a palette, else
// RGB. Returns false when it cannot be encoded (no pixel, pixels that do not
// match the size, more bytes than zlib takes, or no memory for zlib). The
// bytes do not depend on the work given: a fresh one, or one used before.
bool encodePng(const Image& image, std::string& bytes, PngWork& work);
bool encodePng(const Image& image, std::string& bytes);

#endif
