// png.cpp: an image as a PNG file, encoded with zlib. An image holds a few
// dozen colours, so it is written with a palette, one byte a pixel (see
// encodePng).
#include "png.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include <zlib.h>

namespace {

constexpr int paletteSize = 256;
constexpr uint8_t noFilter = 0;
constexpr uint8_t upFilter = 2;  // each byte less the one above it
constexpr uint8_t indexedColour = 3;
constexpr uint8_t trueColour = 2;
// zlib's fastest levels (1 to 3) look for no better match a byte later. On
// the images of an episode level 3 takes half the time of the default (6)
// for files about 40 % larger, still about half the size of RGB images.
constexpr int compressionLevel = 3;

void appendWord(std::string& bytes, uint32_t word) {
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>(word >> shift & 0xFF));
}

void appendChunk(std::string& bytes, const char* type, const uint8_t* data, size_t size) {
    appendWord(bytes, static_cast<uint32_t>(size));
    size_t start = bytes.size();
    bytes.append(type, 4);
    if (size > 0)
        bytes.append(reinterpret_cast<const char*>(data), size);
    uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + start), static_cast<uInt>(size + 4));
    appendWord(bytes, static_cast<uint32_t>(crc));
}

// Pixels compared with those above them at once.
constexpr size_t sameBlock = 16;

uint32_t colourAt(const uint8_t* pixel) {
    return static_cast<uint32_t>(pixel[0]) << 16 | static_cast<uint32_t>(pixel[1]) << 8 | pixel[2];
}

// The rows of the image as palette indices, each behind its filter byte
// (none: the rows of a cell repeat, which deflate finds by itself), and the
// palette in order of first use. False when the image has more colours than
// a palette holds.
bool indexedRows(const Image& image, std::vector<uint8_t>& rows, std::vector<uint8_t>& palette) {
    const size_t width = static_cast<size_t>(image.width);
    rows.resize((width + 1) * static_cast<size_t>(image.height));
    palette.clear();
    std::unordered_map<uint32_t, uint8_t> indices;
    indices.reserve(2 * paletteSize);
    // Neighbours mostly share a colour: the last one saves the lookup.
    uint32_t last = colourAt(image.pixels.data());
    uint8_t lastIndex = 0;
    indices[last] = 0;
    palette.assign(image.pixels.begin(), image.pixels.begin() + 3);
    const uint8_t* pixel = image.pixels.data();
    uint8_t* out = rows.data();
    for (int y = 0; y < image.height; y++) {
        *out++ = noFilter;
        // A row of cells is as many pixel rows alike: those take the
        // indices of the row above.
        if (y > 0 && std::memcmp(pixel, pixel - 3 * width, 3 * width) == 0) {
            std::memcpy(out, out - width - 1, width);
            out += width;
            pixel += 3 * width;
            continue;
        }
        for (size_t x = 0; x < width;) {
            // Pixels alike to those above have their indices: a row of cells
            // differs from the row above only where a marker's edge does.
            if (y > 0 && x + sameBlock <= width &&
                std::memcmp(pixel, pixel - 3 * width, 3 * sameBlock) == 0) {
                std::memcpy(out, out - width - 1, sameBlock);
                out += sameBlock;
                pixel += 3 * sameBlock;
                x += sameBlock;
                continue;
            }
            for (const size_t end = std::min(width, x + sameBlock); x < end; x++, pixel += 3) {
                uint32_t colour = colourAt(pixel);
                if (colour != last) {
                    auto [entry, added] =
                        indices.try_emplace(colour, static_cast<uint8_t>(indices.size()));
                    if (added) {
                        if (indices.size() > paletteSize)
                            return false;
                        palette.insert(palette.end(), pixel, pixel + 3);
                    }
                    last = colour;
                    lastIndex = entry->second;
                }
                *out++ = lastIndex;
            }
        }
    }
    return true;
}

// The rows as RGB, each but the first less the row above it: for the rare
// image beyond a palette, still far smaller than unfiltered rows.
void trueColourRows(const Image& image, std::vector<uint8_t>& rows) {
    const size_t stride = static_cast<size_t>(image.width) * 3;
    rows.resize((stride + 1) * static_cast<size_t>(image.height));
    const uint8_t* row = image.pixels.data();
    uint8_t* out = rows.data();
    for (int y = 0; y < image.height; y++, row += stride) {
        *out++ = y == 0 ? noFilter : upFilter;
        if (y == 0) {
            std::memcpy(out, row, stride);
            out += stride;
            continue;
        }
        for (size_t i = 0; i < stride; i++)
            *out++ = static_cast<uint8_t>(row[i] - row[i - stride]);
    }
}

// The stream is zlib's format, written here around deflate's raw data (the
// same bytes zlib's compress2 writes): two bytes ahead (deflate, a 32 KiB
// window, the level flags zlib gives levels 2 to 5, a check that makes them
// a multiple of 31) and the rows' Adler-32 behind, which rowsAdler sums only
// over the rows unlike the one above, where zlib sums every byte.
static_assert(compressionLevel >= 2 && compressionLevel <= 5, "the stream's header names 2 to 5");
constexpr uint8_t streamHeader[2] = {0x78, 0x5E};
constexpr int rawWindowBits = -15;  // a 32 KiB window, no zlib header or trailer
constexpr int memoryLevel = 8;      // zlib's default, as its compress2 takes

// The deflate stream of the work, made on first use and reset for every
// image after: a reset stream writes what a new one does. nullptr when zlib
// has no memory for it.
z_stream* freshStream(PngWork& work) {
    if (work.stream)
        return deflateReset(work.stream.get()) == Z_OK ? work.stream.get() : nullptr;
    auto stream = std::make_unique<z_stream>();
    if (deflateInit2(stream.get(), compressionLevel, Z_DEFLATED, rawWindowBits, memoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return nullptr;
    work.stream.reset(stream.release());
    return work.stream.get();
}

// The Adler-32 of the rows of rowBytes each. Most rows are the row above
// again (a cell is as many pixel rows alike): such a row's sum is combined
// from the one found for it, not summed again.
uLong rowsAdler(const std::vector<uint8_t>& rows, size_t rowBytes) {
    const uLong empty = adler32(0, nullptr, 0);
    const uInt length = static_cast<uInt>(rowBytes);
    uLong adler = empty;
    uLong rowSum = empty;
    for (size_t at = 0; at < rows.size(); at += rowBytes) {
        const uint8_t* row = rows.data() + at;
        if (at == 0 || std::memcmp(row, row - rowBytes, rowBytes) != 0)
            rowSum = adler32(empty, row, length);
        adler = adler32_combine(adler, rowSum, static_cast<z_off_t>(rowBytes));
    }
    return adler;
}

// The rows of rowBytes each as a zlib stream in the work's packed bytes,
// deflated in pieces of what a call takes as zlib's compress2 does; the
// number of bytes, or 0 on failure.
size_t deflateRows(PngWork& work, size_t rowBytes) {
    z_stream* stream = freshStream(work);
    if (stream == nullptr)
        return 0;
    const size_t size = work.rows.size();
    if (static_cast<size_t>(static_cast<uLong>(size)) != size || rowBytes > 0xFFFFFFFFu)
        return 0;
    // Of the bound, only what deflate writes is touched: kept from the
    // images before, it is cleared only where it grows.
    const size_t around = sizeof streamHeader + 4;
    work.packed.resize(deflateBound(stream, static_cast<uLong>(size)) + around);
    std::memcpy(work.packed.data(), streamHeader, sizeof streamHeader);
    const size_t piece = std::numeric_limits<uInt>::max();
    size_t inLeft = size;
    size_t outLeft = work.packed.size() - around;
    stream->next_in = work.rows.data();
    stream->avail_in = 0;
    stream->next_out = work.packed.data() + sizeof streamHeader;
    stream->avail_out = 0;
    int status = Z_OK;
    do {
        if (stream->avail_out == 0) {
            stream->avail_out = static_cast<uInt>(std::min(outLeft, piece));
            outLeft -= stream->avail_out;
        }
        if (stream->avail_in == 0) {
            stream->avail_in = static_cast<uInt>(std::min(inLeft, piece));
            inLeft -= stream->avail_in;
        }
        status = deflate(stream, inLeft > 0 ? Z_NO_FLUSH : Z_FINISH);
    } while (status == Z_OK);
    if (status != Z_STREAM_END)
        return 0;
    size_t end = sizeof streamHeader + static_cast<size_t>(stream->total_out);
    uLong adler = rowsAdler(work.rows, rowBytes);
    for (int shift = 24; shift >= 0; shift -= 8)
        work.packed[end++] = static_cast<uint8_t>(adler >> shift & 0xFF);
    return end;
}

}  // namespace

// ---------------------------------------------------------------- operations

void DeflateEnd::operator()(z_stream_s* stream) const {
    deflateEnd(stream);
    delete stream;
}

// An indexed-colour image where the colours fit a palette, else RGB: one
// byte a pixel and no filter to choose make it several times faster and
// smaller than RGB with the best filter sought row by row
// (bench/pngpaired.cpp, the README's "Images").
bool encodePng(const Image& image, std::string& bytes, PngWork& work) {
    bytes.clear();
    if (image.width < 1 || image.height < 1 ||
        image.pixels.size() !=
            static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3)
        return false;
    bool indexed = indexedRows(image, work.rows, work.palette);
    if (!indexed)
        trueColourRows(image, work.rows);
    const size_t rowBytes = static_cast<size_t>(image.width) * (indexed ? 1 : 3) + 1;
    size_t packedSize = deflateRows(work, rowBytes);
    if (packedSize == 0)
        return false;

    bytes.assign("\x89PNG\r\n\x1A\n", 8);
    std::string header;
    appendWord(header, static_cast<uint32_t>(image.width));
    appendWord(header, static_cast<uint32_t>(image.height));
    // 8 bits a sample; deflate, the adaptive filters, no interlacing.
    const uint8_t rest[] = {8, indexed ? indexedColour : trueColour, 0, 0, 0};
    header.append(reinterpret_cast<const char*>(rest), sizeof rest);
    appendChunk(bytes, "IHDR", reinterpret_cast<const uint8_t*>(header.data()), header.size());
    if (indexed)
        appendChunk(bytes, "PLTE", work.palette.data(), work.palette.size());
    appendChunk(bytes, "IDAT", work.packed.data(), packedSize);
    appendChunk(bytes, "IEND", nullptr, 0);
    return true;
}

bool encodePng(const Image& image, std::string& bytes) {
    PngWork work;
    return encodePng(image, bytes, work);
}
