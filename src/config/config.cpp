// config.cpp: loading the symbol configuration. Fixed-column lines in four
// sections; a fault in a line stops the load with the file name and line
// number, so the user can find it.
#include <cstdio>

#include "config.h"
#include "platform.h"
#include "text.h"

namespace {

// ---------------------------------------------------------------- constants

constexpr char endOfFileMark = 0x1A;     // Ctrl-Z: the file ends there
constexpr size_t configPieceLimit = 253;  // characters of one line read

// The record of a value that has no group: what no line defines.
const GroupRecord noGroup{'?', {'?', '?'}, 0, 'N', {}};

// ---------------------------------------------------------------- reading

// The loader's reading state: the file's text up to its first Ctrl-Z.
struct ConfigReader {
    std::string path;     // the file's name, as given, for messages
    std::string text;     // the whole file, as bytes
    size_t position;      // where the next line begins
    bool atEnd;           // a read has met the end of the file
    int lineNumber;       // number of the last line read; 0 before the first
    size_t lineStart;     // where the last line read begins
};

Failure lineError(const ConfigReader& reader, const char* message) {
    Failure failure = fileFailure(FailureKind::ConfigLine, reader.path, true);
    failure.lineNumber = reader.lineNumber;
    failure.detail = message;
    return failure;
}

// Reads the whole file into reader.text, up to its first Ctrl-Z.
Failure readConfigText(ConfigReader& reader, FileIdentity* identity) {
    std::FILE* file = openInput(reader.path, identity);
    if (!file)
        return fileFailure(FailureKind::ConfigOpen, reader.path, true);
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        reader.text.append(chunk, got);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return fileFailure(FailureKind::ConfigRead, reader.path, true);
    size_t mark = reader.text.find(endOfFileMark);
    if (mark != std::string::npos)
        reader.text.resize(mark);
    return {};
}

// Reads the next piece of at most 253 characters, without its line end (LF,
// or CR LF). Returns false when the read met the end of the file before a
// line feed and before the limit: such a piece is dropped, as a line read in
// C would drop it.
bool readPiece(ConfigReader& reader, std::string& piece) {
    const std::string& text = reader.text;
    size_t at = reader.position;
    piece.clear();
    bool complete = true;
    for (;;) {
        if (piece.size() == configPieceLimit)
            break;
        if (at >= text.size()) {
            complete = false;
            break;
        }
        if (text[at] == '\n') {
            at += 1;
            break;
        }
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
            at += 2;
            break;
        }
        piece.push_back(text[at++]);
    }
    reader.position = at;
    return complete;
}

// Gives the next line that is neither blank nor a comment, without its
// leading spaces; returns false at the end of the file.
bool readSignificantLine(ConfigReader& reader, std::string& line) {
    std::string piece;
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
        if (first == std::string::npos || piece[first] == '*')
            continue;
        line.assign(piece, first, std::string::npos);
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

// A decimal field of length characters.
int parseDecimalField(const char* field, size_t length) {
    return readDecimal(field, length);
}

// ---------------------------------------------------------------- lines

Failure parseGroupLine(const ConfigReader& reader, const std::string& line, GroupRecord* groups) {
    if (line.size() < 11)
        return lineError(reader, "Not enough characters on line.");
    int group = parseDecimalField(line.data(), 3);
    if (group < 0 || group >= groupCount)
        return lineError(reader, "Group number out of range.");
    GroupRecord record;
    record.symbol = line[4];
    record.symbolPair[0] = line[6];
    record.symbolPair[1] = line[7];
    record.type = static_cast<int16_t>(parseDecimalField(line.data() + 9, 1));
    char legend = line.size() > 11 ? line[11] : 'N';
    record.legend = (legend == 'Y' || legend == 'y') ? 'Y' : 'N';
    if (line.size() > 13)
        record.description = line.substr(13, descriptionLimit);
    groups[group] = record;
    return {};
}

Failure parseValueLine(const ConfigReader& reader, const std::string& line,
                       uint16_t* valueGroups) {
    if (line.size() < 6)
        return lineError(reader, "Not enough characters on line.");
    int value = parseHexField(line.data());
    if (value >= valueCount)
        return lineError(reader, "Value out of range.");
    size_t fieldLength = line.size() == 6 ? 2 : 3;
    int group = parseDecimalField(line.data() + 4, fieldLength);
    if (group < 0 || group >= groupCount)
        return lineError(reader, "Group number out of range.");
    valueGroups[value] = static_cast<uint16_t>(group);
    return {};
}

// A section runs until the next header, which goes back to the main loop.
template <typename ParseLine>
Failure readSectionBody(ConfigReader& reader, ParseLine parseLine) {
    std::string line;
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
    return readSectionBody(reader,
                           [&](const std::string& line) { return parseGroupLine(reader, line, groups); });
}

Failure readValueSection(ConfigReader& reader, uint16_t* valueGroups) {
    return readSectionBody(
        reader, [&](const std::string& line) { return parseValueLine(reader, line, valueGroups); });
}

Failure enterSection(ConfigReader& reader, const std::string& line, SymbolTables& tables) {
    size_t close = line.find(']');
    if (close == std::string::npos)
        return lineError(reader, "Invalid section header.");
    std::string name = line.substr(0, close + 1);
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

}  // namespace

// ---------------------------------------------------------------- operations

Failure loadConfiguration(const std::string& path, SymbolTables& tables,
                          std::vector<int>& warningLines, FileIdentity* identity) {
    resetSymbolTables(tables);
    ConfigReader reader{path, {}, 0, false, 0, 0};
    if (Failure failure = readConfigText(reader, identity); failure.failed())
        return failure;
    std::string line;
    while (readSignificantLine(reader, line)) {
        if (line[0] != '[') {
            warningLines.push_back(reader.lineNumber);
            continue;
        }
        if (Failure failure = enterSection(reader, line, tables); failure.failed())
            return failure;
    }
    return {};
}

std::string findConfiguration(const std::string& folder, const std::string& installedPath) {
    std::string opened;
    if (std::FILE* file = openIgnoringCase(folder, "PLANSCAN.CFG", opened)) {
        std::fclose(file);
        return opened;
    }
    if (installedPath.empty())
        return {};
    if (std::FILE* file = openInput(installedPath)) {
        std::fclose(file);
        return installedPath;
    }
    return {};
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
