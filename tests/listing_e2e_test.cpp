// End-to-end tests of the map files: the real program is run in a scratch
// directory on small games, and its console and every file it leaves are
// compared byte for byte with texts written out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_helpers.h"
#include "gamewriter.h"
#include "runner.h"

namespace {

// ---------------------------------------------------------------- fixtures

// Map groups: zero, wall (type 1), floor (type 3), door (type 0), and value 5
// in group 9, which no line defines. Object groups: nothing (value 0), trivial
// (type 1), enemy (type 3), key (type 2). 0x1FF, the highest value with a
// group, is a wall on the map plane and an enemy on the object plane.
const std::string configText =
    "[MAP GROUPS]\n"
    "000 , ,, 0 N Zero\n"
    "001 # ## 1 Y Wall\n"
    "002 . .. 3 Y Floor\n"
    "003 D Dr 0 Y Door\n"
    "[MAP VALUES]\n"
    "001 001\n"
    "002 002\n"
    "003 003\n"
    "005 009\n"
    "1FF 001\n"
    "[OBJECT GROUPS]\n"
    "000 - -- 0 N Nothing\n"
    "001 t tt 1 Y Trivial thing\n"
    "002 E En 3 Y Enemy\n"
    "003 K Ky 2 Y Key\n"
    "[OBJECT VALUES]\n"
    "001 001\n"
    "002 002\n"
    "003 003\n"
    "1FF 002\n";

// The same, with object group 0 (value 0) of the trivial type.
const std::string trivialZeroConfigText = configText +
                                          "[OBJECT GROUPS]\n"
                                          "000 - -- 1 N Nothing\n";

// The legend of configText, one character per cell.
const std::string configLegend = crlf(
    "\n"
    "                    Map Legend for Blake Stone AOG Episode 1\n"
    "\n"
    "SYM             DESCRIPTION            \n"
    "=== ===================================\n"
    " #  Wall                                \n"
    " .  Floor                               \n"
    " D  Door                                \n"
    " E  Enemy                               \n"
    " K  Key                                 \n"
    " t  Trivial thing                       \n");

FixtureLevel makeLevel(uint16_t width, uint16_t height, const std::string& name,
                       std::vector<uint16_t> mapPlane, std::vector<uint16_t> objectPlane) {
    FixtureLevel level;
    level.width = width;
    level.height = height;
    level.name = name;
    level.mapPlane = std::move(mapPlane);
    level.objectPlane = std::move(objectPlane);
    return level;
}

FixtureLevel fillerLevel() {
    return filledLevel(1, 1, 1, 0, "Filler");
}

// 6 x 3 cells that meet every row of the decision table. Map values: zero,
// wall, floor, door, a value in an undefined group, 0x201 (no group), 0x1FF.
// Objects: none, trivial over floor, wall and zero, enemies, keys, 0x1FF, and
// 0x200 and 0xFFFF (no group) each followed by a cell that their skip run covers.
FixtureLevel deckLevel() {
    return makeLevel(6, 3, "Deck",
                     {0x000, 0x001, 0x002, 0x003, 0x005, 0x201,  //
                      0x002, 0x001, 0x002, 0x001, 0x002, 0x1FF,  //
                      0x002, 0x002, 0x003, 0x000, 0x201, 0x001},
                     {0x000, 0x000, 0x000, 0x000, 0x000, 0x000,  //
                      0x001, 0x001, 0x002, 0x002, 0x003, 0x1FF,  //
                      0x200, 0x002, 0x003, 0x001, 0xFFFF, 0x000});
}

// The deck as level 3 of episode 1; levels 0 to 2 hold fillers, since empty
// entries at the start of the map header would move the deck to level 0.
FileSet deckGame(bool carmack = false, const std::string& config = configText) {
    return withConfig(
        oneEpisodeFiles({fillerLevel(), fillerLevel(), fillerLevel(), deckLevel()}, carmack),
        config);
}

FileSet gameOf(const std::vector<FixtureLevel>& levels, const std::string& config = configText) {
    return withConfig(oneEpisodeFiles(levels, false), config);
}

std::string deckConsole(const std::string& progress) {
    return consoleHead("Episode number..........: 1", "Level number............: 3") +
           "Creating map for Episode 1, Level  3..." + progress + "\n";
}

std::string textOf(const RunResult& result, const std::string& name) {
    auto found = result.files.find(name);
    return found == result.files.end() ? std::string() : asText(found->second);
}

// The title line: the second line of a map file, without its CR LF.
std::string titleLine(const RunResult& result, const std::string& name) {
    std::string text = textOf(result, name);
    if (text.compare(0, 2, "\r\n") != 0)
        return "<no empty first line>";
    size_t end = text.find("\r\n", 2);
    return end == std::string::npos ? "<no title line end>" : text.substr(2, end - 2);
}

// ---------------------------------------------------------------- map type 0

// The frame of every deck file on map type 0 and 1 with both scales.
std::string symbolicDeck(const char* row0, const char* row1, const char* row2) {
    return crlf(std::string("\n"
                            "Deck (Episode 1, Level 3)\n"
                            "\n"
                            "   012345\n"
                            "\n") +
                "00 " + row0 + " 00\n" + "01 " + row1 + " 01\n" + "02 " + row2 + " 02\n" +
                "\n"
                "   012345\n");
}

TEST(MapTypeZero, DeckFileWithDefaultSettings) {
    FileSet files = deckGame();
    RunResult result = run({"/L3"}, files);
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(sameText(result.stdoutText, deckConsole(" Filename = PSCN1.L03")));
    EXPECT_TRUE(fileIs(result, "PSCN1.L03",
                       crlf("\n"
                            "Deck (Episode 1, Level 3)\n"
                            "\n"
                            "   012345\n"
                            "\n"
                            "00 ,#.D?? 00\n"
                            "01 .#EEKE 01\n"
                            "02 ..K,?# 02\n"
                            "\n"
                            "   012345\n")));
    EXPECT_TRUE(fileIs(result, "PSCN1.LEG", configLegend));
    EXPECT_EQ(newFileNames(result, files), (std::vector<std::string>{"PSCN1.L03", "PSCN1.LEG"}));
}

struct ObjectSettingCase {
    const char* what;
    std::vector<std::string> args;
    const char* row1;
    const char* row2;
};

// Row 0 holds no object. Row 1: trivial over floor and wall, enemies over
// floor and wall, a key, enemy 0x1FF. Row 2: 0x200 and the enemy it covers, a
// key over a door, trivial over zero, 0xFFFF and the wall it covers.
TEST(MapTypeZero, ObjectSettingsHideTheRightObjects) {
    const ObjectSettingCase cases[] = {
        {"default /O2: trivial hidden", {"/L3"}, ".#EEKE", "..K,?#"},
        {"explicit /O2", {"/L3", "/O2"}, ".#EEKE", "..K,?#"},
        {"/E- alone leaves enemies shown", {"/L3", "/E-"}, ".#EEKE", "..K,?#"},
        {"/O1 shows all", {"/L3", "/O1"}, "ttEEKE", "..Kt?#"},
        {"/O1 /E- shows all", {"/L3", "/O1", "/E-"}, "ttEEKE", "..Kt?#"},
        {"/O- keeps enemies", {"/L3", "/O-"}, ".#EE.E", "..D,?#"},
        {"/O- /E- hides every object", {"/L3", "/O-", "/E-"}, ".#.#.#", "..D,?#"},
        {"/E- /O- in the other order", {"/L3", "/E-", "/O-"}, ".#.#.#", "..D,?#"},
        {"/O0 changes nothing", {"/L3", "/O1", "/O0"}, "ttEEKE", "..Kt?#"},
    };
    for (const ObjectSettingCase& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult result = run(c.args, deckGame());
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(fileIs(result, "PSCN1.L03", symbolicDeck(",#.D??", c.row1, c.row2)));
    }
}

TEST(MapTypeZero, LayoutOptions) {
    struct LayoutCase {
        const char* what;
        std::vector<std::string> args;
        std::string expected;
    };
    const LayoutCase cases[] = {
        {"/2: two characters per cell and a spaced scale",
         {"/L3", "/2"},
         crlf("\n"
              "Deck (Episode 1, Level 3)\n"
              "\n"
              "   0 1 2 3 4 5 \n"
              "\n"
              "00 ,,##..Dr???? 00\n"
              "01 ..##EnEnKyEn 01\n"
              "02 ....Ky,,??## 02\n"
              "\n"
              "   0 1 2 3 4 5 \n")},
        {"/X-: no scale lines and no empty lines around the body",
         {"/L3", "/X-"},
         crlf("\n"
              "Deck (Episode 1, Level 3)\n"
              "\n"
              "00 ,#.D?? 00\n"
              "01 .#EEKE 01\n"
              "02 ..K,?# 02\n")},
        {"/Y-: no row labels, scale without leading blanks",
         {"/L3", "/Y-"},
         crlf("\n"
              "Deck (Episode 1, Level 3)\n"
              "\n"
              "012345\n"
              "\n"
              ",#.D??\n"
              ".#EEKE\n"
              "..K,?#\n"
              "\n"
              "012345\n")},
        {"/2 /Y-",
         {"/L3", "/2", "/Y-"},
         crlf("\n"
              "Deck (Episode 1, Level 3)\n"
              "\n"
              "0 1 2 3 4 5 \n"
              "\n"
              ",,##..Dr????\n"
              "..##EnEnKyEn\n"
              "....Ky,,??##\n"
              "\n"
              "0 1 2 3 4 5 \n")},
        {"/X- /Y- /O1",
         {"/L3", "/X-", "/Y-", "/O1"},
         crlf("\n"
              "Deck (Episode 1, Level 3)\n"
              "\n"
              ",#.D??\n"
              "ttEEKE\n"
              "..Kt?#\n")},
        {"/X- /X turns the scale back on",
         {"/L3", "/X-", "/X"},
         symbolicDeck(",#.D??", ".#EEKE", "..K,?#")},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult result = run(c.args, deckGame());
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(fileIs(result, "PSCN1.L03", c.expected));
    }
}

// ---------------------------------------------------------------- map type 1

struct SetCase {
    const char* what;
    std::vector<std::string> args;
    std::string combined;  // file A
    std::string mapOnly;   // file B
    std::string objects;   // file C
};

TEST(MapTypeOne, DeckSetPerObjectSetting) {
    const std::string mapOnly = symbolicDeck(",#.D??", ".#.#.#", "..D,?#");
    const std::string combinedAll = symbolicDeck(",#.D??", "ttEEKE", "..Kt?#");
    const std::string objectsAll = symbolicDeck("------", "ttEEKE", "  Kt  ");
    const SetCase cases[] = {
        {"default /O2",
         {"/L3", "/T1"},
         symbolicDeck(",#.D??", ".#EEKE", "..K,?#"),
         mapOnly,
         symbolicDeck("------", "  EEKE", "  K   ")},
        {"/O1", {"/L3", "/T1", "/O1"}, combinedAll, mapOnly, objectsAll},
        {"/O- gives the /O1 files", {"/L3", "/T1", "/O-"}, combinedAll, mapOnly, objectsAll},
        {"/O- /E- gives the /O1 files",
         {"/L3", "/T1", "/O-", "/E-"},
         combinedAll,
         mapOnly,
         objectsAll},
        {"/E- changes nothing",
         {"/L3", "/T1", "/E-"},
         symbolicDeck(",#.D??", ".#EEKE", "..K,?#"),
         mapOnly,
         symbolicDeck("------", "  EEKE", "  K   ")},
        {"/2",
         {"/L3", "/T1", "/2"},
         crlf("\n"
              "Deck (Episode 1, Level 3)\n"
              "\n"
              "   0 1 2 3 4 5 \n"
              "\n"
              "00 ,,##..Dr???? 00\n"
              "01 ..##EnEnKyEn 01\n"
              "02 ....Ky,,??## 02\n"
              "\n"
              "   0 1 2 3 4 5 \n"),
         crlf("\n"
              "Deck (Episode 1, Level 3)\n"
              "\n"
              "   0 1 2 3 4 5 \n"
              "\n"
              "00 ,,##..Dr???? 00\n"
              "01 ..##..##..## 01\n"
              "02 ....Dr,,??## 02\n"
              "\n"
              "   0 1 2 3 4 5 \n"),
         crlf("\n"
              "Deck (Episode 1, Level 3)\n"
              "\n"
              "   0 1 2 3 4 5 \n"
              "\n"
              "00 ------------ 00\n"
              "01     EnEnKyEn 01\n"
              "02     Ky       02\n"
              "\n"
              "   0 1 2 3 4 5 \n")},
        {"/X- /Y-",
         {"/L3", "/T1", "/X-", "/Y-"},
         crlf("\nDeck (Episode 1, Level 3)\n\n,#.D??\n.#EEKE\n..K,?#\n"),
         crlf("\nDeck (Episode 1, Level 3)\n\n,#.D??\n.#.#.#\n..D,?#\n"),
         crlf("\nDeck (Episode 1, Level 3)\n\n------\n  EEKE\n  K   \n")},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.what);
        FileSet files = deckGame();
        RunResult result = run(c.args, files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(
            sameText(result.stdoutText, deckConsole("PSCN1L03.T1A, PSCN1L03.T1B, PSCN1L03.T1C")));
        EXPECT_TRUE(fileIs(result, "PSCN1L03.T1A", c.combined));
        EXPECT_TRUE(fileIs(result, "PSCN1L03.T1B", c.mapOnly));
        EXPECT_TRUE(fileIs(result, "PSCN1L03.T1C", c.objects));
        EXPECT_EQ(newFileNames(result, files),
                  (std::vector<std::string>{"PSCN1.LEG", "PSCN1L03.T1A", "PSCN1L03.T1B",
                                            "PSCN1L03.T1C"}));
    }
}

// Object value 0 shows its group on the ObjectsOnly view, unless that group is
// trivial and trivial objects are hidden.
TEST(MapTypeOne, ObjectValueZeroOfTheTrivialType) {
    struct ZeroCase {
        const char* what;
        std::vector<std::string> args;
        std::string objects;
    };
    const ZeroCase cases[] = {
        {"/O2 leaves blanks", {"/L3", "/T1"}, symbolicDeck("      ", "  EEKE", "  K   ")},
        {"/O1 shows the group", {"/L3", "/T1", "/O1"}, symbolicDeck("------", "ttEEKE", "  Kt  ")},
    };
    for (const ZeroCase& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult result = run(c.args, deckGame(false, trivialZeroConfigText));
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(fileIs(result, "PSCN1L03.T1C", c.objects));
        EXPECT_TRUE(
            fileIs(result, "PSCN1L03.T1B", symbolicDeck(",#.D??", ".#.#.#", "..D,?#")));
    }
}

// ---------------------------------------------------------------- map types 2 and 3

// Hex rows are written one cell literal after the other, the row labels
// ("00  " in front, " 00" behind) kept apart.
const std::string fullHexCombined = crlf(
    "\n"
    "  Deck (Episode 1, Level 3)\n"
    "\n"
    "    " "   0 " "   1 " "   2 " "   3 " "   4 " "   5 " "\n"
    "\n"
    "00  " "   0 " "   1 " "   2 " "   3 " "   5 " " 201 " " 00\n"
    "01  " "   1 " "   1 " "   2 " "   2 " "   3 " " 1ff " " 01\n"
    "02  " " 200 " "   2 " "   3 " "   1 " "ffff " "   1 " " 02\n"
    "\n"
    "    " "   0 " "   1 " "   2 " "   3 " "   4 " "   5 " "\n");
const std::string fullHexMapOnly = crlf(
    "\n"
    "  Deck (Episode 1, Level 3)\n"
    "\n"
    "    " "   0 " "   1 " "   2 " "   3 " "   4 " "   5 " "\n"
    "\n"
    "00  " "   0 " "   1 " "   2 " "   3 " "   5 " " 201 " " 00\n"
    "01  " "   2 " "   1 " "   2 " "   1 " "   2 " " 1ff " " 01\n"
    "02  " "   2 " "   2 " "   3 " "   0 " " 201 " "   1 " " 02\n"
    "\n"
    "    " "   0 " "   1 " "   2 " "   3 " "   4 " "   5 " "\n");
const std::string fullHexObjects = crlf(
    "\n"
    "  Deck (Episode 1, Level 3)\n"
    "\n"
    "    " "   0 " "   1 " "   2 " "   3 " "   4 " "   5 " "\n"
    "\n"
    "00  " "   0 " "   0 " "   0 " "   0 " "   0 " "   0 " " 00\n"
    "01  " "   1 " "   1 " "   2 " "   2 " "   3 " " 1ff " " 01\n"
    "02  " " 200 " "   2 " "   3 " "   1 " "ffff " "   0 " " 02\n"
    "\n"
    "    " "   0 " "   1 " "   2 " "   3 " "   4 " "   5 " "\n");

const char* const fullHexNames = "PSCN1L03.T2A, PSCN1L03.T2B, PSCN1L03.T2C";

// Map type 2 shows every value, whatever the object settings and /2 say, and
// reads the same from either storage format.
TEST(MapTypeTwo, DeckSetShowsEveryValue) {
    struct HexCase {
        const char* what;
        std::vector<std::string> args;
        bool carmack;
    };
    const HexCase cases[] = {
        {"plain", {"/L3", "/T2"}, false},
        {"Carmack-compressed planes", {"/L3", "/T2"}, true},
        {"/O- /E-", {"/L3", "/T2", "/O-", "/E-"}, false},
        {"/O1", {"/L3", "/T2", "/O1"}, false},
        {"/2 does not widen hex cells", {"/L3", "/T2", "/2"}, false},
    };
    for (const HexCase& c : cases) {
        SCOPED_TRACE(c.what);
        FileSet files = deckGame(c.carmack);
        RunResult result = run(c.args, files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(sameText(result.stdoutText, deckConsole(fullHexNames)));
        EXPECT_TRUE(fileIs(result, "PSCN1L03.T2A", fullHexCombined));
        EXPECT_TRUE(fileIs(result, "PSCN1L03.T2B", fullHexMapOnly));
        EXPECT_TRUE(fileIs(result, "PSCN1L03.T2C", fullHexObjects));
        // No legend on hex maps.
        EXPECT_EQ(newFileNames(result, files),
                  (std::vector<std::string>{"PSCN1L03.T2A", "PSCN1L03.T2B", "PSCN1L03.T2C"}));
    }
}

TEST(MapTypeTwo, WithoutScales) {
    RunResult result = run({"/L3", "/T2", "/Y-"}, deckGame());
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(fileIs(result, "PSCN1L03.T2B",
                       crlf("\n"
                            "  Deck (Episode 1, Level 3)\n"
                            "\n"
                            "   0 " "   1 " "   2 " "   3 " "   4 " "   5 " "\n"
                            "\n"
                            "   0 " "   1 " "   2 " "   3 " "   5 " " 201 " "\n"
                            "   2 " "   1 " "   2 " "   1 " "   2 " " 1ff " "\n"
                            "   2 " "   2 " "   3 " "   0 " " 201 " "   1 " "\n"
                            "\n"
                            "   0 " "   1 " "   2 " "   3 " "   4 " "   5 " "\n")));

    result = run({"/L3", "/T2", "/X-"}, deckGame());
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(fileIs(result, "PSCN1L03.T2C",
                       crlf("\n"
                            "  Deck (Episode 1, Level 3)\n"
                            "\n"
                            "00  " "   0 " "   0 " "   0 " "   0 " "   0 " "   0 " " 00\n"
                            "01  " "   1 " "   1 " "   2 " "   2 " "   3 " " 1ff " " 01\n"
                            "02  " " 200 " "   2 " "   3 " "   1 " "ffff " "   0 " " 02\n")));
}

std::string partialHexDeck(const std::string& rows) {
    return crlf("\n"
                "  Deck (Episode 1, Level 3)\n"
                "\n"
                "    " "   0 " "   1 " "   2 " "   3 " "   4 " "   5 " "\n"
                "\n" +
                rows +
                "\n"
                "    " "   0 " "   1 " "   2 " "   3 " "   4 " "   5 " "\n");
}

// MapOnly leaves out zeros and walls (0x1FF is a wall; 0x201 has no group and
// shows); ObjectsOnly leaves out zeros and hidden objects; Combined shows the
// objects that are not hidden and, where there is none, what is neither zero
// nor floor. Objects above 511 have no group, so they are never trivial.
TEST(MapTypeThree, DeckSetPerObjectSetting) {
    const std::string mapOnly = partialHexDeck(
        "00  " "     " "     " "   2 " "   3 " "   5 " " 201 " " 00\n"
        "01  " "   2 " "     " "   2 " "     " "   2 " "     " " 01\n"
        "02  " "   2 " "   2 " "   3 " "     " " 201 " "     " " 02\n");
    const std::string combinedTrivialHidden = partialHexDeck(
        "00  " "     " "   1 " "     " "   3 " "   5 " " 201 " " 00\n"
        "01  " "     " "     " "   2 " "   2 " "   3 " " 1ff " " 01\n"
        "02  " " 200 " "   2 " "   3 " "     " "ffff " "   1 " " 02\n");
    const std::string objectsTrivialHidden = partialHexDeck(
        "00  " "     " "     " "     " "     " "     " "     " " 00\n"
        "01  " "     " "     " "   2 " "   2 " "   3 " " 1ff " " 01\n"
        "02  " " 200 " "   2 " "   3 " "     " "ffff " "     " " 02\n");
    const std::string combinedAll = partialHexDeck(
        "00  " "     " "   1 " "     " "   3 " "   5 " " 201 " " 00\n"
        "01  " "   1 " "   1 " "   2 " "   2 " "   3 " " 1ff " " 01\n"
        "02  " " 200 " "   2 " "   3 " "   1 " "ffff " "   1 " " 02\n");
    const std::string objectsAll = partialHexDeck(
        "00  " "     " "     " "     " "     " "     " "     " " 00\n"
        "01  " "   1 " "   1 " "   2 " "   2 " "   3 " " 1ff " " 01\n"
        "02  " " 200 " "   2 " "   3 " "   1 " "ffff " "     " " 02\n");
    const SetCase cases[] = {
        {"default /O2", {"/L3", "/T3"}, combinedTrivialHidden, mapOnly, objectsTrivialHidden},
        {"/E- changes nothing",
         {"/L3", "/T3", "/E-"},
         combinedTrivialHidden,
         mapOnly,
         objectsTrivialHidden},
        {"/O1", {"/L3", "/T3", "/O1"}, combinedAll, mapOnly, objectsAll},
        {"/O- gives the /O1 files", {"/L3", "/T3", "/O-"}, combinedAll, mapOnly, objectsAll},
        {"/O- /E- gives the /O1 files",
         {"/L3", "/T3", "/O-", "/E-"},
         combinedAll,
         mapOnly,
         objectsAll},
        {"/X- /Y-",
         {"/L3", "/T3", "/X-", "/Y-"},
         crlf("\n"
              "  Deck (Episode 1, Level 3)\n"
              "\n"
              "     " "   1 " "     " "   3 " "   5 " " 201 " "\n"
              "     " "     " "   2 " "   2 " "   3 " " 1ff " "\n"
              " 200 " "   2 " "   3 " "     " "ffff " "   1 " "\n"),
         crlf("\n"
              "  Deck (Episode 1, Level 3)\n"
              "\n"
              "     " "     " "   2 " "   3 " "   5 " " 201 " "\n"
              "   2 " "     " "   2 " "     " "   2 " "     " "\n"
              "   2 " "   2 " "   3 " "     " " 201 " "     " "\n"),
         crlf("\n"
              "  Deck (Episode 1, Level 3)\n"
              "\n"
              "     " "     " "     " "     " "     " "     " "\n"
              "     " "     " "   2 " "   2 " "   3 " " 1ff " "\n"
              " 200 " "   2 " "   3 " "     " "ffff " "     " "\n")},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.what);
        FileSet files = deckGame();
        RunResult result = run(c.args, files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(
            sameText(result.stdoutText, deckConsole("PSCN1L03.T3A, PSCN1L03.T3B, PSCN1L03.T3C")));
        EXPECT_TRUE(fileIs(result, "PSCN1L03.T3A", c.combined));
        EXPECT_TRUE(fileIs(result, "PSCN1L03.T3B", c.mapOnly));
        EXPECT_TRUE(fileIs(result, "PSCN1L03.T3C", c.objects));
        EXPECT_EQ(newFileNames(result, files),
                  (std::vector<std::string>{"PSCN1L03.T3A", "PSCN1L03.T3B", "PSCN1L03.T3C"}));
    }
}

// ---------------------------------------------------------------- skip runs

// All floor. Objects: 0x300 in the last column of row 0, covering the enemy
// that opens row 1; 0x200, 0x201, 0x202 in a row, where 0x201 lies inside the
// first run and 0x202 starts a second that covers an enemy; 0x204, 0x205 and
// an enemy that shows, since 0x205 inside a run starts none; 0x203 in the
// last cell of the level, its run still open when the body ends.
FixtureLevel skipLevel() {
    return makeLevel(4, 4, "Skip", std::vector<uint16_t>(16, 0x002),
                     {0x000, 0x000, 0x000, 0x300,  //
                      0x002, 0x002, 0x200, 0x201,  //
                      0x202, 0x002, 0x002, 0x000,  //
                      0x204, 0x205, 0x002, 0x203});
}

// Starts with an enemy: a run left open by the level before must not cover it.
FixtureLevel nextLevel() {
    return makeLevel(2, 1, "Next", {0x002, 0x002}, {0x002, 0x000});
}

std::string allLevelsConsole(const std::string& level0, const std::string& level1) {
    std::string console = consoleHead("Episode number..........: 1",
                                      "Level numbers...........: 0 to 10") +
                          "Creating map for Episode 1, Level  0..." + level0 + "\n" +
                          "Creating map for Episode 1, Level  1..." + level1 + "\n";
    for (const char* level : {" 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", "10"})
        console += std::string("Creating map for Episode 1, Level ") + level +
                   "...Invalid file offset.\n";
    return console;
}

TEST(SkipRun, MapTypeZero) {
    FileSet files = gameOf({skipLevel(), nextLevel()});
    RunResult result = run({"/L*"}, files);
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(sameText(result.stdoutText,
                         allLevelsConsole(" Filename = PSCN1.L00", " Filename = PSCN1.L01")));
    EXPECT_TRUE(fileIs(result, "PSCN1.L00",
                       crlf("\n"
                            "Skip (Episode 1, Level 0)\n"
                            "\n"
                            "   0123\n"
                            "\n"
                            "00 .... 00\n"
                            "01 .E.. 01\n"
                            "02 ..E. 02\n"
                            "03 ..E. 03\n"
                            "\n"
                            "   0123\n")));
    EXPECT_TRUE(fileIs(result, "PSCN1.L01",
                       crlf("\n"
                            "Next (Episode 1, Level 1)\n"
                            "\n"
                            "   01\n"
                            "\n"
                            "00 E. 00\n"
                            "\n"
                            "   01\n")));
    EXPECT_EQ(newFileNames(result, files),
              (std::vector<std::string>{"PSCN1.L00", "PSCN1.L01", "PSCN1.LEG"}));
}

// The run covers blanks on the ObjectsOnly view, even over a visible enemy;
// the MapOnly view has no run; the run open at the end of file A does not
// reach the first cell of file C, nor the next level.
TEST(SkipRun, MapTypeOneSet) {
    RunResult result = run({"/L*", "/T1"}, gameOf({skipLevel(), nextLevel()}));
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(
        sameText(result.stdoutText, allLevelsConsole("PSCN1L00.T1A, PSCN1L00.T1B, PSCN1L00.T1C",
                                                     "PSCN1L01.T1A, PSCN1L01.T1B, PSCN1L01.T1C")));
    const std::string frame0 = "\nSkip (Episode 1, Level 0)\n\n   0123\n\n";
    const std::string frame1 = "\nNext (Episode 1, Level 1)\n\n   01\n\n";
    EXPECT_TRUE(fileIs(result, "PSCN1L00.T1A",
                       crlf(frame0 + "00 .... 00\n01 .E.. 01\n02 ..E. 02\n03 ..E. 03\n\n   0123\n")));
    EXPECT_TRUE(fileIs(result, "PSCN1L00.T1B",
                       crlf(frame0 + "00 .... 00\n01 .... 01\n02 .... 02\n03 .... 03\n\n   0123\n")));
    EXPECT_TRUE(fileIs(result, "PSCN1L00.T1C",
                       crlf(frame0 + "00 ---  00\n01  E   01\n02   E- 02\n03   E  03\n\n   0123\n")));
    EXPECT_TRUE(fileIs(result, "PSCN1L01.T1A", crlf(frame1 + "00 E. 00\n\n   01\n")));
    EXPECT_TRUE(fileIs(result, "PSCN1L01.T1B", crlf(frame1 + "00 .. 00\n\n   01\n")));
    EXPECT_TRUE(fileIs(result, "PSCN1L01.T1C", crlf(frame1 + "00 E- 00\n\n   01\n")));
}

// ---------------------------------------------------------------- titles and scales

struct TitleCase {
    const char* what;
    std::string name;  // the 16-byte field, up to its first NUL
    uint16_t width;
    std::string expectedTitle;  // the whole title line, without its line break
};

// Each level is followed by another in the data file, so the bytes after a
// name field without a NUL are not NULs either.
TEST(Title, NameAndCentring) {
    const TitleCase cases[] = {
        {"title as long as the line: no blanks", "Deck", 25, "Deck (Episode 1, Level 0)"},
        {"one cell more: the half blank is dropped", "Deck", 26, "Deck (Episode 1, Level 0)"},
        {"two cells more: one blank", "Deck", 27, " Deck (Episode 1, Level 0)"},
        {"title longer than the line: no blanks", "Deck", 6, "Deck (Episode 1, Level 0)"},
        {"16-byte name without a NUL", "ABCDEFGHIJKLMNOP", 1,
         "ABCDEFGHIJKLMNOP (Episode 1, Level 0)"},
        {"empty name: the title begins with a blank", "", 1, " (Episode 1, Level 0)"},
        {"the name ends at its first NUL", std::string("AB\0CD", 5), 1,
         "AB (Episode 1, Level 0)"},
        {"a raw line feed in the name is written as it stands", "Up\nDown", 1,
         "Up\nDown (Episode 1, Level 0)"},
        {"bytes above 0x7F are written as they stand", "Caf\xE9 \x80\xFF", 1,
         "Caf\xE9 \x80\xFF (Episode 1, Level 0)"},
        {"a CR in the name stays a lone CR", "A\rB", 1, "A\rB (Episode 1, Level 0)"},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureLevel level = filledLevel(c.width, 1, 0, 0, c.name);
        RunResult result = run({"/L0", "/X-"}, gameOf({level, fillerLevel()}));
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_EQ(visible(titleLine(result, "PSCN1.L00")), visible(c.expectedTitle));
        // Nothing of the title reaches the body line that follows it.
        std::string expectedFile = "\r\n" + c.expectedTitle + "\r\n\r\n00 " +
                                   std::string(c.width, ',') + " 00\r\n";
        EXPECT_TRUE(fileIs(result, "PSCN1.L00", expectedFile));
    }
}

// A 38-character title (16-byte name, level 10) over 64 cells.
TEST(Title, CentredOnTheCellWidth) {
    struct CentringCase {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> names;
        size_t blanks;
    };
    const CentringCase cases[] = {
        {"map type 0", {"/L10"}, {"PSCN1.L10"}, 13},
        {"map type 0 with /2", {"/L10", "/2"}, {"PSCN1.L10"}, 45},
        {"map type 1", {"/L10", "/T1"}, {"PSCN1L10.T1A", "PSCN1L10.T1B", "PSCN1L10.T1C"}, 13},
        {"map type 1 with /2",
         {"/L10", "/T1", "/2"},
         {"PSCN1L10.T1A", "PSCN1L10.T1B", "PSCN1L10.T1C"},
         45},
        {"map type 2", {"/L10", "/T2"}, {"PSCN1L10.T2A", "PSCN1L10.T2B", "PSCN1L10.T2C"}, 141},
        {"map type 3 with /2 and no scales",
         {"/L10", "/T3", "/2", "/X-", "/Y-"},
         {"PSCN1L10.T3A", "PSCN1L10.T3B", "PSCN1L10.T3C"},
         141},
    };
    std::vector<FixtureLevel> levels(10, fillerLevel());
    levels.push_back(filledLevel(64, 1, 2, 0, "ABCDEFGHIJKLMNOP"));
    FileSet files = gameOf(levels);
    for (const CentringCase& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult result = run(c.args, files);
        ASSERT_TRUE(exitedWith(result, 0));
        for (const std::string& name : c.names) {
            SCOPED_TRACE(name);
            EXPECT_EQ(titleLine(result, name),
                      std::string(c.blanks, ' ') + "ABCDEFGHIJKLMNOP (Episode 1, Level 10)");
        }
    }
}

// Widths 15 and 16: one and two scale lines; 16 gets a line of zeros.
TEST(XScale, NarrowWidths) {
    struct ScaleCase {
        const char* what;
        uint16_t width;
        std::vector<std::string> args;
        std::string expected;
    };
    const ScaleCase cases[] = {
        {"15 columns, one line",
         15,
         {"/L0"},
         crlf("\n"
              "W (Episode 1, Level 0)\n"
              "\n"
              "   0123456789abcde\n"
              "\n"
              "00 ,#.D,#.D,#.D,#. 00\n"
              "\n"
              "   0123456789abcde\n")},
        {"16 columns, two lines",
         16,
         {"/L0"},
         crlf("\n"
              "W (Episode 1, Level 0)\n"
              "\n"
              "   0000000000000000\n"
              "   0123456789abcdef\n"
              "\n"
              "00 ,#.D,#.D,#.D,#.D 00\n"
              "\n"
              "   0000000000000000\n"
              "   0123456789abcdef\n")},
        {"16 columns, two characters per cell",
         16,
         {"/L0", "/2", "/Y-"},
         crlf("\n"
              "     W (Episode 1, Level 0)\n"
              "\n"
              "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n"
              "0 1 2 3 4 5 6 7 8 9 a b c d e f \n"
              "\n"
              ",,##..Dr,,##..Dr,,##..Dr,,##..Dr\n"
              "\n"
              "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 \n"
              "0 1 2 3 4 5 6 7 8 9 a b c d e f \n")},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint16_t> cells;
        for (uint16_t column = 0; column < c.width; column++)
            cells.push_back(column % 4);
        FixtureLevel level = makeLevel(c.width, 1, "W", cells, std::vector<uint16_t>(c.width, 0));
        RunResult result = run(c.args, gameOf({level}));
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(fileIs(result, "PSCN1.L00", c.expected));
    }
}

TEST(XScale, SixteenColumnsOnHexMaps) {
    std::vector<uint16_t> cells(16, 0x1FF);
    FixtureLevel level = makeLevel(16, 1, "W", cells, std::vector<uint16_t>(16, 0));
    RunResult result = run({"/L0", "/T2"}, gameOf({level}));
    ASSERT_TRUE(exitedWith(result, 0));
    const std::string zeros =
        "    " "   0 " "   0 " "   0 " "   0 " "   0 " "   0 " "   0 " "   0 "
        "   0 " "   0 " "   0 " "   0 " "   0 " "   0 " "   0 " "   0 " "\n";
    const std::string units =
        "    " "   0 " "   1 " "   2 " "   3 " "   4 " "   5 " "   6 " "   7 "
        "   8 " "   9 " "   a " "   b " "   c " "   d " "   e " "   f " "\n";
    const std::string body =
        "00  " " 1ff " " 1ff " " 1ff " " 1ff " " 1ff " " 1ff " " 1ff " " 1ff "
        " 1ff " " 1ff " " 1ff " " 1ff " " 1ff " " 1ff " " 1ff " " 1ff " " 00\n";
    // 80 cell characters, a 22-character title: 29 blanks.
    EXPECT_TRUE(fileIs(result, "PSCN1L00.T2B",
                       crlf("\n" + std::string(29, ' ') + "W (Episode 1, Level 0)\n" +
                            "\n" + zeros + units + "\n" + body + "\n" + zeros + units)));
}

// Widths 255 and 256: two and three scale lines, the 256th column giving a
// line of zeros; the whole file is kept as a golden file.
TEST(XScale, WideMaps) {
    for (uint16_t width : {uint16_t{255}, uint16_t{256}}) {
        SCOPED_TRACE(width);
        std::vector<uint16_t> cells;
        for (uint16_t column = 0; column < width; column++)
            cells.push_back(column % 4);
        FixtureLevel level = makeLevel(width, 1, "W", cells, std::vector<uint16_t>(width, 0));
        RunResult result = run({"/L0"}, gameOf({level}));
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(fileIs(result, "PSCN1.L00",
                           goldenFile("listing", "width" + std::to_string(width) + ".L00")));
    }
}

// 4096 columns and more need four scale lines; with height 0 there is no body
// row, and the plane holds no cell.
TEST(XScale, FourLinesFromWidth4096) {
    for (uint16_t width : {uint16_t{4096}, uint16_t{65535}}) {
        SCOPED_TRACE(width);
        FixtureLevel level = makeLevel(width, 0, "W", {}, {});
        RunResult result = run({"/L0", "/Y-"}, gameOf({level}));
        ASSERT_TRUE(exitedWith(result, 0));
        std::string text = textOf(result, "PSCN1.L00");
        std::vector<std::string> lines;
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find("\r\n", start);
            ASSERT_NE(end, std::string::npos) << "the file ends inside a line";
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        // Empty line, title, empty line, 4 scale lines, empty line, no body
        // row, empty line, 4 scale lines.
        ASSERT_EQ(lines.size(), 13u);
        EXPECT_EQ(lines[0], "");
        EXPECT_EQ(lines[1], std::string(width == 4096 ? 2037 : 32756, ' ') + "W (Episode 1, Level 0)");
        EXPECT_EQ(lines[2], "");
        EXPECT_EQ(lines[7], "");
        EXPECT_EQ(lines[8], "");
        // Column 4095 is 0fff, column 4096 is 1000, column 65534 is fffe.
        for (size_t line = 0; line < 4; line++) {
            SCOPED_TRACE(line);
            const std::string& scale = lines[3 + line];
            EXPECT_EQ(scale, lines[9 + line]);
            ASSERT_EQ(scale.size(), width);
            EXPECT_EQ(scale[0], '0');
            EXPECT_EQ(scale[4095], line == 0 ? '0' : 'f');
            if (width > 4096) {
                EXPECT_EQ(scale[4096], line == 0 ? '1' : '0');
                EXPECT_EQ(scale[65534], line == 3 ? 'e' : 'f');
            }
        }
        if (width == 4096) {
            EXPECT_EQ(lines[3], std::string(4096, '0'));
        }
    }
}

// ---------------------------------------------------------------- file sets

struct NamingCase {
    const char* what;
    const char* mapType;
    std::string progress;
    std::vector<std::string> newFiles;
};

// Episode 3, level 10 of a six-episode game.
TEST(FileSet, NamesPerMapType) {
    FixtureGame game;
    game.episodes.resize(3);
    game.episodes[0].push_back(fillerLevel());
    game.episodes[2].resize(11, FixtureLevel{});
    for (int level = 0; level < 10; level++)
        game.episodes[2][static_cast<size_t>(level)].present = false;
    game.episodes[2][10] = filledLevel(1, 1, 2, 0, "Last");
    FileSet files = withConfig(gameFileSet(buildGameFiles(game, false), "BS6"), configText);

    const NamingCase cases[] = {
        {"map type 0", "/T0", " Filename = PSCN3.L10", {"PSCN3.L10", "PSCN3.LEG"}},
        {"map type 1",
         "/T1",
         "PSCN3L10.T1A, PSCN3L10.T1B, PSCN3L10.T1C",
         {"PSCN3.LEG", "PSCN3L10.T1A", "PSCN3L10.T1B", "PSCN3L10.T1C"}},
        {"map type 2",
         "/T2",
         "PSCN3L10.T2A, PSCN3L10.T2B, PSCN3L10.T2C",
         {"PSCN3L10.T2A", "PSCN3L10.T2B", "PSCN3L10.T2C"}},
        {"map type 3",
         "/T3",
         "PSCN3L10.T3A, PSCN3L10.T3B, PSCN3L10.T3C",
         {"PSCN3L10.T3A", "PSCN3L10.T3B", "PSCN3L10.T3C"}},
    };
    for (const NamingCase& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult result = run({"/G3", "/L10", c.mapType}, files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(sameText(result.stdoutText,
                             consoleHead("Episode number..........: 3",
                                         "Level number............: 10") +
                                 "Creating map for Episode 3, Level 10..." + c.progress + "\n"));
        EXPECT_EQ(newFileNames(result, files), c.newFiles);
        for (const std::string& name : c.newFiles) {
            if (name.find(".LEG") != std::string::npos)
                continue;
            EXPECT_EQ(titleLine(result, name), "Last (Episode 3, Level 10)") << name;
        }
    }
}

// An existing file of a map file's name is replaced whole, a longer one too.
TEST(FileSet, ReplacesAnExistingFile) {
    FileSet files = deckGame();
    files["PSCN1.L03"] = asBytes(std::string(5000, 'x'));
    RunResult result = run({"/L3"}, files);
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(fileIs(result, "PSCN1.L03", symbolicDeck(",#.D??", ".#EEKE", "..K,?#")));
}

// The MapOnly file of level 0 cannot be opened (a directory has its name):
// file A stays complete, no file C is written, level 1 is not tried, and the
// count table and the legend are still written.
TEST(FileSet, MapOnlyFileCannotBeOpened) {
    FixtureLevel second = makeLevel(2, 1, "Two", {0x003, 0x1FF}, {0x003, 0x000});
    RunRequest request;
    request.args = withEpisode({"/T1", "/L*", "/C"});
    request.files = gameOf({skipLevel(), second});
    request.directories = {"PSCN1L00.T1B"};
    RunResult result = runPlanscan(request);
    ASSERT_TRUE(exitedWith(result, 1));
    EXPECT_TRUE(sameText(result.stdoutText,
                         consoleHead("Episode number..........: 1",
                                     "Level numbers...........: 0 to 10") +
                             "Creating map for Episode 1, Level  0..."
                             "Error opening file: PSCN1L00.T1B\n"));
    EXPECT_EQ(newFileNames(result, request.files),
              (std::vector<std::string>{"PSCN1.COU", "PSCN1.LEG", "PSCN1L00.T1A"}));
    EXPECT_TRUE(fileIs(result, "PSCN1L00.T1A",
                       crlf("\n"
                            "Skip (Episode 1, Level 0)\n"
                            "\n"
                            "   0123\n"
                            "\n"
                            "00 .... 00\n"
                            "01 .E.. 01\n"
                            "02 ..E. 02\n"
                            "03 ..E. 03\n"
                            "\n"
                            "   0123\n")));
    EXPECT_TRUE(fileIs(result, "PSCN1.LEG", configLegend));
    // Both levels are counted, although level 1 got no map files.
    EXPECT_TRUE(fileIs(
        result, "PSCN1.COU",
        crlf("\n"
             "Blake Stone AOG:  Episode 1\n"
             "\n"
             "\n"
             "Map data\n"
             "\n" +
             countHeading +
             countRow("   2:     16", {"    16", "", "", "", "", "", "", "", "", "", ""}) +
             countRow("   3:      1", {"", "     1", "", "", "", "", "", "", "", "", ""}) +
             countRow(" 1ff:      1", {"", "     1", "", "", "", "", "", "", "", "", ""}) +
             "\n"
             "Object data\n"
             "\n" +
             countHeading +
             countRow("   0:      5", {"     4", "     1", "", "", "", "", "", "", "", "", ""}) +
             countRow("   2:      5", {"     5", "", "", "", "", "", "", "", "", "", ""}) +
             countRow("   3:      1", {"", "     1", "", "", "", "", "", "", "", "", ""}))));
}

struct WriteFailureCase {
    const char* what;
    std::vector<std::string> args;
    const char* fullFile;  // a symbolic link to /dev/full under this name
    std::vector<std::string> newFiles;
};

// A map file that cannot be written whole ends the run at once with status 1:
// the files before it stay, and neither the next file, the count table nor
// the legend is written.
TEST(FileSet, MapFileWriteFailureEndsTheRun) {
    const WriteFailureCase cases[] = {
        {"the single file of map type 0", {"/L3", "/C"}, "PSCN1.L03", {}},
        {"file B of map type 1", {"/L3", "/T1", "/C"}, "PSCN1L03.T1B", {"PSCN1L03.T1A"}},
        {"file C of map type 3",
         {"/L3", "/T3", "/C"},
         "PSCN1L03.T3C",
         {"PSCN1L03.T3A", "PSCN1L03.T3B"}},
        {"file A of map type 2 in a run of all levels",
         {"/L*", "/T2"},
         "PSCN1L03.T2A",
         {"PSCN1L00.T2A", "PSCN1L00.T2B", "PSCN1L00.T2C", "PSCN1L01.T2A", "PSCN1L01.T2B",
          "PSCN1L01.T2C", "PSCN1L02.T2A", "PSCN1L02.T2B", "PSCN1L02.T2C"}},
    };
    for (const WriteFailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        RunRequest request;
        request.args = withEpisode(c.args);
        request.files = deckGame();
        request.symlinks = {{c.fullFile, "/dev/full"}};
        RunResult result = runPlanscan(request);
        ASSERT_TRUE(exitedWith(result, 1));
        EXPECT_EQ(newFileNames(result, request.files), c.newFiles);
        const std::string& out = result.stdoutText;
        const std::string ending = "Creating map for Episode 1, Level  3...Error creating map file.\n";
        ASSERT_GE(out.size(), ending.size());
        EXPECT_EQ(visible(out.substr(out.size() - ending.size())), visible(ending));
    }
    // The file before the failing one is complete.
    RunRequest request;
    request.args = withEpisode({"/L3", "/T1"});
    request.files = deckGame();
    request.symlinks = {{"PSCN1L03.T1C", "/dev/full"}};
    RunResult result = runPlanscan(request);
    ASSERT_TRUE(exitedWith(result, 1));
    EXPECT_TRUE(sameText(result.stdoutText, deckConsole("Error creating map file.")));
    EXPECT_TRUE(fileIs(result, "PSCN1L03.T1A", symbolicDeck(",#.D??", ".#EEKE", "..K,?#")));
    EXPECT_TRUE(fileIs(result, "PSCN1L03.T1B", symbolicDeck(",#.D??", ".#.#.#", "..D,?#")));
}

}  // namespace
