// pngpaired.cpp: planscan-view's PNG encoder against the one it had before,
// stb_image_write (RGB, every filter tried on every row, its compression
// level 8), on the same images. The images are read from PNG files that
// planscan-view wrote (bench/images.sh lays them down), so that the figure
// is the encoding alone, whatever the drawing costs.
//
//   planscan_pngpaired ROUNDS FILE.png...
//
// Every round encodes all the images with each encoder, one right after the
// other, the order swapped every other round; prints the median time of
// each for the whole set, the median of the per-round ratios (stb / ours)
// with the middle half of them, and the bytes each writes. Fails when an
// image does not decode to its pixels again.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "view.h"

namespace {

constexpr int warmupRounds = 3;

void appendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
}

bool stbPng(const Image& image, std::string& bytes) {
    bytes.clear();
    return stbi_write_png_to_func(appendBytes, &bytes, image.width, image.height, 3,
                                  image.pixels.data(), image.width * 3) != 0;
}

struct Encoder {
    const char* name;
    bool (*encode)(const Image&, std::string&);
    std::vector<double> times;  // milliseconds for the whole set, one per round
    size_t bytes = 0;
};

bool readImage(const char* path, Image& image) {
    int channels = 0;
    stbi_uc* pixels = stbi_load(path, &image.width, &image.height, &channels, 3);
    if (pixels == nullptr)
        return false;
    image.pixels.assign(
        pixels, pixels + static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3);
    stbi_image_free(pixels);
    return true;
}

bool decodesTo(const std::string& bytes, const Image& image) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                              static_cast<int>(bytes.size()), &width, &height, &channels, 3);
    bool same = pixels != nullptr && width == image.width && height == image.height &&
                std::memcmp(pixels, image.pixels.data(), image.pixels.size()) == 0;
    stbi_image_free(pixels);
    return same;
}

double quantile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(fraction * double(values.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: planscan_pngpaired ROUNDS FILE.png...\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    std::vector<Image> images(static_cast<size_t>(argc - 2));
    for (int i = 2; i < argc; i++)
        if (!readImage(argv[i], images[static_cast<size_t>(i - 2)])) {
            std::fprintf(stderr, "planscan_pngpaired: %s does not decode\n", argv[i]);
            return 1;
        }
    Encoder encoders[] = {{"stb", stbPng, {}}, {"planscan", encodePng, {}}};
    std::string bytes;
    for (Encoder& encoder : encoders)
        for (const Image& image : images) {
            if (!encoder.encode(image, bytes) || !decodesTo(bytes, image)) {
                std::fprintf(stderr, "planscan_pngpaired: %s changes the pixels\n", encoder.name);
                return 1;
            }
            encoder.bytes += bytes.size();
        }
    for (int round = 0; round < warmupRounds + rounds; round++)
        for (int turn = 0; turn < 2; turn++) {
            Encoder& encoder = encoders[round % 2 == 0 ? turn : 1 - turn];
            auto start = std::chrono::steady_clock::now();
            for (const Image& image : images)
                encoder.encode(image, bytes);
            std::chrono::duration<double, std::milli> elapsed =
                std::chrono::steady_clock::now() - start;
            if (round >= warmupRounds)
                encoder.times.push_back(elapsed.count());
        }
    std::printf("  %zu images of %d x %d, %d paired rounds:\n", images.size(), images[0].width,
                images[0].height, rounds);
    for (const Encoder& encoder : encoders)
        std::printf("  %-10s %8.2f ms %9zu bytes\n", encoder.name, quantile(encoder.times, 0.5),
                    encoder.bytes);
    std::vector<double> ratios;
    for (size_t round = 0; round < encoders[0].times.size(); round++)
        ratios.push_back(encoders[0].times[round] / encoders[1].times[round]);
    std::printf("  stb / planscan: %.2f (middle half %.2f to %.2f), bytes %.2f\n",
                quantile(ratios, 0.5), quantile(ratios, 0.25), quantile(ratios, 0.75),
                double(encoders[0].bytes) / double(encoders[1].bytes));
    return 0;
}
