// Hex dump map files end to end (map types 2 and 3): full dumps of both
// planes and partial dumps without walls, floors and trivial objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deck_game.h"

namespace {

// ---------------------------------------------------------------- map types 2 and 3

// The expected dumps are laid out cell by cell, as the rows of the files
// they stand for, so the formatter leaves them alone.
// clang-format off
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
// The map plane as stored, with zeros printed. Set against fullHexCombined it shows what the
// objects cover: row 01, column 0 holds 2 here but 1 there, because object 1 lies on it.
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
// The object plane as stored, 0 meaning no object. The combined dump takes this value where it is
// not zero and the map value otherwise: row 02, column 5 has object 0 over map value 1, so the
// combined file prints 1. A change to one cell here or in fullHexMapOnly may therefore need the
// same change in fullHexCombined.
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
    // Holds no expected text, because every case must produce the same three dumps.
    struct HexCase {
        const char* what;
        std::vector<std::string> args;
        bool carmack;
    };
    // Only the storage format and the options vary. The /O and /E settings change map type 3
    // files, so these cases guard against that filtering reaching the full dumps.
    const HexCase cases[] = {
        {"plain", {"/L3", "/T2"}, false},
        {"Carmack-compressed planes", {"/L3", "/T2"}, true},
        {"/O- /E-", {"/L3", "/T2", "/O-", "/E-"}, false},
        {"/O1", {"/L3", "/T2", "/O1"}, false},
        {"/2 does not widen hex cells", {"/L3", "/T2", "/2"}, false},
    };
    for (const HexCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Kept in a variable because newFileNames needs the input set to tell the files the run
        // made from those it was given.
        FileSet files = deckGame(c.carmack);
        RunResult result = runWithEpisodeOne(c.args, files);
        // A wrong exit status ends the whole test here, so the remaining cases do not run; the
        // EXPECT checks below let the loop go on.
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

// Each option is checked on a different file of the set. The cells keep their width of five
// characters, four for the value and one space, whichever scale is gone.
TEST(MapTypeTwo, WithoutScales) {
    // /Y- drops the row numbers on both sides. The column scale stays but loses its four leading
    // spaces, which otherwise make room for the left label.
    RunResult result = runWithEpisodeOne({"/L3", "/T2", "/Y-"}, deckGame());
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

    // /X- drops the column scale above and below together with the blank line next to each, so the
    // text ends right after the last row. The row labels stay.
    result = runWithEpisodeOne({"/L3", "/T2", "/X-"}, deckGame());
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(fileIs(result, "PSCN1L03.T2C",
                       crlf("\n"
                            "  Deck (Episode 1, Level 3)\n"
                            "\n"
                            "00  " "   0 " "   0 " "   0 " "   0 " "   0 " "   0 " " 00\n"
                            "01  " "   1 " "   1 " "   2 " "   2 " "   3 " " 1ff " " 01\n"
                            "02  " " 200 " "   2 " "   3 " "   1 " "ffff " "   0 " " 02\n")));
}

// Puts the rows of a partial dump between the title and the two column scales. The rows carry
// their own labels and plain line ends, as crlf is applied once to the whole text. It fits only
// runs with both scales on.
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
    // A value left out becomes five spaces, also at the end of a row, so the columns stay aligned.
    // In row 01 the map values 2 1 2 1 2 1ff keep only the three 2s. The object settings do not
    // touch this file, so the cases with scales share it.
    const std::string mapOnly = partialHexDeck(
        "00  " "     " "     " "   2 " "   3 " "   5 " " 201 " " 00\n"
        "01  " "   2 " "     " "   2 " "     " "   2 " "     " " 01\n"
        "02  " "   2 " "   2 " "   3 " "     " " 201 " "     " " 02\n");
    // A hidden object still claims its cell: the map value under it is not shown instead. Row 01,
    // column 1 has object 1 over wall 1 and stays blank, while the wall 1 in row 00, column 1 has
    // no object and is printed. The 2s of the map plane are floor and drop out; the 2s seen here
    // are objects.
    const std::string combinedTrivialHidden = partialHexDeck(
        "00  " "     " "   1 " "     " "   3 " "   5 " " 201 " " 00\n"
        "01  " "     " "     " "   2 " "   2 " "   3 " " 1ff " " 01\n"
        "02  " " 200 " "   2 " "   3 " "     " "ffff " "   1 " " 02\n");
    // Object 1 is the trivial one in this deck, so its three cells go blank along with the zeros.
    const std::string objectsTrivialHidden = partialHexDeck(
        "00  " "     " "     " "     " "     " "     " "     " " 00\n"
        "01  " "     " "     " "   2 " "   2 " "   3 " " 1ff " " 01\n"
        "02  " " 200 " "   2 " "   3 " "     " "ffff " "     " " 02\n");
    // Differs from combinedTrivialHidden only in the three cells of object 1, which are now
    // printed. Floors and zeros stay blank, since the object setting does not bring them back.
    const std::string combinedAll = partialHexDeck(
        "00  " "     " "   1 " "     " "   3 " "   5 " " 201 " " 00\n"
        "01  " "   1 " "   1 " "   2 " "   2 " "   3 " " 1ff " " 01\n"
        "02  " " 200 " "   2 " "   3 " "   1 " "ffff " "   1 " " 02\n");
    // Even with all objects shown, a 0 is left blank, unlike in the full dump of map type 2.
    const std::string objectsAll = partialHexDeck(
        "00  " "     " "     " "     " "     " "     " "     " " 00\n"
        "01  " "   1 " "   1 " "   2 " "   2 " "   3 " " 1ff " " 01\n"
        "02  " " 200 " "   2 " "   3 " "   1 " "ffff " "     " " 02\n");
    // The three texts of a case are given in the order combined, map only, objects, matching files
    // A, B and C. The last case spells its texts out because partialHexDeck always adds the
    // scales; its cells are those of the default case.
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
    // clang-format on
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh input set for each case, used both for the run and for finding the new files
        // afterwards.
        FileSet files = deckGame();
        RunResult result = runWithEpisodeOne(c.args, files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(
            sameText(result.stdoutText, deckConsole("PSCN1L03.T3A, PSCN1L03.T3B, PSCN1L03.T3C")));
        EXPECT_TRUE(fileIs(result, "PSCN1L03.T3A", c.combined));
        EXPECT_TRUE(fileIs(result, "PSCN1L03.T3B", c.mapOnly));
        EXPECT_TRUE(fileIs(result, "PSCN1L03.T3C", c.objects));
        // The exact list also shows that no legend is written for partial hex maps.
        EXPECT_EQ(newFileNames(result, files),
                  (std::vector<std::string>{"PSCN1L03.T3A", "PSCN1L03.T3B", "PSCN1L03.T3C"}));
    }
}

}  // namespace
