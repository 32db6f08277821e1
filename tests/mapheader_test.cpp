// The map header in process: its level-offset table read from any bytes.
// Which header file of a folder a run reads, and the slots a run never
// reads, are mapheader_e2e_test.cpp's.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "blocks.h"
#include "gamedata.h"
#include "gamewriter.h"

namespace {

// A file holding the bytes, positioned at its first byte.
std::FILE* fileOf(const Bytes& bytes) {
    // tmpfile gives a nameless file that vanishes when closed, so each caller closes it with
    // fclose and no path has to be cleaned up.
    std::FILE* file = std::tmpfile();
    if (file == nullptr)
        return nullptr;
    // An empty vector may hand out a null data pointer, so nothing is written for it and the file
    // stays at zero bytes, as the "an empty file" row needs.
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    // Besides going back to the first byte, the rewind is what allows reading on a stream that was
    // just written; C asks for a reposition between the two.
    std::rewind(file);
    return file;
}

// ---------------------------------------------------------------- reading the map header

struct HeaderCase {
    const char* what;
    Bytes file;
    // It is 0 in the rows whose file is shorter than the two bytes of the tag.
    uint16_t expectedTag;
    int episodeCount;
    // The slots from episode 1, level 0, 15 an episode: levels 0 to 10 are
    // the table's row, 11 to 14 the episode's extra slots; the rest is 0.
    std::vector<uint32_t> slots;
};

// Entry i is first + i * step: rising(3) gives 1000, 1010, 1020, and rising(8, 10) gives 10, 20 up
// to 90 less one step, 80. No entry repeats, so a shifted slot shows up as a wrong value.
std::vector<uint32_t> rising(size_t count, uint32_t first = 1000, uint32_t step = 10) {
    std::vector<uint32_t> entries;
    for (size_t i = 0; i < count; ++i)
        entries.push_back(first + static_cast<uint32_t>(i) * step);
    return entries;
}

// The parts follow one another without padding, so a part's length decides the slot of everything
// after it: 11 levels and 4 zeros put the next part at slot 15, which is episode 2, level 0.
std::vector<uint32_t> concat(std::vector<std::vector<uint32_t>> parts) {
    std::vector<uint32_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<uint32_t> zeros(size_t count) {
    return std::vector<uint32_t>(count, 0);
}

// With 0, the other mark of an empty entry; isValidOffset refuses both.
const uint32_t none = 0xFFFFFFFFu;

std::vector<HeaderCase> headerCases() {
    // Both marks stand before the first valid entry, so they take no slot: 1000, the third entry
    // of the file, must land in slot 0.
    const std::vector<uint32_t> leading = concat({{0, none}, rising(13)});
    const std::vector<uint32_t> seventy = rising(70);
    const std::vector<uint32_t> ninety = rising(90);
    const std::vector<uint32_t> nineteen = rising(19);
    // The second run is 10 to 80. Its first four entries fill episode 1's extra slots, the other
    // four (50 to 80) start episode 2 and stay below 1100, the highest of episode 1, so one
    // episode counts.
    const std::vector<uint32_t> lowerSecond = concat({rising(11, 1000), rising(8, 10)});
    // Episode 2 starts at slot 15 with 50 and 150. 150 is above episode 1's first offset but not
    // above its highest, 200, so the row does not count.
    const std::vector<uint32_t> backwards = concat({{100, 200}, zeros(13), {50, 150}});
    // Three rows and a count of 2: the second row only equals the highest offset, 100, which is
    // not enough, while the third exceeds it by one.
    const std::vector<uint32_t> repeatedRow = concat({{100}, zeros(14), {100}, zeros(14), {101}});
    const std::vector<uint32_t> emptyRow =
        concat({{100}, zeros(14), std::vector<uint32_t>(15, none), {200}});
    // The highest offset after row 1 is 300. Row 2 reaches only 250 and does not count, but leaves
    // 300 standing, and row 3 counts with 301. The expected count is therefore 2, not 3.
    const std::vector<uint32_t> carried =
        concat({{100, 300}, zeros(13), {200, 250}, zeros(13), {301}});
    // Read as signed numbers, the second and third offsets would be negative and below the first;
    // only an unsigned comparison gives three rising rows.
    const std::vector<uint32_t> unsignedOrder =
        concat({{0x7FFFFFFF}, zeros(14), {0x80000000u}, zeros(14), {0xFFFFFFFEu}});
    // The file holds 16 entries, so episode 2 has its level 0 and nothing else; that one offset,
    // 5000, is enough for the row to count.
    const std::vector<uint32_t> rowEndsInFile = concat({rising(11), zeros(4), {5000}});
    // Extra slots above every level: were they counted, episode 2 would not be.
    const std::vector<uint32_t> highExtras =
        concat({rising(11, 1000), {9000, 9001, 9002, 9003}, {2000}});
    // The marks between the two rows come after the first valid entry, so they are kept in slots
    // 11 to 14 and do not pull episode 2 forward.
    const std::vector<uint32_t> junkExtras =
        concat({rising(11, 1000), {0, none, 0x12345678, 7}, rising(11, 2000), {none, 3, 0, 0}});
    const std::vector<uint32_t> extrasCut = concat({rising(11), {7000, 7001}});
    // A slot past the end of a row's list is expected to be 0. The limit of 86 entries is five
    // episodes of 15 slots and the 11 levels of the sixth; 70 entries are four full episodes and
    // levels 0 to 9 of the fifth.
    return {
        {"leading 0 and 0xFFFFFFFF entries are dropped", mapHeaderBytes(tag, leading), tag, 1,
         rising(13)},
        {"a 0 after the first valid entry keeps its place",
         mapHeaderBytes(tag, {0, 500, 0, 600}),
         tag,
         1,
         {500, 0, 600}},
        {"0xFFFFFFFF after the first valid entry keeps its place",
         mapHeaderBytes(tag, {500, none, 600}),
         tag,
         1,
         {500, none, 600}},
        {"70 entries reach episode 5, level 9", mapHeaderBytes(tag, seventy), tag, 5, seventy},
        {"100 entries: the last 14 are not used", mapHeaderBytes(tag, rising(100)), tag, 6,
         rising(86)},
        {"after skipped entries still only 86 are used",
         mapHeaderBytes(tag, concat({zeros(4), ninety})), tag, 6, rising(86)},
        {"the file ends two bytes into the 20th entry: episode 2 holds levels 0 to 3",
         joined(mapHeaderBytes(tag, nineteen), {0x01, 0x02}), tag, 2, nineteen},
        {"a cut-off second episode below the first is not counted",
         joined(mapHeaderBytes(tag, lowerSecond), {0x01, 0x02}), tag, 1, lowerSecond},
        {"episode 2 entries below episode 1's highest", mapHeaderBytes(tag, backwards), tag, 1,
         backwards},
        {"one valid entry after many empty ones",
         mapHeaderBytes(tag, concat({zeros(20), {777}})),
         tag,
         1,
         {777}},
        {"six rising episodes", mapHeaderBytes(tag, rising(86)), tag, 6, rising(86)},
        {"a row that repeats the highest offset", mapHeaderBytes(tag, repeatedRow), tag, 2,
         repeatedRow},
        {"a row of 0xFFFFFFFF entries", mapHeaderBytes(tag, emptyRow), tag, 2, emptyRow},
        {"the highest offset carries from row to row", mapHeaderBytes(tag, carried), tag, 2,
         carried},
        {"offsets compare unsigned", mapHeaderBytes(tag, unsignedOrder), tag, 3, unsignedOrder},
        {"a row the file ends inside still counts", mapHeaderBytes(tag, rowEndsInFile), tag, 2,
         rowEndsInFile},
        {"extra slots take no part in the count", mapHeaderBytes(tag, highExtras), tag, 2,
         highExtras},
        {"extra slots holding 0, 0xFFFFFFFF and junk are kept as read",
         mapHeaderBytes(tag, junkExtras), tag, 2, junkExtras},
        {"the file ends inside episode 1's extra slots",
         joined(mapHeaderBytes(tag, extrasCut), {0x01, 0x02, 0x03}), tag, 1, extrasCut},
        {"the file ends in the extra slots of the only episode",
         mapHeaderBytes(tag, {500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 900}),
         tag,
         1,
         {500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 900}},
        {"leading empty entry, then a cut-off one",
         joined(mapHeaderBytes(tag, {none, 5}), {1, 2, 3}),
         tag,
         1,
         {5}},
        {"the tag is little-endian", mapHeaderBytes(0x1234, {8}), 0x1234, 1, {8}},
        {"an empty file", {}, 0, 0, {}},
        {"a single byte", {0xCD}, 0, 0, {}},
        {"only the tag", {0x34, 0x12}, 0x1234, 0, {}},
        {"only empty entries", mapHeaderBytes(tag, concat({zeros(30), {none, none}})), tag, 0, {}},
        {"the file ends inside a skipped entry",
         joined(mapHeaderBytes(tag, {0}), {0, 0}),
         tag,
         0,
         {}},
        {"the file ends inside the first entry",
         joined(mapHeaderBytes(tag, {}), {5, 0, 0}),
         tag,
         0,
         {}},
    };
}

TEST(MapHeaderReading, TableOfHeaders) {
    for (const HeaderCase& c : headerCases()) {
        SCOPED_TRACE(c.what);
        std::FILE* file = fileOf(c.file);
        // An ASSERT leaves the whole test here, before a null stream reaches readMapHeader.
        ASSERT_NE(file, nullptr);
        // A new, zeroed header for each row keeps one row's slots from passing for the next one's.
        MapHeader header{};
        readMapHeader(file, planscanLayout, header);
        std::fclose(file);
        EXPECT_EQ(header.episodeCount, c.episodeCount);
        EXPECT_EQ(header.rlewTag, c.expectedTag);
        for (int e = 0; e < maxEpisodes; ++e) {
            for (int l = 0; l < slotsPerEpisode; ++l) {
                // Episodes count from 1 in levelOffset but from 0 in the index: episode 2, level 3
                // is 1 * 15 + 3, slot 18.
                size_t index = static_cast<size_t>(e * slotsPerEpisode + l);
                uint32_t expected = index < c.slots.size() ? c.slots[index] : 0;
                EXPECT_EQ(levelOffset(header, e + 1, l), expected)
                    << "episode " << e + 1 << ", level " << l;
            }
        }
        // This pass looks at the stored slots without levelOffset, so a misplaced entry cannot be
        // hidden by a look-up that is wrong in the same way.
        for (size_t slot = 0; slot < headerSlots; ++slot)
            EXPECT_EQ(header.slots[slot], slot < c.slots.size() ? c.slots[slot] : 0)
                << "slot " << slot;
    }
}

// ---------------------------------------------------------------- the layouts of the games

// Each game's header read from 100 rising entries: where a level's slot is,
// how far the read goes, and how many rows count. Aliens of Gold as the
// view reads it takes episode 6's extra levels (entries 86 to 89); as
// planscan reads it, they stay 0.
TEST(MapHeaderReading, LayoutsOfTheGames) {
    struct LayoutCase {
        const char* what;
        const GameLayout* layout;
        int episodeCount;
        int lastLevel;                        // of the last episode, extra levels included
        // It runs parallel to at: both lists must have the same length, since the loop below uses
        // one index for both.
        std::vector<size_t> levelSlots;       // slot of (episode, level) in the order below
        std::vector<std::pair<int, int>> at;  // (episode, level)
        // Slots from this number on must stay 0, although the file has more entries.
        size_t entriesRead;
    };
    // A slot is (episode - 1) * slots an episode + level. Episode 6, level 10 of Aliens of Gold is
    // 5 * 15 + 10 = 85; episode 6, level 9 of Wolfenstein 3-D is 5 * 10 + 9 = 59.
    const LayoutCase cases[] = {
        {.what = "Aliens of Gold, as planscan-view reads it",
         .layout = findGameLayout("aog"),
         .episodeCount = 6,
         .lastLevel = 14,
         .levelSlots = {0, 11, 15, 85, 86, 89},
         .at = {{1, 0}, {1, 11}, {2, 0}, {6, 10}, {6, 11}, {6, 14}},
         .entriesRead = 90},
        {.what = "Aliens of Gold, as planscan reads it",
         .layout = &planscanLayout,
         .episodeCount = 6,
         .lastLevel = 10,
         .levelSlots = {0, 11, 15, 85},
         .at = {{1, 0}, {1, 11}, {2, 0}, {6, 10}},
         .entriesRead = 86},
        {.what = "Planet Strike: floors 0 to 19, secret floors 20 to 23",
         .layout = findGameLayout("ps"),
         .episodeCount = 1,
         .lastLevel = 23,
         .levelSlots = {0, 19, 20, 23},
         .at = {{1, 0}, {1, 19}, {1, 20}, {1, 23}},
         .entriesRead = 24},
        {.what = "Wolfenstein 3-D: ten slots an episode",
         .layout = findGameLayout("wolf3d"),
         .episodeCount = 6,
         .lastLevel = 9,
         .levelSlots = {0, 9, 10, 59},
         .at = {{1, 0}, {1, 9}, {2, 0}, {6, 9}},
         .entriesRead = 60},
        {.what = "Spear of Destiny: one episode of 21 levels",
         .layout = findGameLayout("sod"),
         .episodeCount = 1,
         .lastLevel = 20,
         .levelSlots = {0, 18, 20},
         .at = {{1, 0}, {1, 18}, {1, 20}},
         .entriesRead = 21},
    };
    // All 100 entries are valid, so none is skipped and entry n belongs in slot n. They outnumber
    // the 90 of the longest read, so each layout has to stop by its own limit.
    const std::vector<uint32_t> entries = rising(100);
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        // findGameLayout gives null for a key it does not know, and the layout is dereferenced
        // below.
        ASSERT_NE(c.layout, nullptr);
        std::FILE* file = fileOf(mapHeaderBytes(0xABCD, entries));
        ASSERT_NE(file, nullptr);
        MapHeader header{};
        readMapHeader(file, *c.layout, header);
        std::fclose(file);
        EXPECT_EQ(header.episodeCount, c.episodeCount);
        for (size_t i = 0; i < c.at.size(); ++i) {
            auto [episode, level] = c.at[i];
            EXPECT_EQ(levelOffset(header, episode, level), entries[c.levelSlots[i]])
                << "episode " << episode << ", level " << level;
        }
        const int episodes = c.layout->episodes;
        // One step outside on each side must read as 0, which is no valid offset: the level after
        // the last, the episode after the last, and episode 0, since episodes start at 1.
        EXPECT_EQ(levelOffset(header, episodes, c.lastLevel + 1), 0u) << "past the last level";
        EXPECT_EQ(levelOffset(header, episodes + 1, 0), 0u) << "past the last episode";
        EXPECT_EQ(levelOffset(header, 0, 0), 0u);
        for (size_t slot = 0; slot < headerSlots; ++slot)
            EXPECT_EQ(header.slots[slot], slot < c.entriesRead ? entries[slot] : 0u)
                << "slot " << slot;
    }
}

// Every game's row once, found by its key; Aliens of Gold first.
TEST(MapHeaderReading, LayoutKeys) {
    std::vector<std::string> keys;
    for (const GameLayout& layout : gameLayouts()) {
        keys.push_back(layout.key);
        // The addresses are compared, so the look-up must return the table's own row. The loop
        // variable has to stay a reference: a copy would have another address.
        EXPECT_EQ(findGameLayout(layout.key), &layout);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"aog", "ps", "wolf3d", "sod"}));
    // Keys match by exact case.
    EXPECT_EQ(findGameLayout("AOG"), nullptr);
    EXPECT_EQ(findGameLayout(""), nullptr);
}

TEST(MapHeaderReading, ValidOffsets) {
    // The two refused values are tested with their nearest neighbours, 1 and 0xFFFFFFFE, and
    // 0x80000000 would fail if offsets were taken as signed.
    EXPECT_FALSE(isValidOffset(0));
    EXPECT_FALSE(isValidOffset(0xFFFFFFFFu));
    EXPECT_TRUE(isValidOffset(1));
    EXPECT_TRUE(isValidOffset(0xFFFFFFFEu));
    EXPECT_TRUE(isValidOffset(0x80000000u));
}

}  // namespace
