// gamewriter.cpp: the writer of game map files for tests, demo, fuzz seeds
// and benchmarks. Everything is built byte by byte, little-endian, and is the
// same on every run: no clock, no address and no unordered iteration decides
// a byte.
#include "gamewriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

// ---------------------------------------------------------------- constants

namespace {

constexpr uint8_t nearTag = 0xA7;
constexpr uint8_t farTag = 0xA8;
constexpr size_t maxCopyWords = 255;       // the count is one byte
constexpr size_t maxNearDistance = 255;    // the distance is one byte
constexpr size_t maxFarPosition = 0xFFFF;  // the position is one word
constexpr size_t minRlewRun = 4;           // shorter runs cost more as tag, count, value
constexpr size_t maxRlewRun = 0xFFFF;      // the count is one word
constexpr size_t maxLengthWord = 0xFFFF;   // rlewLength, carmackLength and planeLength
constexpr size_t episodeRows = 6;
constexpr size_t nameBytes = 16;
// Eight bytes before the first level, so that no level lies at offset 0
// (which the header reserves for "no level").
constexpr char dataSignature[] = "PLANSCAN";
constexpr uint32_t rowCells = 64;

// ---------------------------------------------------------------- helpers

// A fixture that cannot be stored is a fault of the test that asked for it.
[[noreturn]] void fixtureFault(const char* what) {
    std::fprintf(stderr, "gamewriter: %s\n", what);
    std::abort();
}

void pushU16(Bytes& bytes, size_t value) {
    if (value > 0xFFFF)
        fixtureFault("a 16-bit field does not hold its value");
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void pushU32(Bytes& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
    }
}

void append(Bytes& bytes, const Bytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}

std::vector<uint16_t> wordsOf(const Bytes& bytes) {
    std::vector<uint16_t> words(bytes.size() / 2);
    for (size_t i = 0; i < words.size(); ++i) {
        words[i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return words;
}

uint8_t highByte(uint16_t word) {
    return static_cast<uint8_t>(word >> 8);
}
uint8_t lowByte(uint16_t word) {
    return static_cast<uint8_t>(word & 0xFF);
}

// ---------------------------------------------------------------- Carmack

// Words at source and at target agree for this many words (at most limit).
// The source may run into the target: the copy repeats what it has just
// written, exactly as the expander does, since the output equals the input.
size_t matchLength(const std::vector<uint16_t>& words, size_t source, size_t target, size_t limit) {
    size_t length = 0;
    while (length < limit && words[source + length] == words[target + length])
        ++length;
    return length;
}

struct CopyChoice {
    size_t length = 0;  // words; 0 when there is no usable copy
    size_t source = 0;  // word position of the first word copied
};

// Earlier positions, keyed by the two words that start there, so that only
// sources that already match two words are tried.
using PairIndex = std::unordered_map<uint32_t, std::vector<size_t>>;

uint32_t pairKey(const std::vector<uint16_t>& words, size_t position) {
    return (static_cast<uint32_t>(words[position]) << 16) | words[position + 1];
}

void emitLiteral(Bytes& out, uint16_t word, CarmackStats& stats) {
    if (highByte(word) == nearTag || highByte(word) == farTag) {
        // Escaped: count 0 marks a literal, since no copy has zero words.
        out.push_back(0);
        out.push_back(highByte(word));
        out.push_back(lowByte(word));
        ++stats.escapedCount;
    } else {
        out.push_back(lowByte(word));
        out.push_back(highByte(word));
        ++stats.literalCount;
    }
}

void emitNear(Bytes& out, size_t position, const CopyChoice& copy, CarmackStats& stats) {
    size_t distance = position - copy.source;
    out.push_back(static_cast<uint8_t>(copy.length));
    out.push_back(nearTag);
    out.push_back(static_cast<uint8_t>(distance));
    ++stats.nearCount;
    if (distance < copy.length)
        ++stats.overlappingCount;
}

void emitFar(Bytes& out, size_t position, const CopyChoice& copy, CarmackStats& stats) {
    out.push_back(static_cast<uint8_t>(copy.length));
    out.push_back(farTag);
    pushU16(out, copy.source);
    ++stats.farCount;
    if (copy.source + copy.length > position)
        ++stats.overlappingCount;
    if (copy.source == 0)
        ++stats.farFromZeroCount;
}

Bytes carmackEncode(const Bytes& rlewBlock, CarmackStats& stats) {
    if (rlewBlock.size() > maxLengthWord)
        fixtureFault("RLEW block too long for Carmack");
    std::vector<uint16_t> words = wordsOf(rlewBlock);
    Bytes out;
    pushU16(out, words.size() * 2);

    PairIndex index;
    size_t indexed = 0;  // positions below this are in the index
    size_t position = 0;
    while (position < words.size()) {
        // Every earlier position whose two words are known is a source.
        for (; indexed < position && indexed + 1 < words.size(); ++indexed) {
            index[pairKey(words, indexed)].push_back(indexed);
        }
        CopyChoice nearCopy;
        CopyChoice farCopy;
        size_t limit = std::min(maxCopyWords, words.size() - position);
        auto found = limit >= 2 ? index.find(pairKey(words, position)) : index.end();
        if (found != index.end()) {
            // Sources come in ascending order: of equal far copies the first
            // wins, so word 0 (rlewLength) is taken whenever it serves, and of
            // equal near copies the nearest.
            for (size_t source : found->second) {
                size_t length = matchLength(words, source, position, limit);
                bool near = position - source <= maxNearDistance;
                CopyChoice& best = near ? nearCopy : farCopy;
                if (!near && source > maxFarPosition)
                    continue;
                if (length > best.length || (near && length == best.length)) {
                    best = {length, source};  // nearest of equal near copies
                }
            }
        }
        // A near copy costs 3 bytes and a far copy 4, against 2 a literal.
        if (nearCopy.length >= 2 && nearCopy.length >= farCopy.length) {
            emitNear(out, position, nearCopy, stats);
            position += nearCopy.length;
        } else if (farCopy.length >= 3) {
            emitFar(out, position, farCopy, stats);
            position += farCopy.length;
        } else {
            emitLiteral(out, words[position], stats);
            position += 1;
        }
    }
    return out;
}

// ---------------------------------------------------------------- fixtures

// A row that repeats an earlier one, lightly changed, as maps do: it gives the
// encoder copies from further back than a near copy reaches.
void addWallRow(std::vector<uint16_t>& cells, FixtureRandom& random) {
    size_t rows = cells.size() / rowCells;
    if (rows > 0 && random.chance(35)) {
        size_t from = random.below(static_cast<uint32_t>(rows)) * rowCells;
        for (size_t x = 0; x < rowCells; ++x)
            cells.push_back(cells[from + x]);
        for (uint32_t n = random.below(3); n > 0; --n) {
            cells[cells.size() - 1 - random.below(rowCells)] =
                static_cast<uint16_t>(1 + random.below(40));
        }
        return;
    }
    size_t end = cells.size() + rowCells;
    while (cells.size() < end) {
        uint16_t value;
        uint32_t kind = random.below(10);
        if (kind < 4) {
            value = static_cast<uint16_t>(1 + random.below(40));  // walls
        } else if (kind < 9) {
            value = static_cast<uint16_t>(108 + random.below(36));  // floors
        } else {
            value = static_cast<uint16_t>(88 + random.below(16));  // doors
        }
        size_t run = std::min<size_t>(1 + random.below(20), end - cells.size());
        cells.insert(cells.end(), run, value);
    }
}

uint16_t sparseObject(FixtureRandom& random) {
    if (!random.chance(8))
        return 0;
    if (random.chance(10))
        return static_cast<uint16_t>(random.below(0x10000));
    return static_cast<uint16_t>(1 + random.below(511));
}

// Values the encoders must handle with care, in pieces of varying length.
void addAwkwardPiece(std::vector<uint16_t>& cells, FixtureRandom& random, uint16_t tag) {
    size_t size = cells.size();
    switch (random.below(7)) {
    case 0:  // the RLEW tag, alone or in a run
        cells.insert(cells.end(), random.chance(50) ? 1 : 2 + random.below(8), tag);
        break;
    case 1:  // words that a Carmack literal must escape
    case 2: {
        uint16_t high = random.chance(50) ? 0xA700 : 0xA800;
        uint16_t low = static_cast<uint16_t>(random.chance(20) ? 0 : random.below(256));
        cells.insert(cells.end(), random.chance(70) ? 1 : 2 + random.below(6),
                     static_cast<uint16_t>(high | low));
        break;
    }
    case 3: {  // a short pattern repeated: a copy that overlaps itself
        size_t period = std::min<size_t>(2 + random.below(7), size);
        size_t total = period * (2 + random.below(6));
        for (size_t i = 0; i < total && period > 0; ++i) {
            cells.push_back(cells[cells.size() - period]);
        }
        break;
    }
    case 4: {  // a stretch from far back: a far copy
        if (size < 300)
            break;
        size_t from = random.below(static_cast<uint32_t>(size - 280));
        size_t length = 3 + random.below(300);
        for (size_t i = 0; i < length && from + i < size; ++i)
            cells.push_back(cells[from + i]);
        break;
    }
    case 5:  // a run of an ordinary value
        cells.insert(cells.end(), 1 + random.below(40), static_cast<uint16_t>(random.below(600)));
        break;
    default:  // noise
        for (uint32_t n = 1 + random.below(12); n > 0; --n) {
            cells.push_back(static_cast<uint16_t>(random.below(0x10000)));
        }
        break;
    }
}

// The first cells are distinct plain literals, so that the RLEW stream starts
// with them and the last cells can repeat its first words.
void startAwkward(std::vector<uint16_t>& cells, uint16_t tag) {
    for (uint16_t value = 0x0101; cells.size() < 4; ++value) {
        if (value != tag)
            cells.push_back(value);
    }
}

// The last cells repeat rlewLength and the first cells: a far copy of word 0.
// Only in planes long enough that the stream puts them beyond a near copy's
// reach, and only once, so that no nearer source serves as well.
void endAwkward(std::vector<uint16_t>& cells) {
    constexpr size_t farEnough = 1024;
    if (cells.size() < farEnough)
        return;
    size_t end = cells.size();
    cells[end - 4] = static_cast<uint16_t>((end * 2) & 0xFFFF);
    for (size_t i = 0; i < 3; ++i)
        cells[end - 3 + i] = cells[i];
}

}  // namespace

// ---------------------------------------------------------------- encoders

Bytes encodeRlewBlock(const std::vector<uint16_t>& cells, uint16_t tag) {
    if (cells.size() * 2 > maxLengthWord)
        fixtureFault("too many cells for rlewLength");
    Bytes block;
    pushU16(block, cells.size() * 2);
    size_t i = 0;
    while (i < cells.size()) {
        uint16_t value = cells[i];
        size_t run = 1;
        while (i + run < cells.size() && cells[i + run] == value && run < maxRlewRun)
            ++run;
        if (run >= minRlewRun || value == tag) {
            // The tag itself can only be stored as a run, one of length 1 included.
            pushU16(block, tag);
            pushU16(block, run);
            pushU16(block, value);
            i += run;
        } else {
            pushU16(block, value);
            i += 1;
        }
    }
    return block;
}

Bytes encodeCarmackBlock(const Bytes& rlewBlock) {
    CarmackStats ignored;
    return carmackEncode(rlewBlock, ignored);
}

Bytes encodeCarmackBlock(const Bytes& rlewBlock, CarmackStats* stats) {
    CarmackStats local;
    Bytes out = carmackEncode(rlewBlock, local);
    if (stats != nullptr) {
        stats->literalCount += local.literalCount;
        stats->escapedCount += local.escapedCount;
        stats->nearCount += local.nearCount;
        stats->farCount += local.farCount;
        stats->overlappingCount += local.overlappingCount;
        stats->farFromZeroCount += local.farFromZeroCount;
    }
    return out;
}

// ---------------------------------------------------------------- game files

size_t headerSlot(int episode, int level) {
    return static_cast<size_t>(episode - 1) * fixtureSlotsPerEpisode + static_cast<size_t>(level);
}

Bytes mapHeaderBytes(uint16_t tag, const std::vector<uint32_t>& offsets) {
    Bytes bytes;
    pushU16(bytes, tag);
    for (uint32_t offset : offsets)
        pushU32(bytes, offset);
    return bytes;
}

namespace {

Bytes planeBlock(const std::vector<uint16_t>& cells, const std::optional<Bytes>& raw, uint16_t tag,
                 bool carmack) {
    if (raw)
        return *raw;
    Bytes rlew = encodeRlewBlock(cells, tag);
    return carmack ? encodeCarmackBlock(rlew) : rlew;
}

uint32_t filePosition(const Bytes& data) {
    if (data.size() > 0xFFFFFFFFu)
        fixtureFault("map data beyond 4 GiB");
    return static_cast<uint32_t>(data.size());
}

// Appends the level's two plane blocks and then its header; returns the
// header's offset.
uint32_t appendLevel(Bytes& data, const FixtureLevel& level, uint16_t tag, bool carmack) {
    Bytes mapBlock = planeBlock(level.mapPlane, level.rawMapBlock, tag, carmack);
    Bytes objectBlock = planeBlock(level.objectPlane, level.rawObjectBlock, tag, carmack);
    if (mapBlock.size() > maxLengthWord || objectBlock.size() > maxLengthWord) {
        fixtureFault("plane block too long for planeLength");
    }
    uint32_t mapStart = filePosition(data);
    append(data, mapBlock);
    uint32_t objectStart = filePosition(data);
    append(data, objectBlock);

    uint32_t headerOffset = filePosition(data);
    pushU32(data, mapStart);
    pushU32(data, objectStart);
    pushU32(data, 0);  // third plane: never read
    pushU16(data, mapBlock.size());
    pushU16(data, objectBlock.size());
    pushU16(data, 0);
    pushU16(data, level.width);
    pushU16(data, level.height);
    for (size_t i = 0; i < nameBytes; ++i) {
        data.push_back(i < level.name.size() ? static_cast<uint8_t>(level.name[i]) : 0);
    }
    return headerOffset;
}

}  // namespace

GameFiles buildGameFiles(const FixtureGame& game, bool carmack) {
    GameFiles files;
    files.carmack = carmack;
    const size_t slots = game.slotsPerEpisode;
    const size_t entries = game.headerEntries != 0 ? game.headerEntries : episodeRows * slots;
    files.offsets.assign(entries, game.emptyEntry);
    files.mapData.assign(dataSignature, dataSignature + sizeof dataSignature - 1);
    size_t rows = std::min(game.episodes.size(), episodeRows);
    for (size_t e = 0; e < rows; ++e) {
        const std::vector<FixtureLevel>& levels = game.episodes[e];
        for (size_t l = 0; l < levels.size() && l < slots && e * slots + l < entries; ++l) {
            if (!levels[l].present)
                continue;
            files.offsets[e * slots + l] =
                appendLevel(files.mapData, levels[l], game.rlewTag, carmack);
        }
    }
    files.mapHead = mapHeaderBytes(game.rlewTag, files.offsets);
    return files;
}

std::map<std::string, Bytes> gameFileSet(const GameFiles& files, const std::string& extension) {
    std::string dataName = files.carmack ? "GAMEMAPS." : "MAPTEMP.";
    return {{"MAPHEAD." + extension, files.mapHead}, {dataName + extension, files.mapData}};
}

int writeFileBytes(const std::string& path, const void* bytes, size_t byteCount) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 1;
    bool written = byteCount == 0 || std::fwrite(bytes, 1, byteCount, file) == byteCount;
    bool closed = std::fclose(file) == 0;
    return written && closed ? 0 : 1;
}

int writeFileBytes(const std::string& path, const Bytes& bytes) {
    return writeFileBytes(path, bytes.data(), bytes.size());
}

int writeFileBytes(const std::string& path, const std::string& bytes) {
    return writeFileBytes(path, bytes.data(), bytes.size());
}

int writeFileSet(const std::string& directory, const std::map<std::string, Bytes>& files) {
    for (const auto& [name, bytes] : files) {
        if (writeFileBytes(directory + "/" + name, bytes) != 0)
            return 1;
    }
    return 0;
}

// ---------------------------------------------------------------- fixtures

uint32_t FixtureRandom::next() {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

uint32_t FixtureRandom::below(uint32_t limit) {
    return limit == 0 ? 0 : next() % limit;
}

bool FixtureRandom::chance(uint32_t percent) {
    return below(100) < percent;
}

std::vector<uint16_t> randomPlane(size_t cellCount, PlaneStyle style, uint64_t seed, uint16_t tag) {
    FixtureRandom random(seed);
    std::vector<uint16_t> cells;
    if (style == PlaneStyle::Awkward)
        startAwkward(cells, tag);
    while (cells.size() < cellCount) {
        switch (style) {
        case PlaneStyle::Walls: addWallRow(cells, random); break;
        case PlaneStyle::SparseObjects: cells.push_back(sparseObject(random)); break;
        case PlaneStyle::Noise:
            cells.push_back(static_cast<uint16_t>(random.below(0x10000)));
            break;
        case PlaneStyle::Awkward: addAwkwardPiece(cells, random, tag); break;
        }
    }
    cells.resize(cellCount);
    if (style == PlaneStyle::Awkward)
        endAwkward(cells);
    return cells;
}

FixtureLevel filledLevel(uint16_t width, uint16_t height, uint16_t mapValue, uint16_t objectValue,
                         const std::string& name) {
    FixtureLevel level;
    level.width = width;
    level.height = height;
    level.name = name;
    size_t cellCount = static_cast<size_t>(width) * height;
    level.mapPlane.assign(cellCount, mapValue);
    level.objectPlane.assign(cellCount, objectValue);
    return level;
}

std::map<std::string, Bytes> oneEpisodeFiles(const std::vector<FixtureLevel>& levels, bool carmack,
                                             const std::string& extension, uint16_t tag) {
    FixtureGame game;
    game.rlewTag = tag;
    game.episodes.push_back(levels);
    return gameFileSet(buildGameFiles(game, carmack), extension);
}
