// reachview.cpp: the reach of the levels planscan-view reads, as its
// outputs give it. A finding that holds at some skills only is given once,
// with those skills named.
#include "reachview.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>
#include <tuple>

#include <nlohmann/json.hpp>

#include "jsontext.h"

using nlohmann::json;

namespace {

// The skills a finding holds at, as the configuration marks harder copies.
std::string skillMark(unsigned mask) {
    // The mask has bit 0 for easy, bit 1 for medium and bit 2 for hard, so 5 (1 + 4) is easy and
    // hard. A finding at all three skills (7) takes no mark.
    switch (mask) {
    case 1: return " (easy only)";
    case 2: return " (medium only)";
    case 3: return " (easy, medium)";
    case 4: return " (hard only)";
    case 5: return " (easy, hard)";
    case 6: return " (medium, hard)";
    default: return "";
    }
}

json totalJson(const ReachTotal& total) {
    // A total that chance does not touch is given as plain numbers. If either the total or its
    // reachable part varies, both take the min and max form, so a reader of the JSON must expect
    // two shapes.
    if (!total.ranged())
        return {{"total", total.max}, {"reachable", total.reachableMax}};
    return {{"min", total.min},
            {"max", total.max},
            {"reachable", {{"min", total.reachableMin}, {"max", total.reachableMax}}}};
}

json cellJson(bool hasCell, unsigned column, unsigned row) {
    if (!hasCell)
        return nullptr;
    return json::array({column, row});
}

}  // namespace

GameId gameIdOf(const ViewGame& game) {
    return game.layout->game;
}

std::vector<Reach> levelReaches(GameId game, const ViewLevel& level) {
    size_t cells = static_cast<size_t>(level.width) * level.height;
    // The analysis gets bare pointers without lengths, so both planes must hold at least width x
    // height cells before they are handed over. The empty result then gives no findings, and "[]"
    // in the JSON.
    if (!level.readCleanly() || level.mapPlane.size() < cells || level.objectPlane.size() < cells)
        return {};
    ReachLevel reachLevel{
        game,      level.width, level.height, level.mapPlane.data(), level.objectPlane.data(),
        level.slot};
    return analyseReachAllSkills(reachLevel);
}

std::vector<LevelFinding> levelFindings(const std::vector<Reach>& reaches) {
    std::vector<LevelFinding> found;
    // Runs parallel to found, index for index, so found must not be reordered until the marks are
    // added.
    std::vector<unsigned> masks;
    // Where each finding met so far is in found, by what it says and where.
    std::map<std::tuple<bool, unsigned, unsigned, std::string_view>, size_t> places;
    for (size_t at = 0; at < reaches.size(); at++) {
        for (const ReachFinding& finding : reaches[at].findings) {
            // The key views the text inside reaches, which stays put. A view into found would
            // dangle as that vector grows, and the text there is changed below.
            auto [place, added] = places.try_emplace(
                {finding.hasCell, finding.column, finding.row, finding.text}, found.size());
            if (added) {
                found.push_back({finding.hasCell, finding.column, finding.row, finding.text});
                masks.push_back(0);
            }
            // The position in reaches is the skill's bit. A finding repeated within one skill sets
            // the same bit again and stays a single entry.
            masks[place->second] |= 1u << at;
        }
    }
    // Three reaches give 7: a finding with mask 3 gets " (easy, medium)", one with mask 7 stays
    // unmarked.
    unsigned every = (1u << reaches.size()) - 1;
    for (size_t at = 0; at < found.size(); at++)
        if (masks[at] != every)
            found[at].text += skillMark(masks[at]);
    // Stable, so findings of one cell keep the order in which they were first met, easy's before
    // those that first appear at medium.
    std::stable_sort(found.begin(), found.end(), [](const LevelFinding& a, const LevelFinding& b) {
        if (a.hasCell != b.hasCell)
            return !a.hasCell;
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    return found;
}

std::string levelTag(const ViewLevel& level) {
    char tag[24];
    std::snprintf(tag, sizeof tag, "e%dl%02d", level.episode, level.level);
    return tag;
}

std::string buildCheck(GameId game, const std::vector<const ViewLevel*>& levels,
                       size_t& findingCount) {
    std::string text;
    findingCount = 0;
    for (const ViewLevel* level : levels) {
        // Each finding owns its text, so the reaches may go once levelFindings returns. A level
        // that did not read adds no line.
        for (const LevelFinding& finding : levelFindings(levelReaches(game, *level))) {
            // Appended piece by piece: a string made of "x" + string trips
            // MinGW's GCC 12 into a false -Wrestrict.
            text += levelTag(*level);
            if (finding.hasCell) {
                text += ' ';
                text += cellAddress(finding.column, finding.row);
            }
            text += ": ";
            text += finding.text;
            text += '\n';
            findingCount++;
        }
    }
    return text;
}

std::vector<CellLink> levelLinks(GameId game, const ViewLevel& level) {
    std::vector<CellLink> links;
    size_t cells = static_cast<size_t>(level.width) * level.height;
    if (!level.readCleanly() || level.mapPlane.size() < cells || level.objectPlane.size() < cells)
        return links;
    const GameRules rules = gameRules(game);
    // With a width of 0 there are no cells, so the divisions by width below are never reached.
    for (size_t cell = 0; cell < cells; cell++) {
        MapRole role = rules.mapRuleOf(level.mapPlane[cell]).role;
        if (role != MapRole::DoorTrigger && role != MapRole::SmartTrigger &&
            role != MapRole::TeleporterWall)
            continue;
        unsigned column = static_cast<unsigned>(cell % level.width);
        unsigned row = static_cast<unsigned>(cell / level.width);
        uint16_t word = level.objectPlane[cell];
        unsigned toColumn, toRow;
        if (role == MapRole::DoorTrigger || role == MapRole::SmartTrigger) {
            // The decoding must come first: toColumn and toRow have no value until it succeeds. On
            // a level 64 wide, column 42 of row 7 becomes target 7 * 64 + 42 = 490.
            if (decodeCellWord(word, level.width, level.height, toColumn, toRow) &&
                mapRule(game, level.mapPlane[toRow * level.width + toColumn]).role == MapRole::Door)
                links.push_back({CellLink::Door, column, row, toRow * level.width + toColumn});
        } else if (role == MapRole::TeleporterWall) {
            // In the last column, cell + 1 would be the first cell of the next row, or past the
            // plane's end on the last row, so 0 stands in.
            uint16_t right = column + 1 < level.width ? level.objectPlane[cell + 1] : 0;
            TeleportTarget target = teleportTarget(word, right, level.width, level.height);
            // A floor takes precedence over a cell, and a word that names neither gives no link.
            if (target.toFloor)
                links.push_back(
                    {CellLink::Floor, column, row, static_cast<unsigned>(target.floor)});
            else if (target.toCell)
                links.push_back(
                    {CellLink::Cell, column, row, target.row * level.width + target.column});
        }
    }
    return links;
}

void appendReachJson(std::string& text, const std::vector<Reach>& reaches) {
    text += '[';
    for (const Reach& reach : reaches) {
        // Compares addresses, not contents, so two skills with equal reaches still get their
        // comma.
        if (&reach != &reaches.front())
            text += ',';
        json findings = json::array();
        for (const ReachFinding& finding : reach.findings)
            findings.push_back({{"cell", cellJson(finding.hasCell, finding.column, finding.row)},
                                {"text", finding.text}});
        json exits = json::array();
        for (const ReachExit& exit : reach.exits)
            exits.push_back({{"cell", json::array({exit.column, exit.row})},
                             {"kind", exit.kind},
                             {"reachable", exit.reachable},
                             {"needs", exit.needs}});
        json totals = json::object();
        // Keyed by name, and nlohmann::json sorts an object's keys, so the game's own order of
        // totals is not kept here: kills, treasure, secrets come out as kills, secrets, treasure.
        for (const ReachTotal& total : reach.totals)
            totals[total.name] = totalJson(total);
        // The null under "rows" only holds the member's place; the callback below writes the real
        // value when that name comes up.
        json entry = {{"difficulty", skillName(reach.skill)},
                      {"rows", nullptr},
                      {"findings", findings},
                      {"exits", exits},
                      {"totals", totals},
                      {"notModelled", reach.notModelled}};
        // The rows, a letter a cell, are most of it: written as they are.
        appendMembers(text, entry, [&](const std::string& name) {
            if (name != "rows")
                return false;
            // The rows hold just the cell letters and '#', none of which needs escaping in JSON.
            appendArray(text, reach.rows.size(),
                        [&](size_t row) { appendPlainString(text, reach.rows[row]); });
            return true;
        });
    }
    text += ']';
}
