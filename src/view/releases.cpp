// releases.cpp: the known releases' table, read from its text, and the
// look-up of a game's levels in it. The digests come from libgcrypt.
#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include <gcrypt.h>

#include "gamedata.h"
#include "platform.h"
#include "releases.h"
#include "releasetable.h"

namespace {

constexpr size_t fieldCount = 8;
constexpr size_t digestDigits = 64;

bool isDigest(const std::string& text) {
    return text.size() == digestDigits &&
           text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

bool readNumber(const std::string& text, unsigned limit, unsigned& number) {
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    number = static_cast<unsigned>(std::stoul(text));
    return number <= limit;
}

std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t from = 0;
    for (size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
        fields.push_back(line.substr(from, tab - from));
    fields.push_back(line.substr(from));
    return fields;
}

bool parseLine(const std::string& line, ReleaseLevel& level) {
    std::vector<std::string> fields = splitFields(line);
    unsigned slot = 0;
    if (fields.size() != fieldCount || fields[0].empty() || fields[1].empty() ||
        !readNumber(fields[2], maxEpisodes * slotsPerEpisode - 1, slot) ||
        !readNumber(fields[4], planeCells, level.width) ||
        !readNumber(fields[5], planeCells, level.height) || !isDigest(fields[6]) ||
        !isDigest(fields[7]))
        return false;
    level.game = fields[0];
    level.release = fields[1];
    level.slot = static_cast<int>(slot);
    level.name = fields[3];
    level.mapSha256 = fields[6];
    level.objectsSha256 = fields[7];
    return true;
}

void addLevel(std::vector<ReleaseLevel>& table, ReleaseLevel level) {
    auto same = std::find_if(table.begin(), table.end(), [&](const ReleaseLevel& known) {
        return known.game == level.game && known.release == level.release &&
               known.slot == level.slot;
    });
    if (same != table.end())
        *same = std::move(level);
    else
        table.push_back(std::move(level));
}

// The table's file in the folder of path, added to table; a malformed line
// becomes a warning.
void addFileBeside(const std::string& path, ReleaseTable& table) {
    if (path.empty())
        return;
    std::string opened;
    std::FILE* file =
        openIgnoringCase(path.substr(0, fileNameOffset(path)), releaseFileName, opened);
    if (file == nullptr)
        return;
    std::string text;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    bool sound = std::ferror(file) == 0;
    std::fclose(file);
    if (!sound) {
        table.warnings.push_back(opened + ": cannot be read; its releases are left out");
        return;
    }
    if (int bad = parseReleaseTable(text, table.levels); bad != 0)
        table.warnings.push_back(opened + ", line " + std::to_string(bad) +
                                 ": not a level of a release (eight fields apart by tabs: game, "
                                 "release, slot, name, width, height, two SHA-256); it and the "
                                 "lines after it are ignored");
}

// The releases in the table's order, each with its levels.
std::map<std::pair<std::string, std::string>, std::vector<const ReleaseLevel*>> releasesOf(
    const std::vector<ReleaseLevel>& table,
    std::vector<std::pair<std::string, std::string>>& order) {
    std::map<std::pair<std::string, std::string>, std::vector<const ReleaseLevel*>> releases;
    for (const ReleaseLevel& level : table) {
        auto key = std::pair{level.game, level.release};
        auto [found, added] = releases.try_emplace(key);
        if (added)
            order.push_back(key);
        found->second.push_back(&level);
    }
    return releases;
}

struct LevelDigests {
    unsigned width = 0;
    unsigned height = 0;
    std::string map;
    std::string objects;
};

std::string slotText(int slot, bool withEpisode) {
    int level = slot % slotsPerEpisode;
    if (!withEpisode)
        return "level " + std::to_string(level);
    return "episode " + std::to_string(slot / slotsPerEpisode + 1) + ", level " +
           std::to_string(level);
}

}  // namespace

int parseReleaseTable(const std::string& text, std::vector<ReleaseLevel>& table) {
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); number++) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#' || line.rfind("game\trelease\t", 0) == 0)
            continue;
        ReleaseLevel level;
        if (!parseLine(line, level))
            return number;
        addLevel(table, std::move(level));
    }
    return 0;
}

const std::vector<ReleaseLevel>& builtInReleases() {
    static const std::vector<ReleaseLevel> table = [] {
        std::vector<ReleaseLevel> levels;
        parseReleaseTable(std::string(knownReleasesText, sizeof knownReleasesText), levels);
        return levels;
    }();
    return table;
}

const ReleaseTable& knownReleases(const std::string& configPath,
                                  const std::string& installedConfig) {
    static std::map<std::pair<std::string, std::string>, ReleaseTable> read;
    auto [found, added] = read.try_emplace({configPath, installedConfig});
    ReleaseTable& table = found->second;
    if (!added)
        return table;
    table.levels = builtInReleases();
    addFileBeside(installedConfig, table);
    if (configPath.substr(0, fileNameOffset(configPath)) !=
        installedConfig.substr(0, fileNameOffset(installedConfig)))
        addFileBeside(configPath, table);
    return table;
}

std::string planeSha256(const std::vector<uint16_t>& cells) {
    static const bool ready = [] {
        gcry_check_version(nullptr);
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    (void)ready;
    std::vector<unsigned char> bytes;
    bytes.reserve(cells.size() * 2);
    for (uint16_t cell : cells) {
        bytes.push_back(static_cast<unsigned char>(cell & 0xFF));
        bytes.push_back(static_cast<unsigned char>(cell >> 8));
    }
    unsigned char digest[32];
    gcry_md_hash_buffer(GCRY_MD_SHA256, digest, bytes.data(), bytes.size());
    std::string text;
    for (unsigned char byte : digest) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

int levelSlot(const ViewLevel& level) {
    return (level.episode - 1) * slotsPerEpisode + level.level;
}

ReleaseMatch matchRelease(const ViewGame& game, const std::vector<ReleaseLevel>& table) {
    std::map<int, LevelDigests> digests;
    for (const ViewLevel& level : game.levels)
        if (level.readCleanly())
            digests[levelSlot(level)] = {level.width, level.height, planeSha256(level.mapPlane),
                                         planeSha256(level.objectPlane)};
    std::vector<std::pair<std::string, std::string>> order;
    auto releases = releasesOf(table, order);
    ReleaseMatch best;
    for (const auto& key : order) {
        const std::vector<const ReleaseLevel*>& levels = releases[key];
        ReleaseMatch match;
        for (const ReleaseLevel* level : levels) {
            auto held = digests.find(level->slot);
            if (held != digests.end() && held->second.width == level->width &&
                held->second.height == level->height && held->second.map == level->mapSha256 &&
                held->second.objects == level->objectsSha256)
                match.matched++;
            else
                match.differing.push_back(level);
        }
        if (match.matched * 2 <= levels.size() || match.matched < best.matched)
            continue;
        std::string name = key.first + " " + key.second;
        bool alike =
            match.matched == best.matched && match.differing.size() == best.differing.size() &&
            std::equal(
                match.differing.begin(), match.differing.end(), best.differing.begin(),
                [](const ReleaseLevel* a, const ReleaseLevel* b) { return a->slot == b->slot; });
        if (alike && !best.releases.empty()) {
            best.releases.push_back(name);
            continue;
        }
        if (match.matched == best.matched && !best.releases.empty())
            continue;  // as many alike levels, other gaps: the first release found stands
        match.releases = {name};
        for (const auto& [slot, level] : digests)
            if (std::none_of(
                    levels.begin(), levels.end(),
                    [slot = slot](const ReleaseLevel* known) { return known->slot == slot; }))
                match.otherLevels++;
        best = std::move(match);
    }
    std::sort(best.differing.begin(), best.differing.end(),
              [](const ReleaseLevel* a, const ReleaseLevel* b) { return a->slot < b->slot; });
    return best;
}

std::string releaseText(const ReleaseMatch& match) {
    if (match.releases.empty())
        return "levels of no known release";
    std::string text = "the levels of " + match.releases.front();
    for (size_t at = 1; at < match.releases.size(); at++)
        text += " or " + match.releases[at];
    bool episodes =
        std::any_of(match.differing.begin(), match.differing.end(),
                    [](const ReleaseLevel* level) { return level->slot >= slotsPerEpisode; });
    for (size_t at = 0; at < match.differing.size(); at++) {
        const ReleaseLevel& level = *match.differing[at];
        text += at == 0 ? " except " : at + 1 == match.differing.size() ? " and " : ", ";
        text += slotText(level.slot, episodes) + " (" + level.name + ")";
    }
    if (match.otherLevels != 0)
        text += ", and " + std::to_string(match.otherLevels) +
                (match.otherLevels == 1 ? " level" : " levels") + " of its own";
    return text;
}

std::string releaseSentence(const ReleaseMatch& match) {
    std::string text = releaseText(match);
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}
