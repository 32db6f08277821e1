// End-to-end tests of the two summaries, the count table (/C) and the
// legend: the real program is run in a scratch directory and the files it
// leaves are compared byte for byte with texts written out by hand (or with
// the golden legends in data/summary).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_helpers.h"
#include "gamewriter.h"
#include "runner.h"

namespace {

// ---------------------------------------------------------------- fixtures

const std::string configText =
    "[MAP GROUPS]\n"
    "001 # ## 1 Y Wall\n"
    "[MAP VALUES]\n"
    "001 001\n"
    "[OBJECT GROUPS]\n"
    "002 E En 3 Y Enemy\n"
    "[OBJECT VALUES]\n"
    "002 002\n";

const std::string configLegend = crlf(
    "\n"
    "                    Map Legend for Blake Stone AOG Episode 1\n"
    "\n"
    "SYM             DESCRIPTION            \n"
    "=== ===================================\n"
    " #  Wall                                \n"
    " E  Enemy                               \n");

std::string levelZeroConsole(const std::string& after) {
    return consoleHead("Episode number..........: 1", "Level number............: 0") +
           "Creating map for Episode 1, Level  0... Filename = PSCN1.L00\n" + after;
}

// ---------------------------------------------------------------- count table

const std::string countTitle = "\nBlake Stone AOG:  Episode 1\n\n";

// Level l holds map value 0x10 + l once and map value 1 in every other cell;
// object value 0x1FF once, 0x200 once, and 0 in every other cell. Levels 0 to
// 2 are 64 x 64, the others 2 x 1, and level 8 has height 0, so it holds no
// cell although its plane blocks are not empty.
FixtureGame countedEpisode() {
    FixtureGame game;
    game.episodes.resize(1);
    for (uint16_t level = 0; level < 11; level++) {
        uint16_t width = level < 3 ? 64 : 2;
        uint16_t height = level < 3 ? 64 : 1;
        size_t cellCount = static_cast<size_t>(width) * height;
        FixtureLevel fixture;
        fixture.width = width;
        fixture.height = level == 8 ? 0 : height;
        fixture.name = "Count";
        fixture.mapPlane.assign(cellCount, 0x001);
        fixture.mapPlane[0] = static_cast<uint16_t>(0x10 + level);
        fixture.objectPlane.assign(cellCount, 0x000);
        fixture.objectPlane[0] = 0x1FF;
        fixture.objectPlane[1] = 0x200;
        game.episodes[0].push_back(fixture);
    }
    return game;
}

// Level 3 repeats the offset of level 1 (below that of level 2) and level 6
// repeats that of level 5: neither is counted.
FileSet countedGame(bool carmack) {
    GameFiles game = buildGameFiles(countedEpisode(), carmack);
    game.offsets[3] = game.offsets[1];
    game.offsets[6] = game.offsets[5];
    game.mapHead = mapHeaderBytes(0xABCD, game.offsets);
    return withConfig(gameFileSet(game, "BS6"), configText);
}

TEST(CountTable, CountsEveryLevelAboveTheLastOffsetCounted) {
    const std::string expected = crlf(
        countTitle +
        "\n"
        "Map data\n"
        "\n" +
        countHeading +
        countRow("   1:  12290", {"  4095", "  4095", "  4095", "", "     1", "     1", "",
                                  "     1", "", "     1", "     1"}) +
        countRow("  10:      1", {"     1", "", "", "", "", "", "", "", "", "", ""}) +
        countRow("  11:      1", {"", "     1", "", "", "", "", "", "", "", "", ""}) +
        countRow("  12:      1", {"", "", "     1", "", "", "", "", "", "", "", ""}) +
        countRow("  14:      1", {"", "", "", "", "     1", "", "", "", "", "", ""}) +
        countRow("  15:      1", {"", "", "", "", "", "     1", "", "", "", "", ""}) +
        countRow("  17:      1", {"", "", "", "", "", "", "", "     1", "", "", ""}) +
        countRow("  19:      1", {"", "", "", "", "", "", "", "", "", "     1", ""}) +
        countRow("  1a:      1", {"", "", "", "", "", "", "", "", "", "", "     1"}) +
        "\n"
        "Object data\n"
        "\n" +
        countHeading +
        countRow("   0:  12282", {"  4094", "  4094", "  4094", "", "", "", "", "", "", "", ""}) +
        countRow(" 1ff:      8", {"     1", "     1", "     1", "", "     1", "     1", "",
                                  "     1", "", "     1", "     1"}));
    for (bool carmack : {false, true}) {
        SCOPED_TRACE(carmack ? "GAMEMAPS" : "MAPTEMP");
        FileSet files = countedGame(carmack);
        // A run for level 4 alone still counts all eleven levels.
        RunResult result = runWithEpisodeOne({"/L4", "/C"}, files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(
            sameText(result.stdoutText,
                     consoleHead("Episode number..........: 1", "Level number............: 4") +
                         "Creating map for Episode 1, Level  4... Filename = PSCN1.L04\n"));
        EXPECT_TRUE(fileIs(result, "PSCN1.COU", expected));
        EXPECT_EQ(newFileNames(result, files),
                  (std::vector<std::string>{"PSCN1.COU", "PSCN1.L04", "PSCN1.LEG"}));
    }
}

TEST(CountTable, OnlyWhenAskedFor) {
    FileSet files = countedGame(false);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"/L4"}, std::vector<std::string>{"/L4", "/C", "/C-"}}) {
        RunResult result = runWithEpisodeOne(args, files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_EQ(newFileNames(result, files),
                  (std::vector<std::string>{"PSCN1.L04", "PSCN1.LEG"}));
    }
}

// Episode 2 of a six-episode game holds no level: 0 or 0xFFFFFFFF in every
// entry. Each table keeps its heading and rule alone.
TEST(CountTable, EpisodeWithoutAValidOffset) {
    for (uint32_t empty : {0x00000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(empty);
        FixtureGame game;
        game.episodes.resize(3);
        game.episodes[0].push_back(filledLevel(2, 2, 1, 2, "One"));
        game.episodes[2].push_back(filledLevel(2, 2, 1, 2, "Three"));
        GameFiles built = buildGameFiles(game, false);
        for (int level = 0; level < 11; level++)
            built.offsets[headerSlot(2, level)] = empty;
        built.mapHead = mapHeaderBytes(0xABCD, built.offsets);
        FileSet files = withConfig(gameFileSet(built, "BS6"), configText);
        RunResult result = runWithEpisodeOne({"/G2", "/L0", "/C"}, files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(
            sameText(result.stdoutText,
                     consoleHead("Episode number..........: 2", "Level number............: 0") +
                         "Creating map for Episode 2, Level  0...Invalid file offset.\n"));
        EXPECT_TRUE(fileIs(result, "PSCN2.COU",
                           crlf("\n"
                                "Blake Stone AOG:  Episode 2\n"
                                "\n"
                                "\n"
                                "Map data\n"
                                "\n" +
                                countHeading +
                                "\n"
                                "Object data\n"
                                "\n" +
                                countHeading)));
        EXPECT_EQ(newFileNames(result, files),
                  (std::vector<std::string>{"PSCN2.COU", "PSCN2.LEG"}));
    }
}

FileSet smallGame() {
    return withConfig(oneEpisodeFiles({filledLevel(2, 1, 1, 2, "Small")}, false), configText);
}

TEST(CountTable, FileCannotBeOpenedAndTheRunGoesOn) {
    RunRequest request;
    request.args = withEpisode({"/L0", "/C"});
    request.files = smallGame();
    request.directories = {"PSCN1.COU"};
    RunResult result = runProgram(request);
    ASSERT_TRUE(exitedWith(result, 1));
    EXPECT_TRUE(sameText(result.stdoutText, levelZeroConsole("Error opening PSCN1.COU\n")));
    EXPECT_EQ(newFileNames(result, request.files),
              (std::vector<std::string>{"PSCN1.L00", "PSCN1.LEG"}));
    EXPECT_TRUE(fileIs(result, "PSCN1.LEG", configLegend));
}

TEST(CountTable, WriteFailureEndsTheRun) {
    RunRequest request;
    request.args = withEpisode({"/L0", "/C"});
    request.files = smallGame();
    request.symlinks = {{"PSCN1.COU", "/dev/full"}};
    RunResult result = runProgram(request);
    ASSERT_TRUE(exitedWith(result, 1));
    EXPECT_TRUE(sameText(result.stdoutText, levelZeroConsole("Error creating count file.\n")));
    // The legend comes after the count table and is not written.
    EXPECT_EQ(newFileNames(result, request.files), (std::vector<std::string>{"PSCN1.L00"}));
}

// Level 5 of the episode cannot be read while the table is counted; the
// file keeps its title lines. A level read that fails softly lets the run go
// on to the legend; a plane block that cannot be read ends it. Each case
// changes level 5 before the game files are built, or the built files.
struct LevelFailureCase {
    const char* what;
    void (*changeLevel)(FixtureLevel& fifth);  // or nullptr
    void (*changeFiles)(GameFiles& built);     // or nullptr
    int exitStatus;
    std::string message;
    std::vector<std::string> newFiles;
};

void headerBeyondTheEnd(GameFiles& built) {
    built.offsets[5] = static_cast<uint32_t>(built.mapData.size() + 100);
}

void largerThanAPlane(FixtureLevel& fifth) {
    fifth.width = 65;
    fifth.height = 64;
}

void emptyMapBlock(FixtureLevel& fifth) {
    fifth.rawMapBlock = Bytes{};
}

// The object block moves to the end of the file, where only 6 of its 8
// bytes are left.
void objectBlockCutShort(GameFiles& built) {
    uint32_t header = built.offsets[5];
    uint32_t objectStart = static_cast<uint32_t>(built.mapData.size());
    for (uint32_t i = 0; i < 4; i++)
        built.mapData[header + 4 + i] = static_cast<uint8_t>(objectStart >> (8 * i));
    built.mapData[header + 14] = 8;  // planeLength [1]
    built.mapData[header + 15] = 0;
    for (uint8_t byte : Bytes{0x08, 0x00, 0x02, 0x00, 0x02, 0x00})
        built.mapData.push_back(byte);
}

// Eleven levels of 2 x 1 cells, level 5 damaged as the case says.
FileSet damagedGame(const LevelFailureCase& c) {
    FixtureGame game;
    game.episodes.resize(1);
    for (int level = 0; level < 11; level++)
        game.episodes[0].push_back(filledLevel(2, 1, 1, 2, "Level"));
    if (c.changeLevel)
        c.changeLevel(game.episodes[0][5]);
    GameFiles built = buildGameFiles(game, false);
    if (c.changeFiles)
        c.changeFiles(built);
    built.mapHead = mapHeaderBytes(0xABCD, built.offsets);
    return withConfig(gameFileSet(built, "BS6"), configText);
}

TEST(CountTable, LevelReadFailure) {
    const LevelFailureCase cases[] = {
        {"header beyond the end of the data file",
         nullptr,
         headerBeyondTheEnd,
         1,  // a soft failure: the run goes on, then ends with 1
         "Error reading file: MAPTEMP.BS6\n",
         {"PSCN1.COU", "PSCN1.L00", "PSCN1.LEG"}},
        {"a level larger than a plane",
         largerThanAPlane,
         nullptr,
         1,
         "Invalid map size 65x64 in file: MAPTEMP.BS6\n",
         {"PSCN1.COU", "PSCN1.L00", "PSCN1.LEG"}},
        {"a map plane block of length 0",
         emptyMapBlock,
         nullptr,
         1,
         "Error reading file: MAPTEMP.BS6\n",
         {"PSCN1.COU", "PSCN1.L00"}},
        {"an object plane block cut short by the end of the file",
         nullptr,
         objectBlockCutShort,
         1,
         "Error reading file: MAPTEMP.BS6\n",
         {"PSCN1.COU", "PSCN1.L00"}},
    };
    for (const LevelFailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        FileSet files = damagedGame(c);
        RunResult result = runWithEpisodeOne({"/L0", "/C"}, files);
        ASSERT_TRUE(exitedWith(result, c.exitStatus));
        EXPECT_TRUE(sameText(result.stdoutText, levelZeroConsole(c.message)));
        EXPECT_EQ(newFileNames(result, files), c.newFiles);
        EXPECT_TRUE(fileIs(result, "PSCN1.COU", crlf(countTitle)));
    }
}

// ---------------------------------------------------------------- legend

// n groups marked for the legend: entry i is map group i / 2 when i is even,
// object group i / 2 when odd, with symbol "#Ab_z"[i % 5] and a description
// that names it; some are marked with a lower-case 'y'. Two groups marked 'N'
// (one 'n') are never listed. Symbol pairs are left at "??".
std::string sizedLegendConfig(int n) {
    std::string mapLines = "[MAP GROUPS]\n255 N NN 0 N Not listed\n";
    std::string objectLines = "[OBJECT GROUPS]\n255 n nn 0 n Not listed either\n";
    for (int i = 0; i < n; i++) {
        bool map = i % 2 == 0;
        char line[80];
        std::snprintf(line, sizeof line, "%03d %c ?? 0 %c %s group %d\n", i / 2, "#Ab_z"[i % 5],
                      i % 7 == 3 ? 'y' : 'Y', map ? "Map" : "Object", i / 2);
        (map ? mapLines : objectLines) += line;
    }
    return mapLines + objectLines;
}

TEST(Legend, EmptyLegend) {
    FileSet files =
        withConfig(oneEpisodeFiles({filledLevel(1, 1, 0, 0, "L")}, false), sizedLegendConfig(0));
    RunResult result = runWithEpisodeOne({"/L0"}, files);
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(fileIs(result, "PSCN1.LEG",
                       crlf("\n"
                            "                    Map Legend for Blake Stone AOG Episode 1\n"
                            "\n"
                            "SYM             DESCRIPTION            \n"
                            "=== ===================================\n")));
}

// One column up to 60 entries; 60 left and the rest right up to 120; from 121
// on the left column takes the larger half.
TEST(Legend, ColumnsBySize) {
    for (int n : {60, 61, 120, 121, 122}) {
        SCOPED_TRACE(n);
        FileSet files = withConfig(oneEpisodeFiles({filledLevel(1, 1, 0, 0, "L")}, false),
                                   sizedLegendConfig(n));
        RunResult result = runWithEpisodeOne({"/L0"}, files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(fileIs(result, "PSCN1.LEG",
                           goldenFile("summary", "legend" + std::to_string(n) + ".LEG")));
    }
}

// Symbols compared without regard to ASCII case ('_' lies between 'Z' and
// 'a'), as unsigned bytes (0xE9 last), then descriptions byte by byte and with
// case ("Zulu" before "alpha", "Door" before "Door 2", 0xE9 after 'e'); a map
// group and an object group with equal keys keep the map group first, though
// the object group has the lower number. Descriptions of 0 and 35 characters.
const std::string orderingConfig =
    "[MAP GROUPS]\n"
    "001 b Aa 0 Y Bee\n"
    "002 a Bb 0 Y Beta\n"
    "003 A Bb 0 Y Alpha\n"
    "004 _ __ 0 Y Under\n"
    "005 K Ky 0 Y Key\n"
    "006 \xE9 \xE9\xE9 0 Y High\n"
    "007 z zz 0 Y Zed\n"
    "008 D Dr 0 Y Door 2\n"
    "009 d dr 0 Y Door\n"
    "010 C Cc 0 Y alpha\n"
    "011 c cc 0 Y Zulu\n"
    "012 E E1 0 Y\n"
    "013 F F1 0 Y ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678\n"
    "014 H Hh 0 N Not listed\n"
    "[OBJECT GROUPS]\n"
    "000 k kY 0 Y Key\n"
    "001 # ## 0 Y Wall-ish\n"
    "002 z y! 0 Y \xE9t\xE9\n";

const std::string legendHead =
    "\n"
    "                    Map Legend for Blake Stone AOG Episode 1\n"
    "\n"
    "SYM             DESCRIPTION            \n"
    "=== ===================================\n";

TEST(Legend, OrderAndRowsWithOneCharacter) {
    FileSet files =
        withConfig(oneEpisodeFiles({filledLevel(1, 1, 0, 0, "L")}, false), orderingConfig);
    RunResult result = runWithEpisodeOne({"/L0"}, files);
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(fileIs(result, "PSCN1.LEG",
                       crlf(legendHead + " #  Wall-ish                            \n"
                                         " A  Alpha                               \n"
                                         " a  Beta                                \n"
                                         " b  Bee                                 \n"
                                         " c  Zulu                                \n"
                                         " C  alpha                               \n"
                                         " d  Door                                \n"
                                         " D  Door 2                              \n"
                                         " E                                      \n"
                                         " F  ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678 \n"
                                         " K  Key                                 \n"
                                         " k  Key                                 \n"
                                         " z  Zed                                 \n"
                                         " z  \xE9t\xE9                                 \n"
                                         " _  Under                               \n"
                                         " \xE9  High                                \n")));
}

// The symbol pair alone decides the order and is shown; the single symbol
// plays no part ("Bee" moves up, the object "y!" comes before "zz").
TEST(Legend, OrderAndRowsWithTwoCharacters) {
    FileSet files =
        withConfig(oneEpisodeFiles({filledLevel(1, 1, 0, 0, "L")}, false), orderingConfig);
    for (const char* mapType : {"/T0", "/T1"}) {
        SCOPED_TRACE(mapType);
        RunResult result = runWithEpisodeOne({"/L0", "/2", mapType}, files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(fileIs(result, "PSCN1.LEG",
                           crlf(legendHead + "##  Wall-ish                            \n"
                                             "Aa  Bee                                 \n"
                                             "Bb  Alpha                               \n"
                                             "Bb  Beta                                \n"
                                             "cc  Zulu                                \n"
                                             "Cc  alpha                               \n"
                                             "dr  Door                                \n"
                                             "Dr  Door 2                              \n"
                                             "E1                                      \n"
                                             "F1  ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678 \n"
                                             "Ky  Key                                 \n"
                                             "kY  Key                                 \n"
                                             "y!  \xE9t\xE9                                 \n"
                                             "zz  Zed                                 \n"
                                             "__  Under                               \n"
                                             "\xE9\xE9  High                                \n")));
    }
}

// Many entries with equal keys ('x' or 'X', "Same") between entries that the
// sort must move ('b', descriptions in falling order): the equal ones keep
// their gathered order, map groups by number, then object groups by number.
TEST(Legend, EqualKeysKeepTheirOrder) {
    std::string mapLines = "[MAP GROUPS]\n";
    for (int group = 0; group < 36; group++) {
        char line[40];
        if (group % 2 == 0)
            std::snprintf(line, sizeof line, "%03d %c ?? 0 Y Same\n", group,
                          group % 4 == 0 ? 'X' : 'x');
        else
            std::snprintf(line, sizeof line, "%03d b ?? 0 Y Move %02d\n", group, 35 - group);
        mapLines += line;
    }
    std::string objectLines = "[OBJECT GROUPS]\n";
    for (int group = 0; group < 24; group++) {
        char line[40];
        std::snprintf(line, sizeof line, "%03d %c ?? 0 Y Same\n", group,
                      group % 3 == 0 ? 'x' : 'X');
        objectLines += line;
    }
    FileSet files =
        withConfig(oneEpisodeFiles({filledLevel(1, 1, 0, 0, "L")}, false), objectLines + mapLines);
    RunResult result = runWithEpisodeOne({"/L0"}, files);
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(fileIs(result, "PSCN1.LEG", goldenFile("summary", "legendties.LEG")));
}

// Hex maps write no legend and leave an existing one as it was; map type 1
// replaces it.
TEST(Legend, OnlyOnSymbolicMaps) {
    FileSet files = smallGame();
    files["PSCN1.LEG"] = asBytes("an older legend\n");
    for (const char* mapType : {"/T2", "/T3"}) {
        SCOPED_TRACE(mapType);
        RunResult result = runWithEpisodeOne({"/L0", mapType, "/C"}, files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(fileIs(result, "PSCN1.LEG", "an older legend\n"));
    }
    RunResult result = runWithEpisodeOne({"/L0", "/T1"}, files);
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(fileIs(result, "PSCN1.LEG", configLegend));
}

// The legend cannot be created (a directory of its name) or written (a link
// to /dev/full): status 1, and the map file and count table written before
// stay.
TEST(Legend, CreationFailureEndsTheRun) {
    for (bool directory : {true, false}) {
        SCOPED_TRACE(directory ? "directory" : "/dev/full");
        RunRequest request;
        request.args = withEpisode({"/L0", "/C"});
        request.files = smallGame();
        if (directory)
            request.directories = {"PSCN1.LEG"};
        else
            request.symlinks = {{"PSCN1.LEG", "/dev/full"}};
        RunResult result = runProgram(request);
        ASSERT_TRUE(exitedWith(result, 1));
        EXPECT_TRUE(
            sameText(result.stdoutText, levelZeroConsole("Unable to create legend file.\n")));
        EXPECT_EQ(newFileNames(result, request.files),
                  (std::vector<std::string>{"PSCN1.COU", "PSCN1.L00"}));
        EXPECT_TRUE(fileIs(result, "PSCN1.L00",
                           crlf("\n"
                                "Small (Episode 1, Level 0)\n"
                                "\n"
                                "   01\n"
                                "\n"
                                "00 EE 00\n"
                                "\n"
                                "   01\n")));
        EXPECT_TRUE(fileIs(
            result, "PSCN1.COU",
            crlf(countTitle +
                 "\n"
                 "Map data\n"
                 "\n" +
                 countHeading +
                 countRow("   1:      2", {"     2", "", "", "", "", "", "", "", "", "", ""}) +
                 "\n"
                 "Object data\n"
                 "\n" +
                 countHeading +
                 countRow("   2:      2", {"     2", "", "", "", "", "", "", "", "", "", ""}))));
    }
}

}  // namespace
