// inventory.cpp: what a level holds, thing by thing, the way a wiki gives
// it: the copies the game keeps of an enemy for its harder skills are
// counted as that enemy, at the skills that place them.
#include <map>
#include <string_view>

#include "inventory.h"

#include "style.h"

namespace {

// The marks the shipped configuration ends a harder copy's description with.
constexpr std::string_view mediumMark = " (medium, hard)";
constexpr std::string_view hardMark = " (hard only)";

bool endsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

Difficulty groupDifficulty(const std::string& description, std::string& thing) {
    for (auto [mark, difficulty] : {std::pair{mediumMark, Difficulty::MediumAndHard},
                                    std::pair{hardMark, Difficulty::HardOnly}}) {
        if (endsWith(description, mark)) {
            thing = description.substr(0, description.size() - mark.size());
            return difficulty;
        }
    }
    thing = description;
    return Difficulty::Every;
}

std::vector<InventoryRow> inventoryOf(const ViewGame& game,
                                      const std::vector<const ViewLevel*>& levels) {
    const SymbolTables& tables = *game.tables;
    unsigned cells[groupCount] = {};
    unsigned bySlot[valueCount + 1] = {};
    for (const ViewLevel* level : levels)
        for (uint16_t value : level->objectPlane)
            bySlot[valueSlot(value)]++;
    // Value 0 is an empty cell and the slot above 1ff holds data words.
    for (int value = 1; value < valueCount; value++)
        cells[tables.objectValueGroups[value]] += bySlot[value];
    std::vector<InventoryRow> rows;
    std::map<std::string, size_t> rowOf;
    for (int group = 0; group < groupCount; group++) {
        const GroupRecord& record = tables.objectGroups[group];
        if (cells[group] == 0 || isUnknownGroup(group, record))
            continue;
        std::string thing;
        Difficulty difficulty = groupDifficulty(record.description, thing);
        auto [found, added] = rowOf.try_emplace(thing, rows.size());
        if (added)
            rows.push_back({thing, {}, false, 0, 0, 0});
        InventoryRow& row = rows[found->second];
        row.groups.push_back(group);
        row.byDifficulty = row.byDifficulty || difficulty != Difficulty::Every;
        unsigned count = cells[group];
        row.hard += count;
        if (difficulty != Difficulty::HardOnly)
            row.medium += count;
        if (difficulty == Difficulty::Every)
            row.easy += count;
    }
    return rows;
}
