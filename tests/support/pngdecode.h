// pngdecode.h: planscan-view's PNG images decoded again (stb_image), for
// the tests that check them pixel by pixel. Include it in one file of a
// test program: it holds the decoder.
#ifndef PLANSCAN_TESTS_PNGDECODE_H
#define PLANSCAN_TESTS_PNGDECODE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "png.h"

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    uint32_t at(int x, int y) const {
        const uint8_t* p = &pixels[static_cast<size_t>((y * width + x) * 3)];
        return static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
    }
};

// A PNG file's bytes decoded; empty (and a test failure) when they do not decode.
inline Decoded decodedPngBytes(const std::string& bytes) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                              static_cast<int>(bytes.size()), &width, &height, &channels, 3);
    Decoded decoded;
    if (pixels == nullptr) {
        ADD_FAILURE() << "the PNG does not decode: " << stbi_failure_reason();
        return decoded;
    }
    decoded.width = width;
    decoded.height = height;
    decoded.pixels.assign(pixels, pixels + width * height * 3);
    stbi_image_free(pixels);
    return decoded;
}

inline Decoded decodedPng(const Image& image) {
    std::string bytes;
    EXPECT_TRUE(encodePng(image, bytes));
    return decodedPngBytes(bytes);
}

#endif
