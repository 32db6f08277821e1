// mapheader.cpp: the layouts of the games, finding a game's map header file
// and loading the RLEW tag and the level slots from it.
#include <cstdio>
#include <cstring>

#include "gamedata.h"
#include "platform.h"

namespace {

// ---------------------------------------------------------------- constants

constexpr size_t entryBytes = 4;
// A long run of empty entries is read in pieces: a sparse file of gigabytes
// takes a fraction of a second at this size, ten times that at 64 KiB.
constexpr size_t pieceBytes = 1 << 18;

// ---------------------------------------------------------------- reading

// The file's bytes, read a large piece at a time: a header of any length
// costs a handful of reads, not one per entry.
struct EntryReader {
    std::FILE* file;
    uint8_t piece[pieceBytes];
    size_t pieceSize = 0;
    size_t at = 0;
    bool ended = false;
};

// Reads the next count bytes into out; false when the file ends first.
bool readBytes(EntryReader& reader, uint8_t* out, size_t count) {
    if (reader.pieceSize - reader.at >= count) {
        std::memcpy(out, reader.piece + reader.at, count);
        reader.at += count;
        return true;
    }
    for (size_t done = 0; done < count; done++) {
        if (reader.at == reader.pieceSize) {
            if (reader.ended)
                return false;
            reader.pieceSize = std::fread(reader.piece, 1, sizeof reader.piece, reader.file);
            reader.at = 0;
            if (reader.pieceSize < sizeof reader.piece)
                reader.ended = true;
            if (reader.pieceSize == 0)
                return false;
        }
        out[done] = reader.piece[reader.at++];
    }
    return true;
}

// Reads one 4-byte entry; false when the file ends inside it.
bool readEntry(EntryReader& reader, uint32_t& entry) {
    uint8_t bytes[entryBytes];
    if (!readBytes(reader, bytes, sizeof bytes))
        return false;
    entry = readU32(bytes);
    return true;
}

// Moves past the entries wholly inside the piece when every byte of them is
// 0, or every byte 0xFF: the empty entries of a sparse or damaged file are
// passed over a piece at a time.
void skipEmptyPiece(EntryReader& reader) {
    const size_t byteCount = (reader.pieceSize - reader.at) / entryBytes * entryBytes;
    const uint8_t* bytes = reader.piece + reader.at;
    if (byteCount > 0 && (bytes[0] == 0x00 || bytes[0] == 0xFF) &&
        std::memcmp(bytes, bytes + 1, byteCount - 1) == 0)
        reader.at += byteCount;
}

// Passes over the holes of a sparse file after a piece read to its last
// whole entry: they hold nothing but empty entries, which would only be read
// to be dropped. The skip keeps the entries' places, so the bytes of the
// piece's last part of an entry, if all zero, stand for those just before
// where reading goes on. False when nothing but holes is left.
bool skipHolesAhead(EntryReader& reader) {
    if (reader.ended)
        return true;
    for (size_t at = reader.at; at < reader.pieceSize; at++)
        if (reader.piece[at] != 0)
            return true;
    if (skipHoles(reader.file, entryBytes) >= 0)
        return true;
    reader.pieceSize = reader.at = 0;
    reader.ended = true;
    return false;
}

// Leading empty entries are dropped altogether, so the first real level
// becomes episode 1, level 0. Gives that first valid entry; false when the
// file holds none.
bool firstValidEntry(EntryReader& reader, const GameLayout& layout, uint32_t& entry) {
    for (;;) {
        skipEmptyPiece(reader);
        while (reader.pieceSize - reader.at >= entryBytes) {
            entry = readU32(reader.piece + reader.at);
            reader.at += entryBytes;
            if (isPresentOffset(layout, entry))
                return true;
        }
        // An entry that runs into the next piece.
        if (!skipHolesAhead(reader) || !readEntry(reader, entry))
            return false;
        if (isPresentOffset(layout, entry))
            return true;
    }
}

void clearHeader(MapHeader& header, const GameLayout& layout) {
    header.layout = &layout;
    for (auto& slot : header.slots)
        slot = 0;
    header.rlewTag = 0;
    header.episodeCount = 0;
}

// A row counts as an episode only when it holds an offset above every valid
// offset before it, so repeated or backward rows do not count. Only the
// rows' levels take part, never their extra levels.
int countEpisodes(const MapHeader& header) {
    const GameLayout& layout = *header.layout;
    int count = 0;
    uint32_t highest = 0;
    for (int episode = 1; episode <= layout.episodes; episode++) {
        bool marked = false;
        for (int level = 0; level < layout.levelsPerEpisode; level++) {
            uint32_t entry = levelOffset(header, episode, level);
            if (isPresentOffset(layout, entry) && entry > highest) {
                marked = true;
                highest = entry;
            }
        }
        if (marked)
            count++;
    }
    return count;
}

// MAPHEAD. and the layout's header extensions, a ? where they differ: the
// name a failure gives when none of them is found.
std::string headerNamePattern(const GameLayout& layout) {
    std::string extension = layout.headerNames[0].extension;
    for (int name = 1; name < layout.headerNameCount; name++)
        for (size_t at = 0; at < extension.size(); at++)
            if (layout.headerNames[name].extension[at] != extension[at])
                extension[at] = '?';
    return "MAPHEAD." + extension;
}

// ---------------------------------------------------------------- the games

constexpr GameLayout aliensOfGold = {
    .game = GameId::AliensOfGold,
    .key = "aog",
    .name = "Blake Stone: Aliens of Gold",
    .headerNames = {{"BS6", 6}, {"BS3", 3}, {"BS1", 1}},
    .headerNameCount = 3,
    .dataFiles = {{"MAPTEMP", RlewOnly}, {"GAMEMAPS", CarmackRlew}},
    .dataFileCount = 2,
    .episodes = maxEpisodes,
    .slotsPerEpisode = slotsPerEpisode,
    .levelsPerEpisode = levelsPerEpisode,
    .extraLevels = extraLevels,
    // As far as episode 6's extra levels: the community's six-episode games
    // fill exactly these 90 slots.
    .headerEntries = maxEpisodes * slotsPerEpisode,
};

constexpr GameLayout layouts[] = {
    aliensOfGold,
    {
        .game = GameId::PlanetStrike,
        .key = "ps",
        .name = "Blake Stone: Planet Strike",
        .headerNames = {{"VSI", 1}},
        .headerNameCount = 1,
        .dataFiles = {{"MAPTEMP", RlewOnly}},
        .dataFileCount = 1,
        .episodes = 1,
        .slotsPerEpisode = 25,
        .levelsPerEpisode = 20,  // floors 0 to 19, those with statistics
        .extraLevels = 4,        // the secret floors 20 to 23
        .headerEntries = 24,     // the 25th slot is never played
    },
    {
        .game = GameId::Wolfenstein3D,
        .key = "wolf3d",
        .name = "Wolfenstein 3-D",
        .headerNames = {{"WL6", 6}, {"WL3", 3}, {"WL1", 1}},
        .headerNameCount = 3,
        // MAPTEMP in release 1.0 only, GAMEMAPS from 1.1 on.
        .dataFiles = {{"MAPTEMP", RlewOnly}, {"GAMEMAPS", CarmackRlew}},
        .dataFileCount = 2,
        .episodes = 6,
        .slotsPerEpisode = 10,
        .levelsPerEpisode = 10,  // eight floors, the boss level, the secret level
        .extraLevels = 0,
        .headerEntries = 60,
        .signedOffsets = true,
        .slotsFromFirstEntry = true,
    },
    {
        .game = GameId::SpearOfDestiny,
        .key = "sod",
        .name = "Spear of Destiny",
        // The mission packs SD2 and SD3 run on the same game; the demo SDM
        // holds slots 0 and 1 only.
        .headerNames = {{"SOD", 1}, {"SD2", 1}, {"SD3", 1}, {"SDM", 1}},
        .headerNameCount = 4,
        .dataFiles = {{"GAMEMAPS", CarmackRlew}},
        .dataFileCount = 1,
        .episodes = 1,
        .slotsPerEpisode = 21,
        .levelsPerEpisode = 21,  // played in order, the secret levels 18 and 19 among them
        .extraLevels = 0,
        .headerEntries = 21,
        .signedOffsets = true,
        .slotsFromFirstEntry = true,
    },
};

static_assert(layouts[0].game == GameId::AliensOfGold, "Aliens of Gold's row comes first");

// Each layout's levels fit its slots, and its slots the header.
constexpr bool fitsHeader(const GameLayout& layout) {
    return layout.levelsPerEpisode + layout.extraLevels <= layout.slotsPerEpisode &&
           layout.headerEntries <= layout.episodes * layout.slotsPerEpisode &&
           layout.headerEntries <= headerSlots && layout.headerNameCount >= 1 &&
           layout.dataFileCount >= 1;
}
// A layout that reads another number of entries.
constexpr GameLayout withEntries(GameLayout layout, int entries) {
    layout.headerEntries = entries;
    return layout;
}

static_assert(fitsHeader(layouts[0]) && fitsHeader(layouts[1]) && fitsHeader(layouts[2]) &&
              fitsHeader(layouts[3]));

}  // namespace

// ---------------------------------------------------------------- operations

bool isValidOffset(uint32_t offset) {
    return offset != 0 && offset != 0xFFFFFFFFu;
}

bool isPresentOffset(const GameLayout& layout, uint32_t offset) {
    return isValidOffset(offset) && !(layout.signedOffsets && (offset & 0x80000000u) != 0);
}

int slotOf(const GameLayout& layout, int episode, int level) {
    if (episode < 1 || episode > layout.episodes || level < 0 ||
        level >= layout.levelsPerEpisode + layout.extraLevels)
        return -1;
    return layout.slotsPerEpisode * (episode - 1) + level;
}

uint32_t levelOffset(const MapHeader& header, int episode, int level) {
    int slot = slotOf(*header.layout, episode, level);
    return slot < 0 ? 0 : header.slots[slot];
}

std::span<const GameLayout> gameLayouts() {
    return layouts;
}

const GameLayout* findGameLayout(std::string_view key) {
    for (const GameLayout& layout : layouts)
        if (key == layout.key)
            return &layout;
    return nullptr;
}

constexpr GameLayout planscanLayout =
    withEntries(aliensOfGold, (maxEpisodes - 1) * slotsPerEpisode + levelsPerEpisode);  // 86

void readMapHeader(std::FILE* file, const GameLayout& layout, MapHeader& header) {
    clearHeader(header, layout);
    static EntryReader reader;  // 256 KiB: kept off the stack
    reader.file = file;
    reader.pieceSize = reader.at = 0;
    reader.ended = false;
    uint8_t tagBytes[2];
    if (!readBytes(reader, tagBytes, sizeof tagBytes))
        return;
    header.rlewTag = readU16(tagBytes);
    if (layout.slotsFromFirstEntry) {
        // Slot s is the header's entry s, whatever the entries before it.
        for (int slot = 0; slot < layout.headerEntries; slot++)
            if (!readEntry(reader, header.slots[slot]))
                break;
        header.episodeCount = countEpisodes(header);
        return;
    }
    uint32_t entry;
    if (!firstValidEntry(reader, layout, entry))
        return;
    // Entries in file order as far as the layout reads; one the file does
    // not hold whole stays 0 and ends the filling.
    header.slots[0] = entry;
    for (int slot = 1; slot < layout.headerEntries; slot++)
        if (!readEntry(reader, header.slots[slot]))
            break;
    header.episodeCount = countEpisodes(header);
}

Failure findGameMapHeader(const std::string& folder, const GameLayout& layout, MapHeader& header,
                          FileIdentity* identity) {
    clearHeader(header, layout);
    header.mapHeaderName.clear();
    header.mapHeaderVariant = 0;
    for (int name = 0; name < layout.headerNameCount; name++) {
        const HeaderName& headerName = layout.headerNames[name];
        std::string opened;
        std::FILE* file = openIgnoringCase(folder, std::string("MAPHEAD.") + headerName.extension,
                                           opened, identity);
        if (!file)
            continue;
        // Read in large pieces of its own: a stream buffer would only cost
        // a call to size it.
        std::setvbuf(file, nullptr, _IONBF, 0);
        readMapHeader(file, layout, header);
        std::fclose(file);
        header.mapHeaderName = opened;
        header.mapHeaderVariant = headerName.episodes;
        if (header.episodeCount == 0)
            return fileFailure(FailureKind::NoMapOffsets, opened, true);
        return {};
    }
    return fileFailure(FailureKind::NoMapHeader, joinPath(folder, headerNamePattern(layout)), true);
}

Failure findMapHeader(const std::string& folder, MapHeader& header, FileIdentity* identity) {
    return findGameMapHeader(folder, planscanLayout, header, identity);
}

std::vector<const GameLayout*> layoutsInFolder(const std::string& folder) {
    std::vector<const GameLayout*> found;
    for (const GameLayout& layout : layouts)
        for (int name = 0; name < layout.headerNameCount; name++) {
            std::string opened;
            std::FILE* file = openIgnoringCase(
                folder, std::string("MAPHEAD.") + layout.headerNames[name].extension, opened);
            if (!file)
                continue;
            std::fclose(file);
            found.push_back(&layout);
            break;
        }
    return found;
}

Failure findDataFile(const std::string& folder, const MapHeader& header, DataFile& dataFile,
                     FileIdentity* identity, std::FILE** opened) {
    if (opened)
        *opened = nullptr;
    const std::string& name = header.mapHeaderName;
    std::string extension = name.substr(name.rfind('.'));
    const GameLayout& layout = *header.layout;
    for (int kind = 0; kind < layout.dataFileCount; kind++) {
        const DataFileName& dataName = layout.dataFiles[kind];
        std::string found;
        std::FILE* file = openIgnoringCase(folder, dataName.stem + extension, found, identity);
        if (!file)
            continue;
        if (opened)
            *opened = file;
        else
            std::fclose(file);
        dataFile.dataPath = found;
        dataFile.dataFormat = dataName.format;
        return {};
    }
    return fileFailure(FailureKind::NoDataFile,
                       joinPath(folder, layout.dataFiles[0].stem + extension), true);
}
