// view_reach_e2e_test.cpp: the reach analysis as planscan-view gives it, run
// as a separate process on a generated game: --check's lines and status,
// --list's findings column and the "reach" entries of --json; and, in
// process, the shading that --reach gives the images.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamewriter.h"
#include "harness.h"
#include "reach.h"
#include "runner.h"
#include "view.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path sourceDir = fs::path(__FILE__).parent_path().parent_path();

// A level drawn as text: '#' wall, '.' floor, '@' the player start, '|' a
// door locked with the red card, 'E' an elevator panel, 'R' the red card,
// 'P' a push wall, 'T' a money bag, 'B' a Bio-Tech, 'H' a hard-only Sector
// Patrol.
FixtureLevel drawnLevel(const std::vector<std::string>& rows, const std::string& name) {
    FixtureLevel level;
    level.name = name;
    level.height = static_cast<uint16_t>(rows.size());
    level.width = static_cast<uint16_t>(rows[0].size());
    for (const std::string& row : rows)
        for (char c : row) {
            uint16_t map = c == '#' || c == 'P' ? 1 : c == '|' ? 90 : c == 'E' ? 21 : 108;
            uint16_t object = 0;
            switch (c) {
            case '@': object = 20; break;
            case '|':
            case 'R': object = 55; break;
            case 'P': object = 98; break;
            case 'T': object = 85; break;
            case 'B': object = 116; break;
            case 'H': object = 180; break;
            default: break;
            }
            level.mapPlane.push_back(map);
            level.objectPlane.push_back(object);
        }
    return level;
}

// Level 0 has nothing to find; level 1 keeps the red card behind its own
// door, and the elevator with it; on level 2 a hard-only enemy stops a
// push wall on the turn to the money bag.
std::vector<FixtureLevel> checkedLevels() {
    return {
        drawnLevel({"######", "#@BTE#", "######"}, "Clean"),
        drawnLevel({"#########", "#@..|...E", "#...#.R.#", "#########"}, "Sealed card"),
        drawnLevel({"#######", "#@P.H##", "###.###", "###T###", "#######"}, "Stopped wall"),
    };
}

FileSet gameFolder(const std::vector<FixtureLevel>& levels) {
    FileSet files;
    for (const auto& [name, bytes] : oneEpisodeFiles(levels, true, "BS1"))
        files["game/" + name] = bytes;
    std::ifstream in(sourceDir / "config" / "PLANSCAN.CFG", std::ios::binary);
    files["game/PLANSCAN.CFG"] =
        Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return files;
}

TEST(ViewCheck, PrintsEachFindingAndFailsWhenThereAreAny) {
    FileSet files = gameFolder(checkedLevels());
    RunResult result = runViewProgram({"--check", "game"}, files);
    EXPECT_TRUE(exitedWith(result, 1));
    EXPECT_EQ(result.stderrText, "");
    EXPECT_TRUE(sameText(result.stdoutText,
                         "e1l01: no exit can be reached\n"
                         "e1l01 08,01: the elevator at 08,01 needs the red access card, which "
                         "lies behind the red door\n"
                         "e1l01 06,02: Red access card at 06,02 is unreachable: it lies behind "
                         "the red door it opens\n"
                         "e1l02: no exit\n"
                         "e1l02: 1 treasure item only behind push walls (easy, medium)\n"
                         "e1l02: 1 treasure item is unreachable (hard only)\n"));
    EXPECT_TRUE(newFileNames(result, files).empty()) << describe(result);

    // The check shows no symbol: it needs no configuration.
    FileSet bare = files;
    bare.erase("game/PLANSCAN.CFG");
    RunResult unconfigured = runViewProgram({"--check", "game"}, bare);
    EXPECT_TRUE(exitedWith(unconfigured, 1));
    EXPECT_EQ(unconfigured.stdoutText, result.stdoutText);

    RunResult clean = runViewProgram({"--check", "game"}, gameFolder({checkedLevels()[0]}));
    EXPECT_TRUE(exitedWith(clean, 0));
    EXPECT_EQ(clean.stdoutText, "");
    EXPECT_EQ(clean.stderrText, "");

    // Usage errors stay usage errors.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--check", "--json", "game"},
          {"--check", "--list", "game"},
          {"--reach", "game"}}) {
        RunResult refused = runViewProgram(args, files);
        EXPECT_TRUE(exitedWith(refused, 2)) << args[1];
        EXPECT_EQ(refused.stdoutText, "");
    }
}

TEST(ViewCheck, ListCountsTheFindings) {
    RunResult result = runViewProgram({"--list", "game"}, gameFolder(checkedLevels()));
    EXPECT_TRUE(exitedWith(result, 0));
    // After the lines naming the game, the configuration and colours (the
    // colours are the installed ones where there are any), and the one
    // naming the release.
    EXPECT_EQ(result.stdoutText.rfind("game: Blake Stone: Aliens of Gold (aog)\n"
                                      "configuration: PLANSCAN.CFG, colours: ",
                                      0),
              0u);
    std::string afterGame = result.stdoutText.substr(result.stdoutText.find('\n') + 1);
    std::string levels = afterGame.substr(afterGame.find('\n') + 1);
    EXPECT_TRUE(
        sameText(levels,
                 "Levels of no known release\n"
                 "episode  level  size     name              map      objects  findings\n"
                 "      1      0  6x3      Clean             ok       ok              0\n"
                 "      1      1  9x4      Sealed card       ok       ok              3\n"
                 "      1      2  7x5      Stopped wall      ok       ok              3\n"));
}

TEST(ViewJson, ReachOfEachLevelAtEachSkill) {
    RunResult result = runViewProgram({"--json", "game"}, gameFolder(checkedLevels()));
    ASSERT_TRUE(exitedWith(result, 0));
    json whole = json::parse(result.stdoutText);
    const json& levels = whole["levels"];
    ASSERT_EQ(levels.size(), 3u);
    for (const json& level : levels) {
        ASSERT_EQ(level["reach"].size(), 3u);
        EXPECT_EQ(level["reach"][0]["difficulty"], "easy");
        EXPECT_EQ(level["reach"][1]["difficulty"], "medium");
        EXPECT_EQ(level["reach"][2]["difficulty"], "hard");
    }

    // A Bio-Tech is an informant or an enemy by a coin flip: ranged totals.
    const json& clean = levels[0]["reach"][0];
    EXPECT_EQ(clean["rows"], json({"######", "#ooo##", "######"}));
    EXPECT_EQ(clean["findings"], json::array());
    EXPECT_EQ(
        clean["totals"],
        json({{"enemies", {{"min", 0}, {"max", 1}, {"reachable", {{"min", 0}, {"max", 1}}}}},
              {"informants", {{"min", 0}, {"max", 1}, {"reachable", {{"min", 0}, {"max", 1}}}}},
              {"points",
               {{"min", 100}, {"max", 600}, {"reachable", {{"min", 100}, {"max", 600}}}}}}));
    EXPECT_EQ(clean["exits"],
              json::parse(R"([{"cell":[4,1],"kind":"elevator","needs":[],"reachable":true}])"));
    EXPECT_EQ(clean["notModelled"], json::array());

    const json& sealed = levels[1]["reach"][2];
    EXPECT_EQ(sealed["rows"], json({"#########", "#ooouuuu#", "#ooo#uuu#", "#########"}));
    EXPECT_EQ(sealed["findings"][1],
              json::parse(R"({"cell":[8,1],"text":"the elevator at 08,01 needs the red access )"
                          R"(card, which lies behind the red door"})"));
    EXPECT_EQ(sealed["findings"][0]["cell"], nullptr);
    EXPECT_EQ(sealed["totals"]["enemies"], json({{"total", 0}, {"reachable", 0}}));

    EXPECT_EQ(levels[2]["reach"][0]["rows"][1], "#ossu##");
    EXPECT_EQ(levels[2]["reach"][2]["rows"][1], "#osuu##");
    EXPECT_EQ(levels[2]["reach"][2]["rows"][3], "###u###");
}

// Each letter's cell in half its shade over the map colour; cells reached
// with nothing and walls as drawn without the shading.
TEST(ViewReach, ImagesShadedByLetter) {
    ViewGame game;
    ViewLevel level;
    level.width = 5;
    level.height = 1;
    holdPlanes(level, {1, 108, 108, 108, 108}, {0, 0, 0, 0, 0});
    const std::vector<std::string> rows = {"#okus"};
    Drawing drawing;
    drawing.cellSize = 1;
    drawing.title = false;
    drawing.reachRows = &rows;
    Image image = drawLevel(game, level, drawing);
    ASSERT_EQ(image.width, 5);
    auto pixel = [&](int x) {
        const uint8_t* p = &image.pixels[static_cast<size_t>(x) * 3];
        return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    };
    auto half = [](uint32_t a, uint32_t b) {
        uint32_t mixed = 0;
        for (int shift = 0; shift <= 16; shift += 8)
            mixed |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2) << shift;
        return mixed;
    };
    uint32_t wallColour = mapValueColour(game, 1);
    uint32_t floorColour = mapValueColour(game, 108);
    EXPECT_EQ(pixel(0), wallColour);
    EXPECT_EQ(pixel(1), floorColour);
    EXPECT_EQ(pixel(2), half(floorColour, reachKeyColour));
    EXPECT_EQ(pixel(3), half(floorColour, reachNeverColour));
    EXPECT_EQ(pixel(4), half(floorColour, reachSecretColour));
}

}  // namespace
