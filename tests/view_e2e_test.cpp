// view_e2e_test.cpp: planscan-view as a separate process. Its outputs on a
// game of shaped levels (the JSON read back against the core's readers),
// and the runs that must fail: each with its message on standard error, its
// status, and no page left under the final name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "config.h"
#include "e2e_helpers.h"
#include "gamedata.h"
#include "gamewriter.h"
#include "harness.h"
#include "pngdecode.h"
#include "runner.h"
#include "shapedlevel.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path sourceDir = fs::path(__FILE__).parent_path().parent_path();

Bytes shippedFile(const char* name) {
    std::ifstream in(sourceDir / "config" / name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes shippedConfig() {
    return shippedFile("PLANSCAN.CFG");
}

std::vector<FixtureLevel> shapedLevels(int count) {
    std::vector<FixtureLevel> levels;
    for (int i = 0; i < count; i++)
        levels.push_back(
            shapedLevel(static_cast<uint64_t>(40 + i), "Floor " + std::to_string(i), true).level);
    return levels;
}

// Game files put in the folder "game" of the scratch directory, with the
// shipped configuration beside them.
FileSet inGameFolder(const FileSet& gameFiles) {
    FileSet files;
    for (const auto& [name, bytes] : gameFiles)
        files["game/" + name] = bytes;
    files["game/PLANSCAN.CFG"] = shippedConfig();
    return files;
}

// One episode of levels in the folder "game", as inGameFolder puts it.
FileSet gameIn(const std::vector<FixtureLevel>& levels, bool carmack = true,
               const std::string& extension = "BS1") {
    return inGameFolder(oneEpisodeFiles(levels, carmack, extension));
}

// Whether the configuration and colour file installed with the program are
// on this machine: they then stand in where the game folder has none. A
// Windows build has none to fall back on.
bool installed(const char* name) {
    if (testingWindowsViewProgram() || std::string(PLANSCAN_INSTALLED_CONFIG).empty())
        return false;
    return fs::exists(fs::path(PLANSCAN_INSTALLED_CONFIG).parent_path() / name);
}

// The first lines of the list: the configuration and colours used, for a
// game folder with or without its own configuration and no colour file, and
// the release of its levels (none known: the tests make their own).
std::string listHead(bool configBeside) {
    std::string config = configBeside || installed("PLANSCAN.CFG") ? "PLANSCAN.CFG" : "built in";
    std::string colours = installed("PLANSCAN.COL") ? "PLANSCAN.COL" : "built in";
    return "game: Blake Stone: Aliens of Gold (aog)\nconfiguration: " + config +
           ", colours: " + colours + "\nLevels of no known release\n";
}

// ---------------------------------------------------------------- JSON

// The planes in the JSON are the planes the core reads from the same files,
// for a game stored both ways; the groups are the configuration's.
TEST(ViewJson, RoundTripsAgainstTheReaders) {
    for (bool carmack : {true, false}) {
        SCOPED_TRACE(carmack ? "GAMEMAPS" : "MAPTEMP");
        std::vector<FixtureLevel> levels = shapedLevels(3);
        levels[1] = filledLevel(17, 5, 0x6D, 0x1FF, "narrow");
        FileSet files = gameIn(levels, carmack);
        RunResult result = runViewProgram({"--json", "game"}, files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_EQ(result.stderrText, "");
        json whole = json::parse(result.stdoutText);

        std::string error;
        const fs::path folder = makeScratchFolder("view-json", false, error);
        ASSERT_NE(folder, "") << error;
        for (const auto& [name, bytes] : files)
            ASSERT_EQ(writeFileBytes((folder / fs::path(name).filename()).string(), bytes), 0);
        auto game = std::make_unique<Game>();
        ASSERT_FALSE(openGame(folder.string(), *game).failed());
        auto level = std::make_unique<LevelData>();
        ASSERT_EQ(whole["levels"].size(), 3u);
        for (int l = 0; l < 3; l++) {
            SCOPED_TRACE(l);
            ASSERT_FALSE(readLevel(*game, 1, l, *level).failed());
            const json& read = whole["levels"][static_cast<size_t>(l)];
            size_t cells = size_t{level->header.width} * level->header.height;
            EXPECT_EQ(read["episode"], 1);
            EXPECT_EQ(read["level"], l);
            EXPECT_EQ(read["name"], levels[static_cast<size_t>(l)].name);
            EXPECT_EQ(read["width"], level->header.width);
            EXPECT_EQ(read["height"], level->header.height);
            EXPECT_EQ(read["map"].get<std::vector<uint16_t>>(),
                      std::vector<uint16_t>(level->mapPlane, level->mapPlane + cells));
            EXPECT_EQ(read["objects"].get<std::vector<uint16_t>>(),
                      std::vector<uint16_t>(level->objectPlane, level->objectPlane + cells));
        }
        auto tables = std::make_unique<SymbolTables>();
        ASSERT_FALSE(loadConfiguration((folder / "PLANSCAN.CFG").string(), *tables, {}).failed());
        EXPECT_EQ(
            whole["valueGroups"]["map"].get<std::vector<uint16_t>>(),
            std::vector<uint16_t>(tables->mapValueGroups, tables->mapValueGroups + valueCount));
        EXPECT_EQ(whole["valueGroups"]["objects"].get<std::vector<uint16_t>>(),
                  std::vector<uint16_t>(tables->objectValueGroups,
                                        tables->objectValueGroups + valueCount));
        for (const json& group : whole["groups"]["objects"]) {
            const GroupRecord& record = tables->objectGroups[group["group"].get<int>()];
            EXPECT_EQ(group["description"], record.description);
            EXPECT_EQ(group["type"], record.type);
        }
        removeScratchFolder(folder.string());
    }
}

// ---------------------------------------------------------------- what a run leaves

TEST(ViewRuns, OutputsWhereTheyAreAsked) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> written;  // new files, in byte order
        std::string stdoutStarts;          // "" when nothing is expected there
        std::string says;                  // standard error: the closing line
    };
    const Case cases[] = {
        {"the page by default, named after the game folder",
         {"game"},
         {"game.html"},
         "",
         "wrote game.html: 2 levels\n"},
        {"one episode's page by default",
         {"-e", "1", "game/"},
         {"game-e1.html"},
         "",
         "wrote game-e1.html: 2 levels\n"},
        {"the page named",
         {"-o", "out/maps.html", "game"},
         {"out/maps.html"},
         "",
         "wrote out/maps.html: 2 levels\n"},
        {"the page in folders that do not exist yet",
         {"-o", "missing/sub/x.html", "game"},
         {"missing/sub/x.html"},
         "",
         "wrote missing/sub/x.html: 2 levels\n"},
        {"images only",
         {"--png", "png", "game"},
         {"png/e1l00.png", "png/e1l01.png"},
         "",
         "wrote 2 images in png/\n"},
        {"images and the page",
         {"--png", "png/", "-o", "p.html", "game"},
         {"p.html", "png/e1l00.png", "png/e1l01.png"},
         "",
         "wrote p.html: 2 levels, and 2 images in png/\n"},
        {"quietly",
         {"--quiet", "--png", "png", "-q", "game"},
         {"png/e1l00.png", "png/e1l01.png"},
         "",
         ""},
        {"the page on standard output", {"-o", "-", "game"}, {}, "<!DOCTYPE html>", ""},
        {"the list", {"--list", "game"}, {}, listHead(true) + "episode  level  size", ""},
        {"the version, then the licence",
         {"--version"},
         {},
         "planscan-view " PLANSCAN_VERSION
         "\nCopyright (c) 2026-2027 the PLANSCAN developers. MIT licence",
         ""},
        {"the help", {"--help"}, {}, "Usage: planscan-view [OPTION]... [GAME-FOLDER]\n", ""},
    };
    FileSet files = gameIn(shapedLevels(2));
    files["out/keep"] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult result = runViewProgram(c.args, files);
        EXPECT_TRUE(exitedWith(result, 0));
        EXPECT_EQ(result.stderrText, c.says);
        std::vector<std::string> written = newFileNames(result, files);
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(result.stdoutText.rfind(c.stdoutStarts, 0), 0u)
            << result.stdoutText.substr(0, 80);
    }
}

// An output that exists is replaced whole, on Windows too, where a rename
// onto an existing file fails unless asked to replace it; and a page on
// standard output holds the very bytes of the file, line ends and all.
TEST(ViewRuns, ReplacesEarlierOutputsWithTheBytesOfStandardOutput) {
    FileSet files = gameIn(shapedLevels(2));
    files["e1.html"] = asBytes("the page of an earlier run\n");
    files["png/e1l01.png"] = asBytes("an earlier image\n");
    RunResult written = runViewProgram({"-o", "e1.html", "--png", "png", "game"}, files);
    ASSERT_TRUE(exitedWith(written, 0));
    EXPECT_EQ(written.stderrText, "wrote e1.html: 2 levels, and 2 images in png/\n");
    EXPECT_EQ(newFileNames(written, files), std::vector<std::string>{"png/e1l00.png"});
    EXPECT_EQ(asText(written.files["png/e1l01.png"]).rfind("\x89PNG\r\n\x1A\n", 0), 0u);

    RunResult shown = runViewProgram({"-o", "-", "game"}, files);
    ASSERT_TRUE(exitedWith(shown, 0));
    EXPECT_TRUE(sameText(shown.stdoutText, asText(written.files["e1.html"])));
}

// Outputs land beside a game whose folder name is not ASCII, under the
// names given: on Windows a path taken apart by std::filesystem comes back in
// another encoding than the one files are opened in.
TEST(ViewRuns, OutputsInAFolderWithALetterBeyondAscii) {
    const std::string folder = "spiel-\xC3\xBC";  // "spiel-ü" in UTF-8
    FileSet files;
    for (const auto& [name, bytes] : gameIn(shapedLevels(2)))
        files[folder + name.substr(4)] = bytes;  // out of "game"
    RunResult result =
        runViewProgram({"-o", folder + "/karte.html", "--png", folder + "/bilder", folder}, files);
    EXPECT_TRUE(exitedWith(result, 0));
    // The closing line names the paths as the program was given them: on
    // Windows in the code page its arguments arrive in.
    if (!testingWindowsViewProgram()) {
        EXPECT_EQ(result.stderrText, "wrote " + folder + "/karte.html: 2 levels, and 2 images in " +
                                         folder + "/bilder/\n");
    } else {
        EXPECT_EQ(result.stderrText.rfind("wrote spiel-", 0), 0u) << result.stderrText;
        EXPECT_TRUE(consoleEndsWith(result.stderrText, "/bilder/\n")) << result.stderrText;
    }
    EXPECT_EQ(newFileNames(result, files),
              (std::vector<std::string>{folder + "/bilder/e1l00.png", folder + "/bilder/e1l01.png",
                                        folder + "/karte.html"}));
}

TEST(ViewRuns, ListShowsHowEachPlaneReads) {
    std::vector<FixtureLevel> levels = shapedLevels(4);
    levels[1].rawMapBlock = Bytes{0x10, 0x00, 0xCD};  // promises 16 bytes, holds 1
    levels[2].rawObjectBlock = Bytes{};
    levels[3].width = 65;
    FileSet files = gameIn(levels);
    // Without a configuration beside the game the list names the built-in one.
    files.erase("game/PLANSCAN.CFG");
    RunResult result = runViewProgram({"--list", "game"}, files);
    EXPECT_TRUE(exitedWith(result, 0));
    EXPECT_EQ(result.stderrText, "");
    EXPECT_EQ(result.stdoutText,
              listHead(false) +
                  "episode  level  size     name              map      objects  findings\n"
                  "      1      0  64x64    Floor 0           ok       ok              1\n"
                  "      1      1  64x64    Floor 1           damaged  -               -  its map "
                  "plane is damaged: the block cannot be read or expanded\n"
                  "      1      2  64x64    Floor 2           ok       damaged         -  its "
                  "object plane is damaged: the block cannot be read or expanded\n"
                  "      1      3  65x64    Floor 3           -        -               -  its size "
                  "65 x 64 holds more cells than a plane (4096)\n");
}

// ---------------------------------------------------------------- extra levels

// Three episodes laid out as the game lays them out, 15 slots each. Episode 1
// keeps a level in its extra slot 11, a junk offset (past the data) in 12, 0
// in 13 and 0xFFFFFFFF in 14; episode 2 a level in slot 14 only; episode 3
// none.
FileSet gameWithExtraLevels(GameFiles* built = nullptr) {
    FixtureGame game;
    FixtureLevel absent;
    absent.present = false;
    std::vector<FixtureLevel> first = shapedLevels(2);
    first.resize(11, absent);
    first.push_back(filledLevel(3, 2, 0x6D, 0x31, "Secret"));
    std::vector<FixtureLevel> second = {filledLevel(2, 2, 0x01, 0, "Two")};
    second.resize(14, absent);
    second.push_back(filledLevel(2, 1, 0x6E, 0, "Two extra"));
    game.episodes = {first, second, {filledLevel(1, 1, 0x01, 0, "Three")}};
    GameFiles files = buildGameFiles(game, true);
    files.offsets[headerSlot(1, 12)] = static_cast<uint32_t>(files.mapData.size() + 500);
    files.offsets[headerSlot(1, 14)] = 0xFFFFFFFFu;
    files.mapHead = mapHeaderBytes(game.rlewTag, files.offsets);
    if (built)
        *built = files;
    return inGameFolder(gameFileSet(files, "BS3"));
}

TEST(ViewExtraLevels, ListedAfterTheEpisodesLevels) {
    RunResult result = runViewProgram({"--list", "game"}, gameWithExtraLevels());
    EXPECT_TRUE(exitedWith(result, 0));
    EXPECT_EQ(result.stderrText, "");
    // The junk slot is listed with its failure; slots holding 0 or
    // 0xFFFFFFFF are no levels.
    EXPECT_EQ(result.stdoutText,
              listHead(true) +
                  "episode  level  size     name              map      objects  findings\n"
                  "      1      0  64x64    Floor 0           ok       ok              1\n"
                  "      1      1  64x64    Floor 1           ok       ok              1\n"
                  "      1     11  3x2      Secret            ok       ok              2  extra "
                  "level\n"
                  "      1     12  -                          -        -               -  extra "
                  "level  its level header cannot be read\n"
                  "      2      0  2x2      Two               ok       ok              2\n"
                  "      2     14  2x1      Two extra         ok       ok              2  extra "
                  "level\n"
                  "      3      0  1x1      Three             ok       ok              2\n");
}

// JSON, images and pages hold the extra levels that read, marked as extra,
// with the planes the core reads from their slots; the junk slot is left out.
TEST(ViewExtraLevels, InJsonImagesAndPages) {
    GameFiles built;
    FileSet files = gameWithExtraLevels(&built);
    RunResult result = runViewProgram({"--json", "--png", "png", "-o", "page.html", "game"}, files);
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_EQ(result.stderrText, "wrote page.html: 6 levels, and 6 images in png/\n");
    json whole = json::parse(result.stdoutText);
    std::vector<std::string> shown;
    for (const json& level : whole["levels"]) {
        shown.push_back(std::to_string(level["episode"].get<int>()) + "/" +
                        std::to_string(level["level"].get<int>()) +
                        (level["extra"].get<bool>() ? " extra" : ""));
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"1/0", "1/1", "1/11 extra", "2/0", "2/14 extra", "3/0"}));
    const json& secret = whole["levels"][2];
    EXPECT_EQ(secret["name"], "Secret");
    EXPECT_EQ(secret["map"].get<std::vector<uint16_t>>(), std::vector<uint16_t>(6, 0x6D));
    EXPECT_EQ(secret["objects"].get<std::vector<uint16_t>>(), std::vector<uint16_t>(6, 0x31));

    // One page for the whole game, under the name given.
    EXPECT_EQ(
        newFileNames(result, files),
        (std::vector<std::string>{"page.html", "png/e1l00.png", "png/e1l01.png", "png/e1l11.png",
                                  "png/e2l00.png", "png/e2l14.png", "png/e3l00.png"}));
    std::string page = asText(result.files["page.html"]);
    const std::string open = "<script type=\"application/json\" id=\"planscan-data\">";
    size_t from = page.find(open);
    ASSERT_NE(from, std::string::npos);
    from += open.size();
    json data = json::parse(page.substr(from, page.find("</script>", from) - from));
    ASSERT_EQ(data["levels"].size(), 6u);
    EXPECT_EQ(data["episode"], 0);
    EXPECT_EQ(data["episodes"], json::parse("[1, 2, 3]"));
    EXPECT_EQ(data["levels"][4]["episode"], 2);
    EXPECT_EQ(data["levels"][4]["level"], 14);
    EXPECT_EQ(data["levels"][2]["level"], 11);
    EXPECT_EQ(data["levels"][2]["extra"], true);
    EXPECT_EQ(data["levels"][2]["counts"], nullptr);  // the count table leaves it out
    EXPECT_EQ(data["levels"][1]["extra"], false);
}

// ---------------------------------------------------------------- damaged games

// Six levels: level 1 with a map plane that does not expand, level 2 too
// big, and the data file cut short inside level 4, so that levels 4 and 5
// are lost with it.
FileSet damagedGame() {
    std::vector<FixtureLevel> levels = shapedLevels(6);
    levels[1].rawMapBlock = Bytes{0x40, 0x00, 1};
    levels[2].height = 65;
    FixtureGame game;
    game.episodes = {levels};
    GameFiles files = buildGameFiles(game, true);
    files.mapData.resize(files.offsets[headerSlot(1, 4)] + 4);
    return inGameFolder(gameFileSet(files, "BS1"));
}

// Whatever is asked for is made of the levels that read; each damaged one is
// named on standard error, and the status is 1.
TEST(ViewDamagedGame, DrawsTheLevelsThatReadAndNamesTheOthers) {
    const std::string damaged =
        "planscan-view: game/GAMEMAPS.BS1: episode 1, level 1: its map plane is damaged: the "
        "block cannot be read or expanded\n"
        "planscan-view: game/GAMEMAPS.BS1: episode 1, level 2: its size 64 x 65 holds more "
        "cells than a plane (4096)\n"
        "planscan-view: game/GAMEMAPS.BS1: episode 1, level 4: its level header cannot be read\n"
        "planscan-view: game/GAMEMAPS.BS1: episode 1, level 5: its level header cannot be read\n";
    FileSet files = damagedGame();
    files["old.html"] = asBytes("the page of an earlier run\n");

    RunResult result = runViewProgram({"--json", "--png", "png", "-o", "old.html", "game"}, files);
    EXPECT_TRUE(exitedWith(result, 1));
    EXPECT_EQ(result.stderrText, damaged + "wrote old.html: 6 levels, and 2 images in png/\n");
    EXPECT_EQ(newFileNames(result, files),
              (std::vector<std::string>{"png/e1l00.png", "png/e1l03.png"}));

    json whole = json::parse(result.stdoutText);
    std::vector<std::string> failures;
    for (const json& level : whole["levels"])
        failures.push_back(level["failure"].is_null() ? "-" : level["failure"].get<std::string>());
    EXPECT_EQ(failures, (std::vector<std::string>{
                            "-",
                            "its map plane is damaged: the block cannot be read or expanded",
                            "its size 64 x 65 holds more cells than a plane (4096)",
                            "-",
                            "its level header cannot be read",
                            "its level header cannot be read",
                        }));
    EXPECT_EQ(whole["levels"][1]["map"], json::array());

    // The page replaces the old one, every level in it, the damaged ones
    // with their failure and no cells.
    std::string page = asText(result.files["old.html"]);
    const std::string open = "<script type=\"application/json\" id=\"planscan-data\">";
    size_t from = page.find(open);
    ASSERT_NE(from, std::string::npos);
    from += open.size();
    json data = json::parse(page.substr(from, page.find("</script>", from) - from));
    ASSERT_EQ(data["levels"].size(), 6u);
    for (size_t l = 0; l < 6; l++) {
        SCOPED_TRACE(l);
        EXPECT_EQ(data["levels"][l]["failure"], whole["levels"][l]["failure"]);
        // What a title says of it, in short.
        const char* damage[] = {
            nullptr, "its map plane cannot be read",    "it is larger than a plane can be",
            nullptr, "its level header cannot be read", "its level header cannot be read"};
        EXPECT_EQ(data["levels"][l]["damage"], damage[l] ? json(damage[l]) : json(nullptr));
        if (!data["levels"][l]["failure"].is_null()) {
            EXPECT_EQ(data["levels"][l]["map"], "");
        }
    }

    // The list shows the same failures and is no failure itself.
    RunResult listed = runViewProgram({"--list", "game"}, files);
    EXPECT_TRUE(exitedWith(listed, 0));
    EXPECT_NE(listed.stdoutText.find("its level header cannot be read"), std::string::npos);

    // Only the levels asked for count: episode 1 is the whole game here, so
    // an episode's page fails alike; a whole game of sound levels does not.
    RunResult episode = runViewProgram({"-e", "1", "game"}, files);
    EXPECT_TRUE(exitedWith(episode, 1));
    EXPECT_EQ(episode.stderrText, damaged + "wrote game-e1.html: 6 levels\n");
    EXPECT_EQ(newFileNames(episode, files), std::vector<std::string>{"game-e1.html"});
}

// ---------------------------------------------------------------- inventory

// The copies of an enemy for harder skills count as that enemy from the
// skill that places them; other things count alike at every skill; empty
// cells, values of no meaning and data words are no things.
TEST(ViewJson, InventoryByLevelAndEpisode) {
    std::vector<FixtureLevel> levels = {
        filledLevel(2, 1, 0x6D, 108, "Patrols"),  // Sector Patrol, every skill
        filledLevel(3, 1, 0x6D, 144, "Medium"),   // Sector Patrol (medium, hard)
        filledLevel(1, 1, 0x6D, 180, "Hard"),     // Sector Patrol (hard only)
        filledLevel(2, 2, 0x6D, 52, "First aid"),     filledLevel(2, 1, 0x6D, 0, "Empty"),
        filledLevel(1, 1, 0x6D, 0xF100, "Data word"),
    };
    levels[4].objectPlane = {0, 89};  // nothing, and a value of no meaning
    RunResult result = runViewProgram({"--json", "game"}, gameIn(levels));
    ASSERT_TRUE(exitedWith(result, 0));
    json whole = json::parse(result.stdoutText);
    auto rows = [](const json& inventory) {
        std::vector<std::string> text;
        for (const json& row : inventory)
            text.push_back(row["thing"].get<std::string>() + " " + row["groups"].dump() + " " +
                           (row["byDifficulty"].get<bool>() ? "by skill " : "") +
                           std::to_string(row["easy"].get<int>()) + "/" +
                           std::to_string(row["medium"].get<int>()) + "/" +
                           std::to_string(row["hard"].get<int>()));
        return text;
    };
    const std::vector<std::vector<std::string>> byLevel = {
        {"Sector Patrol [100] 2/2/2"},
        {"Sector Patrol [101] by skill 0/3/3"},
        {"Sector Patrol [102] by skill 0/0/1"},
        {"First aid [10] 4/4/4"},
        {},
        {},
    };
    ASSERT_EQ(whole["levels"].size(), byLevel.size());
    for (size_t l = 0; l < byLevel.size(); l++)
        EXPECT_EQ(rows(whole["levels"][l]["inventory"]), byLevel[l]) << l;
    ASSERT_EQ(whole["episodes"].size(), 1u);
    EXPECT_EQ(whole["episodes"][0]["episode"], 1);
    EXPECT_EQ(whole["episodes"][0]["levels"], 6);
    EXPECT_EQ(rows(whole["episodes"][0]["inventory"]),
              (std::vector<std::string>{"First aid [10] 4/4/4",
                                        "Sector Patrol [100,101,102] by skill 2/5/6"}));
}

// ---------------------------------------------------------------- the colour file

// A malformed line of the colour file is named, file and line, and the run
// goes on as before with the lines above it.
TEST(ViewRuns, WarnsOfAMalformedColourFile) {
    FileSet files = gameIn(shapedLevels(1));
    files["game/PLANSCAN.COL"] = asBytes("* colours\nO 040 ff0000 diamond Red card\nO 41 yellow\n");
    RunResult result = runViewProgram({"--json", "game"}, files);
    EXPECT_TRUE(exitedWith(result, 0));
    EXPECT_EQ(result.stderrText,
              "planscan-view: game/PLANSCAN.COL, line 3: not a colour line (P GGG RRGGBB SHAPE); "
              "it and the lines after it are ignored\n");
    json whole = json::parse(result.stdoutText);
    EXPECT_EQ(whole["colourFile"], "PLANSCAN.COL");
    for (const json& group : whole["groups"]["objects"])
        if (group["group"] == 40) {
            EXPECT_EQ(group["colour"], "#ff0000");
        }

    // The list draws nothing and says nothing of colours.
    RunResult listed = runViewProgram({"--list", "game"}, files);
    EXPECT_TRUE(exitedWith(listed, 0));
    EXPECT_EQ(listed.stderrText, "");
}

// ---------------------------------------------------------------- the built-in configuration

// A game folder with neither PLANSCAN.CFG nor PLANSCAN.COL, or with a copied
// PLANSCAN.CFG alone, draws with the shipped configuration and colours built
// into the program, as it does with both files beside it, and every output
// says which were used.
TEST(ViewBuiltIn, ConfigurationAndColoursWhereNoFileGivesThem) {
    if (installed("PLANSCAN.CFG") || installed("PLANSCAN.COL"))
        GTEST_SKIP() << "this machine has the configuration installed, which stands in";
    FileSet both = gameIn(shapedLevels(2));
    both["game/PLANSCAN.COL"] = shippedFile("PLANSCAN.COL");
    FileSet copied = gameIn(shapedLevels(2));
    FileSet neither = copied;
    neither.erase("game/PLANSCAN.CFG");
    struct Case {
        const char* what;
        const FileSet* files;
        const char* config;
        const char* colours;
        std::vector<std::string> source;  // what the page's footer names
    };
    const Case cases[] = {
        {"both files beside the game",
         &both,
         "PLANSCAN.CFG",
         "PLANSCAN.COL",
         {"MAPHEAD.BS1", "GAMEMAPS.BS1", "PLANSCAN.CFG", "PLANSCAN.COL"}},
        {"a copied configuration alone",
         &copied,
         "PLANSCAN.CFG",
         "built in",
         {"MAPHEAD.BS1", "GAMEMAPS.BS1", "PLANSCAN.CFG", "the built-in colours"}},
        {"neither",
         &neither,
         "built in",
         "built in",
         {"MAPHEAD.BS1", "GAMEMAPS.BS1", "the built-in configuration", "the built-in colours"}},
    };
    json shippedGroups;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult result = runViewProgram({"--json", "-o", "page.html", "game"}, *c.files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_EQ(result.stderrText, "wrote page.html: 2 levels\n");
        json whole = json::parse(result.stdoutText);
        EXPECT_EQ(whole["config"], c.config);
        EXPECT_EQ(whole["colours"], c.colours);
        if (shippedGroups.is_null())
            shippedGroups = whole["groups"];
        EXPECT_EQ(whole["groups"], shippedGroups) << "the groups and their colours differ";
        std::string page = asText(result.files["page.html"]);
        std::string footer = "\"source\":" + json(c.source).dump();
        EXPECT_NE(page.find(footer), std::string::npos) << footer;
    }
}

// The command the README gives for the demo page, on the demo game of the
// build, which holds no configuration: it works as printed.
TEST(ViewBuiltIn, TheReadmeDemoPageCommand) {
    const fs::path demoGame = PLANSCAN_DEMO_GAME;
    ASSERT_TRUE(fs::exists(demoGame / "MAPHEAD.BS3")) << demoGame;
    ASSERT_FALSE(fs::exists(demoGame / "PLANSCAN.CFG"));
    RunResult result = runViewProgram({"-o", "demo.html", demoGame.string()}, {});
    EXPECT_TRUE(exitedWith(result, 0));
    EXPECT_EQ(result.stderrText, "wrote demo.html: 15 levels\n");
    EXPECT_EQ(newFileNames(result, {}), std::vector<std::string>{"demo.html"});
    EXPECT_EQ(asText(result.files["demo.html"]).rfind("<!DOCTYPE html>", 0), 0u);
}

// The configuration and the colour file are inputs like the game files: an
// output name that leads to one, by its name or through a link, is refused
// and the file stays as it was.
TEST(ViewRuns, TheConfigurationAndColourFileAreNeverReplaced) {
    FileSet files = oneEpisodeFiles(shapedLevels(1), true, "BS1");
    files["PLANSCAN.CFG"] = shippedConfig();
    files["PLANSCAN.COL"] = shippedFile("PLANSCAN.COL");
    for (const char* name : {"PLANSCAN.COL", "PLANSCAN.CFG", "colours.link"}) {
        SCOPED_TRACE(name);
        RunRequest request;
        request.program = viewProgram;
        request.args = {"-o", name, "."};
        request.files = files;
        request.symlinks["colours.link"] = "PLANSCAN.COL";
        RunResult result = runProgram(request);
        EXPECT_TRUE(exitedWith(result, 1));
        EXPECT_EQ(result.stderrText, std::string("planscan-view: ") + name +
                                         ": is an input of this run and is never replaced\n");
        EXPECT_EQ(result.files["PLANSCAN.COL"], files["PLANSCAN.COL"]);
        EXPECT_EQ(result.files["PLANSCAN.CFG"], files["PLANSCAN.CFG"]);
    }
}

// A colour file of 1 GiB (the shipped lines, then zeros to the end, as a
// sparse file outside the scratch directory, which the runner reads back
// whole) is read in pieces: the run stays within an address space far below
// the file's size, and the zeros are a bad line like any other.
TEST(ViewRuns, AColourFileOfAnySizeIsReadInPieces) {
    constexpr uint64_t hugeSize = uint64_t{1} << 30;
    std::string error;
    const fs::path folder = makeScratchFolder("view-huge-colours", false, error);
    ASSERT_NE(folder, "") << error;
    const fs::path huge = folder / "PLANSCAN.COL";
    Bytes shipped = shippedFile("PLANSCAN.COL");
    ASSERT_EQ(writeFileBytes(huge.string(), shipped), 0);
    std::error_code sized;
    fs::resize_file(huge, hugeSize, sized);
    ASSERT_FALSE(sized) << sized.message();
    int lines = static_cast<int>(std::count(shipped.begin(), shipped.end(), '\n'));

    RunRequest request;
    request.program = viewProgram;
    request.args = {"--json", "."};
    request.files = oneEpisodeFiles(shapedLevels(1), true, "BS1");
    request.files["PLANSCAN.CFG"] = shippedConfig();
    request.symlinks["PLANSCAN.COL"] = huge.string();
    if (!testingWindowsViewProgram() && !sanitizedBuild)
        request.memoryLimit = uint64_t{256} << 20;
    RunResult result = runProgram(request);
    removeScratchFolder(folder.string());
    EXPECT_TRUE(exitedWith(result, 0));
    EXPECT_EQ(result.stderrText, "planscan-view: ./PLANSCAN.COL, line " +
                                     std::to_string(lines + 1) +
                                     ": not a colour line (P GGG RRGGBB SHAPE); it and the lines "
                                     "after it are ignored\n");
    json whole = json::parse(result.stdoutText);
    EXPECT_EQ(whole["colours"], "PLANSCAN.COL");
    for (const json& group : whole["groups"]["objects"])
        if (group["group"] == 40) {
            EXPECT_EQ(group["colour"], "#e00000") << "the red card as the file gives it";
        }
}

// A map header that is no file, or that cannot be opened, is named with its
// cause, not taken for a header that names no level.
TEST(ViewRuns, AMapHeaderThatIsNoFileIsNamedWithItsCause) {
    std::string error;
    const fs::path folder = makeScratchFolder("view-unreadable-header", false, error);
    ASSERT_NE(folder, "") << error;
    const fs::path locked = folder / "MAPHEAD.BS1";
    ASSERT_EQ(writeFileBytes(locked.string(), asBytes("\xCD\xAB")), 0);
    fs::permissions(locked, fs::perms::none);
    struct Case {
        const char* what;
        void (*arrange)(RunRequest& request, const fs::path& locked);
        std::string says;
    };
    const Case cases[] = {
        {"a folder",
         [](RunRequest& request, const fs::path&) { request.directories = {"MAPHEAD.BS1"}; },
         "planscan-view: ./MAPHEAD.BS1: is a folder, not the map header\n"},
        {"a FIFO", [](RunRequest& request, const fs::path&) { request.fifos = {"MAPHEAD.BS1"}; },
         "planscan-view: ./MAPHEAD.BS1: is a FIFO, a socket or a device, not the map header "
         "(never read)\n"},
        {"a file the user may not read",
         [](RunRequest& request, const fs::path& to) {
             request.symlinks["MAPHEAD.BS1"] = to.string();
         },
         "planscan-view: ./MAPHEAD.BS1: the map header cannot be opened (Permission denied)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what).find("may not read") != std::string::npos && geteuid() == 0)
            continue;  // root reads every file
        if (std::string(c.what) == "a FIFO" && testingWindowsViewProgram())
            continue;  // Windows has no FIFO in its folders: under Wine it looks like a file
        RunRequest request;
        request.program = viewProgram;
        request.args = {"--list", "."};
        request.files = oneEpisodeFiles(shapedLevels(1), true, "BS1");
        request.files.erase("MAPHEAD.BS1");
        c.arrange(request, locked);
        RunResult result = runProgram(request);
        EXPECT_TRUE(exitedWith(result, 1));
        EXPECT_EQ(result.stderrText, c.says);
    }
    fs::permissions(locked, fs::perms::owner_all);
    removeScratchFolder(folder.string());
}

// ---------------------------------------------------------------- as shared

// The data a page embeds.
json pageDataOf(const std::string& page) {
    const std::string open = "<script type=\"application/json\" id=\"planscan-data\">";
    size_t from = page.find(open);
    if (from == std::string::npos)
        return nullptr;
    from += open.size();
    return json::parse(page.substr(from, page.find("</script>", from) - from));
}

std::string pageTitleOf(const std::string& page) {
    size_t from = page.find("<title>");
    size_t to = page.find("</title>");
    return from == std::string::npos || to == std::string::npos
               ? ""
               : page.substr(from + 7, to - from - 7);
}

// Run bare in the game folder, the program writes the page there under its
// default name, the folder's, and replaces none of the game's files.
TEST(ViewRuns, BareInTheGameFolderWritesThePageThere) {
    FileSet files;
    for (const auto& [name, bytes] : gameIn(shapedLevels(2)))
        files[name.substr(5)] = bytes;  // out of "game/"
    RunResult result = runViewProgram({}, files);
    ASSERT_TRUE(exitedWith(result, 0));
    std::vector<std::string> written = newFileNames(result, files);
    ASSERT_EQ(written.size(), 1u);
    const std::string& page = written[0];
    ASSERT_GT(page.size(), 5u);
    EXPECT_EQ(page.substr(page.size() - 5), ".html");
    EXPECT_EQ(result.stderrText, "wrote " + page + ": 2 levels\n");
    // The page is titled with the game's name and the folder's.
    const std::string folder = page.substr(0, page.size() - 5);
    EXPECT_EQ(pageTitleOf(asText(result.files[page])),
              "Blake Stone: Aliens of Gold (" + folder + ")");
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(result.files[name], bytes) << name;
}

// The page, its data and the images carry the title: by default the game's
// name and the folder's, or the one --title gives; an episode's page adds
// the episode.
TEST(ViewTitles, PageAndImagesCarryTheTitle) {
    struct Case {
        std::vector<std::string> args;
        std::string page;
        std::string title;
    };
    const Case cases[] = {
        {{"-o", "p.html"}, "p.html", "Blake Stone: Aliens of Gold (game)"},
        {{"--title", "Aliens of Gold, shareware", "-o", "p.html"},
         "p.html",
         "Aliens of Gold, shareware"},
        {{"-t", "Aliens <&> Gold", "-e", "1"}, "game-e1.html", "Aliens <&> Gold, episode 1"},
    };
    FileSet files = gameIn(shapedLevels(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<std::string> args = c.args;
        args.push_back("game");
        RunResult result = runViewProgram(args, files);
        ASSERT_TRUE(exitedWith(result, 0));
        std::string page = asText(result.files[c.page]);
        EXPECT_EQ(pageDataOf(page)["title"], c.title);
        std::string escaped = c.title == "Aliens <&> Gold, episode 1"
                                  ? "Aliens &lt;&amp;&gt; Gold, episode 1"
                                  : c.title;
        EXPECT_EQ(pageTitleOf(page), escaped);
    }
    // An image's title strip: the game's name and the folder's on a line
    // of their own where the whole is wider than the plan; a short title
    // shares the line with the level.
    files = gameIn({filledLevel(40, 30, 0x6D, 0, "Floor")});
    Decoded byDefault, shortOne;
    for (auto [title, image] : {std::pair{"", &byDefault}, {"AOG", &shortOne}}) {
        std::vector<std::string> args = {"--png", "png", "game"};
        if (*title != 0)
            args.insert(args.begin(), {"--title", title});
        RunResult result = runViewProgram(args, files);
        ASSERT_TRUE(exitedWith(result, 0));
        *image = decodedPngBytes(asText(result.files["png/e1l00.png"]));
    }
    EXPECT_EQ(byDefault.width, 40 * 8) << "two lines of title, each within the plan";
    EXPECT_EQ(byDefault.height, 30 * 8 + 26);
    EXPECT_EQ(shortOne.width, 40 * 8);
    EXPECT_EQ(shortOne.height, 30 * 8 + 15);
}

// Ink pixels (the strips' letters) in a rectangle of an image.
int inkIn(const Decoded& image, int left, int top, int right, int bottom) {
    int ink = 0;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++)
            ink += image.at(x, y) == 0x1D2330;
    return ink;
}

// The strips of an image as asked for: none with --no-title or below 3
// pixels a cell, hexadecimal rulers along the plan with --rulers, and the
// plan the same pixels wherever it stands.
TEST(ViewImages, TitleStripAndRulersAsAsked) {
    const int width = 40, height = 30;
    FileSet files = gameIn({filledLevel(width, height, 0x6D, 0, "Floor")});
    auto imageOf = [&](std::vector<std::string> args) {
        args.insert(args.end(), {"--title", "AOG", "--png", "png", "game"});
        RunResult result = runViewProgram(args, files);
        EXPECT_TRUE(exitedWith(result, 0));
        return decodedPngBytes(asText(result.files["png/e1l00.png"]));
    };
    Decoded plan = imageOf({"--no-title"});
    EXPECT_EQ(plan.width, width * 8);
    EXPECT_EQ(plan.height, height * 8);
    for (const char* cellSize : {"1", "2"}) {
        Decoded thumbnail = imageOf({"--cell-size", cellSize});
        EXPECT_EQ(thumbnail.width, width * std::atoi(cellSize)) << "no title strip at " << cellSize;
        EXPECT_EQ(thumbnail.height, height * std::atoi(cellSize));
    }
    Decoded three = imageOf({"--cell-size", "3"});
    EXPECT_EQ(three.height, height * 3 + 26) << "a title strip from 3 pixels a cell, on two lines";

    // Rulers: a band of numbers above the plan and one left of it, every
    // second cell at 8 pixels (two hexadecimal digits are 10 wide).
    Decoded ruled = imageOf({"--rulers", "--no-title"});
    const int left = ruled.width - width * 8;
    const int top = ruled.height - height * 8;
    EXPECT_GE(left, 12);
    EXPECT_GE(top, 9);
    for (int y = 0; y < plan.height; y += 2)
        for (int x = 0; x < plan.width; x += 2)
            ASSERT_EQ(ruled.at(left + x, top + y), plan.at(x, y)) << x << "," << y;
    // A number at every second column: ink over columns 00, 02, ... and
    // none over the odd ones' right halves.
    for (int column = 0; column < width; column += 2)
        EXPECT_GT(inkIn(ruled, left + column * 8, 0, left + column * 8 + 8, top), 0) << column;
    for (int row = 0; row < height; row += 2)
        EXPECT_GT(inkIn(ruled, 0, top + row * 8, left, top + row * 8 + 8), 0) << row;
    EXPECT_EQ(inkIn(ruled, 0, 0, left, top), 0) << "the corner stays blank";
    Decoded ruledTitled = imageOf({"--rulers"});
    EXPECT_EQ(ruledTitled.height, ruled.height + 15);
}

// At 8 pixels a cell a long legend stands in two columns (or more), not in
// one several times as tall as the plan; the demo's level 3 holds more than
// 60 groups.
TEST(ViewImages, LegendInColumnsAtEightPixels) {
    const fs::path demoGame = PLANSCAN_DEMO_GAME;
    RunResult result =
        runViewProgram({"--png", "png", "--legend", "--title", "demo", demoGame.string()}, {});
    ASSERT_TRUE(exitedWith(result, 0));
    Decoded image = decodedPngBytes(asText(result.files["png/e1l03.png"]));
    const int plan = 64 * 8;
    const int legendTop = 15 + plan;
    ASSERT_GT(image.height, legendTop);
    EXPECT_LE(image.height - legendTop, 8 + 14 * 36) << "no taller than two columns of 70 lines";
    EXPECT_GT(inkIn(image, image.width / 2 + 16, legendTop, image.width, image.height), 200)
        << "letters in the right half";
    EXPECT_LE(image.width, plan + plan / 8) << "about as wide as the plan";
}

// ---------------------------------------------------------------- failures

// Every failure names what is wrong on standard error, ends with its status
// and leaves no page (nor its temporary file) behind; a page that was there
// before keeps its old content.
TEST(ViewRuns, FailuresLeaveNoPartialPage) {
    const Bytes oldPage = asBytes("the page of an earlier run\n");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string says;  // the first line of standard error
        void (*damageLevels)(std::vector<FixtureLevel>& levels);
        void (*arrangeFiles)(FileSet& files);
    };
    const Case cases[] = {
        {"no configuration",
         {"-o", "e1.html", "--config", "none.cfg", "game"},
         1,
         "planscan-view: none.cfg: the configuration cannot be opened\n",
         nullptr,
         nullptr},
        {"a malformed configuration",
         {"-o", "e1.html", "game"},
         1,
         "planscan-view: game/PLANSCAN.CFG, line 1: Invalid section header.\n",
         nullptr,
         [](FileSet& files) { files["game/PLANSCAN.CFG"] = asBytes("[MAP\n"); }},
        {"no game",
         {"-o", "e1.html", "nowhere"},
         1,
         "planscan-view: nowhere: no game's map header here (looked for Blake Stone: Aliens of "
         "Gold: MAPHEAD.BS6, MAPHEAD.BS3 or MAPHEAD.BS1; Blake Stone: Planet Strike: "
         "MAPHEAD.VSI; Wolfenstein 3-D: MAPHEAD.WL6, MAPHEAD.WL3 or MAPHEAD.WL1; Spear of "
         "Destiny: MAPHEAD.SOD, MAPHEAD.SD2, MAPHEAD.SD3 or MAPHEAD.SDM)\n",
         nullptr,
         nullptr},
        {"the map headers of two other games of the engine",
         {"-o", "e1.html", "game"},
         2,
         "planscan-view: game: holds the map files of several games: Blake Stone: Planet Strike "
         "(--game ps), Wolfenstein 3-D (--game wolf3d); choose one with --game NAME\n",
         nullptr,
         [](FileSet& files) {
             files["game/maphead.wl6"] = files["game/MAPHEAD.BS1"];
             files["game/MAPHEAD.VSI"] = files["game/MAPHEAD.BS1"];
             files.erase("game/MAPHEAD.BS1");
         }},
        {"a game named that the folder does not hold",
         {"-o", "e1.html", "--game", "sod", "game"},
         1,
         "planscan-view: game: no map header of Spear of Destiny here (MAPHEAD.SOD, MAPHEAD.SD2, "
         "MAPHEAD.SD3 or MAPHEAD.SDM)\n",
         nullptr,
         nullptr},
        {"a game that is none of the family",
         {"-o", "e1.html", "--game", "doom", "game"},
         2,
         "planscan-view: --game takes aog, ps, wolf3d or sod, not 'doom'\n",
         nullptr,
         nullptr},
        {"an episode the game lacks",
         {"-o", "e1.html", "-e", "2", "game"},
         1,
         "planscan-view: game/MAPHEAD.BS1: the game has 1 episode, no episode 2\n",
         nullptr,
         nullptr},
        {"an output folder that cannot be made",
         {"-o", "e1.html/sub/e1.html", "game"},
         1,
         "planscan-view: e1.html/sub: the folder for the page cannot be made (Not a directory)\n",
         nullptr,
         nullptr},
        {"an output that is an input",
         {"-o", "game/GAMEMAPS.BS1", "game"},
         1,
         "planscan-view: game/GAMEMAPS.BS1: is an input of this run and is never replaced\n",
         nullptr,
         nullptr},
        {"an unknown option",
         {"--zoom", "game"},
         2,
         "planscan-view: unknown option '--zoom'\n",
         nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<FixtureLevel> levels = shapedLevels(2);
        if (std::string(c.what) == "an output folder that cannot be made" &&
            testingWindowsViewProgram())
            continue;  // the system's words for the cause differ there
        if (c.damageLevels)
            c.damageLevels(levels);
        FileSet files = gameIn(levels);
        if (c.arrangeFiles)
            c.arrangeFiles(files);
        files["e1.html"] = oldPage;
        RunResult result = runViewProgram(c.args, files);
        EXPECT_TRUE(exitedWith(result, c.status));
        EXPECT_EQ(result.stderrText.substr(0, result.stderrText.find('\n') + 1), c.says);
        EXPECT_EQ(newFileNames(result, files), std::vector<std::string>{});
        EXPECT_EQ(result.files["e1.html"], oldPage);
    }
}

}  // namespace
