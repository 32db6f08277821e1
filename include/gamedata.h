// gamedata.h: the game's map files. The map header with its level-offset
// table, the map data file, the game a run opens from the two, and one level
// read into memory with its planes expanded from RLEW and Carmack
// compression. Not reentrant: the readers keep their buffers in statics.
#ifndef PLANSCAN_GAMEDATA_H
#define PLANSCAN_GAMEDATA_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "failure.h"
#include "platform.h"

// ---------------------------------------------------------------- constants

// Aliens of Gold's layout, the one planscan reads: levels 0 to 10 of six
// episodes, each episode 15 slots of the map header (levels 0 to 10, then
// four extra levels, 11 to 14: a secret floor and the like, that only
// planscan-view shows). gameLayouts() holds every game's.
inline constexpr int levelsPerEpisode = 11;  // levels 0 to 10
inline constexpr int slotsPerEpisode = 15;
inline constexpr int extraLevels = slotsPerEpisode - levelsPerEpisode;
inline constexpr int maxEpisodes = 6;
inline constexpr int planeCells = 4096;  // 64 x 64 cells of a plane
inline constexpr int levelNameBytes = 16;
// The map header has room for 100 level offsets after its tag.
inline constexpr int headerSlots = 100;

// The games of the engine family whose map files planscan-view reads. Their
// map header and map data file share one format; they differ in the names of
// the files, in how the header's slots make episodes and levels, and in what
// the values of the planes mean. planscan reads Aliens of Gold alone.
enum class GameId : uint8_t {
    AliensOfGold,    // Blake Stone: Aliens of Gold (.BS1, .BS3, .BS6)
    PlanetStrike,    // Blake Stone: Planet Strike (.VSI)
    Wolfenstein3D,   // Wolfenstein 3-D (.WL1, .WL3, .WL6)
    SpearOfDestiny,  // Spear of Destiny (.SOD, .SD2, .SD3; the demo .SDM)
};

// How the planes of the map data file are stored.
enum DataFormat : int16_t {
    RlewOnly = 0,     // MAPTEMP.*: RLEW alone
    CarmackRlew = 1,  // GAMEMAPS.*: Carmack over RLEW
};

// ---------------------------------------------------------------- game layouts

// One name of a game's map header, MAPHEAD.<extension>, and the episodes a
// release of that name offers.
struct HeaderName {
    const char* extension;  // e.g. "BS6"
    int episodes;           // 1 to the layout's episodes
};

// One name of a game's map data file, <stem>.<the header's extension>, and
// how the planes of a file of that name are stored.
struct DataFileName {
    const char* stem;  // "MAPTEMP" or "GAMEMAPS"
    DataFormat format;
};

// How a game of the engine family lays out its map files: the names to look
// for, and how the header's slots make episodes and levels. Slot s is the
// s-th entry of the header counted from its first valid one (from its first
// entry with slotsFromFirstEntry); level l of episode e is slot
// slotsPerEpisode (e - 1) + l.
struct GameLayout {
    GameId game;
    const char* key;            // for the command line and folder names: "aog", "ps", ...
    const char* name;           // for people, e.g. "Blake Stone: Aliens of Gold"
    HeaderName headerNames[4];  // in lookup order; the unused ones have no extension
    int headerNameCount;
    DataFileName dataFiles[2];  // in lookup order
    int dataFileCount;
    int episodes;  // rows of slots read
    int slotsPerEpisode;
    int levelsPerEpisode;  // levels 0 to levelsPerEpisode - 1 make the episode
    int extraLevels;       // the levels after them that only planscan-view shows
    int headerEntries;     // entries read from the first valid one, at most headerSlots
    // An entry at or below 0 as a signed number marks an absent level, as
    // Wolfenstein 3-D's engine reads it (release 1.0 writes -1 for an unused
    // slot, later ones 0). Otherwise only 0 and 0xFFFFFFFF are absent.
    bool signedOffsets = false;
    // Slot s is the header's entry s, as Wolfenstein 3-D's engine loads level
    // 10 e + l from entry 10 e + l. Otherwise the slots count from the first
    // entry that names a level, the leading ones skipped.
    bool slotsFromFirstEntry = false;
};

// Every game of the engine family, Aliens of Gold first, each once. Its
// Aliens of Gold row reads as far as episode 6's extra levels (90 entries).
std::span<const GameLayout> gameLayouts();

// The layout of the game with that key, or nullptr when no game has it.
const GameLayout* findGameLayout(std::string_view key);

// Aliens of Gold as planscan reads it: the row of gameLayouts() but for the
// entries read, 86 (as far as episode 6, level 10), so the count and the
// messages never see episode 6's extra levels.
extern const GameLayout planscanLayout;

// ---------------------------------------------------------------- map header

struct MapHeader {
    // The layout the header was read with: the game whose header was found.
    const GameLayout* layout = &planscanLayout;
    // Slot s, counted from the first valid entry; those the read does not
    // reach or the file does not supply are 0. Read through levelOffset.
    uint32_t slots[headerSlots] = {};
    uint16_t rlewTag = 0;       // marker word of RLEW runs
    std::string mapHeaderName;  // the file opened, as on disk, e.g. MAPHEAD.BS6
    int mapHeaderVariant = 0;   // episodes its name offers (6, 3 or 1); 0 before one is found
    int episodeCount = 0;       // rows holding an offset above every earlier one
};

// True when the offset names a level: neither 0 nor 0xFFFFFFFF.
bool isValidOffset(uint32_t offset);

// True when the offset names a level of the layout's game: isValidOffset,
// and for a layout of signedOffsets above 0 as a signed 32-bit number.
bool isPresentOffset(const GameLayout& layout, uint32_t offset);

// The slot of level l of episode e in the header's layout; -1 when the
// layout has no such level (episode out of 1..episodes, level out of 0 to
// levels + extra levels - 1).
int slotOf(const GameLayout& layout, int episode, int level);

// The offset of level (0..14 for Aliens of Gold) of episode (1..6): the
// entry of its slot, 0 when the layout has no such level.
uint32_t levelOffset(const MapHeader& header, int episode, int level);

// Finds MAPHEAD.BS6, .BS3 or .BS1 in folder ("" for the current directory;
// each name exact first, then in any case) and loads it into header as
// planscanLayout reads it; names are given with the folder in front. Fails
// (fatal) with NoMapHeader when none opens, NoMapOffsets when the one found
// holds no valid offset. identity, when given, is set to the identity of the
// file opened.
Failure findMapHeader(const std::string& folder, MapHeader& header,
                      FileIdentity* identity = nullptr);

// findMapHeader for the game of layout: its header names in their order.
// NoMapHeader names MAPHEAD. with the layout's extensions, a ? where they
// differ (MAPHEAD.BS?).
Failure findGameMapHeader(const std::string& folder, const GameLayout& layout, MapHeader& header,
                          FileIdentity* identity = nullptr);

// The layouts of gameLayouts() whose map header (any of its names, exact or
// in any case) opens in folder, in the table's order. Reads no header.
std::vector<const GameLayout*> layoutsInFolder(const std::string& folder);

// Reads a map header from a file positioned at its first byte: the tag, then,
// leading entries that name no level skipped (by isPresentOffset for the
// layout; none with slotsFromFirstEntry), layout.headerEntries entries into
// the slots (planscanLayout: 86).
// A row of slots counts towards episodeCount when one of its levels 0 to
// levelsPerEpisode - 1 holds an offset that names a level and lies above
// every such one of the rows' levels before it; extra levels never count. Sets every
// field but the name and the variant; never fails (a short file gives fewer
// entries, an empty one none).
void readMapHeader(std::FILE* file, const GameLayout& layout, MapHeader& header);

// ---------------------------------------------------------------- data file

// The map data file of a run and how its planes are expanded.
struct DataFile {
    std::string dataPath;   // the file found, as on disk, with the folder in front
    DataFormat dataFormat;  // from its name: RlewOnly for MAPTEMP, else CarmackRlew
};

// Finds the data file names of the header's layout (Aliens of Gold: MAPTEMP,
// then GAMEMAPS) with the header's extension in folder (each exact first,
// then in any case). Fails (fatal) with NoDataFile. identity,
// when given, is set to the identity of the file found. opened, when given,
// gets the file found, still open, for the caller to close (nullptr on
// failure); otherwise it is closed.
Failure findDataFile(const std::string& folder, const MapHeader& header, DataFile& dataFile,
                     FileIdentity* identity = nullptr, std::FILE** opened = nullptr);

// ---------------------------------------------------------------- levels

// The 38 bytes at a level's offset.
struct LevelHeader {
    uint32_t planeStart[3];     // absolute byte positions of the plane blocks
    uint16_t planeLength[3];    // byte lengths of the plane blocks
    uint16_t width;             // cells per row
    uint16_t height;            // rows
    char name[levelNameBytes];  // NUL-ended when shorter than 16 bytes
};

// The level's name: its header's name bytes up to the first NUL, at most 16.
inline std::string levelName(const LevelHeader& header) {
    size_t length = 0;
    while (length < levelNameBytes && header.name[length] != '\0')
        length++;
    return std::string(header.name, length);
}

// One level in memory. Cells are stored row after row: cell y * width + x;
// cells past width x height hold 0.
struct LevelData {
    LevelHeader header;
    uint16_t mapPlane[planeCells];
    uint16_t objectPlane[planeCells];
};

// ---------------------------------------------------------------- the opened game

// The map data file of a run, held open across its level reads. The bytes
// that hold an episode's levels (as far as they lie together, up to 1 MiB)
// are read by the first level read of that episode in one request and kept,
// so a level inside them costs no further request.
struct OpenDataFile {
    std::FILE* handle = nullptr;  // nullptr until found or a read has opened it
    int windowEpisode = 0;        // the episode whose bytes are kept; 0 for none
    uint32_t windowStart = 0;     // offset of the first byte kept
    long long windowBytes = -1;   // bytes kept; -1 when the file cannot be positioned
    bool windowEnded = false;     // the file ends where the bytes kept end

    OpenDataFile() = default;
    OpenDataFile(const OpenDataFile&) = delete;
    OpenDataFile& operator=(const OpenDataFile&) = delete;
    ~OpenDataFile();  // closes the file
};

// The files a run reads, each known once it has been opened. No output file
// is ever opened over one of them, whatever name or link leads to it.
struct RunInputs {
    FileIdentity mapHeader;
    FileIdentity dataFile;
    FileIdentity config;
};

// The inputs as a list, for openTextFile and openOutput.
inline std::array<FileIdentity, 3> inputList(const RunInputs& inputs) {
    return {inputs.mapHeader, inputs.dataFile, inputs.config};
}

// A game as a run has opened it: its map header, its map data file (held
// open from its lookup, or the first level read, until the Game ends) and
// the identities of the files read.
struct Game {
    MapHeader header{};
    DataFile dataFile{};
    OpenDataFile dataHandle;
    RunInputs inputs{};
};

// Finds the map header and then the data file in folder into game, as
// findMapHeader and findDataFile do, with their failures.
Failure openGame(const std::string& folder, Game& game);

// openGame for the game of layout, its header found by findGameMapHeader.
Failure openGame(const std::string& folder, const GameLayout& layout, Game& game);

// Reads level (0..14) of episode (1..6) of game into levelData; the caller
// has checked the offset with isValidOffset. The data file, unless openGame
// or findDataFile left it open in game, is opened by the first read (and by
// each later one while it does not open) and stays open for the next. Soft failures (the level is
// not read, other levels may be): DataFileOpen, DataFileSeek, DataFileRead for a short level
// header, MapTooLarge. A plane block that is short or cannot be expanded is DataFileRead with fatal
// set and plane naming the block (0 map, 1 objects). On failure levelData may hold parts of the
// level. Uses a static buffer of 128 KiB for the plane blocks and one of 1 MiB for the file's first
// bytes (of the last Game read).
Failure readLevel(Game& game, int episode, int level, LevelData& levelData);

// ---------------------------------------------------------------- plane blocks

// Expands a plane block held in memory, exactly as stored in the file, into
// plane (planeCells cells; those the expansion does not reach hold 0).
// Returns 0, or 1 when the data are damaged (truncated, or a copy that points
// outside the output). Reads no byte past byteCount. Uses a static buffer
// for the Carmack stage.
int expandPlaneBlock(const uint8_t* block, size_t byteCount, DataFormat format, uint16_t tag,
                     uint16_t* plane);

// Reads a little-endian number from a byte pointer.
inline uint16_t readU16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}
inline uint32_t readU32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

#endif
