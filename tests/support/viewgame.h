// viewgame.h: what planscan-view's in-process tests share: a game of
// shaped levels with the shipped configuration and colours, as loadGame
// would leave it, and the PNG of an image decoded again.
#ifndef PLANSCAN_TESTS_VIEWGAME_H
#define PLANSCAN_TESTS_VIEWGAME_H

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config.h"
#include "shapedlevel.h"
#include "view.h"

// The source tree, where config/ holds the shipped files.
inline const std::filesystem::path viewSourceDir =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();

inline std::string shippedConfigPath() {
    return (viewSourceDir / "config" / "PLANSCAN.CFG").string();
}

// A game of shaped levels with the shipped configuration, as loadGame would
// leave it.
struct ShapedGame {
    ViewGame game;
    std::vector<ShapedLevel> shaped;
};

inline std::unique_ptr<ShapedGame> shapedGame(int levelCount) {
    auto result = std::make_unique<ShapedGame>();
    Failure failure = loadConfiguration(shippedConfigPath(), *result->game.tables, {});
    EXPECT_FALSE(failure.failed());
    result->game.configName = shippedConfigPath();
    result->game.styles = stylesFor(result->game.configName, "");
    result->game.title = "shaped";
    for (int i = 0; i < levelCount; i++) {
        result->shaped.push_back(shapedLevel(static_cast<uint64_t>(100 + i), "Floor", true));
        const FixtureLevel& fixture = result->shaped.back().level;
        ViewLevel level;
        level.level = i;
        level.name = fixture.name;
        level.width = fixture.width;
        level.height = fixture.height;
        holdPlanes(level, fixture.mapPlane, fixture.objectPlane);
        result->game.levels.push_back(level);
    }
    return result;
}

#endif
