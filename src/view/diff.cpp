// diff.cpp: two versions of a game compared. Each slot's levels are
// compared cell by cell; the changes are then grouped by what the cells
// were and became, in the words of each side's configuration, and the area
// codes that were renumbered as a whole are told apart from real changes.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "diff.h"
#include "inventory.h"
#include "jsontext.h"
#include "pagedata.h"
#include "planecode.h"
#include "platform.h"
#include "style.h"

using nlohmann::json;
using namespace std::string_view_literals;

namespace {

// ---------------------------------------------------------------- labels

// text followed by the value in hex, in brackets: "Data word (3ff)".
std::string withValue(std::string_view text, unsigned value) {
    char digits[8];
    char* end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    std::string label;
    label.reserve(text.size() + 3 + static_cast<size_t>(end - digits));
    label += text;
    label += " (";
    label.append(digits, end);
    label += ')';
    return label;
}

// Text of the configuration or the game for a person: ISO 8859-1 in UTF-8,
// control bytes as '?'.
std::string shown(const std::string& bytes) {
    std::string clean;
    for (char c : bytes)
        clean.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c);
    return latin1ToUtf8(clean);
}

// Where a group's description names its area codes: "(area codes 1 to 44)".
struct AreaRange {
    size_t at = std::string::npos;  // the '(' of the mark
    size_t length = 0;
    int first = 0;
    int last = 0;
};

AreaRange areaRangeOf(const std::string& description) {
    AreaRange range;
    const std::string mark = "(area codes ";
    size_t at = description.find(mark);
    if (at == std::string::npos)
        return range;
    int first = 0;
    int last = 0;
    int used = 0;
    if (std::sscanf(description.c_str() + at + mark.size(), "%d to %d)%n", &first, &last, &used) !=
            2 ||
        used == 0 || first < 0 || last < first)
        return range;
    range = {at, mark.size() + static_cast<size_t>(used), first, last};
    return range;
}

// Each side's words for its values: the label of every map and object
// value, and the area code a map value carries (-1 none). A group marked
// "(area codes A to B)" that holds B - A + 1 values gives them the codes A
// to B in the order of the values. Floors of several kinds may share a code.
struct Words {
    const SymbolTables* tables = nullptr;
    std::vector<int> areaCodes;  // by value; -1 none
    std::vector<int> codes;      // every area code given, in order
    std::vector<int> codeSlots;  // by valueSlot: its code's place in codes; -1 none
};

// The labels of every value 0 to 1ff, as a group of changes names them.
struct Labels {
    std::vector<std::string> map;
    std::vector<std::string> objects;
};

std::string groupLabel(const GroupRecord& record, int group, uint16_t value) {
    if (isUnknownGroup(group, record)) {
        std::string text = record.description.empty() ? "Value with no group" : record.description;
        return withValue(shown(text), value);
    }
    if (record.description.empty())
        return withValue("group " + std::to_string(group), value);
    return shown(record.description);
}

// The place of an area code in words.codes; -1 when no value carries it.
int codeSlotOf(const Words& words, int code) {
    auto found = std::lower_bound(words.codes.begin(), words.codes.end(), code);
    return found != words.codes.end() && *found == code
               ? static_cast<int>(found - words.codes.begin())
               : -1;
}

Words wordsOf(const ViewGame& game) {
    const SymbolTables& tables = *game.tables;
    Words words;
    words.tables = &tables;
    words.areaCodes.assign(valueCount, -1);
    for (int group = 0; group < groupCount; group++) {
        const GroupRecord& record = tables.mapGroups[group];
        AreaRange range = areaRangeOf(record.description);
        if (range.at == std::string::npos || isUnknownGroup(group, record))
            continue;
        std::vector<int> values;
        for (int value = 0; value < valueCount; value++)
            if (tables.mapValueGroups[value] == group)
                values.push_back(value);
        if (values.size() != static_cast<size_t>(range.last - range.first + 1))
            continue;
        for (size_t at = 0; at < values.size(); at++)
            words.areaCodes[static_cast<size_t>(values[at])] = range.first + static_cast<int>(at);
    }
    for (int code : words.areaCodes)
        if (code >= 0)
            words.codes.push_back(code);
    std::sort(words.codes.begin(), words.codes.end());
    words.codes.erase(std::unique(words.codes.begin(), words.codes.end()), words.codes.end());
    words.codeSlots.assign(valueCount + 1, -1);
    for (size_t value = 0; value < words.areaCodes.size(); value++)
        if (words.areaCodes[value] >= 0)
            words.codeSlots[value] = codeSlotOf(words, words.areaCodes[value]);
    return words;
}

// Every value's label: its group's description, with the area code for a
// floor that carries one ("Floor (area code 5)").
Labels labelsOf(const Words& words) {
    const SymbolTables& tables = *words.tables;
    Labels labels;
    for (int value = 0; value < valueCount; value++) {
        int group = tables.mapValueGroups[value];
        const GroupRecord& record = tables.mapGroups[group];
        int code = words.areaCodes[static_cast<size_t>(value)];
        if (code >= 0) {
            AreaRange range = areaRangeOf(record.description);
            std::string label = record.description;
            label.replace(range.at, range.length, "(area code " + std::to_string(code) + ")");
            labels.map.push_back(shown(label));
        } else {
            labels.map.push_back(groupLabel(record, group, static_cast<uint16_t>(value)));
        }
        group = tables.objectValueGroups[value];
        labels.objects.push_back(
            groupLabel(tables.objectGroups[group], group, static_cast<uint16_t>(value)));
    }
    return labels;
}

std::string mapLabel(const Labels& labels, uint16_t value) {
    if (value >= valueCount)
        return withValue("Value with no group", value);
    return labels.map[value];
}

std::string objectLabel(const Labels& labels, uint16_t value) {
    if (value >= valueCount)
        return withValue("Data word", value);
    return labels.objects[value];
}

int areaCode(const Words& words, uint16_t value) {
    return value < valueCount ? words.areaCodes[value] : -1;
}

// Looked up without a branch on the value: the comparison asks it of every
// cell, and in a plane of many values whether one is above 511 is a coin
// toss.
int codeSlot(const Words& words, uint16_t value) {
    return words.codeSlots[valueSlot(value)];
}

// The kind of floor a coded value is; "" for a value of no code.
const std::string& areaKind(const Words& words, uint16_t value) {
    static const std::string none;
    if (value >= valueCount || words.areaCodes[value] < 0)
        return none;
    return words.tables->mapGroups[words.tables->mapValueGroups[value]].description;
}

// ---------------------------------------------------------------- comparing

// What the cells of one area code became, or were: a set of codes of at
// most one member, or several (-1 in it: no code of the same kind).
constexpr int noCodeYet = INT_MIN;
constexpr int severalCodes = INT_MIN + 1;

void meetCode(int& seen, int code) {
    if (seen == noCodeYet)
        seen = code;
    else if (seen != code)
        seen = severalCodes;
}

// What the floors of each area code became and were, gathered cell by cell:
// the area codes renumbered as a whole are found from them at the end.
struct CodeTally {
    std::vector<int> targets;       // by the old code's place: what its cells became
    std::vector<int> sources;       // by the new code's place: what its cells were
    std::vector<unsigned> changed;  // by the old code's place: its map cells of another value
    std::vector<unsigned> mapOnly;  // of them, those whose object stayed
};

CodeTally startCodeTally(const Words& oldWords, const Words& newWords) {
    return {std::vector<int>(oldWords.codes.size(), noCodeYet),
            std::vector<int>(newWords.codes.size(), noCodeYet),
            std::vector<unsigned>(oldWords.codes.size(), 0),
            std::vector<unsigned>(oldWords.codes.size(), 0)};
}

// A cell where either version's map value carries an area code.
void tallyCodes(CodeTally& tally, const Words& oldWords, const Words& newWords, uint16_t oldMap,
                uint16_t newMap, bool objectDiffers) {
    int oldSlot = codeSlot(oldWords, oldMap);
    int newSlot = codeSlot(newWords, newMap);
    bool sameKind =
        oldSlot >= 0 && newSlot >= 0 && areaKind(oldWords, oldMap) == areaKind(newWords, newMap);
    if (oldSlot >= 0) {
        size_t slot = static_cast<size_t>(oldSlot);
        meetCode(tally.targets[slot], sameKind ? newWords.codes[static_cast<size_t>(newSlot)] : -1);
        tally.changed[slot] += oldMap != newMap ? 1 : 0;
        tally.mapOnly[slot] += oldMap != newMap && !objectDiffers ? 1 : 0;
    }
    if (newSlot >= 0)
        meetCode(tally.sources[static_cast<size_t>(newSlot)],
                 sameKind ? oldWords.codes[static_cast<size_t>(oldSlot)] : -1);
}

// The area codes renumbered as a whole, by the old code's place in
// oldWords.codes: the new code, or -1. A code is renumbered when all its
// cells became floors of the same kind with one other code, and all the
// cells of that code were of it.
std::vector<int> renumberedCodes(const CodeTally& tally, const Words& oldWords,
                                 const Words& newWords) {
    std::vector<int> renumbered(oldWords.codes.size(), -1);
    for (size_t slot = 0; slot < tally.targets.size(); slot++) {
        int oldCode = oldWords.codes[slot];
        int newCode = tally.targets[slot];
        if (newCode < 0 || newCode == oldCode)  // none, several, or no code of its kind
            continue;
        if (tally.sources[static_cast<size_t>(codeSlotOf(newWords, newCode))] == oldCode)
            renumbered[slot] = newCode;
    }
    return renumbered;
}

// The same table from the renumbering a comparison found.
std::vector<int> renumberedCodes(const Words& oldWords,
                                 const std::vector<AreaRenumbering>& renumbering) {
    std::vector<int> renumbered(oldWords.codes.size(), -1);
    for (const AreaRenumbering& code : renumbering)
        renumbered[static_cast<size_t>(codeSlotOf(oldWords, code.oldCode))] = code.newCode;
    return renumbered;
}

// Whether a map cell that changed from oldMap to newMap is a floor whose
// area code alone was renumbered.
bool renumberedCell(const std::vector<int>& renumbered, const Words& oldWords,
                    const Words& newWords, uint16_t oldMap, uint16_t newMap) {
    int slot = codeSlot(oldWords, oldMap);
    return slot >= 0 && renumbered[static_cast<size_t>(slot)] >= 0 &&
           areaCode(newWords, newMap) == renumbered[static_cast<size_t>(slot)] &&
           areaKind(oldWords, oldMap) == areaKind(newWords, newMap);
}

// The groups of a level's changes as they are found, with the place of each
// in the list by the hash of its key (its plane, kind and labels), so that a
// change finds its group at once however many different changes the level
// holds.
struct Grouping {
    std::vector<ChangeGroup>& groups;
    std::unordered_multimap<size_t, size_t> places;  // hash of a key -> the group's place
};

size_t groupHash(Plane plane, ChangeKind kind, const std::string& oldLabel,
                 const std::string& newLabel) {
    size_t hash = std::hash<std::string>()(oldLabel);
    hash = hash * 31 + std::hash<std::string>()(newLabel);
    return hash * 31 + static_cast<size_t>(plane) * 4 + static_cast<size_t>(kind);
}

void addToGroup(Grouping& grouping, Plane plane, ChangeKind kind, std::string oldLabel,
                std::string newLabel) {
    size_t hash = groupHash(plane, kind, oldLabel, newLabel);
    auto [first, last] = grouping.places.equal_range(hash);
    for (auto place = first; place != last; ++place) {
        ChangeGroup& group = grouping.groups[place->second];
        if (group.plane == plane && group.kind == kind && group.oldLabel == oldLabel &&
            group.newLabel == newLabel) {
            group.cells++;
            return;
        }
    }
    grouping.places.emplace(hash, grouping.groups.size());
    grouping.groups.push_back({plane, kind, std::move(oldLabel), std::move(newLabel), 1});
}

// Map changes by count, then the objects added, removed and changed, each
// by count; alike counts keep the order of their first cell.
void orderGroups(std::vector<ChangeGroup>& groups) {
    auto rank = [](const ChangeGroup& group) {
        if (group.plane == Plane::Map)
            return 0;
        return group.kind == ChangeKind::Added ? 1 : group.kind == ChangeKind::Removed ? 2 : 3;
    };
    // The groups' places are sorted and each group then moved once: a group,
    // with its two labels, is slow to move about.
    std::vector<size_t> order(groups.size());
    for (size_t at = 0; at < order.size(); at++)
        order[at] = at;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (rank(groups[a]) != rank(groups[b]))
            return rank(groups[a]) < rank(groups[b]);
        return groups[a].cells > groups[b].cells;
    });
    std::vector<ChangeGroup> ordered;
    ordered.reserve(groups.size());
    for (size_t at : order)
        ordered.push_back(std::move(groups[at]));
    groups = std::move(ordered);
}

InventoryCounts countsOf(const InventoryRow& row) {
    return {true, row.easy, row.medium, row.hard};
}

bool sameCounts(const InventoryCounts& a, const InventoryCounts& b) {
    return a.present == b.present && a.easy == b.easy && a.medium == b.medium && a.hard == b.hard;
}

std::vector<InventoryChange> inventoryChanges(const ViewGame& oldGame, const ViewLevel& before,
                                              const ViewGame& newGame, const ViewLevel& after) {
    std::vector<InventoryChange> changes;
    auto changeOf = [&](const std::string& thing) -> InventoryChange& {
        for (InventoryChange& change : changes)
            if (change.thing == thing)
                return change;
        changes.push_back({thing, false, {}, {}});
        return changes.back();
    };
    for (const InventoryRow& row : inventoryOf(oldGame, {&before})) {
        InventoryChange& change = changeOf(row.thing);
        change.before = countsOf(row);
        change.byDifficulty = change.byDifficulty || row.byDifficulty;
    }
    for (const InventoryRow& row : inventoryOf(newGame, {&after})) {
        InventoryChange& change = changeOf(row.thing);
        change.after = countsOf(row);
        change.byDifficulty = change.byDifficulty || row.byDifficulty;
    }
    std::erase_if(changes, [](const InventoryChange& change) {
        return sameCounts(change.before, change.after);
    });
    return changes;
}

// Two levels of one size that both read, compared cell by cell: the
// counts, the renumbering and the status. What the changes are is left to
// levelChanges, made only for the outputs that tell it.
//
// One pass over the cells: every changed cell of a renumbered code is a
// renumbered floor (all its cells became the one new code), so the cells
// that are such noise are known from each code's tally at the end.
void compareCells(const Words& oldWords, const Words& newWords, LevelDiff& diff) {
    const ViewLevel& before = *diff.before;
    const ViewLevel& after = *diff.after;
    CodeTally tally = startCodeTally(oldWords, newWords);
    unsigned changedCells = 0;  // cells of either plane changed
    for (size_t i = 0; i < before.mapPlane.size(); i++) {
        uint16_t oldMap = before.mapPlane[i];
        uint16_t newMap = after.mapPlane[i];
        uint16_t oldObject = before.objectPlane[i];
        uint16_t newObject = after.objectPlane[i];
        bool mapDiffers = oldMap != newMap;
        bool objectDiffers = oldObject != newObject;
        // Values above 511 carry no area code: a cell of two such is spared
        // the look-ups.
        if (std::min(oldMap, newMap) < valueCount &&
            std::max(codeSlot(oldWords, oldMap), codeSlot(newWords, newMap)) >= 0)
            tallyCodes(tally, oldWords, newWords, oldMap, newMap, objectDiffers);
        diff.mapChanged += mapDiffers ? 1 : 0;
        diff.objectsChanged += objectDiffers ? 1 : 0;
        diff.objectsAdded += objectDiffers && oldObject == 0 ? 1 : 0;
        diff.objectsRemoved += objectDiffers && newObject == 0 ? 1 : 0;
        changedCells += mapDiffers || objectDiffers ? 1 : 0;
    }
    std::vector<int> renumbered = renumberedCodes(tally, oldWords, newWords);
    unsigned realCells = changedCells;  // less the renumbered floors whose object stayed
    for (size_t slot = 0; slot < renumbered.size(); slot++) {
        if (renumbered[slot] < 0 || tally.changed[slot] == 0)
            continue;
        diff.renumbering.push_back({oldWords.codes[slot], renumbered[slot], tally.changed[slot]});
        diff.mapRenumbered += tally.changed[slot];
        realCells -= tally.mapOnly[slot];
    }
    if (realCells * 2 > before.mapPlane.size())
        diff.status = LevelStatus::Replaced;
    else if (diff.mapChanged + diff.objectsChanged != 0 || diff.renamed)
        diff.status = LevelStatus::Changed;
}

// Whether a slot's levels are compared cell by cell: both read, of one size.
bool comparedCellByCell(const ViewLevel* before, const ViewLevel* after) {
    return before != nullptr && after != nullptr && before->readCleanly() && after->readCleanly() &&
           before->width == after->width && before->height == after->height &&
           before->mapPlane.size() == after->mapPlane.size() &&
           before->objectPlane.size() == after->objectPlane.size();
}

LevelDiff compareLevels(const Words& oldWords, const Words& newWords, const ViewLevel* before,
                        const ViewLevel* after) {
    LevelDiff diff;
    const ViewLevel& either = before != nullptr ? *before : *after;
    diff.episode = either.episode;
    diff.level = either.level;
    diff.before = before;
    diff.after = after;
    diff.renamed = before != nullptr && after != nullptr && before->name != after->name;
    if ((before != nullptr && !before->readCleanly()) ||
        (after != nullptr && !after->readCleanly()))
        diff.status = LevelStatus::Damaged;
    else if (before == nullptr)
        diff.status = LevelStatus::Added;
    else if (after == nullptr)
        diff.status = LevelStatus::Removed;
    else if (!comparedCellByCell(before, after))
        diff.status = LevelStatus::Replaced;
    // Most levels of two versions are the same: nothing to count then, and
    // no area code renumbered where no cell changed.
    else if (std::ranges::equal(before->mapPlane, after->mapPlane) &&
             std::ranges::equal(before->objectPlane, after->objectPlane))
        diff.status = diff.renamed ? LevelStatus::Changed : LevelStatus::Same;
    else
        compareCells(oldWords, newWords, diff);
    return diff;
}

// The changes of two levels compared cell by cell, grouped.
void findChanges(const Words& oldWords, const Labels& oldLabels, const Words& newWords,
                 const Labels& newLabels, const LevelDiff& diff, LevelChanges& changes) {
    const ViewLevel& before = *diff.before;
    const ViewLevel& after = *diff.after;
    std::vector<int> renumbered = renumberedCodes(oldWords, diff.renumbering);
    std::vector<CellChange> objectCells;  // after the map's cells
    Grouping grouping{changes.groups, {}};
    grouping.places.reserve(before.mapPlane.size());
    for (size_t i = 0; i < before.mapPlane.size(); i++) {
        unsigned column = static_cast<unsigned>(i % before.width);
        unsigned row = static_cast<unsigned>(i / before.width);
        uint16_t oldMap = before.mapPlane[i];
        uint16_t newMap = after.mapPlane[i];
        uint16_t oldObject = before.objectPlane[i];
        uint16_t newObject = after.objectPlane[i];
        if (oldMap != newMap) {
            bool noise = renumberedCell(renumbered, oldWords, newWords, oldMap, newMap);
            changes.cells.push_back({column, row, Plane::Map, oldMap, newMap, noise});
            if (!noise)
                addToGroup(grouping, Plane::Map, ChangeKind::Changed, mapLabel(oldLabels, oldMap),
                           mapLabel(newLabels, newMap));
        }
        if (oldObject != newObject) {
            objectCells.push_back({column, row, Plane::Objects, oldObject, newObject, false});
            if (oldObject == 0)
                addToGroup(grouping, Plane::Objects, ChangeKind::Added, "",
                           objectLabel(newLabels, newObject));
            else if (newObject == 0)
                addToGroup(grouping, Plane::Objects, ChangeKind::Removed,
                           objectLabel(oldLabels, oldObject), "");
            else
                addToGroup(grouping, Plane::Objects, ChangeKind::Changed,
                           objectLabel(oldLabels, oldObject), objectLabel(newLabels, newObject));
        }
    }
    changes.cells.insert(changes.cells.end(), objectCells.begin(), objectCells.end());
    orderGroups(changes.groups);
}

// ---------------------------------------------------------------- text

std::string plural(unsigned count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string sizeText(const ViewLevel& level) {
    return std::to_string(level.width) + " x " + std::to_string(level.height);
}

std::string nameText(const LevelDiff& diff) {
    if (diff.before != nullptr && diff.after != nullptr && diff.renamed)
        return shown(diff.before->name) + " -> " + shown(diff.after->name);
    return shown((diff.after != nullptr ? diff.after : diff.before)->name);
}

std::string countsText(const LevelDiff& diff) {
    std::string text;
    if (diff.mapChanged != 0)
        text = plural(diff.mapChanged, "map cell", "map cells");
    if (diff.objectsChanged != 0)
        text +=
            (text.empty() ? "" : ", ") + plural(diff.objectsChanged, "object cell", "object cells");
    return text;
}

std::string inventoryCountsText(const InventoryCounts& counts, bool byDifficulty) {
    if (!counts.present)
        return "none";
    if (!byDifficulty)
        return std::to_string(counts.hard);
    return std::to_string(counts.easy) + ", " + std::to_string(counts.medium) + ", " +
           std::to_string(counts.hard);
}

std::string headLine(const LevelDiff& diff) {
    std::string text = "Episode " + std::to_string(diff.episode) + ", level " +
                       std::to_string(diff.level) + " (" + nameText(diff) + "): ";
    switch (diff.status) {
    case LevelStatus::Same: return text + "the same";
    case LevelStatus::Added: return text + "added (" + sizeText(*diff.after) + ")";
    case LevelStatus::Removed: return text + "removed (" + sizeText(*diff.before) + ")";
    case LevelStatus::Damaged: {
        bool oldDamaged = diff.before != nullptr && !diff.before->readCleanly();
        bool newDamaged = diff.after != nullptr && !diff.after->readCleanly();
        std::string where = oldDamaged && newDamaged ? "damaged in both versions"
                            : oldDamaged             ? "damaged in the old version"
                                                     : "damaged in the new version";
        return text + where + ", not compared";
    }
    case LevelStatus::Replaced:
        if (diff.before->width != diff.after->width || diff.before->height != diff.after->height)
            return text + "replaced (" + sizeText(*diff.before) + " -> " + sizeText(*diff.after) +
                   ")";
        return text + "replaced (" + countsText(diff) + " changed, of " +
               std::to_string(diff.before->mapPlane.size()) + ")";
    case LevelStatus::Changed:
        return text + (diff.mapChanged + diff.objectsChanged == 0 ? "renamed" : countsText(diff));
    }
    return text;
}

std::string groupLine(const ChangeGroup& group) {
    std::string count = std::to_string(group.cells);
    if (group.plane == Plane::Map)
        return count + " " + group.oldLabel + " -> " + group.newLabel;
    switch (group.kind) {
    case ChangeKind::Added: return "objects added: " + count + " x " + group.newLabel;
    case ChangeKind::Removed: return "objects removed: " + count + " x " + group.oldLabel;
    case ChangeKind::Changed: break;
    }
    return "objects changed: " + count + " x " + group.oldLabel + " -> " + group.newLabel;
}

std::string renumberingLine(const LevelDiff& diff) {
    std::string codes;
    for (const AreaRenumbering& code : diff.renumbering)
        codes += (codes.empty() ? "" : ", ") + std::to_string(code.oldCode) + " -> " +
                 std::to_string(code.newCode);
    return plural(diff.mapRenumbered, "floor cell", "floor cells") + ": area codes renumbered (" +
           codes + ")";
}

std::string levelBlock(const GameDiff& game, const LevelDiff& diff) {
    std::string text = headLine(diff) + "\n";
    auto line = [&](const std::string& body) { text += "  " + body + "\n"; };
    if (diff.status == LevelStatus::Damaged) {
        if (diff.before != nullptr && !diff.before->readCleanly())
            line("old: " + diff.before->failure);
        if (diff.after != nullptr && !diff.after->readCleanly())
            line("new: " + diff.after->failure);
        return text;
    }
    if (diff.status != LevelStatus::Changed)
        return text;
    LevelChanges changes = levelChanges(game, diff);
    bool renumberingTold = diff.mapRenumbered == 0;
    for (const ChangeGroup& group : changes.groups) {
        if (!renumberingTold && group.plane == Plane::Objects) {
            line(renumberingLine(diff));
            renumberingTold = true;
        }
        line(groupLine(group));
    }
    if (!renumberingTold)
        line(renumberingLine(diff));
    if (!changes.inventory.empty()) {
        bool bySkill =
            std::any_of(changes.inventory.begin(), changes.inventory.end(),
                        [](const InventoryChange& change) { return change.byDifficulty; });
        line(bySkill ? "inventory (easy, medium, hard):" : "inventory:");
        for (const InventoryChange& change : changes.inventory)
            line("  " + shown(change.thing) + ": " +
                 inventoryCountsText(change.before, change.byDifficulty) + " -> " +
                 inventoryCountsText(change.after, change.byDifficulty));
    }
    return text;
}

// What a comparison calls a version: its folder's name, which tells the
// two apart (their titles both name the game); the title for a root.
const std::string& sideName(const ViewGame& game) {
    return game.folderName.empty() ? game.title : game.folderName;
}

std::string sideLine(const char* which, const DiffSide& side) {
    const ViewGame& game = *side.game;
    return std::string(which) + ": " + sideName(game) + " (" +
           game.mapDataName.substr(fileNameOffset(game.mapDataName)) + "), " +
           plural(static_cast<unsigned>(game.levels.size()), "level", "levels") + ": " +
           releaseText(side.release) + "\n";
}

// ---------------------------------------------------------------- JSON

json nameJson(const ViewLevel* level) {
    return level == nullptr ? json(nullptr) : json(latin1ToUtf8(level->name));
}

json failureJson(const ViewLevel* level) {
    return level == nullptr || level->readCleanly() ? json(nullptr) : json(level->failure);
}

json countsJson(const InventoryCounts& counts) {
    if (!counts.present)
        return nullptr;
    return {{"easy", counts.easy}, {"medium", counts.medium}, {"hard", counts.hard}};
}

const char* kindName(ChangeKind kind) {
    switch (kind) {
    case ChangeKind::Added: return "added";
    case ChangeKind::Removed: return "removed";
    case ChangeKind::Changed: break;
    }
    return "changed";
}

// A value's JSON text, as the whole document writes it.
std::string dumped(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

void appendGroupNumber(std::string& text, const ViewGame& game, Plane plane, uint16_t value) {
    if (value >= valueCount) {
        text += "null";
        return;
    }
    appendNumber(text, plane == Plane::Map ? game.tables->mapValueGroups[value]
                                           : game.tables->objectValueGroups[value]);
}

// The level's cells and groups are most of a comparison's JSON (every cell
// of a replaced level), so they are written as text here, their keys in the
// library's order, and only the small parts go through the library.
void appendCells(std::string& text, const ViewGame& oldGame, const ViewGame& newGame,
                 const std::vector<CellChange>& cells) {
    appendArray(text, cells.size(), [&](size_t at) {
        const CellChange& cell = cells[at];
        text += "{\"column\":"sv;
        appendNumber(text, cell.column);
        text += ",\"new\":"sv;
        appendNumber(text, cell.newValue);
        text += ",\"newGroup\":"sv;
        appendGroupNumber(text, newGame, cell.plane, cell.newValue);
        text += ",\"old\":"sv;
        appendNumber(text, cell.oldValue);
        text += ",\"oldGroup\":"sv;
        appendGroupNumber(text, oldGame, cell.plane, cell.oldValue);
        text += cell.plane == Plane::Map ? ",\"plane\":\"map\""sv : ",\"plane\":\"objects\""sv;
        text += cell.renumbered ? ",\"renumbered\":true,\"row\":"sv
                                : ",\"renumbered\":false,\"row\":"sv;
        appendNumber(text, cell.row);
        text += '}';
    });
}

void appendGroups(std::string& text, const std::vector<ChangeGroup>& groups) {
    appendArray(text, groups.size(), [&](size_t at) {
        const ChangeGroup& group = groups[at];
        text += "{\"cells\":"sv;
        appendNumber(text, group.cells);
        text += ",\"kind\":\""sv;
        text += kindName(group.kind);
        text += "\",\"new\":"sv;
        if (group.newLabel.empty())
            text += "null"sv;
        else
            appendString(text, group.newLabel);
        text += ",\"old\":"sv;
        if (group.oldLabel.empty())
            text += "null"sv;
        else
            appendString(text, group.oldLabel);
        text += group.plane == Plane::Map ? ",\"plane\":\"map\"}"sv : ",\"plane\":\"objects\"}"sv;
    });
}

// One level's object, its keys in order as the library writes them.
void appendLevelJson(std::string& text, const GameDiff& game, const LevelDiff& diff) {
    LevelChanges changes = levelChanges(game, diff);
    json renumbering = json::array();
    for (const AreaRenumbering& code : diff.renumbering)
        renumbering.push_back(
            {{"old", code.oldCode}, {"new", code.newCode}, {"cells", code.cells}});
    json inventory = json::array();
    for (const InventoryChange& change : changes.inventory)
        inventory.push_back({{"thing", latin1ToUtf8(change.thing)},
                             {"old", countsJson(change.before)},
                             {"new", countsJson(change.after)}});
    text += "{\"cells\":";
    appendCells(text, *game.before, *game.after, changes.cells);
    text += ",\"episode\":" + dumped(diff.episode);
    text += ",\"failure\":" +
            dumped({{"old", failureJson(diff.before)}, {"new", failureJson(diff.after)}});
    text += ",\"groups\":";
    appendGroups(text, changes.groups);
    text += ",\"inventory\":" + dumped(inventory);
    text += ",\"level\":" + dumped(diff.level);
    text +=
        ",\"map\":" + dumped({{"changed", diff.mapChanged}, {"renumbered", diff.mapRenumbered}});
    text += ",\"new\":" + dumped(nameJson(diff.after));
    text += ",\"objects\":" + dumped({{"changed", diff.objectsChanged},
                                      {"added", diff.objectsAdded},
                                      {"removed", diff.objectsRemoved}});
    text += ",\"old\":" + dumped(nameJson(diff.before));
    text += ",\"renumbered\":" + dumped(renumbering);
    text += ",\"status\":" + dumped(levelStatusName(diff.status)) + "}";
}

json sideJson(const DiffSide& side) {
    const ViewGame& game = *side.game;
    auto name = [](const std::string& path) { return path.substr(fileNameOffset(path)); };
    return {{"title", sideName(game)},           {"mapHeader", name(game.mapHeaderName)},
            {"mapData", name(game.mapDataName)}, {"configuration", name(game.configName)},
            {"levels", game.levels.size()},      {"release", releaseText(side.release)}};
}

}  // namespace

struct DiffWords {
    Words before;
    Words after;
    // Each version's labels, made when the changes of a level are first
    // told (most outputs tell none): a cache, so mutable.
    mutable bool labelled = false;
    mutable Labels oldLabels;
    mutable Labels newLabels;
};

// ---------------------------------------------------------------- operations

const char* levelStatusName(LevelStatus status) {
    switch (status) {
    case LevelStatus::Same: return "same";
    case LevelStatus::Changed: return "changed";
    case LevelStatus::Replaced: return "replaced";
    case LevelStatus::Added: return "added";
    case LevelStatus::Removed: return "removed";
    case LevelStatus::Damaged: return "damaged";
    }
    return "same";
}

bool GameDiff::differ() const {
    return std::any_of(levels.begin(), levels.end(), [](const LevelDiff& level) {
        return level.status != LevelStatus::Same && level.status != LevelStatus::Damaged;
    });
}

bool GameDiff::damaged() const {
    return std::any_of(levels.begin(), levels.end(),
                       [](const LevelDiff& level) { return level.status == LevelStatus::Damaged; });
}

GameDiff diffGames(const ViewGame& before, const ViewGame& after) {
    auto words = std::make_shared<DiffWords>();
    words->before = wordsOf(before);
    words->after = wordsOf(after);
    std::map<std::pair<int, int>, std::pair<const ViewLevel*, const ViewLevel*>> slots;
    for (const ViewLevel& level : before.levels)
        slots[{level.episode, level.level}].first = &level;
    for (const ViewLevel& level : after.levels)
        slots[{level.episode, level.level}].second = &level;
    GameDiff diff;
    diff.before = &before;
    diff.after = &after;
    for (const auto& [slot, levels] : slots)
        diff.levels.push_back(
            compareLevels(words->before, words->after, levels.first, levels.second));
    diff.words = std::move(words);
    return diff;
}

LevelChanges levelChanges(const GameDiff& diff, const LevelDiff& level) {
    LevelChanges changes;
    if (!comparedCellByCell(level.before, level.after))
        return changes;
    const DiffWords& words = *diff.words;
    if (!words.labelled) {
        words.oldLabels = labelsOf(words.before);
        words.newLabels = labelsOf(words.after);
        words.labelled = true;
    }
    findChanges(words.before, words.oldLabels, words.after, words.newLabels, level, changes);
    changes.inventory = inventoryChanges(*diff.before, *level.before, *diff.after, *level.after);
    return changes;
}

std::string diffText(const DiffSide& before, const DiffSide& after, const GameDiff& diff) {
    std::string text = sideLine("Old", before) + sideLine("New", after);
    unsigned same = 0;
    for (const LevelDiff& level : diff.levels) {
        if (level.status == LevelStatus::Same) {
            same++;
            continue;
        }
        text += '\n';
        text += levelBlock(diff, level);
    }
    text += '\n';
    if (same == diff.levels.size())
        text += "No level changed: ";
    text += plural(same, "level", "levels");
    text += same == diff.levels.size() ? " the same\n" : " unchanged\n";
    return text;
}

std::string diffJson(const DiffSide& before, const DiffSide& after, const GameDiff& diff) {
    // {"differ", "levels", "new", "old", "program", "version"}: the keys in
    // the order the library writes an object's.
    // Room made once, not again and again as the text grows: some 110 bytes
    // a changed cell and as many for a group of its own, as a replaced
    // level's cells mostly are.
    size_t changed = 0;
    for (const LevelDiff& level : diff.levels)
        changed += level.mapChanged + level.objectsChanged;
    std::string text;
    text.reserve(changed * 240 + diff.levels.size() * 1024 + 4096);
    text += diff.differ() ? "{\"differ\":true,\"levels\":[" : "{\"differ\":false,\"levels\":[";
    for (size_t at = 0; at < diff.levels.size(); at++) {
        if (at != 0)
            text += ',';
        appendLevelJson(text, diff, diff.levels[at]);
    }
    text += "],\"new\":" + dumped(sideJson(after));
    text += ",\"old\":" + dumped(sideJson(before));
    text += ",\"program\":\"planscan-view\",\"version\":" + dumped(PLANSCAN_VERSION) + "}\n";
    return text;
}

std::vector<MarkedCell> markedCells(const GameDiff& diff, const LevelDiff& level) {
    std::vector<MarkedCell> cells;
    if (!comparedCellByCell(level.before, level.after))
        return cells;
    const Words& oldWords = diff.words->before;
    const Words& newWords = diff.words->after;
    std::vector<int> renumbered = renumberedCodes(oldWords, level.renumbering);
    const ViewLevel& before = *level.before;
    const ViewLevel& after = *level.after;
    for (size_t i = 0; i < before.mapPlane.size(); i++) {
        uint16_t oldMap = before.mapPlane[i];
        uint16_t newMap = after.mapPlane[i];
        uint16_t oldObject = before.objectPlane[i];
        uint16_t newObject = after.objectPlane[i];
        bool mapMarked =
            oldMap != newMap && !renumberedCell(renumbered, oldWords, newWords, oldMap, newMap);
        if (!mapMarked && oldObject == newObject)
            continue;
        CellMark mark = CellMark::Changed;  // the map's change, or both planes'
        if (!mapMarked && oldObject == 0)
            mark = CellMark::Added;
        else if (!mapMarked && newObject == 0)
            mark = CellMark::Removed;
        cells.push_back({static_cast<unsigned>(i % before.width),
                         static_cast<unsigned>(i / before.width), mark});
    }
    return cells;
}

void markCells(Image& image, const ViewGame& game, const ViewLevel& level,
               const std::vector<MarkedCell>& cells, const Drawing& drawing) {
    const int s = drawing.cellSize;
    const int top = titleHeight(game, level, drawing) + rulerHeight(drawing);
    const int left = rulerWidth(level, drawing);
    const int width = std::max(1, s / 6);
    for (const MarkedCell& cell : cells) {
        uint32_t colour = cell.mark == CellMark::Added     ? addedMarkColour
                          : cell.mark == CellMark::Removed ? removedMarkColour
                                                           : changedMarkColour;
        int x0 = left + static_cast<int>(cell.column) * s;
        int y0 = top + static_cast<int>(cell.row) * s;
        for (int dy = 0; dy < s; dy++)
            for (int dx = 0; dx < s; dx++) {
                bool edge = dx < width || dy < width || dx >= s - width || dy >= s - width;
                bool cross =
                    cell.mark == CellMark::Removed && s >= 6 && (dx == dy || dx == s - 1 - dy);
                if (edge || cross)
                    setPixel(image, x0 + dx, y0 + dy, colour);
            }
    }
}

std::string buildDiffPage(const DiffSide& before, const DiffSide& after, const GameDiff& diff) {
    const ViewGame& newGame = *after.game;
    json data = json::parse(pageData(newGame, 0));
    json levels = json::array();
    json removed = json::array();
    for (const LevelDiff& level : diff.levels) {
        if (level.after == nullptr) {
            removed.push_back({{"episode", level.episode},
                               {"level", level.level},
                               {"name", latin1ToUtf8(level.before->name)}});
            continue;
        }
        json marks = json::array();
        for (const MarkedCell& cell : markedCells(diff, level))
            marks.insert(marks.end(), {cell.column, cell.row, static_cast<int>(cell.mark)});
        json old = nullptr;
        if (level.before != nullptr && level.before->readCleanly() && level.after->readCleanly() &&
            level.before->width == level.after->width &&
            level.before->height == level.after->height && level.status != LevelStatus::Same)
            old = {{"name", latin1ToUtf8(level.before->name)},
                   {"map", encodePlane(level.before->mapPlane)},
                   {"objects", encodePlane(level.before->objectPlane)}};
        levels.push_back({{"status", levelStatusName(level.status)},
                          {"marks", marks},
                          {"renumbered", level.mapRenumbered},
                          {"old", old}});
    }
    data["diff"] = {
        {"old", {{"title", sideName(*before.game)}, {"release", releaseText(before.release)}}},
        {"removed", removed},
        {"levels", levels}};
    std::string title = sideName(newGame) + " against " + sideName(*before.game);
    data["title"] = title;
    return pageWithData(title, data.dump(-1, ' ', false, json::error_handler_t::replace));
}
