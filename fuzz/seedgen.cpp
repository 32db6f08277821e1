// seedgen.cpp: writes the seed corpora of the fuzz targets with the
// project's game writer: valid RLEW and Carmack planes, valid map headers,
// whole games and a configuration with all four sections.
// Usage: fuzz_seedgen <directory> [configuration file]; makes
// <directory>/<target>/ for each target. A configuration file given (the one
// the project ships) becomes a seed of the configuration and whole-run targets.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gamewriter.h"

namespace {

namespace fs = std::filesystem;

// Planes encoded under this tag must be read back under it, so the seed formats carry the tag
// beside the data. Written low byte first it becomes CD AB, as in the run.rlew seed.
constexpr uint16_t defaultTag = 0xABCD;
// Stands between the parts of the run and view inputs. The escape ends before the P, which is no
// hex digit, so the mark is six bytes. Parts go in unescaped, so text added to a seed must not
// contain it.
const std::string partSeparator = "\x01PART\x01";

// Set by main before the first seed is written; writeSeed puts each target's directory below it.
std::string seedRoot;
std::string shippedConfiguration;  // empty when none was given
// Counts the seeds that could not be written; main turns any count above zero into exit status 1.
int failures = 0;

// A failure is reported and counted but does not stop the run, so the remaining seeds are still
// tried. Creating a directory that already exists is no error, which lets each call ask for it
// again. If the directory fails, the file write is skipped.
void writeSeed(const std::string& target, const std::string& name, const Bytes& bytes) {
    fs::path directory = fs::path(seedRoot) / target;
    std::error_code error;
    fs::create_directories(directory, error);
    if (error || writeFileBytes((directory / name).string(), bytes) != 0) {
        std::fprintf(stderr, "fuzz_seedgen: cannot write %s/%s\n", target.c_str(), name.c_str());
        failures++;
    }
}

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Copies by range, so zero bytes in map data survive; a conversion through a C string would stop
// at the first one.
std::string textOf(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Stores the low 16 bits, low byte first, and drops the rest: 0xABCD becomes CD AB.
void pushU16(Bytes& bytes, uint32_t value) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// The low half goes first, so 0x00015678 becomes 78 56 01 00.
void pushU32(Bytes& bytes, uint32_t value) {
    pushU16(bytes, value & 0xFFFF);
    pushU16(bytes, value >> 16);
}

// ---------------------------------------------------------------- configuration

// All four sections, with the map writers' type numbers and the values the
// fixture levels use (walls 1-40, doors 88-103, floors 108-143).
std::string fullConfiguration() {
    std::string text =
        "* PLANSCAN configuration for the fuzz seeds\n"
        "\n"
        "[MAP GROUPS]\n"
        "000 ? ?? 0 N Unknown\n"
        "001 # ## 1 Y Wall\n"
        "002 . .. 3 Y Floor\n"
        "003 D DD 0 Y Door\n"
        "004 x xX 2 y Something quite long for its column!!\n"
        "[MAP VALUES]\n";
    char line[32];
    for (int value = 1; value <= 40; value++) {
        // Value numbers are written in hexadecimal although the loop counts in decimal: 40 comes
        // out as 028.
        std::snprintf(line, sizeof line, "%03X 001\n", value);
        text += line;
    }
    for (int value = 88; value <= 103; value++) {
        // Doors use lower-case digits, a one-digit group number and trailing text, so that a seed
        // also covers this looser spelling; 90 gives "05a 3 door".
        std::snprintf(line, sizeof line, "%03x 3 door\n", value);
        text += line;
    }
    for (int value = 108; value <= 143; value++) {
        std::snprintf(line, sizeof line, "%03X 002\n", value);
        text += line;
    }
    text +=
        "1FF 04\n"
        "   * objects\n"
        "[OBJECT GROUPS]\n"
        "000      1 N Nothing\n"
        "001 E EE 3 Y Enemy\n"
        "002 $ $$ 0 Y Treasure\n"
        "003 o oo 1 Y Trivial\n"
        "[OBJECT VALUES]\n"
        "001 001\n"
        "002 002\n"
        "0a0 003\n"
        "1fe 1 last\n";
    return text;
}

// Puts a carriage return before each line feed. The text must have bare line feeds, since an
// existing pair would end up with two carriage returns.
std::string withCrLf(const std::string& text) {
    std::string converted;
    for (char c : text) {
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    return converted;
}

void configSeeds() {
    std::string full = fullConfiguration();
    writeSeed("config", "full.cfg", bytesOf(full));
    writeSeed("config", "full-crlf.cfg", bytesOf(withCrLf(full)));
    // Half of the text, the byte 0x1A, then the whole text again. What follows the mark repeats
    // the sections, so a reader that stops there and one that reads on see different content.
    writeSeed("config", "ctrlz.cfg", bytesOf(full.substr(0, full.size() / 2) + "\x1A" + full));
    // The first group line is 277 characters long because of its 260 leading blanks, the second
    // 253 because of its description. The last line has no line break at its end.
    writeSeed("config", "long-line.cfg",
              bytesOf("[MAP GROUPS]\n" + std::string(260, ' ') + "005 L LL 1 Y Long\n" +
                      "006 M MM 1 Y " + std::string(240, 'm') + "\n[OBJECT VALUES]\n000 000"));
    // Has a line before any section, text after a heading, and a value that refers to group 255
    // before the section defining that group.
    writeSeed("config", "stray.cfg",
              bytesOf("stray line\n[MAP VALUES] trailing text\n01F 255\n[MAP GROUPS]\n"
                      "255 Z ZZ 9 Y\n"));
    writeSeed("config", "bad-header.cfg", bytesOf("[MAP GROUPS\n"));
    // 200 is one above 1FF, the highest value number in the full configuration.
    writeSeed("config", "bad-value.cfg", bytesOf("[OBJECT VALUES]\n200 001\n"));
    if (!shippedConfiguration.empty())
        writeSeed("config", "shipped.cfg", bytesOf(shippedConfiguration));
}

// ---------------------------------------------------------------- planes

std::vector<uint16_t> planeOf(PlaneStyle style, size_t cells, uint64_t seed, uint16_t tag) {
    return randomPlane(cells, style, seed, tag);
}

// Layout of a plane seed: one format byte (1 for Carmack, 0 for RLEW), the tag in two bytes, then
// the block. With Carmack and tag 0xABCD the seed starts 01 CD AB.
Bytes planeSeed(bool carmack, uint16_t tag, const Bytes& block) {
    Bytes seed{static_cast<uint8_t>(carmack ? 1 : 0)};
    pushU16(seed, tag);
    seed.insert(seed.end(), block.begin(), block.end());
    return seed;
}

// In the hand-made Carmack example the first word announces 10 bytes, or five words. After 8 and
// 5, the bytes 03 A7 01 copy three words from one word back, giving 8 5 5 5 5. That is itself an
// RLEW block: 8 bytes, four cells of 5.
void planeSeeds() {
    struct Case {
        const char* name;
        PlaneStyle style;
        size_t cells;
        uint16_t tag;
    };
    const Case cases[] = {
        {"walls", PlaneStyle::Walls, 4096, defaultTag},
        {"objects", PlaneStyle::SparseObjects, 4096, defaultTag},
        {"awkward", PlaneStyle::Awkward, 4096, defaultTag},
        {"awkward-tag0", PlaneStyle::Awkward, 2048, 0x0000},
        {"noise", PlaneStyle::Noise, 256, 0xFEFE},
        {"small", PlaneStyle::Walls, 64, 0x00A7},
    };
    // Goes up by one per case, so a case inserted in the middle shifts the seeds of those after
    // it; add new cases at the end to leave them alone.
    uint64_t seed = 1;
    for (const Case& c : cases) {
        // One tag must serve the plane, the encoder and the seed's own header. The Carmack seed
        // wraps this same RLEW block, so a pair of seeds describes one plane in both formats.
        Bytes rlew = encodeRlewBlock(planeOf(c.style, c.cells, seed++, c.tag), c.tag);
        writeSeed("plane", std::string(c.name) + ".rlew", planeSeed(false, c.tag, rlew));
        writeSeed("plane", std::string(c.name) + ".carmack",
                  planeSeed(true, c.tag, encodeCarmackBlock(rlew)));
    }
    // The format's worked example: literals 8 and 5, then a near copy of 3.
    writeSeed("plane", "example.carmack",
              planeSeed(true, defaultTag, {0x0A, 0x00, 0x08, 0x00, 0x05, 0x00, 0x03, 0xA7, 0x01}));
    // The block announces 8 bytes, which is four cells. The tag CD AB, count 3 and value 7 give
    // three cells of 7, and the literal 9 fills the fourth.
    writeSeed(
        "plane", "run.rlew",
        planeSeed(false, defaultTag, {0x08, 0x00, 0xCD, 0xAB, 0x03, 0x00, 0x07, 0x00, 0x09, 0x00}));
}

// ---------------------------------------------------------------- games

FixtureLevel styledLevel(uint16_t width, uint16_t height, PlaneStyle mapStyle, uint64_t seed,
                         const std::string& name, uint16_t tag = defaultTag) {
    FixtureLevel level;
    level.width = width;
    level.height = height;
    level.name = name;
    // The cast comes before the multiplication because two 16-bit values would otherwise be
    // multiplied as int, which large sizes can overflow.
    size_t cells = static_cast<size_t>(width) * height;
    level.mapPlane = randomPlane(cells, mapStyle, seed, tag);
    // The added 100 gives the object plane a different seed from the map plane of the same level.
    level.objectPlane = randomPlane(cells, PlaneStyle::SparseObjects, seed + 100, tag);
    return level;
}

// A game of small levels for the level and run seeds.
FixtureGame smallGame(int episodes, uint16_t tag) {
    FixtureGame game;
    game.rlewTag = tag;
    for (int e = 0; e < episodes; e++) {
        std::vector<FixtureLevel> levels;
        // Seeds count from 10 here and from 20 for the next level, so with six episodes they run
        // 10 to 15 and 20 to 25 and do not meet.
        levels.push_back(
            styledLevel(16, 16, PlaneStyle::Walls, 10u + static_cast<uint64_t>(e), "ENTRY"));
        // The name is exactly 16 characters long, the longest used in these games.
        levels.push_back(styledLevel(8, 4, PlaneStyle::Awkward, 20u + static_cast<uint64_t>(e),
                                     "SIXTEEN BYTES!!!", tag));
        // Fills slot 2 here and, through the resize below, slots 4 to 10.
        FixtureLevel absent;
        absent.present = false;
        levels.push_back(absent);
        levels.push_back(filledLevel(5, 3, 108, 0x1FF, "FILLED"));
        // The episode's first extra slot holds a level too, as the game's do.
        levels.resize(11, absent);
        // The resize has left 11 entries, slots 0 to 10, so this push lands in slot 11, the first
        // extra one. Pushing without the resize would put it in slot 4.
        levels.push_back(filledLevel(4, 4, 1, 0, "EXTRA"));
        game.episodes.push_back(levels);
    }
    return game;
}

// As buildGameFiles on smallGame, with a junk offset (past the data) and
// 0xFFFFFFFF in the second and third extra slot of every episode.
GameFiles smallGameFiles(int episodes, uint16_t tag, bool carmack) {
    GameFiles files = buildGameFiles(smallGame(episodes, tag), carmack);
    // Episodes count from 1 for headerSlot, unlike the loop in smallGame, which starts at 0.
    for (int e = 1; e <= episodes; e++) {
        files.offsets[headerSlot(e, 12)] = static_cast<uint32_t>(files.mapData.size() + 1000);
        files.offsets[headerSlot(e, 13)] = 0xFFFFFFFFu;
    }
    // The header built by buildGameFiles still holds the old offsets, so it has to be made again
    // after the two slots are changed.
    files.mapHead = mapHeaderBytes(tag, files.offsets);
    return files;
}

void mapHeaderSeeds() {
    GameFiles files = smallGameFiles(6, defaultTag, false);
    writeSeed("mapheader", "six-episodes", files.mapHead);
    std::vector<uint32_t> offsets = {0, 0xFFFFFFFFu, 100, 0, 200, 300};
    writeSeed("mapheader", "leading-empty", mapHeaderBytes(0x1234, offsets));
    std::vector<uint32_t> counting;
    for (uint32_t i = 0; i < 70; i++)
        counting.push_back(1000 + 50 * i);
    writeSeed("mapheader", "seventy", mapHeaderBytes(defaultTag, counting));
    Bytes truncated =
        mapHeaderBytes(defaultTag, std::vector<uint32_t>(counting.begin(), counting.begin() + 20));
    truncated.resize(truncated.size() - 2);
    writeSeed("mapheader", "truncated", truncated);
    std::vector<uint32_t> backwards = {100, 200};
    backwards.resize(15, 0);
    backwards.insert(backwards.end(), {50, 150});
    writeSeed("mapheader", "backwards", mapHeaderBytes(defaultTag, backwards));
    std::vector<uint32_t> hundred;
    for (uint32_t i = 0; i < 100; i++)
        hundred.push_back(1000 + 50 * i);
    writeSeed("mapheader", "hundred", mapHeaderBytes(defaultTag, hundred));
    // Episode 1's extra slots: 0xFFFFFFFF, 0 and offsets above every level,
    // then a header that ends inside episode 2's extra slots.
    std::vector<uint32_t> extras(counting.begin(), counting.begin() + 11);
    extras.insert(extras.end(), {0xFFFFFFFFu, 0, 90000, 90001});
    extras.insert(extras.end(), counting.begin() + 20, counting.begin() + 33);
    Bytes cutInExtras = mapHeaderBytes(defaultTag, extras);
    cutInExtras.resize(cutInExtras.size() - 1);
    writeSeed("mapheader", "extra-slots", cutInExtras);
    // Headers as far as each game's layout reads (Spear 21 entries, Planet
    // Strike 24, Wolfenstein 3-D 60, Aliens of Gold 90), one entry fewer,
    // and a backward entry in the layout's last row.
    for (int entries : {21, 24, 60, 90}) {
        std::vector<uint32_t> layout(counting.begin(), counting.begin() + entries);
        writeSeed("mapheader", "layout-" + std::to_string(entries),
                  mapHeaderBytes(defaultTag, layout));
        layout.pop_back();
        writeSeed("mapheader", "layout-" + std::to_string(entries) + "-short",
                  mapHeaderBytes(defaultTag, layout));
        layout.back() = 40;
        writeSeed("mapheader", "layout-" + std::to_string(entries) + "-backward",
                  mapHeaderBytes(defaultTag, layout));
    }
}

// Puts nine bytes before the map data: format, episode, level, tag (two) and offset (four).
// Callers count episodes from 1, but the byte stored counts from 0.
Bytes levelSeed(bool carmack, int episode, int level, uint16_t tag, uint32_t offset,
                const Bytes& image) {
    Bytes seed{static_cast<uint8_t>(carmack ? 1 : 0), static_cast<uint8_t>(episode - 1),
               static_cast<uint8_t>(level)};
    pushU16(seed, tag);
    pushU32(seed, offset);
    seed.insert(seed.end(), image.begin(), image.end());
    return seed;
}

void levelSeeds() {
    for (bool carmack : {false, true}) {
        const char* format = carmack ? "carmack" : "rlew";
        GameFiles small = smallGameFiles(1, defaultTag, carmack);
        // These are the slots smallGame fills. The level number can index the offsets directly
        // because episode 1 comes first; a later episode would need headerSlot.
        for (int level : {0, 1, 3, 11})
            writeSeed("level", std::string(format) + "-level" + std::to_string(level),
                      levelSeed(carmack, 1, level, defaultTag,
                                small.offsets[static_cast<size_t>(level)], small.mapData));

        FixtureGame big;
        // The tag 0x7777 has to agree in three places: here, in the level's planes and in the seed
        // written below.
        big.rlewTag = 0x7777;
        big.episodes = {{styledLevel(64, 64, PlaneStyle::Walls, 7, "BIG LEVEL", 0x7777)}};
        GameFiles bigFiles = buildGameFiles(big, carmack);
        writeSeed("level", std::string(format) + "-64x64",
                  levelSeed(carmack, 1, 0, 0x7777, bigFiles.offsets[0], bigFiles.mapData));

        // A header whose size needs more cells than a plane holds.
        FixtureGame oversized;
        oversized.episodes = {{filledLevel(64, 64, 1, 0)}};
        // Changed after the planes were filled and before the files are built: the level then
        // claims 65 * 64 = 4160 cells while its planes were made for 4096.
        oversized.episodes[0][0].width = 65;
        GameFiles oversizedFiles = buildGameFiles(oversized, carmack);
        writeSeed("level", std::string(format) + "-oversized",
                  levelSeed(carmack, 1, 0, defaultTag, oversizedFiles.offsets[0],
                            oversizedFiles.mapData));

        // A damaged object block after a sound map block.
        FixtureGame damaged;
        damaged.episodes = {{filledLevel(8, 8, 2, 0)}};
        // The first word, 0x0080, announces 128 bytes, just what 64 cells of two bytes need, but a
        // single byte follows, half a word.
        damaged.episodes[0][0].rawObjectBlock = Bytes{0x80, 0x00, 0x01};
        GameFiles damagedFiles = buildGameFiles(damaged, carmack);
        writeSeed(
            "level", std::string(format) + "-damaged",
            levelSeed(carmack, 1, 0, defaultTag, damagedFiles.offsets[0], damagedFiles.mapData));
    }
}

// ---------------------------------------------------------------- whole runs

struct RunSeed {
    const char* name;
    // Copied unchanged to the front of the input, ahead of the first separator.
    uint8_t control[3];
    // Arguments are separated by line breaks, with none after the last.
    const char* arguments;
    const char* standardInput;
    bool carmack;
    int episodes;
    bool shipped;  // the shipped configuration in place of the small one
};

void runSeeds() {
    const RunSeed seeds[] = {
        {"t1-all-count", {0x00, 0x00, 0x00}, "/G1\n/L*\n/T1\n/C", "", false, 6, false},
        {"prompts", {0x08, 0x00, 0x00}, "", "2\n*\n", true, 6, false},
        {"prompts-again", {0x00, 0x00, 0x00}, "-t3", "9\nx\n0x\n12\n-1\n", false, 6, false},
        {"bs1-t0-two", {0x02, 0x00, 0x00}, "/T0\n/2\n/O-\n/E-\n/G4", "3\n", false, 1, false},
        {"bs3-hex", {0x01, 0x00, 0x00}, "/T2\n/X-\n/Y-\n/L2\n/G2", "", false, 3, false},
        {"partial-forced", {0x10, 0x00, 0x00}, "/T3\n/O1\n/D0\n/L*", "1\n", true, 6, false},
        {"lower-case", {0x24, 0x00, 0x00}, "/fcPLANSCAN.CFG\n/l3\n/c", "1\n", false, 6, false},
        {"help", {0x00, 0x00, 0x00}, "/?", "abc", false, 6, false},
        {"blocked-map", {0x00, 0x08, 0x00}, "/G1\n/L0", "", false, 6, false},
        {"blocked-map-only", {0x00, 0x08, 4 * 6}, "/G1\n/L0\n/T1", "", false, 6, false},
        {"blocked-count", {0x00, 0x08, 8 * 6}, "/G1\n/L0\n/C", "", false, 6, false},
        {"full-legend", {0x00, 0x10, 9 * 6}, "/G1\n/L1\n/T1", "", false, 6, false},
        {"two-headers", {0x42, 0x01, 0x00}, "/L*\n/C", "", false, 1, false},
        {"data-directory", {0x18, 0x18, 0x01}, "/G1\n/L0\n/C", "", false, 6, false},
        {"config-directory", {0x80, 0x18, 0x04}, "/G1\n/L0", "", false, 6, false},
        {"map-links-to-data", {0x00, 0x20, 60}, "/G1\n/L*\n/C", "", false, 6, false},
        {"legend-hard-links-config", {0x00, 0x28, 174}, "/G1\n/L1", "", false, 6, false},
        {"count-hard-links-header", {0x00, 0x28, 48}, "/G1\n/L0\n/C", "", false, 6, false},
        {"map-fifo", {0x00, 0x30, 0x00}, "/G1\n/L*", "", false, 6, false},
        {"data-fifo", {0x18, 0x38, 0x01}, "/G1\n/L0\n/C", "", false, 6, false},
        {"config-fifo", {0x80, 0x38, 0x04}, "/G1\n/L0", "", false, 6, false},
        {"header-zero-device", {0x03, 0x78, 0x00}, "/G1\n/L0", "", false, 6, false},
        {"config-zero-device", {0x80, 0x78, 0x04}, "/G1\n/L0", "", false, 6, false},
        {"version", {0x00, 0x00, 0x00}, "/G1\n--version\n/C", "", false, 6, false},
        {"shipped-config", {0x08, 0x00, 0x00}, "/L*\n/T0\n/C", "1\n", true, 6, true},
    };
    for (const RunSeed& seed : seeds) {
        // Without a configuration file on the command line these seeds are left out, and the
        // others are written as usual.
        if (seed.shipped && shippedConfiguration.empty())
            continue;
        GameFiles files = smallGameFiles(seed.episodes, defaultTag, seed.carmack);
        // The length is passed explicitly because control bytes are often zero, and a zero would
        // otherwise end the string.
        std::string input(reinterpret_cast<const char*>(seed.control), sizeof seed.control);
        input += partSeparator + seed.arguments;
        input += partSeparator + seed.standardInput;
        input += partSeparator + textOf(files.mapHead);
        input += partSeparator + textOf(files.mapData);
        // The parts are told apart by position alone, so their order is part of the format. An
        // empty argument or input text still gets its separator, which keeps the later parts in
        // place.
        input += partSeparator + (seed.shipped ? shippedConfiguration : fullConfiguration());
        // The map header goes in a second time as the seventh and last part.
        input += partSeparator + textOf(files.mapHead);
        writeSeed("run", seed.name, bytesOf(input));
    }
}

// ---------------------------------------------------------------- planscan-view runs

void viewSeeds() {
    const struct {
        const char* name;
        uint8_t control[4];
        bool carmack;
        int episodes;
        bool shipped;
    } seeds[] = {
        {"page", {0x00, 0}, false, 1, false},
        {"page-carmack", {0x20, 0}, true, 1, false},
        {"page-episode", {0xC0, 2}, false, 6, false},
        {"json", {0x01, 0}, false, 6, false},
        {"list", {0x42, 0}, true, 6, false},
        {"png", {0x03, 0}, false, 1, false},
        {"png-legend", {0x1F, 0}, false, 1, false},
        {"page-shipped", {0x00, 0}, false, 1, true},
        {"check", {0x02, 0, 0, 0x01}, false, 6, false},
        {"page-check", {0x00, 0, 0, 0x01}, true, 1, false},
        {"png-reach", {0x0B, 0, 0, 0x03}, false, 1, false},
        {"check-wl6", {0x22, 0, 1, 0x01}, true, 6, false},
        {"png-reach-vsi", {0x0B, 0, 5, 0x03}, false, 1, false},
        {"page-check-sod", {0x20, 0, 3, 0x01}, true, 1, false},
    };
    for (const auto& seed : seeds) {
        if (seed.shipped && shippedConfiguration.empty())
            continue;
        GameFiles files = buildGameFiles(smallGame(seed.episodes, defaultTag), seed.carmack);
        std::string input(reinterpret_cast<const char*>(seed.control), sizeof seed.control);
        input += partSeparator + textOf(files.mapHead);
        input += partSeparator + textOf(files.mapData);
        input += partSeparator + (seed.shipped ? shippedConfiguration : fullConfiguration());
        writeSeed("view", seed.name, bytesOf(input));
    }
    // --diff: the game against the same levels, and against a data file with
    // one byte of a plane block changed (a cell, or a block that no longer
    // expands), as text, a page, JSON and images.
    // Against itself: a copy (bit 2 of the fourth control byte) or its own
    // folder (bit 3 too); --exit-code (bit 4); the folders the other way
    // round (bit 5); a second header of its own for the new version.
    const struct {
        const char* name;
        uint8_t control;
        uint8_t diffFlags;
        bool altered;
        bool otherHeader;
        int episodes;
    } diffSeeds[] = {
        {"diff-same", 0x02, 0x00, false, false, 1},
        {"diff-page", 0x00, 0x00, true, false, 1},
        {"diff-json", 0x01, 0x00, true, false, 1},
        {"diff-png", 0x03, 0x00, true, false, 1},
        {"diff-itself-json", 0x41, 0x14, false, false, 6},
        {"diff-itself-folder", 0x02, 0x0C, false, false, 1},
        {"diff-itself-page", 0x00, 0x04, false, false, 1},
        {"diff-itself-png", 0x03, 0x1C, false, false, 1},
        {"diff-exit-code-swapped", 0x01, 0x30, true, false, 1},
        {"diff-other-header", 0x41, 0x10, false, true, 6},
    };
    for (const auto& seed : diffSeeds) {
        GameFiles files = buildGameFiles(smallGame(seed.episodes, defaultTag), false);
        Bytes altered = files.mapData;
        if (seed.altered)
            altered[altered.size() / 2] ^= 0x01;
        std::string input = std::string(1, static_cast<char>(seed.control)) + '\0' + '\0' +
                            static_cast<char>(seed.diffFlags);
        input += partSeparator + textOf(files.mapHead);
        input += partSeparator + textOf(files.mapData);
        input += partSeparator + fullConfiguration();
        input += partSeparator + textOf(altered);
        if (seed.otherHeader) {
            // The same data file read through a header of fewer episodes.
            std::vector<uint32_t> offsets = files.offsets;
            offsets.resize(offsets.size() / 2);
            input += partSeparator + textOf(mapHeaderBytes(defaultTag, offsets));
        }
        writeSeed("view", seed.name, bytesOf(input));
        writeSeed("diff", seed.name, bytesOf(input));
    }
}

// ---------------------------------------------------------------- reach

// A level as the reach target reads it: game, width, height, floor + 1,
// then the map and the object plane.
struct ReachSeed {
    uint8_t game;  // GameId's order: 0 Aliens of Gold, 1 Planet Strike, 2 Wolfenstein 3-D, 3 Spear
    unsigned width;
    unsigned height;
    int floor;
    std::vector<uint16_t> map;
    std::vector<uint16_t> objects;

    ReachSeed(uint8_t g, unsigned w, unsigned h, int f, uint16_t wall)
        : game(g),
          width(w),
          height(h),
          floor(f),
          map(size_t{w} * h, wall),
          objects(size_t{w} * h, 0) {}
    size_t at(unsigned column, unsigned row) const { return size_t{row} * width + column; }
    void room(unsigned column, unsigned row, unsigned w, unsigned h, uint16_t floorValue) {
        for (unsigned y = row; y < row + h && y < height; y++)
            for (unsigned x = column; x < column + w && x < width; x++)
                map[at(x, y)] = floorValue;
    }
    Bytes bytes() const {
        Bytes out{game, static_cast<uint8_t>(width), static_cast<uint8_t>(height),
                  static_cast<uint8_t>(floor + 1)};
        for (uint16_t word : map)
            pushU16(out, word);
        for (uint16_t word : objects)
            pushU16(out, word);
        return out;
    }
};

uint16_t cellWordOf(unsigned column, unsigned row) {
    return static_cast<uint16_t>(column << 8 | row);
}

// Three rooms side by side: the start's, one behind a locked door (its key
// in the first), one behind a push wall (treasure), an exit in the second;
// enemies at every tier, treasure, a solid object, and the game's own
// means: triggers, teleporters, switches and barriers, bosses.
ReachSeed roomsLevel(uint8_t game, unsigned size, int floor) {
    const bool blake = game < 2;
    const bool ps = game == 1;
    ReachSeed level(game, size, size, floor, 1);
    const unsigned third = size / 3;
    const uint16_t floorValue = 108;
    level.room(1, 1, third - 1, size - 2, floorValue);
    level.room(third + 1, 1, third - 1, size - 2, floorValue + 1);
    level.room(2 * third + 1, 1, size - 2 * third - 2, size - 2, floorValue + 2);
    // The locked door between the first two rooms, its key in the first.
    const unsigned doorRow = size / 2;
    level.map[level.at(third, doorRow)] = blake ? 88 : 92;
    if (blake)
        level.objects[level.at(third, doorRow)] = 55;  // the red card's lock
    level.objects[level.at(2, 2)] = blake ? 55 : 43;
    level.objects[level.at(3, 3)] = 20;  // the player start, facing east
    // A push wall into the third room.
    level.objects[level.at(2 * third, doorRow)] = 98;
    level.objects[level.at(2 * third + 2, doorRow)] = blake ? 85 : 52;
    level.objects[level.at(2 * third + 3, doorRow + 1)] = blake ? 86 : 53;
    // Enemies at each tier, a solid object, treasure in reach.
    level.objects[level.at(4, 5)] = 108;
    level.objects[level.at(5, 6)] = 144;
    level.objects[level.at(6, 7)] = 180;
    level.objects[level.at(third + 2, 4)] = blake ? 116 : 138;
    level.objects[level.at(third + 3, 5)] = 24;
    level.objects[level.at(4, size - 3)] = blake ? 87 : 54;
    // The exit: an elevator wall in the second room's far wall, used from
    // east or west (Planet Strike: from any side).
    level.map[level.at(third + 1, size - 2)] = 21;
    if (game == 2)
        level.map[level.at(third + 2, size - 2)] = 107;  // the secret elevator's floor
    if (blake) {
        // A door trigger in the first room opening a door out of it.
        level.map[level.at(third, 3)] = 89;
        level.map[level.at(2, 4)] = 158;
        level.objects[level.at(2, 4)] = cellWordOf(third, 3);
        // A teleporter wall to the third room, and a card in a crate.
        level.map[level.at(third + 1, 2)] = 32;
        level.objects[level.at(third + 1, 2)] = cellWordOf(2 * third + 2, 2);
        level.objects[level.at(third + 3, 3)] = 432 + 14;  // a crate with the yellow card
        // Barriers across the second room, and the switch that works them.
        for (unsigned x = third + 1; x < 2 * third; x++)
            level.objects[level.at(x, size - 4)] = 174;
        level.map[level.at(third + 2, 0)] = 45;
        if (ps) {
            level.objects[level.at(third + 2, 0)] = cellWordOf(third + 1, size - 4);
            level.objects[level.at(third + 4, 6)] = 177;  // the security cube
            level.objects[level.at(third + 5, 7)] = 486;  // a detonator
            level.map[level.at(third + 2, 8)] = 72;       // an enemy here drops the red card
            level.objects[level.at(third + 2, 8)] = 112;
        } else {
            level.objects[level.at(third + 2, 0)] = 0xF8FF;
            level.objects[level.at(third + 3, 0)] = cellWordOf(third + 1, size - 4);
            level.objects[level.at(2 * third + 2, size - 3)] = 177;  // a projection generator
        }
        level.map[level.at(2 * third + 3, size - 2)] = 157;  // a win tile
    } else {
        level.objects[level.at(2 * third + 4, size - 3)] = 99;          // an exit tile
        level.objects[level.at(third + 4, 6)] = game == 3 ? 125 : 214;  // a boss dropping gold
        if (game == 3)
            level.objects[level.at(2 * third + 2, size - 4)] = 74;  // the Spear
        level.map[level.at(third, size - 4)] = 94;                  // the silver key's door
    }
    return level;
}

void reachSeeds() {
    const char* names[] = {"aog", "ps", "wolf3d", "sod"};
    for (uint8_t game = 0; game < 4; game++) {
        const std::string name = names[game];
        writeSeed("reach", name + "-64", roomsLevel(game, 64, game == 1 ? 19 : 2).bytes());
        writeSeed("reach", name + "-24", roomsLevel(game, 24, 5).bytes());
        writeSeed("reach", name + "-16-no-floor", roomsLevel(game, 16, -1).bytes());
        // A corridor one cell high, and a level with no cells at all.
        ReachSeed corridor(game, 64, 1, 0, 108);
        corridor.objects[0] = 19;
        corridor.objects[63] = game < 2 ? 98 : 99;
        writeSeed("reach", name + "-64x1", corridor.bytes());
    }
    writeSeed("reach", "empty", Bytes{0, 0, 0, 0});
    writeSeed("reach", "zero-wide", Bytes{2, 0, 5, 0});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seedgen <directory> [configuration file]\n");
        return 2;
    }
    seedRoot = argv[1];
    if (argc == 3) {
        std::FILE* file = std::fopen(argv[2], "rb");
        if (file == nullptr) {
            std::fprintf(stderr, "fuzz_seedgen: cannot read %s\n", argv[2]);
            return 1;
        }
        char chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            shippedConfiguration.append(chunk, got);
        std::fclose(file);
    }
    planeSeeds();
    mapHeaderSeeds();
    levelSeeds();
    configSeeds();
    runSeeds();
    viewSeeds();
    reachSeeds();
    return failures == 0 ? 0 : 1;
}
