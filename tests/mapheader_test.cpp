// The map header: its level-offset table read in process from any bytes,
// and which header file of a folder a run reads, end to end.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "blocks.h"
#include "e2e_helpers.h"
#include "runner.h"
#include "sample_game.h"

namespace {

using Strings = std::vector<std::string>;

// A file holding the bytes, positioned at its first byte.
std::FILE* fileOf(const Bytes& bytes) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr)
        return nullptr;
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    return file;
}

// ---------------------------------------------------------------- reading the map header

struct HeaderCase {
    const char* what;
    Bytes file;
    uint16_t expectedTag;
    int episodeCount;
    // The slots from episode 1, level 0, 15 an episode: levels 0 to 10 are
    // the table's row, 11 to 14 the episode's extra slots; the rest is 0.
    std::vector<uint32_t> slots;
};

std::vector<uint32_t> rising(size_t count, uint32_t first = 1000, uint32_t step = 10) {
    std::vector<uint32_t> entries;
    for (size_t i = 0; i < count; ++i)
        entries.push_back(first + static_cast<uint32_t>(i) * step);
    return entries;
}

std::vector<uint32_t> concat(std::vector<std::vector<uint32_t>> parts) {
    std::vector<uint32_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<uint32_t> zeros(size_t count) {
    return std::vector<uint32_t>(count, 0);
}

const uint32_t none = 0xFFFFFFFFu;

std::vector<HeaderCase> headerCases() {
    const std::vector<uint32_t> leading = concat({{0, none}, rising(13)});
    const std::vector<uint32_t> seventy = rising(70);
    const std::vector<uint32_t> ninety = rising(90);
    const std::vector<uint32_t> nineteen = rising(19);
    const std::vector<uint32_t> lowerSecond = concat({rising(11, 1000), rising(8, 10)});
    const std::vector<uint32_t> backwards = concat({{100, 200}, zeros(13), {50, 150}});
    const std::vector<uint32_t> repeatedRow = concat({{100}, zeros(14), {100}, zeros(14), {101}});
    const std::vector<uint32_t> emptyRow =
        concat({{100}, zeros(14), std::vector<uint32_t>(15, none), {200}});
    const std::vector<uint32_t> carried =
        concat({{100, 300}, zeros(13), {200, 250}, zeros(13), {301}});
    const std::vector<uint32_t> unsignedOrder =
        concat({{0x7FFFFFFF}, zeros(14), {0x80000000u}, zeros(14), {0xFFFFFFFEu}});
    const std::vector<uint32_t> rowEndsInFile = concat({rising(11), zeros(4), {5000}});
    // Extra slots above every level: were they counted, episode 2 would not be.
    const std::vector<uint32_t> highExtras =
        concat({rising(11, 1000), {9000, 9001, 9002, 9003}, {2000}});
    const std::vector<uint32_t> junkExtras =
        concat({rising(11, 1000), {0, none, 0x12345678, 7}, rising(11, 2000), {none, 3, 0, 0}});
    const std::vector<uint32_t> extrasCut = concat({rising(11), {7000, 7001}});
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
        ASSERT_NE(file, nullptr);
        MapHeader header{};
        readMapHeader(file, header);
        std::fclose(file);
        EXPECT_EQ(header.episodeCount, c.episodeCount);
        EXPECT_EQ(header.rlewTag, c.expectedTag);
        for (int e = 0; e < maxEpisodes; ++e) {
            for (int l = 0; l < slotsPerEpisode; ++l) {
                size_t index = static_cast<size_t>(e * slotsPerEpisode + l);
                uint32_t expected = index < c.slots.size() ? c.slots[index] : 0;
                EXPECT_EQ(levelOffset(header, e + 1, l), expected)
                    << "episode " << e + 1 << ", level " << l;
                if (l < levelsPerEpisode)
                    EXPECT_EQ(header.levelOffsets[e][l], expected);
                else
                    EXPECT_EQ(header.extraOffsets[e][l - levelsPerEpisode], expected);
            }
        }
    }
}

TEST(MapHeaderReading, ValidOffsets) {
    EXPECT_FALSE(isValidOffset(0));
    EXPECT_FALSE(isValidOffset(0xFFFFFFFFu));
    EXPECT_TRUE(isValidOffset(1));
    EXPECT_TRUE(isValidOffset(0xFFFFFFFEu));
    EXPECT_TRUE(isValidOffset(0x80000000u));
}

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
        {"66 empty entries", {{"MAPHEAD.BS6", mapHeaderBytes(tag, zeros(66))}}, true},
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
