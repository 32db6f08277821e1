// view_colours_test.cpp: colours by meaning. No two groups of a level look
// alike, and the colour file and the shipped table colour what they name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "colourdistance.h"
#include "demolevels.h"
#include "view.h"
#include "viewgame.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- colours by meaning

TEST(Colours, DistanceFormulaMatchesPublishedPairs) {
    // Pairs 1 and 17 of Sharma, Wu and Dalal's test data, in sRGB: black
    // against white is 100; a colour against itself is 0.
    EXPECT_NEAR(ciede2000(0x000000, 0xFFFFFF), 100.0, 0.01);
    EXPECT_NEAR(ciede2000(0x3C414D, 0x3C414D), 0.0, 1e-9);
    EXPECT_NEAR(ciede2000(0xFF0000, 0x00FF00), 86.6, 0.1);
}

// The least distance between two groups drawn on a level that a reader
// could mistake for each other: map groups among themselves, object markers
// of one shape among themselves. Groups drawn in one colour and shape on
// purpose (the four player starts) must share their symbol.
struct Nearest {
    double distance = 1000;
    std::string between;
};

Nearest nearestGroups(const ViewGame& game, const FixtureLevel& level, Plane plane) {
    const SymbolTables& tables = *game.tables;
    std::vector<int> mapGroups, objectGroups;
    for (size_t i = 0; i < level.mapPlane.size(); i++) {
        if (level.mapPlane[i] < valueCount)
            mapGroups.push_back(tables.mapValueGroups[level.mapPlane[i]]);
        uint16_t object = level.objectPlane[i];
        if (object < valueCount && markerShown(markerOf(game, object).kind, MarkerChoice{}))
            objectGroups.push_back(tables.objectValueGroups[object]);
    }
    Nearest nearest;
    auto measure = [&](std::vector<int>& groups) {
        std::sort(groups.begin(), groups.end());
        groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
        const GroupRecord* records = plane == Plane::Map ? tables.mapGroups : tables.objectGroups;
        for (size_t i = 0; i < groups.size(); i++) {
            for (size_t j = i + 1; j < groups.size(); j++) {
                if (plane == Plane::Objects &&
                    groupMarkerShape(game, groups[i]) != groupMarkerShape(game, groups[j]))
                    continue;
                uint32_t first = groupColour(game, plane, groups[i]);
                uint32_t second = groupColour(game, plane, groups[j]);
                std::string between = std::string(plane == Plane::Map ? "map" : "object") +
                                      " groups " + std::to_string(groups[i]) + " and " +
                                      std::to_string(groups[j]);
                if (first == second) {
                    EXPECT_EQ(records[groups[i]].symbol, records[groups[j]].symbol) << between;
                    continue;
                }
                double distance = ciede2000(first, second);
                if (distance < nearest.distance)
                    nearest = {distance, between};
            }
        }
    };
    measure(plane == Plane::Map ? mapGroups : objectGroups);
    return nearest;
}

// Colours by meaning must not make two groups of one level look alike. The
// least CIEDE2000 distance is printed for the record.
TEST(Colours, NoTwoGroupsOfALevelLookAlike) {
    constexpr double threshold = 6.0;
    auto shaped = shapedGame(0);
    const ViewGame& game = shaped->game;
    std::vector<std::pair<std::string, FixtureLevel>> levels;
    FixtureGame demo;
    std::string error;
    ASSERT_TRUE(loadDemoEpisode(viewSourceDir / "demo", demo, error)) << error;
    for (size_t i = 0; i < demo.episodes[0].size(); i++)
        levels.push_back({"demo level " + std::to_string(i), demo.episodes[0][i]});
    // The levels tools/shaped_game writes for a six-episode game.
    for (uint64_t episode = 1; episode <= 6; episode++)
        for (uint64_t level = 0; level <= 10; level++)
            levels.push_back({"shaped level " + std::to_string(episode * 100 + level),
                              shapedLevel(episode * 100 + level, "Floor", false).level});
    for (Plane plane : {Plane::Map, Plane::Objects}) {
        Nearest least;
        std::string where;
        for (const auto& [name, level] : levels) {
            Nearest nearest = nearestGroups(game, level, plane);
            EXPECT_GE(nearest.distance, threshold) << name << ": " << nearest.between;
            if (nearest.distance < least.distance) {
                least = nearest;
                where = name;
            }
        }
        std::cout << "least colour distance (CIEDE2000) on one level: " << least.distance << ", "
                  << least.between << " on " << where << "\n";
    }
}

// The colour file: its lines, and the fallback for groups it leaves out.
TEST(Colours, ColourFileLinesAndFallback) {
    GroupStyles styles;
    EXPECT_EQ(parseGroupStyles("* a comment\n\nM 001 3c414d cell Wall\r\n"
                               "O 040 E00000 diamond Red card\n",
                               styles),
              0);
    EXPECT_TRUE(styles.map[1].named);
    EXPECT_EQ(styles.map[1].colour, 0x3C414Du);
    EXPECT_EQ(styles.objects[40].colour, 0xE00000u);
    EXPECT_EQ(styles.objects[40].shape, MarkerShape::Diamond);
    EXPECT_FALSE(styles.objects[41].named);
    for (const char* bad :
         {"X 001 3c414d cell", "M 1 3c414d cell", "M 256 3c414d cell", "M 001 3c414 cell",
          "M 001 3c414g cell", "O 001 3c414d cell", "M 001 3c414d disc", "O 001 3c414d"}) {
        GroupStyles other;
        EXPECT_EQ(parseGroupStyles(std::string("* first\n") + bad + "\n", other), 2) << bad;
    }
    EXPECT_EQ(groupColour(shapedGame(0)->game, Plane::Objects, 0), unknownColour);
}

// Where the configuration comes with no colour file, the shipped table
// colours each group that the shipped configuration describes alike, under
// whatever number; a group it does not know keeps the spread, and a colour
// file overrides the table for the groups it names.
TEST(Colours, ShippedTableByDescription) {
    auto shipped = shapedGame(0);
    const ViewGame& withFile = shipped->game;
    ASSERT_EQ(fs::path(withFile.styles.fileName).filename(), "PLANSCAN.COL");
    EXPECT_EQ(groupColour(withFile, Plane::Objects, 40), 0xE00000u) << "the red card is red";

    auto copied = shapedGame(0);
    ViewGame& game = copied->game;
    game.styles = GroupStyles{};
    for (Plane plane : {Plane::Map, Plane::Objects})
        for (int group = 0; group < groupCount; group++)
            EXPECT_EQ(groupColour(game, plane, group), groupColour(withFile, plane, group))
                << (plane == Plane::Map ? "map" : "object") << " group " << group;
    for (int group = 0; group < groupCount; group++)
        EXPECT_EQ(groupMarkerShape(game, group), groupMarkerShape(withFile, group)) << group;

    // The red card's description under another number takes its colour and
    // shape; the number it leaves, described anew, is spread by number.
    GroupRecord& moved = game.tables->objectGroups[200];
    moved = game.tables->objectGroups[40];
    game.tables->objectGroups[40].description = "A card of no shipped colour";
    EXPECT_EQ(groupColour(game, Plane::Objects, 200), 0xE00000u);
    EXPECT_EQ(groupMarkerShape(game, 200), groupMarkerShape(withFile, 40));
    EXPECT_NE(groupColour(game, Plane::Objects, 40), 0xE00000u);

    // A colour file wins over the table.
    ASSERT_EQ(parseGroupStyles("O 200 00ff00 disc Green\n", game.styles), 0);
    EXPECT_EQ(groupColour(game, Plane::Objects, 200), 0x00FF00u);
    EXPECT_EQ(groupMarkerShape(game, 200), MarkerShape::Disc);
}

}  // namespace
