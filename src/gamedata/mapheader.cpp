// mapheader.cpp: finding the map header file and loading the RLEW tag and the
// level-offset table from it.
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
bool firstValidEntry(EntryReader& reader, uint32_t& entry) {
    for (;;) {
        skipEmptyPiece(reader);
        while (reader.pieceSize - reader.at >= entryBytes) {
            entry = readU32(reader.piece + reader.at);
            reader.at += entryBytes;
            if (isValidOffset(entry))
                return true;
        }
        // An entry that runs into the next piece.
        if (!skipHolesAhead(reader) || !readEntry(reader, entry))
            return false;
        if (isValidOffset(entry))
            return true;
    }
}

void clearHeader(MapHeader& header) {
    for (auto& row : header.levelOffsets)
        for (auto& entry : row)
            entry = 0;
    for (auto& row : header.extraOffsets)
        for (auto& entry : row)
            entry = 0;
    header.rlewTag = 0;
    header.episodeCount = 0;
}

}  // namespace

// ---------------------------------------------------------------- operations

bool isValidOffset(uint32_t offset) {
    return offset != 0 && offset != 0xFFFFFFFFu;
}

uint32_t levelOffset(const MapHeader& header, int episode, int level) {
    if (level < levelsPerEpisode)
        return header.levelOffsets[episode - 1][level];
    return header.extraOffsets[episode - 1][level - levelsPerEpisode];
}

void readMapHeader(std::FILE* file, MapHeader& header) {
    clearHeader(header);
    static EntryReader reader;  // 256 KiB: kept off the stack
    reader.file = file;
    reader.pieceSize = reader.at = 0;
    reader.ended = false;
    uint8_t tagBytes[2];
    if (!readBytes(reader, tagBytes, sizeof tagBytes))
        return;
    header.rlewTag = readU16(tagBytes);
    uint32_t entry;
    if (!firstValidEntry(reader, entry))
        return;

    // A row counts as an episode only when it holds an offset above every
    // valid offset before it, so repeated or backward rows do not count.
    uint32_t highest = 0;
    bool haveEntry = true;  // the first valid entry is already read
    for (int row = 0; row < maxEpisodes; row++) {
        bool marked = false;
        for (int level = 0; level < levelsPerEpisode; level++) {
            if (!haveEntry && !readEntry(reader, entry)) {
                if (marked)
                    header.episodeCount++;
                return;
            }
            haveEntry = false;
            header.levelOffsets[row][level] = entry;
            if (isValidOffset(entry) && entry > highest) {
                marked = true;
                highest = entry;
            }
        }
        if (marked)
            header.episodeCount++;
        // The game's extra levels follow each episode's eleven: they are kept
        // aside, and the last episode's are beyond what the table needs.
        if (row + 1 == maxEpisodes)
            break;
        for (int extra = 0; extra < extraLevels; extra++)
            if (!readEntry(reader, header.extraOffsets[row][extra]))
                return;
    }
}

Failure findMapHeader(const std::string& folder, MapHeader& header, FileIdentity* identity) {
    clearHeader(header);
    header.mapHeaderName.clear();
    header.mapHeaderVariant = 0;
    static const char digits[] = {'6', '3', '1'};
    for (char digit : digits) {
        std::string opened;
        std::FILE* file =
            openIgnoringCase(folder, std::string("MAPHEAD.BS") + digit, opened, identity);
        if (!file)
            continue;
        // Read in large pieces of its own: a stream buffer would only cost
        // a call to size it.
        std::setvbuf(file, nullptr, _IONBF, 0);
        readMapHeader(file, header);
        std::fclose(file);
        header.mapHeaderName = opened;
        header.mapHeaderVariant = digit - '0';
        if (header.episodeCount == 0)
            return fileFailure(FailureKind::NoMapOffsets, opened, true);
        return {};
    }
    return fileFailure(FailureKind::NoMapHeader, joinPath(folder, "MAPHEAD.BS?"), true);
}

std::string findOtherMapHeader(const std::string& folder, std::string& gameName) {
    static const struct {
        const char* extension;
        const char* game;
    } others[] = {
        {"WL1", "Wolfenstein 3-D"},
        {"WL3", "Wolfenstein 3-D"},
        {"WL6", "Wolfenstein 3-D"},
        {"SOD", "Spear of Destiny"},
        {"SDM", "Spear of Destiny"},
        {"SD2", "Spear of Destiny"},
        {"SD3", "Spear of Destiny"},
        {"N3D", "Super 3-D Noah's Ark"},
        {"VSI", "Blake Stone: Planet Strike"},
    };
    for (const auto& other : others) {
        std::string opened;
        std::FILE* file =
            openIgnoringCase(folder, std::string("MAPHEAD.") + other.extension, opened);
        if (!file)
            continue;
        std::fclose(file);
        gameName = other.game;
        return opened;
    }
    gameName.clear();
    return {};
}

Failure findDataFile(const std::string& folder, const MapHeader& header, DataFile& dataFile,
                     FileIdentity* identity, std::FILE** keep) {
    if (keep)
        *keep = nullptr;
    const std::string& name = header.mapHeaderName;
    std::string extension = name.substr(name.rfind('.'));
    static const struct {
        const char* stem;
        DataFormat format;
    } kinds[] = {{"MAPTEMP", RlewOnly}, {"GAMEMAPS", CarmackRlew}};
    for (const auto& kind : kinds) {
        std::string opened;
        std::FILE* file = openIgnoringCase(folder, kind.stem + extension, opened, identity);
        if (!file)
            continue;
        if (keep)
            *keep = file;
        else
            std::fclose(file);
        dataFile.dataPath = opened;
        dataFile.dataFormat = kind.format;
        return {};
    }
    return fileFailure(FailureKind::NoDataFile, joinPath(folder, "MAPTEMP" + extension), true);
}
