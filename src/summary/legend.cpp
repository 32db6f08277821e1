// legend.cpp: the legend of the symbols on symbolic maps, one or two columns
// of the groups marked for it, sorted by symbol.
#include <algorithm>
#include <vector>

#include "summary.h"
#include "text.h"
#include "textfile.h"

namespace {

// One group listed in the legend.
struct LegendEntry {
    const GroupRecord* group;
    unsigned sortKey;  // the symbol (or symbol pair) without regard to ASCII case
};

// ---------------------------------------------------------------- constants

constexpr size_t oneColumnLimit = 60;  // up to this many entries: one column
constexpr size_t evenSplitFrom = 121;  // from this many on: two equal halves

// ---------------------------------------------------------------- ordering

unsigned char sortKeyChar(char c) {
    return static_cast<unsigned char>(asciiUpper(c));
}

// The key that sorts a group's symbol: the symbol, or the symbol pair, as
// upper case.
unsigned sortKeyOf(const GroupRecord& group, bool twoChar) {
    const unsigned first = sortKeyChar(twoChar ? group.symbolPair[0] : group.symbol);
    const unsigned second = twoChar ? sortKeyChar(group.symbolPair[1]) : 0u;
    return first << 8 | second;
}

// Symbols without regard to ASCII case, then the description bytes (compared
// as unsigned, a shorter text before a longer one that it begins).
bool sortsBefore(const LegendEntry& a, const LegendEntry& b) {
    if (a.sortKey != b.sortKey)
        return a.sortKey < b.sortKey;
    return a.group->description < b.group->description;
}

std::vector<LegendEntry> gatherEntries(const SymbolTables& tables, bool twoChar) {
    std::vector<LegendEntry> entries;
    entries.reserve(2 * groupCount);
    for (const GroupRecord& group : tables.mapGroups)
        if (group.legend == 'Y')
            entries.push_back({&group, sortKeyOf(group, twoChar)});
    for (const GroupRecord& group : tables.objectGroups)
        if (group.legend == 'Y')
            entries.push_back({&group, sortKeyOf(group, twoChar)});
    return entries;
}

// ---------------------------------------------------------------- layout

void writeEntry(TextFile& file, const LegendEntry& entry, bool twoChar, bool closingSpace) {
    const GroupRecord& group = *entry.group;
    char symbolPart[2] = {' ', group.symbol};
    if (twoChar) {
        symbolPart[0] = group.symbolPair[0];
        symbolPart[1] = group.symbolPair[1];
    }
    writeBytes(file, symbolPart, 2);
    writeBytes(file, "  ", 2);
    writeBytes(file, group.description.data(), group.description.size());
    size_t padding =
        descriptionLimit - std::min(group.description.size(), size_t{descriptionLimit});
    writeRepeated(file, ' ', padding + (closingSpace ? 1 : 0));
}

}  // namespace

// ---------------------------------------------------------------- operations

Failure writeLegend(const SymbolTables& tables, int episode, bool twoChar,
                    const RunInputs& inputs) {
    std::vector<LegendEntry> entries = gatherEntries(tables, twoChar);
    const size_t count = entries.size();
    size_t leftCount = count;
    if (count >= evenSplitFrom)
        leftCount = (count + 1) / 2;
    else if (count > oneColumnLimit)
        leftCount = oneColumnLimit;
    const size_t rightCount = count - leftCount;
    std::stable_sort(entries.begin(), entries.end(), sortsBefore);

    const std::string name = outputFileName(episode, ".LEG");
    TextFile file;
    if (openTextFile(file, name, inputList(inputs)) != 0)
        return fileFailure(FailureKind::LegendFileCreate, name, true);
    writeFormat(file, "\n%20sMap Legend for Blake Stone AOG Episode %d\n", " ", episode);
    writeText(file, "\nSYM             DESCRIPTION            ");
    writeText(file, rightCount > 0 ? " SYM             DESCRIPTION\n" : "\n");
    writeText(file, "=== ===================================");
    writeText(file, rightCount > 0 ? " === ===================================\n" : "\n");
    for (size_t row = 0; row < leftCount; row++) {
        writeEntry(file, entries[row], twoChar, true);
        if (row < rightCount)
            writeEntry(file, entries[leftCount + row], twoChar, false);
        writeText(file, "\n");
    }
    if (closeTextFile(file) != 0)
        return fileFailure(FailureKind::LegendFileCreate, name, true);
    return {};
}
