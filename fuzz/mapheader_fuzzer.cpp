// mapheader_fuzzer.cpp: the map header reader on any file content.
//
// Input: the map header file, as bytes.
//
// Checks: the file is read through fmemopen over a copy of exactly the
// input's bytes, so the reader sees a real stream ending where they end; the
// tag, all 66 offsets of the table and the extra slots (entries not in the
// file stay 0) and the episode count agree with the reference reader;
// the count lies in 0..6 and is 0 exactly when no valid entry follows the tag.
// Read with each game's layout, the slots are the entries from the first
// that names a level by the layout's rule (Wolfenstein 3-D's and Spear of
// Destiny's take none at or below 0 as a signed number, and read from the
// first entry whatever it holds) as far as the layout
// reads and 0 past them, the same as planscan's where the rule is planscan's,
// and the count lies in 0 to its episodes, 0 exactly when no entry names a level;
// the count is that of the layout's own fields (rows of slotsPerEpisode, a row
// counted when one of its levels holds an offset that names a level above every
// earlier one), and each level's offset is its slot's.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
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

// The slots a layout reads from the bytes: from its first entry that names
// a level by the layout's rule (from the first entry with
// slotsFromFirstEntry), as many as it reads; those the bytes do not hold
// whole stay 0. named is set when one of them names a level.
std::vector<uint32_t> layoutSlots(const uint8_t* data, size_t size, const GameLayout& layout,
                                  bool& named) {
    size_t at = 2;
    while (!layout.slotsFromFirstEntry && at + 4 <= size &&
           !isPresentOffset(layout, readU32(data + at)))
        at += 4;
    std::vector<uint32_t> slots(headerSlots, 0);
    named = false;
    for (int slot = 0; slot < layout.headerEntries && at + 4 <= size; slot++, at += 4) {
        slots[static_cast<size_t>(slot)] = readU32(data + at);
        named = named || isPresentOffset(layout, slots[static_cast<size_t>(slot)]);
    }
    // Where no entry names a level the reader stops before the slots.
    if (!named && !layout.slotsFromFirstEntry)
        slots.assign(headerSlots, 0);
    return slots;
}

// The episodes a layout counts in its slots: the rows of its levels (never
// their extra levels) that hold an offset naming a level above every earlier one.
int layoutEpisodes(const std::vector<uint32_t>& slots, const GameLayout& layout) {
    int count = 0;
    uint32_t highest = 0;
    for (int row = 0; row < layout.episodes; row++) {
        bool counted = false;
        for (int level = 0; level < layout.levelsPerEpisode; level++) {
            const uint32_t entry = slots[static_cast<size_t>(row * layout.slotsPerEpisode + level)];
            if (isPresentOffset(layout, entry) && entry > highest) {
                highest = entry;
                counted = true;
            }
        }
        count += counted ? 1 : 0;
    }
    return count;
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
        bool named = false;
        const std::vector<uint32_t> slots = layoutSlots(data, size, layout, named);
        fuzzCheck((other.episodeCount == 0) == !named,
                  game +
                      ": the episode count is 0 where an entry names a level, or not 0 where "
                      "none does");
        if (!layout.signedOffsets)
            fuzzCheck((other.episodeCount == 0) == (count == 0),
                      game + ": the episode count is 0 for one layout only");
        fuzzCheck(other.rlewTag == header.rlewTag, game + ": another RLEW tag");
        for (int slot = 0; slot < headerSlots; slot++) {
            uint32_t want = slots[static_cast<size_t>(slot)];
            if (other.slots[slot] != want)
                fuzzFinding(game + ": slot " + std::to_string(slot) + " differs");
        }
        const int episodes = layoutEpisodes(slots, layout);
        fuzzCheck(other.episodeCount == episodes,
                  game + ": episode count " + std::to_string(other.episodeCount) +
                      ", the layout's fields give " + std::to_string(episodes));
        for (int episode = 1; episode <= layout.episodes; episode++)
            for (int level = 0; level < layout.levelsPerEpisode + layout.extraLevels; level++)
                if (levelOffset(other, episode, level) !=
                    slots[static_cast<size_t>((episode - 1) * layout.slotsPerEpisode + level)])
                    fuzzFinding(game + ": the offset of episode " + std::to_string(episode) +
                                ", level " + std::to_string(level) + " is not its slot's");
        // A layout of planscan's rule reads the entries planscan reads.
        const int shared = std::min(layout.headerEntries, planscanLayout.headerEntries);
        for (int slot = 0; !layout.signedOffsets && slot < shared; slot++)
            if (other.slots[slot] != header.slots[slot])
                fuzzFinding(game + ": slot " + std::to_string(slot) + " differs from planscan's");
    }
    return 0;
}
