// data.cpp: the game as data. The data that a page embeds, and the --json
// text for scripts; both describe the groups the same way. Bytes of the game and the configuration
// become text as ISO 8859-1; file names are taken as the system gives them, and any byte of them
// that is no UTF-8 becomes U+FFFD.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>

#include <nlohmann/json.hpp>

#include "draw.h"
#include "inventory.h"
#include "jsontext.h"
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
            // Code points 0x80 to 0xFF take two bytes in UTF-8, the top two bits in the first and
            // the low six in the second: 0xE9 becomes 0xC3 0xA9.
            text.push_back(static_cast<char>(0xC0 | code >> 6));
            text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return text;
}

namespace {

// ---------------------------------------------------------------- page data

std::string colourText(uint32_t colour) {
    // Room for "#", six digits and the terminator; the mask below keeps higher bits from adding
    // digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(colour & 0xFFFFFF));
    return text;
}

// Groups that a value names or that a line defines; the rest are all alike.
bool groupInUse(const uint16_t* valueGroups, const GroupRecord* groups, int number) {
    // A group that a value names is kept even if its record is undefined, so that the value tables
    // written beside the list still find their entry.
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
        // Each entry carries its own number because skipped groups leave gaps: the place in the
        // list is not the group number. The pair is read with an explicit length of two, so it
        // needs no terminator.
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

// Value and count alternate in one flat array: 10 cells of value 3 and 2 of value 7 become [3, 10,
// 7, 2].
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
    // The counts are cumulative by skill. A thing with 3 plain cells, 2 of a medium and hard copy
    // and 1 of a hard only copy reads easy 3, medium 5, hard 6.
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

// A plane's cells as a JSON array of numbers. A plane is most of a level's
// JSON: its numbers are written here, not made into a tree of 4096 values.
void appendPlane(std::string& text, std::span<const uint16_t> plane) {
    // Written in place into room for the longest: '[', five digits and a
    // comma a cell, ']'.
    size_t from = text.size();
    text.resize(from + plane.size() * 6 + 2);
    char* out = text.data() + from;
    *out++ = '[';
    for (size_t at = 0; at < plane.size(); at++) {
        if (at > 0)
            *out++ = ',';
        out = std::to_chars(out, out + 5, plane[at]).ptr;
    }
    *out++ = ']';
    text.resize(static_cast<size_t>(out - text.data()));
}

// A level of --json, its planes and its reach written straight into text.
void appendLevelJson(std::string& text, const ViewGame& game, const ViewLevel& level) {
    json members = {
        {"episode", level.episode},
        {"level", level.level},
        {"slot", level.slot},
        {"kind", kindJson(level)},
        {"limits", level.limits},
        {"name", latin1ToUtf8(level.name)},
        {"width", level.width},
        {"height", level.height},
        {"map", nullptr},
        {"objects", nullptr},
        {"extra", level.extra},
        {"failure", failureJson(level)},
        {"inventory", inventoryJson(inventoryOf(game, {&level}))},
        {"reach", nullptr},
    };
    appendMembers(text, members, [&](const std::string& name) {
        if (name == "reach" && level.readCleanly())
            appendReachJson(text, levelReaches(gameIdOf(game), level));
        else if (name == "map" || name == "objects")
            appendPlane(text, name == "map" ? level.mapPlane : level.objectPlane);
        else
            return false;
        return true;
    });
}

// The episodes of the given levels, each with the inventory of its levels.
json episodesJson(const ViewGame& game, const std::vector<const ViewLevel*>& levels) {
    json list = json::array();
    // The header has no step because the inner loop moves at on, by at least one level each time.
    // Levels of one episode must stand together, or the episode would be listed more than once.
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
        // A row gets its first group as soon as inventoryOf creates it, so front() exists. Groups
        // are visited in rising order, so this is the lowest one present in these levels.
        const GroupRecord& first = game.tables->objectGroups[row.groups.front()];
        things.push_back({{"thing", latin1ToUtf8(row.thing)},
                          {"symbol", latin1ToUtf8(std::string(1, first.symbol))},
                          {"byDifficulty", row.byDifficulty}});
    }
    for (const ViewLevel* level : levels) {
        json flat = json::array();
        for (const InventoryRow& row : inventoryOf(game, {level})) {
            size_t index = 0;
            // The search needs no end test: all is built from these same levels, so it has each
            // thing that a single level can hold.
            while (all[index].thing != row.thing)
                index++;
            flat.insert(flat.end(), {index, row.easy, row.medium, row.hard});
        }
        // A level without things still adds an empty array, which keeps levelCounts in step with
        // levels.
        levelCounts.push_back(flat);
    }
    return things;
}

// A level's reach as the page keeps it: each cell's letter at the three
// skills as one number (easy + 5 medium + 25 hard, of "oksu#"), encoded as a
// plane is; each finding once, as [column, row, skills, text] with a mask of
// the skills it holds at (1 easy, 2 medium, 4 hard; column and row null for
// the whole level); at each skill [exits, totals, notModelled], 0 when the
// same as the skill before: exits as [column, row, kind, reachable, needs],
// totals as [name, min, max, reachable min, reachable max], and what it does
// not model as indices into notes; and the cells whose data words the reach reads, as
// [cell, "door" | "cell" | "floor", the cell or floor named] and the
// elevators as [cell, "elevator", the floor the red card unlocks, or -1].
// What the reach does not model is said in a few sentences, the same on
// many levels: each is kept once, in notes, and named by its index.
json reachPageJson(GameId gameId, const ViewLevel& level, std::vector<std::string>& notes) {
    std::vector<Reach> reaches = levelReaches(gameId, level);
    if (reaches.empty())
        return nullptr;
    json previous;
    // Each letter's place in "oksu#", looked up for every cell at every
    // skill; a letter not among them counts as '#'.
    static constexpr std::array<uint8_t, 256> letterIndex = [] {
        constexpr std::string_view letters = "oksu#";
        std::array<uint8_t, 256> index{};
        index.fill(4);
        for (size_t at = 0; at < letters.size(); at++)
            index[static_cast<unsigned char>(letters[at])] = static_cast<uint8_t>(at);
        return index;
    }();
    std::vector<uint16_t> classes(static_cast<size_t>(level.width) * level.height, 0);
    for (size_t cell = 0, row = 0; row < level.height; row++)
        for (size_t column = 0; column < level.width; column++, cell++) {
            unsigned code = 0;
            for (size_t at = reaches.size(); at-- > 0;) {
                const std::vector<std::string>& rows = reaches[at].rows;
                char letter =
                    row < rows.size() && column < rows[row].size() ? rows[row][column] : '#';
                code = code * 5 + letterIndex[static_cast<unsigned char>(letter)];
            }
            classes[cell] = static_cast<uint16_t>(code);
        }
    json findings = json::array();
    std::vector<unsigned> masks;
    for (size_t at = 0; at < reaches.size(); at++)
        for (const ReachFinding& finding : reaches[at].findings) {
            json cell = finding.hasCell ? json(finding.column) : json(nullptr);
            json row = finding.hasCell ? json(finding.row) : json(nullptr);
            size_t same = 0;
            while (same < findings.size() &&
                   !(findings[same][0] == cell && findings[same][1] == row &&
                     findings[same][3] == finding.text))
                same++;
            if (same == findings.size())
                findings.push_back({cell, row, 0, finding.text});
            findings[same][2] = findings[same][2].get<unsigned>() | 1u << at;
        }
    json skills = json::array();
    for (const Reach& reach : reaches) {
        json exits = json::array();
        for (const ReachExit& exit : reach.exits)
            exits.push_back({exit.column, exit.row, exit.kind, exit.reachable, exit.needs});
        json totals = json::array();
        for (const ReachTotal& total : reach.totals)
            totals.push_back(
                {total.name, total.min, total.max, total.reachableMin, total.reachableMax});
        json notModelled = json::array();
        for (const std::string& note : reach.notModelled) {
            auto index =
                static_cast<size_t>(std::find(notes.begin(), notes.end(), note) - notes.begin());
            if (index == notes.size())
                notes.push_back(note);
            notModelled.push_back(index);
        }
        json skill = json::array({exits, totals, notModelled});
        // A skill the same as the one before it is 0.
        skills.push_back(!skills.empty() && previous == skill ? json(0) : skill);
        previous = skill;
    }
    static const char* const kinds[] = {"door", "cell", "floor"};
    json links = json::array();
    for (const CellLink& link : levelLinks(gameId, level))
        links.push_back({link.row * level.width + link.column, kinds[link.kind], link.target});
    // An elevator opens the floor picker. Floors 0, 1 and 12 to 14 are open
    // from the start; the red card of floor 1 to 10 unlocks the next, which
    // its elevator then needs.
    if (gameId == GameId::AliensOfGold)
        for (const ReachExit& exit : reaches.back().exits)
            if (exit.kind == "elevator") {
                bool unlocks = level.level >= 1 && level.level <= 10;
                links.push_back({exit.row * level.width + exit.column, "elevator",
                                 unlocks ? level.level + 1 : -1});
            }
    std::sort(links.begin(), links.end(), [](const json& a, const json& b) { return a[0] < b[0]; });
    return {{"rows", encodePlane(classes)},
            {"findings", findings},
            {"skills", skills},
            {"links", links}};
}

// The map values that are floors of an area, as [value, area, ...], and the
// object values placed at harder skills only, as [value, 1 (medium and
// hard) or 2 (hard only), ...].
json mapAreas(GameId gameId) {
    json flat = json::array();
    for (int value = 0; value < valueCount; value++) {
        MapRule rule = mapRule(gameId, static_cast<uint16_t>(value));
        if (rule.role == MapRole::Floor && rule.area >= 0)
            flat.insert(flat.end(), {value, rule.area});
    }
    return flat;
}

json objectTiers(GameId gameId) {
    json flat = json::array();
    for (int value = 0; value < valueCount; value++) {
        Tier tier = objectRule(gameId, static_cast<uint16_t>(value)).tier;
        if (tier != Tier::All)
            flat.insert(flat.end(), {value, tier == Tier::MediumAndHard ? 1 : 2});
    }
    return flat;
}

}  // namespace

// ---------------------------------------------------------------- operations

std::string pageData(const ViewGame& game, int episode) {
    std::string text;
    appendPageData(text, game, episode, 0);
    return text;
}

void appendPageData(std::string& text, const ViewGame& game, int episode, size_t roomAfter) {
    const SymbolTables& tables = *game.tables;
    // The levels' planes are written apart from their trees: a level holds
    // a placeholder for each.
    std::vector<json> levels;
    std::vector<const ViewLevel*> shown = levelsOf(game, episode);
    std::vector<json> levelCounts;
    std::vector<std::string> notes;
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
            {"map", nullptr},
            {"objects", nullptr},
            {"counts", counts},
            {"failure", failureJson(*level)},
            {"damage", level->readCleanly() ? json(nullptr) : json(level->damage)},
            {"inventory", levelCounts[levels.size()]},
            {"reach", reachPageJson(gameIdOf(game), *level, notes)},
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
          {"outline", colourText(outlineColour)},
          {"reachKey", colourText(reachKeyColour)},
          {"reachSecret", colourText(reachSecretColour)},
          {"reachNever", colourText(reachNeverColour)}}},
        {"symbolCellSize", symbolCellSize},
        {"mapGroups", groupsJson(game, Plane::Map)},
        {"objectGroups", groupsJson(game, Plane::Objects)},
        {"mapValueGroups", tables.mapValueGroups},
        {"objectValueGroups", tables.objectValueGroups},
        {"things", things},
        {"mapAreas", mapAreas(gameIdOf(game))},
        {"objectTiers", objectTiers(gameIdOf(game))},
        {"reachNotes", notes},
        {"levels", nullptr},
    };
    // Room made once for the plane codes at their longest, most of the text,
    // the rest of each level beside them, and what the caller writes after;
    // what is left untouched of it takes no memory. Each code is made as it
    // is written, so that none is kept.
    size_t codes = 0;
    for (const ViewLevel* level : shown)
        codes += encodedPlaneLimit(level->mapPlane.size()) +
                 encodedPlaneLimit(level->objectPlane.size());
    text.reserve(text.size() + codes + levels.size() * 16384 + 65536 + roomAfter);
    appendMembers(text, data, [&](const std::string& name) {
        if (name != "levels")
            return false;
        appendArray(text, levels.size(), [&](size_t at) {
            appendMembers(text, levels[at], [&](const std::string& member) {
                if (member != "map" && member != "objects")
                    return false;
                appendPlainString(text, encodePlane(member == "map" ? shown[at]->mapPlane
                                                                    : shown[at]->objectPlane));
                return true;
            });
        });
        return true;
    });
}

std::string buildJson(const ViewGame& game, const std::vector<const ViewLevel*>& levels) {
    const SymbolTables& tables = *game.tables;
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
        {"levels", nullptr},
        {"episodes", episodesJson(game, levels)},
    };
    // Room made once for the planes, most of the text (up to six bytes a
    // cell), and a level's reach beside them.
    size_t cells = 0;
    for (const ViewLevel* level : levels)
        cells += level->mapPlane.size() + level->objectPlane.size();
    std::string text;
    text.reserve(cells * 6 + levels.size() * 32768 + 65536);
    appendMembers(text, whole, [&](const std::string& name) {
        if (name != "levels")
            return false;
        appendArray(text, levels.size(),
                    [&](size_t at) { appendLevelJson(text, game, *levels[at]); });
        return true;
    });
    text += '\n';
    return text;
}

std::string episodeTitle(const ViewGame& game, int episode) {
    if (episode == 0)
        return game.title;
    return game.title + ", episode " + std::to_string(episode);
}
