// Which levels of an episode the count takes: in process, one row per shape
// of the offset table (the count file's numbers are the end-to-end tests').
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "summary.h"

namespace {

struct CountedCase {
    const char* what;
    std::vector<uint32_t> offsets;  // levels 0 on; the rest of the row is 0
    std::string counted;            // one character per level 0 to 10: 'c' counted, '.' not
};

TEST(EpisodeWalk, CountsALevelOnlyAboveTheLastOneCounted) {
    const CountedCase cases[] = {
        {"rising offsets, gaps and end marks skipped",
         {100, 0, 200, 0xFFFFFFFF, 300},
         "c.c.c......"},
        {"a level listed twice counts once", {100, 200, 200, 300}, "cc.c......."},
        {"an older copy further back is not counted", {300, 100, 400}, "c.c........"},
        {"falling offsets count only the first", {500, 400, 300, 600}, "c..c......."},
        {"an all-empty row counts nothing", {0, 0xFFFFFFFF}, "..........."},
        {"eleven rising levels all count", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "ccccccccccc"},
    };
    for (const CountedCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (int episode : {1, 4}) {
            auto header = std::make_unique<MapHeader>();
            auto walk = std::make_unique<EpisodeWalk>();
            walk->held[0] = true;  // a walk left from an earlier episode
            for (size_t level = 0; level < c.offsets.size(); level++)
                header->slots[slotOf(planscanLayout, episode, static_cast<int>(level))] =
                    c.offsets[level];
            // Another episode's row must not matter.
            header->slots[slotOf(planscanLayout, episode == 1 ? 2 : 1, 0)] = 50;
            startEpisodeWalk(*walk, *header, episode, true);
            std::string counted;
            for (int level = 0; level < levelsPerEpisode; level++) {
                counted += walk->counted[level] ? 'c' : '.';
                EXPECT_FALSE(walk->held[level]) << "level " << level;
            }
            EXPECT_EQ(counted, c.counted) << "episode " << episode;
            EXPECT_EQ(walk->episode, episode);
        }
    }
}

}  // namespace
