// config.cpp: loading the symbol configuration. Fixed-column lines in four
// sections; a fault in a line stops the run with the file name and line
// number, so the user can find it.
#include <cstdio>

#include "config.h"
#include "driver.h"
#include "platform.h"

// ---------------------------------------------------------------- state

SymbolTables symbolTables;

namespace {

constexpr char endOfFileMark = 0x1A;  // Ctrl-Z: the file ends there

// The record of a value that has no group: what no line defines.
const GroupRecord noGroup{'?', {'?', '?'}, 0, 'N', {}};

[[noreturn]] void lineError(const ConfigReader& reader, const char* message) {
    std::printf("File %s, Line %d: %s\n", reader.path.c_str(), reader.lineNumber, message);
    endRun(1);
}

// Reads the whole file into reader.text, up to its first Ctrl-Z.
void readConfigText(ConfigReader& reader) {
    std::FILE* file = openForReading(reader.path);
    if (!file) {
        std::printf("Error opening %s\n", reader.path.c_str());
        endRun(1);
    }
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        reader.text.append(chunk, got);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        std::printf("Error reading %s\n", reader.path.c_str());
        endRun(1);
    }
    size_t mark = reader.text.find(endOfFileMark);
    if (mark != std::string::npos)
        reader.text.resize(mark);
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

// Gives a section's header line back to the main loop, under its own number.
void handBack(ConfigReader& reader) {
    reader.position = reader.lineStart;
    reader.lineNumber--;
}

void parseGroupLine(const ConfigReader& reader, const std::string& line, GroupRecord* groups) {
    if (line.size() < 11)
        lineError(reader, "Not enough characters on line.");
    int group = parseDecimalField(line.data(), 3);
    if (group < 0 || group >= groupCount)
        lineError(reader, "Group number out of range.");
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
}

void parseValueLine(const ConfigReader& reader, const std::string& line, uint16_t* valueGroups) {
    if (line.size() < 6)
        lineError(reader, "Not enough characters on line.");
    int value = parseHexField(line.data());
    if (value >= valueCount)
        lineError(reader, "Value out of range.");
    size_t fieldLength = line.size() == 6 ? 2 : 3;
    int group = parseDecimalField(line.data() + 4, fieldLength);
    if (group < 0 || group >= groupCount)
        lineError(reader, "Group number out of range.");
    valueGroups[value] = static_cast<uint16_t>(group);
}

// A section runs until the next header, which goes back to the main loop.
template <typename ParseLine>
void readSectionBody(ConfigReader& reader, ParseLine parseLine) {
    std::string line;
    while (readSignificantLine(reader, line)) {
        if (line[0] == '[') {
            handBack(reader);
            return;
        }
        parseLine(line);
    }
}

void readGroupSection(ConfigReader& reader, GroupRecord* groups) {
    readSectionBody(reader, [&](const std::string& line) { parseGroupLine(reader, line, groups); });
}

void readValueSection(ConfigReader& reader, uint16_t* valueGroups) {
    readSectionBody(reader,
                    [&](const std::string& line) { parseValueLine(reader, line, valueGroups); });
}

void enterSection(ConfigReader& reader, const std::string& line) {
    size_t close = line.find(']');
    if (close == std::string::npos)
        lineError(reader, "Invalid section header.");
    std::string name = line.substr(0, close + 1);
    if (name == "[MAP GROUPS]")
        readGroupSection(reader, symbolTables.mapGroups);
    else if (name == "[MAP VALUES]")
        readValueSection(reader, symbolTables.mapValueGroups);
    else if (name == "[OBJECT GROUPS]")
        readGroupSection(reader, symbolTables.objectGroups);
    else if (name == "[OBJECT VALUES]")
        readValueSection(reader, symbolTables.objectValueGroups);
    else
        lineError(reader, "Unknown section header encountered.");
}

}  // namespace

// ---------------------------------------------------------------- operations

void resetSymbolTables() {
    for (int group = 0; group < groupCount; group++) {
        symbolTables.mapGroups[group] = noGroup;
        symbolTables.objectGroups[group] = noGroup;
    }
    for (int value = 0; value < valueCount; value++) {
        symbolTables.mapValueGroups[value] = 0;
        symbolTables.objectValueGroups[value] = 0;
    }
}

void loadConfiguration(const std::string& path) {
    resetSymbolTables();
    ConfigReader reader{path, {}, 0, false, 0, 0};
    readConfigText(reader);
    std::string line;
    while (readSignificantLine(reader, line)) {
        if (line[0] == '[')
            enterSection(reader, line);
        else
            std::printf("File %s, Line %d: Unknown line encountered.\n", path.c_str(),
                        reader.lineNumber);
    }
}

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

int parseDecimalField(const char* field, size_t length) {
    size_t at = 0;
    while (at < length && (field[at] == ' ' || field[at] == '\t'))
        at++;
    bool negative = false;
    if (at < length && (field[at] == '+' || field[at] == '-'))
        negative = field[at++] == '-';
    int value = 0;
    for (; at < length && field[at] >= '0' && field[at] <= '9'; at++)
        value = value * 10 + (field[at] - '0');
    return negative ? -value : value;
}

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

const GroupRecord& mapGroupOf(uint16_t value) {
    if (value >= valueCount)
        return noGroup;
    return symbolTables.mapGroups[symbolTables.mapValueGroups[value]];
}

const GroupRecord& objectGroupOf(uint16_t value) {
    if (value >= valueCount)
        return noGroup;
    return symbolTables.objectGroups[symbolTables.objectValueGroups[value]];
}
