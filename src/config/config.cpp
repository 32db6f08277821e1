// config.cpp: loading the symbol configuration. Fixed-column lines in four
// sections; a fault in a line stops the load with the file name and line
// number, so the user can find it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "config.h"
#include "platform.h"
#include "text.h"

namespace {

// ---------------------------------------------------------------- constants

constexpr char endOfFileMark = 0x1A;          // Ctrl-Z: the file ends there
constexpr size_t configPieceLimit = 253;      // characters of one line read
constexpr size_t readPieceBytes = 64 * 1024;  // the file is read in pieces of this size

// The record of a value that has no group: what no line defines.
const GroupRecord noGroup{'?', {'?', '?'}, 0, 'N', {}};

// ---------------------------------------------------------------- reading

// The loader's reading state: a window on the text up to its first Ctrl-Z,
// and the lines handed out as views into it. A file is read in pieces: the
// window keeps the last line read, which a section may hand back, and at
// least one piece of a line ahead, so memory stays bounded whatever the
// file's size. Bytes in memory are the window themselves, read no further.
// A line handed out stays valid until the next is read.
struct ConfigReader {
    std::string path;            // the file's name, as given, for messages
    std::FILE* file = nullptr;   // open while there is more to read
    std::vector<char> window;    // a file's bytes from the last line read on
    const char* text = nullptr;  // window.data(), or the bytes in memory
    size_t size = 0;             // bytes of the window that hold text
    bool textEnded = false;      // the window reaches the end of the text
    bool readFailed = false;     // a read from the file failed
    size_t position = 0;         // where the next line begins, in the window
    bool atEnd = false;          // a read has met the end of the file
    int lineNumber = 0;          // number of the last line read; 0 before the first
    size_t lineStart = 0;        // where the last line read begins, in the window

    ConfigReader() = default;
    ConfigReader(const ConfigReader&) = delete;
    ConfigReader& operator=(const ConfigReader&) = delete;
    ~ConfigReader() {
        if (file)
            std::fclose(file);
    }
};

Failure lineError(const ConfigReader& reader, const char* message) {
    Failure failure = fileFailure(FailureKind::ConfigLine, reader.path, true);
    failure.lineNumber = reader.lineNumber;
    failure.detail = message;
    return failure;
}

// Drops the bytes before the last line read and reads on from the file
// until byteCount bytes are there from position on or the text has ended.
// The text ends at the end of the file, at its first Ctrl-Z or at a failed
// read.
void fillWindow(ConfigReader& reader, size_t byteCount) {
    while (!reader.textEnded && reader.size - reader.position < byteCount) {
        const size_t kept = std::min(reader.position, reader.lineStart);
        std::memmove(reader.window.data(), reader.window.data() + kept, reader.size - kept);
        reader.size -= kept;
        reader.position -= kept;
        reader.lineStart -= kept;
        char* const end = reader.window.data() + reader.size;
        size_t got = std::fread(end, 1, reader.window.size() - reader.size, reader.file);
        const void* mark = std::memchr(end, endOfFileMark, got);
        if (mark)
            got = static_cast<size_t>(static_cast<const char*>(mark) - end);
        reader.size += got;
        if (mark || std::feof(reader.file) || std::ferror(reader.file)) {
            reader.readFailed = std::ferror(reader.file) != 0;
            reader.textEnded = true;
            std::fclose(reader.file);
            reader.file = nullptr;
        }
    }
}

// The file findConfiguration found, still open and unread, for the load
// that follows it.
struct FoundConfig {
    std::string path;
    std::FILE* file = nullptr;
    FileIdentity identity;
};
FoundConfig foundConfig;

void dropFound() {
    if (foundConfig.file)
        std::fclose(foundConfig.file);
    foundConfig = {};
}

// The file at path: the one just found when it is that one, else opened.
std::FILE* openConfig(const std::string& path, FileIdentity* identity) {
    if (foundConfig.file && foundConfig.path == path) {
        std::FILE* file = foundConfig.file;
        if (identity)
            *identity = foundConfig.identity;
        foundConfig = {};
        return file;
    }
    dropFound();
    return openInput(path, identity);
}

// Opens the file and reads its first piece: a file that cannot be read
// fails here, before any line is taken from it.
Failure readConfigText(ConfigReader& reader, FileIdentity* identity) {
    reader.file = openConfig(reader.path, identity);
    if (!reader.file)
        return fileFailure(FailureKind::ConfigOpen, reader.path, true);
    // Reads go straight into the window, without a stream buffer between.
    std::setvbuf(reader.file, nullptr, _IONBF, 0);
    // Room for a whole piece, with its line end, beyond the last line kept.
    reader.window.resize(readPieceBytes + 2 * (configPieceLimit + 2));
    reader.text = reader.window.data();
    fillWindow(reader, readPieceBytes);
    if (reader.readFailed)
        return fileFailure(FailureKind::ConfigRead, reader.path, true);
    return {};
}

// Takes bytes in memory as the whole text, as far as their first Ctrl-Z.
void takeConfigBytes(ConfigReader& reader, std::string_view bytes) {
    reader.text = bytes.data();
    const size_t mark = bytes.find(endOfFileMark);
    reader.size = mark == std::string_view::npos ? bytes.size() : mark;
    reader.textEnded = true;
}

// Reads the next piece of at most 253 characters, without its line end (LF,
// or CR LF). Returns false when the read met the end of the file before a
// line feed and before the limit: such a piece is dropped, as a line read in
// C would drop it.
bool readPiece(ConfigReader& reader, std::string_view& piece) {
    fillWindow(reader, configPieceLimit + 2);
    const char* const text = reader.text;
    const size_t at = reader.position;
    const size_t left = reader.size - at;
    // A line feed further on than this leaves the piece at the limit.
    const size_t searched = std::min(left, configPieceLimit + 1);
    const void* found = std::memchr(text + at, '\n', searched);
    if (found) {
        size_t lineFeed = static_cast<size_t>(static_cast<const char*>(found) - text);
        // The CR of a CR LF ends the piece; it is not one of its characters.
        size_t end = lineFeed > at && text[lineFeed - 1] == '\r' ? lineFeed - 1 : lineFeed;
        if (end - at < configPieceLimit) {
            piece = std::string_view(text + at, end - at);
            reader.position = lineFeed + 1;
            return true;
        }
    } else if (left < configPieceLimit) {
        piece = std::string_view(text + at, left);
        reader.position = reader.size;
        return false;
    }
    piece = std::string_view(text + at, configPieceLimit);
    reader.position = at + configPieceLimit;
    return true;
}

// Gives the next line that is neither blank nor a comment, without its
// leading spaces; returns false at the end of the file.
bool readSignificantLine(ConfigReader& reader, std::string_view& line) {
    std::string_view piece;
    for (;;) {
        if (reader.atEnd)
            return false;
        reader.lineStart = reader.position;
        bool complete = readPiece(reader, piece);
        reader.lineNumber++;
        if (!complete) {
            reader.atEnd = true;
            return false;
        }
        size_t first = piece.find_first_not_of(' ');
        if (first == std::string_view::npos || piece[first] == '*')
            continue;
        line = piece.substr(first);
        return true;
    }
}

// Gives a section's header line back to the main loop, under its own number.
void handBack(ConfigReader& reader) {
    reader.position = reader.lineStart;
    reader.lineNumber--;
}

// ---------------------------------------------------------------- fields

// A three-character hexadecimal field; a character that is not a hex digit
// counts as 0. Gives 0 to 0xFFF.
int parseHexField(const char* field) {
    int value = 0;
    int weight = 1;
    for (int at = 2; at >= 0; at--) {
        char c = field[at];
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        value += digit * weight;
        weight *= 16;
    }
    return value;
}

// ---------------------------------------------------------------- lines

Failure parseGroupLine(const ConfigReader& reader, std::string_view line, GroupRecord* groups) {
    if (line.size() < 11)
        return lineError(reader, "Not enough characters on line.");
    int group = readDecimal(line.data(), 3);
    if (group < 0 || group >= groupCount)
        return lineError(reader, "Group number out of range.");
    // The line replaces the whole record; its text reuses the room of the old one.
    GroupRecord& record = groups[group];
    record.symbol = line[4];
    record.symbolPair[0] = line[6];
    record.symbolPair[1] = line[7];
    record.type = static_cast<int16_t>(readDecimal(line.data() + 9, 1));
    char legend = line.size() > 11 ? line[11] : 'N';
    record.legend = (legend == 'Y' || legend == 'y') ? 'Y' : 'N';
    if (line.size() > 13)
        record.description.assign(line.substr(13, descriptionLimit));
    else
        record.description.clear();
    return {};
}

Failure parseValueLine(const ConfigReader& reader, std::string_view line, uint16_t* valueGroups) {
    if (line.size() < 6)
        return lineError(reader, "Not enough characters on line.");
    int value = parseHexField(line.data());
    if (value >= valueCount)
        return lineError(reader, "Value out of range.");
    size_t fieldLength = line.size() == 6 ? 2 : 3;
    int group = readDecimal(line.data() + 4, fieldLength);
    if (group < 0 || group >= groupCount)
        return lineError(reader, "Group number out of range.");
    valueGroups[value] = static_cast<uint16_t>(group);
    return {};
}

// A section runs until the next header, which goes back to the main loop.
template <typename ParseLine>
Failure readSectionBody(ConfigReader& reader, ParseLine parseLine) {
    std::string_view line;
    while (readSignificantLine(reader, line)) {
        if (line[0] == '[') {
            handBack(reader);
            return {};
        }
        if (Failure failure = parseLine(line); failure.failed())
            return failure;
    }
    return {};
}

Failure readGroupSection(ConfigReader& reader, GroupRecord* groups) {
    return readSectionBody(
        reader, [&](std::string_view line) { return parseGroupLine(reader, line, groups); });
}

Failure readValueSection(ConfigReader& reader, uint16_t* valueGroups) {
    return readSectionBody(
        reader, [&](std::string_view line) { return parseValueLine(reader, line, valueGroups); });
}

Failure enterSection(ConfigReader& reader, std::string_view line, SymbolTables& tables) {
    size_t close = line.find(']');
    if (close == std::string_view::npos)
        return lineError(reader, "Invalid section header.");
    std::string_view name = line.substr(0, close + 1);
    if (name == "[MAP GROUPS]")
        return readGroupSection(reader, tables.mapGroups);
    if (name == "[MAP VALUES]")
        return readValueSection(reader, tables.mapValueGroups);
    if (name == "[OBJECT GROUPS]")
        return readGroupSection(reader, tables.objectGroups);
    if (name == "[OBJECT VALUES]")
        return readValueSection(reader, tables.objectValueGroups);
    return lineError(reader, "Unknown section header encountered.");
}

void resetSymbolTables(SymbolTables& tables) {
    for (int group = 0; group < groupCount; group++) {
        tables.mapGroups[group] = noGroup;
        tables.objectGroups[group] = noGroup;
    }
    for (int value = 0; value < valueCount; value++) {
        tables.mapValueGroups[value] = 0;
        tables.objectValueGroups[value] = 0;
    }
}

// Reads every line of the reader's text into tables, the sections and the
// warnings as loadConfiguration says, whatever the text's source.
Failure parseConfiguration(ConfigReader& reader, SymbolTables& tables, ConfigWarnings warnings) {
    // A read that fails after the first piece fails the whole file, as the
    // first would have.
    const Failure readFailure = fileFailure(FailureKind::ConfigRead, reader.path, true);
    std::string_view line;
    while (readSignificantLine(reader, line)) {
        if (line[0] != '[') {
            if (warnings.warn)
                warnings.warn(warnings.context, reader.lineNumber);
            continue;
        }
        if (Failure failure = enterSection(reader, line, tables); failure.failed())
            return reader.readFailed ? readFailure : failure;
    }
    return reader.readFailed ? readFailure : Failure{};
}

}  // namespace

// ---------------------------------------------------------------- operations

Failure loadConfiguration(const std::string& path, SymbolTables& tables, ConfigWarnings warnings,
                          FileIdentity* identity) {
    resetSymbolTables(tables);
    ConfigReader reader;
    reader.path = path;
    if (Failure failure = readConfigText(reader, identity); failure.failed())
        return failure;
    return parseConfiguration(reader, tables, warnings);
}

Failure loadConfigurationText(std::string_view bytes, const std::string& name, SymbolTables& tables,
                              ConfigWarnings warnings) {
    resetSymbolTables(tables);
    ConfigReader reader;
    reader.path = name;
    takeConfigBytes(reader, bytes);
    return parseConfiguration(reader, tables, warnings);
}

std::string findConfiguration(const std::string& folder, const std::string& installedPath) {
    dropFound();
    std::string opened;
    FileIdentity identity;
    std::FILE* file = openIgnoringCase(folder, "PLANSCAN.CFG", opened, &identity);
    if (!file && !installedPath.empty()) {
        file = openInput(installedPath, &identity);
        opened = installedPath;
    }
    if (!file)
        return {};
    foundConfig = {opened, file, identity};
    return opened;
}

const GroupRecord& mapGroupOf(const SymbolTables& tables, uint16_t value) {
    if (value >= valueCount)
        return noGroup;
    return tables.mapGroups[tables.mapValueGroups[value]];
}

const GroupRecord& objectGroupOf(const SymbolTables& tables, uint16_t value) {
    if (value >= valueCount)
        return noGroup;
    return tables.objectGroups[tables.objectValueGroups[value]];
}
