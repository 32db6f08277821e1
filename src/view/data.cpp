// data.cpp: the game as data. The data that a page embeds, and the --json
// text for scripts; both describe the groups the same way. Bytes of the game and the configuration
// become text as ISO 8859-1; file names are taken as the system gives them, and any byte of them
// that is no UTF-8 becomes U+FFFD.
#include <cstdio>
#include <string_view>

#include <nlohmann/json.hpp>

#include "draw.h"
#include "inventory.h"
#include "pagedata.h"
#include "planecode.h"
#include "platform.h"
#include "reachview.h"
#include "style.h"

using nlohmann::json;

std::string latin1ToUtf8(const std::string& bytes) {
    std::string text;
    for (char c : bytes) {
        auto code = static_cast<unsigned char>(c);
        if (code < 0x80) {
            text.push_back(c);
        } else {
            text.push_back(static_cast<char>(0xC0 | code >> 6));
            text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return text;
}

namespace {

// ---------------------------------------------------------------- page data

std::string colourText(uint32_t colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(colour & 0xFFFFFF));
    return text;
}

// Groups that a value names or that a line defines; the rest are all alike.
bool groupInUse(const uint16_t* valueGroups, const GroupRecord* groups, int number) {
    for (int value = 0; value < valueCount; value++)
        if (valueGroups[value] == number)
            return true;
    return !isUndefinedGroup(groups[number]);
}

json groupsJson(const ViewGame& game, Plane plane) {
    const SymbolTables& tables = *game.tables;
    const uint16_t* valueGroups =
        plane == Plane::Map ? tables.mapValueGroups : tables.objectValueGroups;
    const GroupRecord* groups = plane == Plane::Map ? tables.mapGroups : tables.objectGroups;
    json list = json::array();
    for (int number = 0; number < groupCount; number++) {
        if (!groupInUse(valueGroups, groups, number))
            continue;
        const GroupRecord& record = groups[number];
        uint32_t colour = groupColour(game, plane, number);
        json group = {
            {"group", number},
            {"symbol", latin1ToUtf8(std::string(1, record.symbol))},
            {"pair", latin1ToUtf8(std::string(record.symbolPair, 2))},
            {"type", record.type},
            {"legend", record.legend == 'Y'},
            {"description", latin1ToUtf8(record.description)},
            {"colour", colourText(colour)},
            {"ink", colourText(inkOn(colour))},
            {"unknown", isUnknownGroup(number, record)},
        };
        if (plane == Plane::Objects) {
            group["marker"] = markerKindName(groupMarkerKind(record));
            group["shape"] = markerShapeName(groupMarkerShape(game, number));
        }
        list.push_back(group);
    }
    return list;
}

// What the page's footer names as drawn from: the files read, and the
// built-in configuration and colours where no file gave them.
json sourceNames(const ViewGame& game) {
    json names = json::array();
    for (const std::string* path :
         {&game.mapHeaderName, &game.mapDataName, &game.configName, &game.styles.fileName})
        if (!path->empty())
            names.push_back(fileNameOf(*path));
    if (game.configBuiltIn)
        names.push_back("the built-in configuration");
    if (game.styles.fileName.empty())
        names.push_back("the built-in colours");
    return names;
}

json tallyJson(const std::vector<ValueTally>& tallies) {
    json flat = json::array();
    for (const ValueTally& tally : tallies) {
        flat.push_back(tally.value);
        flat.push_back(tally.cells);
    }
    return flat;
}

json failureJson(const ViewLevel& level) {
    return level.readCleanly() ? json(nullptr) : json(level.failure);
}

json inventoryJson(const std::vector<InventoryRow>& rows) {
    json list = json::array();
    for (const InventoryRow& row : rows)
        list.push_back({{"thing", latin1ToUtf8(row.thing)},
                        {"groups", row.groups},
                        {"byDifficulty", row.byDifficulty},
                        {"easy", row.easy},
                        {"medium", row.medium},
                        {"hard", row.hard}});
    return list;
}

json kindJson(const ViewLevel& level) {
    return level.kind.empty() ? json(nullptr) : json(level.kind);
}

json levelJson(const ViewGame& game, const ViewLevel& level) {
    return {
        {"episode", level.episode},
        {"level", level.level},
        {"slot", level.slot},
        {"kind", kindJson(level)},
        {"limits", level.limits},
        {"name", latin1ToUtf8(level.name)},
        {"width", level.width},
        {"height", level.height},
        {"map", level.mapPlane},
        {"objects", level.objectPlane},
        {"extra", level.extra},
        {"failure", failureJson(level)},
        {"inventory", inventoryJson(inventoryOf(game, {&level}))},
        {"reach", level.readCleanly() ? reachJson(levelReaches(gameIdOf(game), level)) : json()},
    };
}

// The episodes of the given levels, each with the inventory of its levels.
json episodesJson(const ViewGame& game, const std::vector<const ViewLevel*>& levels) {
    json list = json::array();
    for (size_t at = 0; at < levels.size();) {
        std::vector<const ViewLevel*> ofEpisode;
        int episode = levels[at]->episode;
        for (; at < levels.size() && levels[at]->episode == episode; at++)
            ofEpisode.push_back(levels[at]);
        list.push_back({{"episode", episode},
                        {"levels", ofEpisode.size()},
                        {"inventory", inventoryJson(inventoryOf(game, ofEpisode))}});
    }
    return list;
}

// The page's inventory: the things of every level once, and each level's
// counts as flat numbers [thing, easy, medium, hard, ...] into that list,
// from which the page sums an episode's.
json pageThings(const ViewGame& game, const std::vector<const ViewLevel*>& levels,
                std::vector<json>& levelCounts) {
    std::vector<InventoryRow> all = inventoryOf(game, levels);
    json things = json::array();
    for (const InventoryRow& row : all) {
        const GroupRecord& first = game.tables->objectGroups[row.groups.front()];
        things.push_back({{"thing", latin1ToUtf8(row.thing)},
                          {"symbol", latin1ToUtf8(std::string(1, first.symbol))},
                          {"byDifficulty", row.byDifficulty}});
    }
    for (const ViewLevel* level : levels) {
        json flat = json::array();
        for (const InventoryRow& row : inventoryOf(game, {level})) {
            size_t index = 0;
            while (all[index].thing != row.thing)
                index++;
            flat.insert(flat.end(), {index, row.easy, row.medium, row.hard});
        }
        levelCounts.push_back(flat);
    }
    return things;
}

}  // namespace

// ---------------------------------------------------------------- operations

std::string pageData(const ViewGame& game, int episode) {
    const SymbolTables& tables = *game.tables;
    json levels = json::array();
    std::vector<const ViewLevel*> shown = levelsOf(game, episode);
    std::vector<json> levelCounts;
    json things = pageThings(game, shown, levelCounts);
    json episodes = json::array();
    for (const ViewLevel* level : shown)
        if (episodes.empty() || episodes.back() != level->episode)
            episodes.push_back(level->episode);
    for (const ViewLevel* level : shown) {
        json counts = nullptr;
        if (level->countsKept)
            counts = {{"map", tallyJson(level->mapCounts)},
                      {"objects", tallyJson(level->objectCounts)}};
        levels.push_back({
            {"episode", level->episode},
            {"level", level->level},
            {"extra", level->extra},
            {"kind", kindJson(*level)},
            {"limits", level->limits},
            {"name", latin1ToUtf8(level->name)},
            {"width", level->width},
            {"height", level->height},
            {"map", encodePlane(level->mapPlane)},
            {"objects", encodePlane(level->objectPlane)},
            {"counts", counts},
            {"failure", failureJson(*level)},
            {"inventory", levelCounts[levels.size()]},
        });
    }
    json data = {
        {"format", 1},
        {"program", "planscan-view " PLANSCAN_VERSION},
        {"title", episodeTitle(game, episode)},
        {"game", game.layout->name},
        {"episode", episode},
        {"episodes", episodes},
        {"source", sourceNames(game)},
        {"release", game.release},
        {"colours",
         {{"background", colourText(backgroundColour)},
          {"unknown", colourText(unknownColour)},
          {"code", colourText(codeColour)},
          {"outline", colourText(outlineColour)}}},
        {"symbolCellSize", symbolCellSize},
        {"mapGroups", groupsJson(game, Plane::Map)},
        {"objectGroups", groupsJson(game, Plane::Objects)},
        {"mapValueGroups", tables.mapValueGroups},
        {"objectValueGroups", tables.objectValueGroups},
        {"things", things},
        {"levels", levels},
    };
    return data.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string buildJson(const ViewGame& game, const std::vector<const ViewLevel*>& levels) {
    const SymbolTables& tables = *game.tables;
    json list = json::array();
    for (const ViewLevel* level : levels)
        list.push_back(levelJson(game, *level));
    json whole = {
        {"program", "planscan-view"},
        {"version", PLANSCAN_VERSION},
        {"game", game.layout->key},
        {"gameName", game.layout->name},
        {"mapHeader", fileNameOf(game.mapHeaderName)},
        {"mapData", fileNameOf(game.mapDataName)},
        {"configuration", fileNameOf(game.configName)},
        {"colourFile", fileNameOf(game.styles.fileName)},
        {"config", configurationLabel(game)},
        {"colours", coloursLabel(game)},
        {"groups",
         {{"map", groupsJson(game, Plane::Map)}, {"objects", groupsJson(game, Plane::Objects)}}},
        {"valueGroups", {{"map", tables.mapValueGroups}, {"objects", tables.objectValueGroups}}},
        {"release", game.release.empty() ? json(nullptr) : json(game.release)},
        {"levels", list},
        {"episodes", episodesJson(game, levels)},
    };
    return whole.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string episodeTitle(const ViewGame& game, int episode) {
    std::string title = game.title;
    if (title != game.layout->name)
        title += " (" + std::string(game.layout->name) + ")";
    if (episode == 0)
        return title;
    return title + ", episode " + std::to_string(episode);
}
