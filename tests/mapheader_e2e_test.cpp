// The map header end to end: which header file of a folder a run reads, in
// which order and case, a folder without one, a header without a level
// offset, and the extra slots of each episode, which planscan never reads.
// How the offset table is read from the header's bytes is
// mapheader_test.cpp's.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "blocks.h"
#include "sample_game.h"

namespace {

const uint32_t none = 0xFFFFFFFFu;  // an empty slot, as 0 is

// ---------------------------------------------------------------- header discovery

// One data file for every edition; each header's first entry picks the
// level whose name shows in the title, so the title tells which header
// was read.
struct DiscoveryGame {
    Bytes data;
    std::map<std::string, uint32_t> offsetOf;
};

DiscoveryGame discoveryGame() {
    const Strings names = {"SIX", "THREE", "ONE", "LOWER", "MIXED"};
    FixtureGame game;
    game.episodes.resize(1);
    for (const std::string& name : names)
        game.episodes[0].push_back(filledLevel(2, 2, 1, 0, name));
    GameFiles files = buildGameFiles(game, false);
    DiscoveryGame result{files.mapData, {}};
    for (size_t i = 0; i < names.size(); ++i)
        result.offsetOf[names[i]] = files.offsets[i];
    return result;
}

void checkHeaderDiscovery(bool caseVariants) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> headers;  // file name, level it picks
        std::string found;
        std::string levelName;
        Strings dataNames;          // empty: MAPTEMP.BS6, .BS3 and .BS1
        bool caseVariants = false;  // names that differ only in case
    };
    const Case cases[] = {
        {".BS6 before .BS1", {{"MAPHEAD.BS6", "SIX"}, {"MAPHEAD.BS1", "ONE"}}, "1-6", "SIX", {}},
        {".BS1 alone", {{"MAPHEAD.BS1", "ONE"}}, "1", "ONE", {}},
        {".BS3 before .BS1",
         {{"MAPHEAD.BS3", "THREE"}, {"MAPHEAD.BS1", "ONE"}},
         "1-3",
         "THREE",
         {}},
        {"all three",
         {{"MAPHEAD.BS1", "ONE"}, {"MAPHEAD.BS3", "THREE"}, {"MAPHEAD.BS6", "SIX"}},
         "1-6",
         "SIX",
         {}},
        {"lower-case .bs6 before exact .BS3",
         {{"maphead.bs6", "LOWER"}, {"MAPHEAD.BS3", "THREE"}},
         "1-6",
         "LOWER",
         {}},
        {"of several case variants the first in byte order",
         {{"maphead.bs6", "LOWER"}, {"MapHead.Bs6", "MIXED"}, {"MAPHEAD.BS3", "THREE"}},
         "1-6",
         "MIXED",
         {},
         true},
        {"exact name before a case variant",
         {{"MAPHEAD.BS6", "SIX"}, {"maphead.bs6", "LOWER"}},
         "1-6",
         "SIX",
         {},
         true},
        {"lower-case .bs3", {{"mapHEAD.bs3", "THREE"}, {"MAPHEAD.BS1", "ONE"}}, "1-3", "THREE", {}},
        {"lower-case .bs1 alone", {{"maphead.bs1", "ONE"}}, "1", "ONE", {}},
        {"lower-case header and data", {{"maphead.bs6", "LOWER"}}, "1-6", "LOWER", {"maptemp.bs6"}},
    };
    DiscoveryGame game = discoveryGame();
    for (const Case& c : cases) {
        if (c.caseVariants != caseVariants)
            continue;
        SCOPED_TRACE(c.what);
        FileSet files = withConfig({}, wallConfigText);
        Strings dataNames = c.dataNames;
        if (dataNames.empty())
            dataNames = {"MAPTEMP.BS6", "MAPTEMP.BS3", "MAPTEMP.BS1"};
        for (const std::string& name : dataNames)
            files[name] = game.data;
        for (const auto& [name, level] : c.headers)
            files[name] = mapHeaderBytes(tag, {game.offsetOf.at(level)});
        RunResult result = runProgram({"/G1", "/L0"}, "", files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(sameText(result.stdoutText, upToLevel(0, c.found) + " Filename = PSCN1.L00\n"));
        auto map = result.files.find("PSCN1.L00");
        ASSERT_NE(map, result.files.end());
        EXPECT_NE(asText(map->second).find(c.levelName + " (Episode 1, Level 0)"),
                  std::string::npos)
            << visible(asText(map->second));
    }
}

TEST(HeaderDiscovery, OrderAndCase) {
    checkHeaderDiscovery(false);
}

TEST(HeaderDiscovery, OrderAmongCaseVariants) {
    if (testingWindowsProgram())
        GTEST_SKIP() << caseBlindFileSystem;
    checkHeaderDiscovery(true);
}

// The files of a Wolfenstein 3-D game (GAMEMAPS, ten slots an episode) and
// of a Spear of Destiny one, as the writer lays them down for planscan-view.
FileSet wolfensteinAndSpear() {
    FixtureGame wolf;
    wolf.slotsPerEpisode = 10;
    wolf.headerEntries = 60;
    wolf.episodes = {{filledLevel(64, 64, 0x6C, 0, "Wolf1 Map1")},
                     {filledLevel(64, 64, 0x6C, 0, "Wolf2 Map1")}};
    FixtureGame spear;
    spear.slotsPerEpisode = 21;
    spear.headerEntries = 21;
    spear.episodes = {{filledLevel(64, 64, 0x6C, 0, "Tunnels 1")}};
    FileSet files = gameFileSet(buildGameFiles(wolf, true), "WL6");
    files.merge(gameFileSet(buildGameFiles(spear, true), "SOD"));
    return files;
}

TEST(HeaderDiscovery, NoHeaderFile) {
    struct Case {
        const char* what;
        FileSet files;
        std::string input;
    };
    DiscoveryGame game = discoveryGame();
    const Case cases[] = {
        {"an empty directory", {}, ""},
        {"data and configuration but no header",
         withConfig({{"MAPTEMP.BS6", game.data}, {"GAMEMAPS.BS6", game.data}}, wallConfigText),
         "1\n0\n"},
        {"headers of other names",
         withConfig({{"MAPHEAD.BS2", game.data},
                     {"MAPHEAD", game.data},
                     {"MAPHEAD.BS6.OLD", game.data},
                     {"XMAPHEAD.BS6", game.data},
                     {"MAPHEAD.BS", game.data},
                     {"MAPTEMP.BS6", game.data}},
                    wallConfigText),
         ""},
        {"headers of other games of the engine",
         withConfig({{"MAPHEAD.WL6", mapHeaderBytes(tag, {game.offsetOf.at("SIX")})},
                     {"maphead.vsi", mapHeaderBytes(tag, {game.offsetOf.at("ONE")})},
                     {"MAPTEMP.WL6", game.data},
                     {"MAPTEMP.BS6", game.data}},
                    wallConfigText),
         ""},
        {"whole games that planscan-view reads: Wolfenstein 3-D and Spear of Destiny",
         withConfig(wolfensteinAndSpear(), wallConfigText), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult result = runProgram({}, c.input, c.files);
        ASSERT_TRUE(exitedWith(result, 1));
        EXPECT_TRUE(
            sameText(result.stdoutText,
                     bannerText + "Unable to locate MAPHEAD.BS6, MAPHEAD.BS3, or MAPHEAD.BS1\n"));
        EXPECT_EQ(newFileNames(result, c.files), Strings{});
    }
}

TEST(HeaderDiscovery, NoMapOffsets) {
    struct Case {
        const char* what;
        FileSet headers;
        bool withConfiguration;
    };
    DiscoveryGame game = discoveryGame();
    const Bytes validHeader = mapHeaderBytes(tag, {game.offsetOf.at("THREE")});
    const Case cases[] = {
        {"an empty header", {{"MAPHEAD.BS6", {}}}, true},
        {"a single byte", {{"MAPHEAD.BS6", {0xCD}}}, true},
        {"only the tag", {{"MAPHEAD.BS6", {0xCD, 0xAB}}}, true},
        {"tag and a 0 entry", {{"MAPHEAD.BS6", mapHeaderBytes(tag, {0})}}, true},
        {"only 0 and 0xFFFFFFFF entries",
         {{"MAPHEAD.BS6", mapHeaderBytes(tag, {0, none, 0, none})}},
         true},
        {"tag and three bytes", {{"MAPHEAD.BS6", {0xCD, 0xAB, 0x10, 0x00, 0x00}}}, true},
        {"66 empty entries",
         {{"MAPHEAD.BS6", mapHeaderBytes(tag, std::vector<uint32_t>(66, 0))}},
         true},
        {"an empty .BS6 hides a valid .BS3",
         {{"MAPHEAD.BS6", {}}, {"MAPHEAD.BS3", validHeader}},
         true},
        {"an empty .BS1", {{"MAPHEAD.BS1", {}}}, true},
        {"reported before the configuration is read", {{"MAPHEAD.BS6", {0xCD, 0xAB}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileSet files = c.headers;
        files["MAPTEMP.BS6"] = game.data;
        files["MAPTEMP.BS3"] = game.data;
        files["MAPTEMP.BS1"] = game.data;
        if (c.withConfiguration)
            files = withConfig(files, wallConfigText);
        RunResult result = runProgram({"/G1", "/L0"}, "", files);
        ASSERT_TRUE(exitedWith(result, 1));
        EXPECT_TRUE(sameText(result.stdoutText, bannerText + "No map offsets found\n"));
        EXPECT_EQ(newFileNames(result, files), Strings{});
    }
}

// ---------------------------------------------------------------- extra slots

// The sample game with each episode's extra slots filled as a game may fill
// them: slot 11 holds a level of its own (its name and values would show in
// a listing and a count), slot 12 an offset past the end of the data (a read
// of it fails), slot 13 0 and slot 14 0xFFFFFFFF.
GameFiles gameWithExtras(int episodeCount) {
    FixtureGame game = sampleGame(episodeCount);
    for (std::vector<FixtureLevel>& levels : game.episodes)
        levels.push_back(filledLevel(3, 3, 2, 0x11, "EXTRA LEVEL"));
    GameFiles files = buildGameFiles(game, false);
    for (int episode = 1; episode <= episodeCount; ++episode) {
        files.offsets[headerSlot(episode, 12)] = static_cast<uint32_t>(files.mapData.size() + 64);
        files.offsets[headerSlot(episode, 14)] = none;
    }
    files.mapHead = mapHeaderBytes(game.rlewTag, files.offsets);
    return files;
}

// The files a run left besides the game files it was given.
FileSet outputsOf(const RunResult& result) {
    FileSet outputs = result.files;
    for (const char* input : {"MAPHEAD.BS3", "MAPTEMP.BS3"})
        outputs.erase(input);
    return outputs;
}

// planscan never reads an extra slot: on a game with extra levels every
// episode lists, counts and names its files exactly as on the same game
// without them, byte for byte.
void expectSameRuns(const FileSet& withExtras, const FileSet& plain, int episodeCount) {
    for (int episode = 1; episode <= episodeCount; ++episode) {
        for (const Strings& args : {Strings{"/G" + std::to_string(episode), "/L*", "/C"},
                                    Strings{"/G" + std::to_string(episode), "/L*", "/T2"}}) {
            SCOPED_TRACE(args[0] + " " + args[2]);
            RunResult got = runProgram(args, "", withExtras);
            RunResult expected = runProgram(args, "", plain);
            ASSERT_TRUE(exitedWith(expected, 0));
            EXPECT_EQ(got.exitStatus, expected.exitStatus);
            EXPECT_TRUE(sameText(got.stdoutText, expected.stdoutText));
            EXPECT_TRUE(outputsOf(got) == outputsOf(expected));
            EXPECT_EQ(got.stdoutText.find("EXTRA"), std::string::npos);
        }
    }
}

TEST(ExtraSlots, NeverReadByPlanscan) {
    FileSet withExtras = withConfig(gameFileSet(gameWithExtras(3), "BS3"), sampleConfigText);
    FileSet plain =
        withConfig(gameFileSet(buildGameFiles(sampleGame(3), false), "BS3"), sampleConfigText);
    expectSameRuns(withExtras, plain, 3);
    // Episode 2, level 0 is slot 15, not 11.
    RunResult result = runProgram({"/G2", "/L0"}, "", withExtras);
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(titleNames(result, "PSCN2.L00", "Ep2 Lv0"));
}

// A header that ends inside episode 2's extra slots (two bytes into slot 12):
// episodes 1 and 2 are whole, episode 3 holds no level.
TEST(ExtraSlots, HeaderEndingInsideThem) {
    GameFiles cut = gameWithExtras(3);
    cut.mapHead.resize(2 + 4 * headerSlot(2, 12) + 2);
    FileSet withExtras = withConfig(gameFileSet(cut, "BS3"), sampleConfigText);
    FileSet plain =
        withConfig(gameFileSet(buildGameFiles(sampleGame(2), false), "BS3"), sampleConfigText);
    expectSameRuns(withExtras, plain, 3);
}

}  // namespace
