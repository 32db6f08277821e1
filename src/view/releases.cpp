// releases.cpp: the known releases' table, read from its text, and the
// look-up of a game's levels in it, by SHA-256 (FIPS 180-4). The digest is
// computed here: Debian's one SHA-256 library built for MinGW-w64 is
// libgcrypt, under the LGPL, which the Windows program, linked statically
// and carrying only permissive notices, could not take in as it is; the
// standard test vectors check this one (tests/diff_test.cpp).
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <sstream>
#include <tuple>

#include "gamedata.h"
#include "platform.h"
#include "releases.h"
#include "releasetable.h"

// x86-64 processors from 2017 on compress a block with instructions of their
// own, at several times the speed; the compilers that build the program for
// them (GCC, Clang, MinGW-w64) reach those through intrinsics.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
#define PLANSCAN_SHA_INSTRUCTIONS 1
#endif

namespace {

// ---------------------------------------------------------------- SHA-256

constexpr uint32_t roundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

uint32_t rotateRight(uint32_t word, int bits) {
    return word >> bits | word << (32 - bits);
}

// One 64-byte block into the state.
void compressBlock(std::array<uint32_t, 8>& state, const uint8_t* block) {
    uint32_t schedule[64];
    for (int t = 0; t < 16; t++)
        schedule[t] = static_cast<uint32_t>(block[4 * t]) << 24 |
                      static_cast<uint32_t>(block[4 * t + 1]) << 16 |
                      static_cast<uint32_t>(block[4 * t + 2]) << 8 | block[4 * t + 3];
    for (int t = 16; t < 64; t++) {
        uint32_t s0 = rotateRight(schedule[t - 15], 7) ^ rotateRight(schedule[t - 15], 18) ^
                      schedule[t - 15] >> 3;
        uint32_t s1 = rotateRight(schedule[t - 2], 17) ^ rotateRight(schedule[t - 2], 19) ^
                      schedule[t - 2] >> 10;
        schedule[t] = schedule[t - 16] + s0 + schedule[t - 7] + s1;
    }
    std::array<uint32_t, 8> w = state;  // a to h
    for (int t = 0; t < 64; t++) {
        uint32_t sum1 = rotateRight(w[4], 6) ^ rotateRight(w[4], 11) ^ rotateRight(w[4], 25);
        uint32_t choice = (w[4] & w[5]) ^ (~w[4] & w[6]);
        uint32_t first = w[7] + sum1 + choice + roundConstants[t] + schedule[t];
        uint32_t sum0 = rotateRight(w[0], 2) ^ rotateRight(w[0], 13) ^ rotateRight(w[0], 22);
        uint32_t majority = (w[0] & w[1]) ^ (w[0] & w[2]) ^ (w[1] & w[2]);
        w = {first + sum0 + majority, w[0], w[1], w[2], w[3] + first, w[4], w[5], w[6]};
    }
    for (size_t i = 0; i < state.size(); i++)
        state[i] += w[i];
}

#ifdef PLANSCAN_SHA_INSTRUCTIONS
// Whether the processor has the SHA extensions (and the SSSE3 and SSE4.1
// that go with them).
bool hasShaInstructions() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & bit_SSSE3) == 0 || (c & bit_SSE4_1) == 0)
        return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b & bit_SHA) != 0;
}

// Blocks into the state with the SHA extensions: each sha256rnds2 makes two
// rounds on the state held as (A, B, E, F) and (C, D, G, H); sha256msg1 and
// sha256msg2 make the schedule four words at a time.
__attribute__((target("sha,sse4.1,ssse3"))) void compressBlocksWithInstructions(
    std::array<uint32_t, 8>& state, const uint8_t* blocks, size_t count) {
    const __m128i byteOrder = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0]));
    __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4]));
    __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (size_t block = 0; block < count; block++) {
        const uint8_t* data = blocks + 64 * block;
        const __m128i abefBefore = abef;
        const __m128i cdghBefore = cdgh;
        __m128i words[4];  // the last four groups of the schedule, by group % 4
        for (int group = 0; group < 16; group++) {
            __m128i next;
            if (group < 4) {
                next = _mm_shuffle_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * group)),
                    byteOrder);
            } else {
                const __m128i& back4 = words[group % 4];
                const __m128i& back3 = words[(group + 1) % 4];
                const __m128i& back2 = words[(group + 2) % 4];
                const __m128i& back1 = words[(group + 3) % 4];
                next = _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(back4, back3),
                                                          _mm_alignr_epi8(back1, back2, 4)),
                                            back1);
            }
            words[group % 4] = next;
            __m128i sum = _mm_add_epi32(
                next,
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(&roundConstants[4 * group])));
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, sum);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(sum, 0x0E));
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}
#endif

// count blocks into the state, with the processor's SHA instructions where
// it has them.
void compressBlocks(std::array<uint32_t, 8>& state, const uint8_t* blocks, size_t count) {
#ifdef PLANSCAN_SHA_INSTRUCTIONS
    static const bool withInstructions = hasShaInstructions();
    if (withInstructions) {
        compressBlocksWithInstructions(state, blocks, count);
        return;
    }
#endif
    for (size_t block = 0; block < count; block++)
        compressBlock(state, blocks + 64 * block);
}

// The digest of the bytes: the message, a 1 bit, zeros, and its length in
// bits as a 64-bit big-endian number, block by block.
std::array<uint8_t, 32> sha256(const std::vector<uint8_t>& message) {
    std::array<uint32_t, 8> state = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    size_t whole = message.size() / 64 * 64;
    compressBlocks(state, message.data(), whole / 64);
    std::vector<uint8_t> tail(message.begin() + static_cast<std::ptrdiff_t>(whole), message.end());
    tail.push_back(0x80);
    while (tail.size() % 64 != 56)
        tail.push_back(0);
    uint64_t bits = static_cast<uint64_t>(message.size()) * 8;
    for (int shift = 56; shift >= 0; shift -= 8)
        tail.push_back(static_cast<uint8_t>(bits >> shift));
    compressBlocks(state, tail.data(), tail.size() / 64);
    std::array<uint8_t, 32> digest;
    for (size_t i = 0; i < digest.size(); i++)
        digest[i] = static_cast<uint8_t>(state[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
}

// ---------------------------------------------------------------- the table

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

using LevelKey = std::tuple<std::string, std::string, int>;  // game, release, slot

// Adds a level to the table, or replaces the one of its key; index holds
// where each key's level is.
void addLevel(std::vector<ReleaseLevel>& table, std::map<LevelKey, size_t>& index,
              ReleaseLevel level) {
    auto [found, added] = index.try_emplace({level.game, level.release, level.slot}, table.size());
    if (added)
        table.push_back(std::move(level));
    else
        table[found->second] = std::move(level);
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
    // A table lists a few dozen levels a release; one far beyond any that
    // could be meant (a damaged or unrelated file of that name) is not read
    // on, so that memory stays bounded whatever lies there.
    std::string text;
    char buffer[4096];
    size_t got;
    while (text.size() <= releaseFileLimit &&
           (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    bool sound = std::ferror(file) == 0;
    std::fclose(file);
    if (!sound) {
        table.warnings.push_back(opened + ": cannot be read; its releases are left out");
        return;
    }
    if (text.size() > releaseFileLimit) {
        table.warnings.push_back(opened +
                                 ": larger than a table of releases can be (8 MiB); its releases "
                                 "are left out");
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

// A level of the game that read, with the digests of its planes, each made
// when a level of the table is first looked for in its place ("" until
// then): few slots of a game are ever in the table, and a map that differs
// leaves its objects undigested.
struct HeldLevel {
    const ViewLevel* level = nullptr;
    std::string map;
    std::string objects;
};

// Whether the game holds the table's level as it is.
bool holdsAsItIs(HeldLevel& held, const ReleaseLevel& known) {
    const ViewLevel& level = *held.level;
    if (level.width != known.width || level.height != known.height)
        return false;
    if (held.map.empty())
        held.map = planeSha256(level.mapPlane);
    if (held.map != known.mapSha256)
        return false;
    if (held.objects.empty())
        held.objects = planeSha256(level.objectPlane);
    return held.objects == known.objectsSha256;
}

std::string slotText(const GameLayout& layout, int slot, bool withEpisode) {
    int level = levelNumber(layout, slot % layout.slotsPerEpisode);
    if (!withEpisode)
        return "level " + std::to_string(level);
    return "episode " + std::to_string(slot / layout.slotsPerEpisode + 1) + ", level " +
           std::to_string(level);
}

}  // namespace

int parseReleaseTable(const std::string& text, std::vector<ReleaseLevel>& table) {
    std::map<LevelKey, size_t> index;
    for (size_t at = 0; at < table.size(); at++)
        index[{table[at].game, table[at].release, table[at].slot}] = at;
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
        addLevel(table, index, std::move(level));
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

std::string planeSha256(std::span<const uint16_t> cells) {
    std::vector<uint8_t> bytes;
    bytes.reserve(cells.size() * 2);
    for (uint16_t cell : cells) {
        bytes.push_back(static_cast<uint8_t>(cell & 0xFF));
        bytes.push_back(static_cast<uint8_t>(cell >> 8));
    }
    std::string text;
    for (uint8_t byte : sha256(bytes)) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

int levelSlot(const GameLayout& layout, const ViewLevel& level) {
    return (level.episode - 1) * layout.slotsPerEpisode + level.slot;
}

ReleaseMatch matchRelease(const ViewGame& game, const std::vector<ReleaseLevel>& table) {
    std::map<int, HeldLevel> held;  // by slot
    for (const ViewLevel& level : game.levels)
        if (level.readCleanly())
            held[levelSlot(*game.layout, level)] = {&level, "", ""};
    std::vector<std::pair<std::string, std::string>> order;
    auto releases = releasesOf(table, order);
    ReleaseMatch best;
    for (const auto& key : order) {
        const std::vector<const ReleaseLevel*>& levels = releases[key];
        ReleaseMatch match;
        // Once half of its levels differ a release cannot match: the rest of
        // them are not looked up.
        for (size_t at = 0; at < levels.size() && match.differing.size() * 2 < levels.size();
             at++) {
            const ReleaseLevel* level = levels[at];
            auto found = held.find(level->slot);
            if (found != held.end() && holdsAsItIs(found->second, *level))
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
        for (const auto& [slot, level] : held)
            if (std::none_of(
                    levels.begin(), levels.end(),
                    [slot = slot](const ReleaseLevel* known) { return known->slot == slot; }))
                match.otherLevels++;
        best = std::move(match);
    }
    best.layout = game.layout;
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
    bool episodes = std::any_of(match.differing.begin(), match.differing.end(),
                                [&match](const ReleaseLevel* level) {
                                    return level->slot >= match.layout->slotsPerEpisode;
                                });
    for (size_t at = 0; at < match.differing.size(); at++) {
        const ReleaseLevel& level = *match.differing[at];
        text += at == 0 ? " except " : at + 1 == match.differing.size() ? " and " : ", ";
        text += slotText(*match.layout, level.slot, episodes) + " (" + level.name + ")";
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
