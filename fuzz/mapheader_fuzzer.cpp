// mapheader_fuzzer.cpp: the map header reader on any file content.
//
// Input: the map header file, as bytes.
//
// Checks: the file is read through fmemopen over a copy of exactly the
// input's bytes, so the reader sees a real stream ending where they end; the
// tag, all 66 offsets of the table and the extra slots (entries not in the
// file stay 0) and the episode count agree with the reference reader;
// the count lies in 0..6 and is 0 exactly when no valid entry follows the tag.
// Read with each game's layout, the slots are the same entries as far as
// the layout reads and 0 past them, and the count lies in 0 to its episodes;
// both agree with a reading of the layout's own from its fields (entries
// from the first valid one, rows of slotsPerEpisode, a row counted when one
// of its levels holds an offset above every earlier one).
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "gamedata.h"
#include "reference.h"
#include "support.h"

namespace {

std::string entryMismatch(int row, int level, uint32_t got, uint32_t expected) {
    char text[96];
    std::snprintf(text, sizeof text, "entry %d/%d is 0x%08x, the reference gives 0x%08x", row,
                  level, unsigned{got}, unsigned{expected});
    return text;
}

bool holdsValidEntry(const uint8_t* data, size_t size) {
    for (size_t at = 2; at + 4 <= size; at += 4) {
        uint32_t entry = readU32(data + at);
        if (isValidOffset(entry))
            return true;
    }
    return false;
}

struct LayoutReading {
    uint32_t slots[headerSlots] = {};
    int episodeCount = 0;
};

LayoutReading readWithLayout(const uint8_t* data, size_t size, const GameLayout& layout) {
    LayoutReading reading;
    std::vector<uint32_t> entries;
    for (size_t at = 2; size >= 6 && at <= size - 4; at += 4)
        entries.push_back(readU32(data + at));
    size_t first = 0;
    while (first < entries.size() && !isValidOffset(entries[first]))
        first++;
    for (int slot = 0;
         slot < layout.headerEntries && first + static_cast<size_t>(slot) < entries.size(); slot++)
        reading.slots[slot] = entries[first + static_cast<size_t>(slot)];
    uint32_t highest = 0;
    for (int row = 0; row < layout.episodes; row++) {
        bool counted = false;
        for (int level = 0; level < layout.levelsPerEpisode; level++) {
            const uint32_t entry = reading.slots[row * layout.slotsPerEpisode + level];
            if (isValidOffset(entry) && entry > highest) {
                highest = entry;
                counted = true;
            }
        }
        reading.episodeCount += counted ? 1 : 0;
    }
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The stream holds the input and nothing more; an empty one (which the C
    // library allows) still needs a buffer that is not null.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
    std::copy_n(data, size, bytes.get());
    std::FILE* file = fmemopen(bytes.get(), size, "rb");
    fuzzCheck(file != nullptr, "harness: fmemopen failed");

    MapHeader header{};
    readMapHeader(file, planscanLayout, header);
    const int count = header.episodeCount;
    std::fclose(file);

    ReferenceMapHeader expected = referenceReadMapHeader(data, size, maxEpisodes);
    fuzzCheck(count >= 0 && count <= maxEpisodes, "episode count " + std::to_string(count));
    fuzzCheck((count == 0) == !holdsValidEntry(data, size),
              "episode count 0 does not match the absence of valid entries");
    fuzzCheck(count == expected.episodeCount, "episode count " + std::to_string(count) +
                                                  ", the reference gives " +
                                                  std::to_string(expected.episodeCount));
    if (size >= 2)
        fuzzCheck(header.rlewTag == expected.tag, "wrong RLEW tag");
    for (int row = 0; row < maxEpisodes; row++)
        for (int level = 0; level < levelsPerEpisode; level++) {
            uint32_t got = levelOffset(header, row + 1, level);
            uint32_t want = expected.offsets[static_cast<size_t>(row)][static_cast<size_t>(level)];
            if (got != want)
                fuzzFinding(entryMismatch(row, level, got, want));
        }
    for (int row = 0; row < maxEpisodes; row++)
        for (int extra = 0; extra < extraLevels; extra++) {
            uint32_t got = levelOffset(header, row + 1, levelsPerEpisode + extra);
            uint32_t want = expected.extras[static_cast<size_t>(row)][static_cast<size_t>(extra)];
            if (got != want)
                fuzzFinding(entryMismatch(row, levelsPerEpisode + extra, got, want));
        }
    for (const GameLayout& layout : gameLayouts()) {
        std::FILE* again = fmemopen(bytes.get(), size, "rb");
        fuzzCheck(again != nullptr, "harness: fmemopen failed");
        MapHeader other{};
        readMapHeader(again, layout, other);
        std::fclose(again);
        const std::string game = layout.key;
        fuzzCheck(other.episodeCount >= 0 && other.episodeCount <= layout.episodes,
                  game + ": episode count " + std::to_string(other.episodeCount));
        fuzzCheck((other.episodeCount == 0) == (count == 0),
                  game + ": the episode count is 0 for one layout only");
        fuzzCheck(other.rlewTag == header.rlewTag, game + ": another RLEW tag");
        const int shared = std::min(layout.headerEntries, planscanLayout.headerEntries);
        for (int slot = 0; slot < headerSlots; slot++) {
            uint32_t want = slot < shared ? header.slots[slot] : 0;
            if (slot >= shared && slot < layout.headerEntries)
                continue;  // read by this layout alone: no other reading to compare with
            if (other.slots[slot] != want)
                fuzzFinding(game + ": slot " + std::to_string(slot) + " differs");
        }
        const LayoutReading reading = readWithLayout(data, size, layout);
        for (int slot = 0; slot < headerSlots; slot++)
            if (other.slots[slot] != reading.slots[slot])
                fuzzFinding(game + ": " +
                            entryMismatch(slot / layout.slotsPerEpisode,
                                          slot % layout.slotsPerEpisode, other.slots[slot],
                                          reading.slots[slot]));
        fuzzCheck(other.episodeCount == reading.episodeCount,
                  game + ": episode count " + std::to_string(other.episodeCount) +
                      ", the layout's reading gives " + std::to_string(reading.episodeCount));
        for (int episode = 1; episode <= layout.episodes; episode++)
            for (int level = 0; level < layout.levelsPerEpisode + layout.extraLevels; level++)
                if (levelOffset(other, episode, level) !=
                    reading.slots[(episode - 1) * layout.slotsPerEpisode + level])
                    fuzzFinding(game + ": the offset of episode " + std::to_string(episode) +
                                ", level " + std::to_string(level) + " is not its slot's");
    }
    return 0;
}
