// The map data file end to end: which file of a game is read, how its planes
// are expanded, and a game without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks.h"
#include "sample_game.h"

namespace {

// ---------------------------------------------------------------- map data file

// Level headers first, at places that do not depend on the blocks, so that
// a MAPTEMP and a GAMEMAPS file of different blocks agree with one header.
struct StoredLevel {
    std::string name;
    uint16_t width;
    uint16_t height;
    // Holds the block already encoded. Neither encoding is recorded here, so whoever fills the
    // struct decides between RLEW alone and Carmack.
    Bytes mapBlock;
    Bytes objectBlock;
};

// Must not be 0: this is the offset the map header gives for level 0, and an offset of 0 there
// means a gap.
constexpr size_t firstHeaderAt = 16;

// Reserves 38 bytes per level up front and appends the blocks behind them. With one level the
// header takes bytes 16 to 53 and its map block starts at 54; with two, the first block starts at
// 92.
Bytes headersFirst(const std::vector<StoredLevel>& levels) {
    Bytes data(firstHeaderAt + 38 * levels.size(), 0);
    for (size_t i = 0; i < levels.size(); ++i) {
        const StoredLevel& level = levels[i];
        size_t at = firstHeaderAt + 38 * i;
        // The current size is the offset of the block about to be appended, so it has to be stored
        // before the insert. The object block below follows the same order.
        putU32(data, at, data.size());
        data.insert(data.end(), level.mapBlock.begin(), level.mapBlock.end());
        putU32(data, at + 4, data.size());
        data.insert(data.end(), level.objectBlock.begin(), level.objectBlock.end());
        // Lengths count encoded bytes, not cells, and have 16 bits each, so a block must stay
        // below 65536 bytes.
        putU16(data, at + 12, level.mapBlock.size());
        putU16(data, at + 14, level.objectBlock.size());
        putU16(data, at + 18, level.width);
        putU16(data, at + 20, level.height);
        // The name field fills the last 16 bytes of the header. A shorter name is padded with
        // zeros, a longer one is cut, and one of exactly 16 characters has no zero after it.
        for (size_t c = 0; c < level.name.size() && c < 16; ++c)
            data[at + 22 + c] = static_cast<uint8_t>(level.name[c]);
    }
    return data;
}

// Repeats the placement used by headersFirst, so the two must change together: three levels give
// the offsets 16, 54 and 92.
Bytes headerForFirstLevels(size_t levelCount) {
    std::vector<uint32_t> offsets;
    for (size_t i = 0; i < levelCount; ++i)
        offsets.push_back(static_cast<uint32_t>(firstHeaderAt + 38 * i));
    return mapHeaderBytes(0xABCD, offsets);
}

// One 2 x 1 level whose map plane holds 0xBAD1 and a word with a tag byte
// (escaped in Carmack form): found in the hex dump only when the planes were
// expanded the right way.
Bytes markerData(const std::string& name, bool carmack) {
    // The number of cells must equal the 2 x 1 size given below. The high byte 0xA7 of the second
    // word is the one Carmack uses as a tag.
    const std::vector<uint16_t> mapCells = {0xBAD1, 0xA7A8};
    const std::vector<uint16_t> objectCells = {0, 0x10};
    // The RLEW tag has to match the one headerForFirstLevels writes, as the program learns it from
    // the map header.
    Bytes mapBlock = encodeRlewBlock(mapCells, 0xABCD);
    Bytes objectBlock = encodeRlewBlock(objectCells, 0xABCD);
    // Carmack goes over the finished RLEW block, so expanding takes the reverse order.
    if (carmack) {
        mapBlock = encodeCarmackBlock(mapBlock);
        objectBlock = encodeCarmackBlock(objectBlock);
    }
    return headersFirst({{name, 2, 1, mapBlock, objectBlock}});
}

void checkDataFileChoice(bool caseVariants) {
    struct Case {
        const char* what;
        FileSet data;
        Strings args;
        std::string usedName;       // the level name of the file that must be read
        bool caseVariants = false;  // names that differ only in case
    };
    // In byte order upper case sorts before lower case: "MapTemp.Bs6" starts with 0x4D, the other
    // two variants with 0x6D, so "Mixed" is expected.
    const Case cases[] = {
        {"MAPTEMP before GAMEMAPS",
         {{"MAPTEMP.BS6", markerData("TEMP", false)}, {"GAMEMAPS.BS6", markerData("GAME", true)}},
         {},
         "TEMP"},
        {"GAMEMAPS alone is Carmack", {{"GAMEMAPS.BS6", markerData("GAME", true)}}, {}, "GAME"},
        {"/D1 expands the MAPTEMP file as Carmack",
         {{"MAPTEMP.BS6", markerData("TEMP", true)}, {"GAMEMAPS.BS6", markerData("GAME", false)}},
         {"/D1"},
         "TEMP"},
        {"/D0 expands the GAMEMAPS file as RLEW",
         {{"GAMEMAPS.BS6", markerData("GAME", false)}},
         {"/D0"},
         "GAME"},
        {"/D alone is /D0", {{"GAMEMAPS.BS6", markerData("GAME", false)}}, {"/D"}, "GAME"},
        {"/D with another digit is /D0",
         {{"GAMEMAPS.BS6", markerData("GAME", false)}},
         {"/D2"},
         "GAME"},
        {"a later /D wins", {{"GAMEMAPS.BS6", markerData("GAME", false)}}, {"/D1", "/d0"}, "GAME"},
        {"/D0 on a MAPTEMP file changes nothing",
         {{"MAPTEMP.BS6", markerData("TEMP", false)}},
         {"/D0"},
         "TEMP"},
        {"/D1 on a GAMEMAPS file changes nothing",
         {{"GAMEMAPS.BS6", markerData("GAME", true)}},
         {"/D1"},
         "GAME"},
        {"lower-case MAPTEMP before exact GAMEMAPS",
         {{"maptemp.bs6", markerData("temp", false)}, {"GAMEMAPS.BS6", markerData("GAME", true)}},
         {},
         "temp"},
        {"of several case variants the first in byte order",
         {{"maptemp.bs6", markerData("lower", false)},
          {"MapTemp.Bs6", markerData("Mixed", false)},
          {"mAPTEMP.BS6", markerData("upperish", false)}},
         {},
         "Mixed",
         true},
        {"lower-case GAMEMAPS", {{"gamemaps.bs6", markerData("game", true)}}, {}, "game"},
        {"a MAPTEMP of another edition is not used",
         {{"MAPTEMP.BS3", markerData("THREE", false)}, {"GAMEMAPS.BS6", markerData("GAME", true)}},
         {},
         "GAME"},
    };
    for (const Case& c : cases) {
        if (c.caseVariants != caseVariants)
            continue;
        SCOPED_TRACE(c.what);
        FileSet files = withConfig(c.data, sampleConfigText);
        // One map header serves each row, whatever the encoding, because the level header is at 16
        // in every data file.
        files["MAPHEAD.BS6"] = headerForFirstLevels(1);
        Strings args = {"/G1", "/L0", "/T2"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult result = runProgram(args, "", files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(titleNames(result, "PSCN1L00.T2B", c.usedName)) << describe(result);
        auto mapOnly = result.files.find("PSCN1L00.T2B");
        ASSERT_NE(mapOnly, result.files.end());
        // The level name shows which file was read; this shows that it was expanded correctly. The
        // blanks around the words make them match as whole neighbouring cells.
        EXPECT_NE(asText(mapOnly->second).find(" bad1 a7a8 "), std::string::npos)
            << visible(asText(mapOnly->second));
    }
}

TEST(MapDataFile, ChoiceAndFormatOverride) {
    checkDataFileChoice(false);
}

TEST(MapDataFile, ChoiceAmongCaseVariants) {
    // Names that differ only in case would be one file there, so the three variants could not
    // exist side by side.
    if (testingWindowsProgram())
        GTEST_SKIP() << caseBlindFileSystem;
    checkDataFileChoice(true);
}

TEST(MapDataFile, MissingAfterThePrompts) {
    struct Case {
        const char* what;
        Strings args;
        std::string input;
        std::string afterHead;
    };
    const Case cases[] = {
        {"episode and level given", {"/G1", "/L0"}, "", episodeLine(1) + levelLine(0) + "\n"},
        {"both prompts answered first", {}, "2\n5\n", episodePrompt6 + levelPrompt + "\n"},
        {"all levels", {"/G3", "/L*", "/C"}, "", episodeLine(3) + allLevelsLine + "\n"},
    };
    FileSet files = gameFiles();
    files.erase("MAPTEMP.BS6");
    // Neither of these two near misses may be taken for the data file that was removed.
    files["MAPTEMP.BS3"] = asBytes("not this edition");
    files["GAMEMAPS"] = asBytes("no extension");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult result = runProgram(c.args, c.input, files);
        ASSERT_TRUE(exitedWith(result, 1));
        EXPECT_TRUE(sameText(result.stdoutText, head("1-6") + c.afterHead +
                                                    "Unable to open Blake Stone AOG map data "
                                                    "file.\n"));
        // Not even the count file asked for with /C may be left behind when the data file is
        // missing.
        EXPECT_EQ(newFileNames(result, files), Strings{});
    }
}

}  // namespace
