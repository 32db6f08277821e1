// gamewriter.h: writes Blake Stone map files (MAPHEAD, MAPTEMP, GAMEMAPS)
// from levels held in memory. Used by the tests, the demo episode, the fuzz
// seed corpora and the benchmarks; never by the program itself.
#ifndef PLANSCAN_GAMEWRITER_H
#define PLANSCAN_GAMEWRITER_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// One level as the writer lays it down.
struct FixtureLevel {
    uint16_t width = 64;
    uint16_t height = 64;
    std::string name;                   // up to 16 bytes; 16 bytes are stored without a NUL
    std::vector<uint16_t> mapPlane;     // width x height cells, row after row
    std::vector<uint16_t> objectPlane;  // width x height cells
    // The planes are encoded as given: their cell counts need not match
    // width x height, so a level can hold fewer or more cells than its size.
    bool present = true;  // false: the slot holds no level (offset 0)
    // When set, stored as the plane block in place of the encoded plane, so a
    // test can lay down damaged or hand-made data (an empty block gives
    // planeLength 0).
    std::optional<Bytes> rawMapBlock;
    std::optional<Bytes> rawObjectBlock;
};

// The map header holds 15 slots an episode, as the game lays them out:
// levels 0 to 10, then the four extra levels 11 to 14.
inline constexpr size_t fixtureSlotsPerEpisode = 15;

// A whole game: levels by episode (row e - 1) and level (column l; 11 to 14
// go in the episode's extra slots). A missing or empty slot gets offset 0 in
// the header.
struct FixtureGame {
    uint16_t rlewTag = 0xABCD;
    std::vector<std::vector<FixtureLevel>>
        episodes;  // up to 6 rows of up to slotsPerEpisode levels
    // The slots of an episode in the header, and the entries the header
    // holds (0: six rows of them). Aliens of Gold's 15 and 90 by default;
    // another game of the engine its own (Wolfenstein 3-D 10 and 60, Spear
    // of Destiny 21 and 21, Planet Strike 25 and 24).
    size_t slotsPerEpisode = fixtureSlotsPerEpisode;
    size_t headerEntries = 0;
    // The entry of an empty slot: 0, or 0xFFFFFFFF as Wolfenstein 3-D 1.0
    // writes it.
    uint32_t emptyEntry = 0;
};

// The header entry (counted from 0, after the tag) of level (0..14) of
// episode (1..6): 15 (episode - 1) + level.
size_t headerSlot(int episode, int level);

// RLEW-compresses cells: the plane block of a MAPTEMP file (rlewLength word,
// then the stream). Runs of 4 or more, and every word equal to the tag, are
// written as tag, count, value.
std::vector<uint8_t> encodeRlewBlock(const std::vector<uint16_t>& cells, uint16_t tag);

// Carmack-compresses an RLEW block (as returned by encodeRlewBlock): the
// plane block of a GAMEMAPS file (carmackLength word, then the stream). Uses
// near copies, far copies (overlapping ones included) and escapes the words
// whose high byte is 0xA7 or 0xA8. Never ends with a copy that overshoots.
std::vector<uint8_t> encodeCarmackBlock(const std::vector<uint8_t>& rlewBlock);

// What one Carmack encoding produced, token by token, so that a test can tell
// that every kind of token was really used.
struct CarmackStats {
    int literalCount = 0;      // plain one-word literals
    int escapedCount = 0;      // literals of a word with high byte 0xA7 or 0xA8
    int nearCount = 0;         // near copies (tag 0xA7, distance byte)
    int farCount = 0;          // far copies (tag 0xA8, word position)
    int overlappingCount = 0;  // copies, near or far, that repeat words they write
    int farFromZeroCount = 0;  // far copies that start at word 0 (rlewLength)
};
// As above, adding what the encoding produced to *stats.
std::vector<uint8_t> encodeCarmackBlock(const std::vector<uint8_t>& rlewBlock, CarmackStats* stats);

// The bytes of a map header: the tag, then one 4-byte offset per entry.
std::vector<uint8_t> mapHeaderBytes(uint16_t tag, const std::vector<uint32_t>& offsets);

// The files of a game, as bytes. carmack chooses GAMEMAPS-style planes.
// mapData starts with a short signature; each present level is laid down as
// its map plane block, its object plane block, then its 38-byte header (the
// third plane has start 0 and length 0).
struct GameFiles {
    std::vector<uint8_t> mapHead;
    std::vector<uint8_t> mapData;
    std::vector<uint32_t> offsets;  // the header entries (90 by default), 0 for no level
    bool carmack = false;           // planes are Carmack over RLEW
};
GameFiles buildGameFiles(const FixtureGame& game, bool carmack);

// The file set of a game under its usual names: MAPHEAD.<extension> and
// MAPTEMP.<extension> (or GAMEMAPS.<extension> for Carmack planes), e.g.
// extension "BS6". Ready to be handed to a run or written to a directory.
std::map<std::string, Bytes> gameFileSet(const GameFiles& files, const std::string& extension);

// Writes bytes to a file, replacing it; returns 0 on success, 1 when it
// cannot be created or written whole.
int writeFileBytes(const std::string& path, const void* bytes, size_t byteCount);
int writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
int writeFileBytes(const std::string& path, const std::string& bytes);

// Writes every file of a set into an existing directory; returns 0 on success.
int writeFileSet(const std::string& directory, const std::map<std::string, Bytes>& files);

// ---------------------------------------------------------------- fixtures

// A deterministic pseudo-random generator (splitmix64): the same seed gives
// the same numbers on every machine and build.
struct FixtureRandom {
    uint64_t state;
    explicit FixtureRandom(uint64_t seed) : state(seed) {}
    uint32_t next();                 // any 32-bit value
    uint32_t below(uint32_t limit);  // 0 .. limit - 1 (0 when limit is 0)
    bool chance(uint32_t percent);   // true percent times out of 100
};

// Kinds of plane content that stress the encoders in different ways.
enum class PlaneStyle {
    Walls,          // runs of wall and floor values, rows that repeat earlier rows
    SparseObjects,  // mostly 0, with objects here and there
    Noise,          // any 16-bit value, no structure
    Awkward,        // the tag, words with high byte 0xA7 / 0xA8, short repeats, runs
};

// cellCount cells of the given style, the same for the same seed. tag is the
// RLEW tag that the Awkward style mixes in.
std::vector<uint16_t> randomPlane(size_t cellCount, PlaneStyle style, uint64_t seed,
                                  uint16_t tag = 0xABCD);

// A level of width x height cells with every map cell mapValue and every
// object cell objectValue.
FixtureLevel filledLevel(uint16_t width, uint16_t height, uint16_t mapValue, uint16_t objectValue,
                         const std::string& name = "LEVEL");

// The game files of one episode of levels (episode 1, levels 0 onward), with
// the given tag, as a file set under extension (e.g. "BS6").
std::map<std::string, Bytes> oneEpisodeFiles(const std::vector<FixtureLevel>& levels, bool carmack,
                                             const std::string& extension = "BS6",
                                             uint16_t tag = 0xABCD);

#endif
