// Symbolic map files end to end (map types 0 and 1): what each cell shows
// under the object settings, the layout options, and object skip runs. The
// real program runs in a scratch directory on small games, and every file it
// leaves is compared byte for byte with texts written out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deck_game.h"

namespace {

// ---------------------------------------------------------------- map type 0

TEST(MapTypeZero, DeckFileWithDefaultSettings) {
    // The input set stays in a variable because newFileNames needs it again at the end, to tell
    // what the run wrote from what it was given.
    FileSet files = deckGame();
    RunResult result = runWithEpisodeOne({"/L3"}, files);
    // ASSERT ends the test here when the exit status is wrong, so the comparisons below do not
    // pile up failures about files that a failed run may not have written. In the table tests it
    // also ends the loop, and the cases after the failing one do not run.
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(sameText(result.stdoutText, deckConsole(" Filename = PSCN1.L03")));
    // The title has 25 characters and the map only 6 cells, so no centring blanks come before it.
    // The scale lines begin with three blanks, the width of a row label and the blank after it,
    // which puts digit 0 above the first cell.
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
    // The whole list is compared, so an unexpected extra file fails the test just as a missing one
    // does.
    EXPECT_EQ(newFileNames(result, files), (std::vector<std::string>{"PSCN1.L03", "PSCN1.LEG"}));
}

struct ObjectSettingCase {
    const char* what;
    std::vector<std::string> args;
    // Expected cells of body rows 1 and 2 only; row 0 is the same in every case and is filled in
    // where the file is compared.
    const char* row1;
    const char* row2;
};

// Row 0 holds no object. Row 1: trivial over floor and wall, enemies over
// floor and wall, a key, enemy 0x1FF. Row 2: 0x200 and the enemy it covers, a
// key over a door, trivial over zero, 0xFFFF and the wall it covers.
TEST(MapTypeZero, ObjectSettingsHideTheRightObjects) {
    // A hidden object uncovers the map cell under it. With /O- the key in row 1, column 4 gives
    // way to floor (K becomes .) and the key in row 2, column 2 to a door (K becomes D). /E- has
    // an effect only together with /O-, in either order. In row 2, columns 0, 1, 4 and 5 read the
    // same in every case, because the runs started by 0x200 and 0xFFFF hide the cells they cover
    // even under /O1.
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
        RunResult result = runWithEpisodeOne(c.args, deckGame());
        ASSERT_TRUE(exitedWith(result, 0));
        // Row 0 is a constant here: with no object in it, no object setting may change it.
        EXPECT_TRUE(fileIs(result, "PSCN1.L03", symbolicDeck(",#.D??", c.row1, c.row2)));
    }
}

TEST(MapTypeZero, LayoutOptions) {
    struct LayoutCase {
        const char* what;
        std::vector<std::string> args;
        std::string expected;
    };
    // The object settings stay at their default except in the /O1 case, so the cells are those of
    // the default map and only the frame and cell width differ. With /2 each scale digit is
    // followed by a blank, so a scale line ends in a blank that the expected text must keep. The
    // title is wider than the 12 characters of a doubled row too, and still gets no blanks.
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
        RunResult result = runWithEpisodeOne(c.args, deckGame());
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(fileIs(result, "PSCN1.L03", c.expected));
    }
}

// ---------------------------------------------------------------- map type 1

TEST(MapTypeOne, DeckSetPerObjectSetting) {
    // The MapOnly text serves every case in the default layout, since object settings do not reach
    // that view. The /O1 pair is shared as well: unlike map type 0, where /O- hides keys and
    // trivial objects, map type 1 shows them all under /O-, with or without /E-.
    const std::string mapOnly = symbolicDeck(",#.D??", ".#.#.#", "..D,?#");
    const std::string combinedAll = symbolicDeck(",#.D??", "ttEEKE", "..Kt?#");
    const std::string objectsAll = symbolicDeck("------", "ttEEKE", "  Kt  ");
    // The three texts of a case stand in the order of the files T1A, T1B and T1C. On the objects
    // view a dash is a cell with object value 0, while a blank is a hidden trivial object or a
    // cell covered by a run. Row 2 shows both under /O2: two run cells, K, a hidden trivial
    // object, two run cells.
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
        RunResult result = runWithEpisodeOne(c.args, files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(
            sameText(result.stdoutText, deckConsole("PSCN1L03.T1A, PSCN1L03.T1B, PSCN1L03.T1C")));
        EXPECT_TRUE(fileIs(result, "PSCN1L03.T1A", c.combined));
        EXPECT_TRUE(fileIs(result, "PSCN1L03.T1B", c.mapOnly));
        EXPECT_TRUE(fileIs(result, "PSCN1L03.T1C", c.objects));
        // The names are expected in byte order, where the dot of PSCN1.LEG comes before the L of
        // PSCN1L03. One legend file serves all three views.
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
    // Row 0 of the deck has object value 0 in all six cells, so it shows the difference: six
    // blanks when the trivial group is hidden, six dashes when it is shown.
    const ZeroCase cases[] = {
        {"/O2 leaves blanks", {"/L3", "/T1"}, symbolicDeck("      ", "  EEKE", "  K   ")},
        {"/O1 shows the group", {"/L3", "/T1", "/O1"}, symbolicDeck("------", "ttEEKE", "  Kt  ")},
    };
    for (const ZeroCase& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult result = runWithEpisodeOne(c.args, deckGame(false, trivialZeroConfigText));
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(fileIs(result, "PSCN1L03.T1C", c.objects));
        // The MapOnly view must come out the same in both cases, although the configuration now
        // puts value 0 in another group.
        EXPECT_TRUE(fileIs(result, "PSCN1L03.T1B", symbolicDeck(",#.D??", ".#.#.#", "..D,?#")));
    }
}

// ---------------------------------------------------------------- skip runs

std::string allLevelsConsole(const std::string& level0, const std::string& level1) {
    // The arguments are what follows the three dots on the lines of levels 0 and 1. For map type 0
    // that text begins with a blank, for map type 1 directly with the first file name, so the
    // caller supplies the blank.
    std::string console =
        consoleHead("Episode number..........: 1", "Level numbers...........: 0 to 10") +
        "Creating map for Episode 1, Level  0..." + level0 + "\n" +
        "Creating map for Episode 1, Level  1..." + level1 + "\n";
    // Level numbers are padded to two characters, hence the blank in front of 2 to 9. The games
    // used here hold levels 0 and 1 only; each remaining level of /L* reports its bad offset and
    // the run goes on to the next one, still ending with status 0.
    for (const char* level : {" 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", "10"})
        console +=
            std::string("Creating map for Episode 1, Level ") + level + "...Invalid file offset.\n";
    return console;
}

TEST(SkipRun, MapTypeZero) {
    // The second level is there to show that a run still open at the end of level 0 is dropped:
    // its first cell must read E, not the floor below it.
    FileSet files = gameOf({skipLevel(), nextLevel()});
    RunResult result = runWithEpisodeOne({"/L*"}, files);
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(sameText(result.stdoutText,
                         allLevelsConsole(" Filename = PSCN1.L00", " Filename = PSCN1.L01")));
    EXPECT_TRUE(fileIs(result, "PSCN1.L00", skipLevelMap));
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
    RunResult result = runWithEpisodeOne({"/L*", "/T1"}, gameOf({skipLevel(), nextLevel()}));
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(
        sameText(result.stdoutText, allLevelsConsole("PSCN1L00.T1A, PSCN1L00.T1B, PSCN1L00.T1C",
                                                     "PSCN1L01.T1A, PSCN1L01.T1B, PSCN1L01.T1C")));
    // Each frame holds the title, the empty lines and the upper scale, which the three views of a
    // level share. The body rows and the lower scale are added in each comparison.
    const std::string frame0 = "\nSkip (Episode 1, Level 0)\n\n   0123\n\n";
    const std::string frame1 = "\nNext (Episode 1, Level 1)\n\n   01\n\n";
    EXPECT_TRUE(
        fileIs(result, "PSCN1L00.T1A",
               crlf(frame0 + "00 .... 00\n01 .E.. 01\n02 ..E. 02\n03 ..E. 03\n\n   0123\n")));
    // Floor in every cell: neither the enemies nor the runs leave a trace on this view.
    EXPECT_TRUE(
        fileIs(result, "PSCN1L00.T1B",
               crlf(frame0 + "00 .... 00\n01 .... 01\n02 .... 02\n03 .... 03\n\n   0123\n")));
    // The dash in the very first cell is the check on file A's open run; had it carried over, that
    // cell would be blank. In row 2 the dash after the enemy shows that cells with value 0 are
    // drawn again once a run is over.
    EXPECT_TRUE(
        fileIs(result, "PSCN1L00.T1C",
               crlf(frame0 + "00 ---  00\n01  E   01\n02   E- 02\n03   E  03\n\n   0123\n")));
    EXPECT_TRUE(fileIs(result, "PSCN1L01.T1A", crlf(frame1 + "00 E. 00\n\n   01\n")));
    EXPECT_TRUE(fileIs(result, "PSCN1L01.T1B", crlf(frame1 + "00 .. 00\n\n   01\n")));
    // The dash after the enemy is an ordinary cell with value 0, so no run is active in this
    // level.
    EXPECT_TRUE(fileIs(result, "PSCN1L01.T1C", crlf(frame1 + "00 E- 00\n\n   01\n")));
}

}  // namespace
