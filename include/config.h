// config.h: the symbol configuration. Groups of map and object values with
// their symbols, types and legend texts, loaded from the user's file.
#ifndef PLANSCAN_CONFIG_H
#define PLANSCAN_CONFIG_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "failure.h"
#include "platform.h"

// ---------------------------------------------------------------- constants

inline constexpr int groupCount = 256;
inline constexpr int valueCount = 512;       // values 0x000 to 0x1FF have a group
inline constexpr int descriptionLimit = 35;  // characters of a description

// Type numbers that the map writers test.
inline constexpr int16_t wallType = 1;     // map groups
inline constexpr int16_t floorType = 3;    // map groups
inline constexpr int16_t trivialType = 1;  // object groups
inline constexpr int16_t enemyType = 3;    // object groups

// The slot of a value in a table of valueCount + 1 entries: the value
// itself, or one slot shared by every value above 511, which has no group.
inline size_t valueSlot(uint16_t value) {
    return value < valueCount ? value : valueCount;
}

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

// Where the loader hands each warning, the moment it finds it: warn is
// called with context and the number of the line (counted from 1), in file
// order. The loader keeps none of them, so a file of millions of stray lines
// costs no memory. With no warn, warnings are dropped.
struct ConfigWarnings {
    void (*warn)(void* context, int lineNumber) = nullptr;
    void* context = nullptr;
};

// ---------------------------------------------------------------- operations

// Loads the file at path into tables; every group not defined there keeps
// its defaults ('?', "??", type 0, 'N', no text), every value not listed
// belongs to group 0. A line outside every section is a warning, handed to
// warnings as it is read, and loading goes on. Fails (fatal) with ConfigOpen,
// ConfigRead, or ConfigLine for a malformed line (the tables then hold what
// came before it; the warnings of the lines before it have been handed on).
// identity, when given, is set to the file's identity once it has opened.
Failure loadConfiguration(const std::string& path, SymbolTables& tables, ConfigWarnings warnings,
                          FileIdentity* identity = nullptr);

// loadConfiguration for a configuration held in memory: bytes are read as
// the text of a file would be, line by line, as far as their first Ctrl-Z,
// with the same sections, warnings and failures; name stands for the file's
// name in a ConfigLine failure. Never fails with ConfigOpen or ConfigRead.
Failure loadConfigurationText(std::string_view bytes, const std::string& name, SymbolTables& tables,
                              ConfigWarnings warnings);

// The configuration to use when none is named: PLANSCAN.CFG in folder ("" for
// the current directory) by its exact name, then in any case, then
// installedPath when that file exists ("" for none). Gives the path to open,
// or "" when there is none of them. The file found is kept open for the next
// loadConfiguration of that path, which then does not open it again (a later
// findConfiguration closes it).
std::string findConfiguration(const std::string& folder, const std::string& installedPath);

// The group of a map or object value; a value above 511 belongs to no group
// and gets a record that no line defines ('?', "??", type 0).
const GroupRecord& mapGroupOf(const SymbolTables& tables, uint16_t value);
const GroupRecord& objectGroupOf(const SymbolTables& tables, uint16_t value);

#endif
