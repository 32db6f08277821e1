// config.h: the symbol configuration. Groups of map and object values with
// their symbols, types and legend texts, loaded from the user's file.
#ifndef PLANSCAN_CONFIG_H
#define PLANSCAN_CONFIG_H

#include <cstddef>
#include <cstdint>
#include <string>

// ---------------------------------------------------------------- constants

inline constexpr int groupCount = 256;
inline constexpr int valueCount = 512;         // values 0x000 to 0x1FF have a group
inline constexpr int descriptionLimit = 35;    // characters of a description
inline constexpr int configPieceLimit = 253;   // characters of one line read

// Type numbers that the map writers test.
inline constexpr int16_t wallType = 1;      // map groups
inline constexpr int16_t floorType = 3;     // map groups
inline constexpr int16_t trivialType = 1;   // object groups
inline constexpr int16_t enemyType = 3;     // object groups

// ---------------------------------------------------------------- records

// One configured group.
struct GroupRecord {
    char symbol;              // one-character symbol
    char symbolPair[2];       // two-character symbol (/2)
    int16_t type;             // 0 to 9; see the type numbers above
    char legend;              // 'Y' lists the group in the legend, else 'N'
    std::string description;  // at most 35 characters
};

struct SymbolTables {
    GroupRecord mapGroups[groupCount];
    GroupRecord objectGroups[groupCount];
    uint16_t mapValueGroups[valueCount];     // map value -> map group number
    uint16_t objectValueGroups[valueCount];  // object value -> object group number
};

extern SymbolTables symbolTables;

// The loader's reading state: the file's text up to its first Ctrl-Z.
struct ConfigReader {
    std::string path;     // the file's name, as given, for messages
    std::string text;     // the whole file, as bytes
    size_t position;      // where the next line begins
    bool atEnd;           // a read has met the end of the file
    int lineNumber;       // number of the last line read; 0 before the first
    size_t lineStart;     // where the last line read begins
};

// ---------------------------------------------------------------- operations

// Sets every group to its defaults ('?', "??", type 0, 'N', no text) and
// every value to group 0.
void resetSymbolTables();

// Loads the named file into symbolTables. Warnings are printed and loading
// goes on; every other problem prints its message and ends the run with 1.
void loadConfiguration(const std::string& path);

// Gives the next line that is neither blank nor a comment, without its
// leading spaces; returns false at the end of the file.
bool readSignificantLine(ConfigReader& reader, std::string& line);

// A decimal field: blanks and tabs skipped, one optional sign, digits up to
// the first other character (0 when there are none).
int parseDecimalField(const char* field, size_t length);

// A three-character hexadecimal field; a character that is not a hex digit
// counts as 0. Gives 0 to 0xFFF.
int parseHexField(const char* field);

// The group of a map or object value; a value above 511 belongs to no group
// and gets a record that no line defines ('?', "??", type 0).
const GroupRecord& mapGroupOf(uint16_t value);
const GroupRecord& objectGroupOf(uint16_t value);

#endif
