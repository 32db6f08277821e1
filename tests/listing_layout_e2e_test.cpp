// The frame of every map file end to end: the title line and its centring,
// and the column scale for every width of map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deck_game.h"

namespace {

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
        {"the name ends at its first NUL", std::string("AB\0CD", 5), 1, "AB (Episode 1, Level 0)"},
        {"a raw line feed in the name is written as it stands", "Up\nDown", 1,
         "Up\nDown (Episode 1, Level 0)"},
        {"bytes above 0x7F are written as they stand", "Caf\xE9 \x80\xFF", 1,
         "Caf\xE9 \x80\xFF (Episode 1, Level 0)"},
        {"a CR in the name stays a lone CR", "A\rB", 1, "A\rB (Episode 1, Level 0)"},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureLevel level = filledLevel(c.width, 1, 0, 0, c.name);
        RunResult result = runWithEpisodeOne({"/L0", "/X-"}, gameOf({level, fillerLevel()}));
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_EQ(visible(titleLine(result, "PSCN1.L00")), visible(c.expectedTitle));
        // Nothing of the title reaches the body line that follows it.
        std::string expectedFile =
            "\r\n" + c.expectedTitle + "\r\n\r\n00 " + std::string(c.width, ',') + " 00\r\n";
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
        RunResult result = runWithEpisodeOne(c.args, files);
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
        RunResult result = runWithEpisodeOne(c.args, gameOf({level}));
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(fileIs(result, "PSCN1.L00", c.expected));
    }
}

TEST(XScale, SixteenColumnsOnHexMaps) {
    std::vector<uint16_t> cells(16, 0x1FF);
    FixtureLevel level = makeLevel(16, 1, "W", cells, std::vector<uint16_t>(16, 0));
    RunResult result = runWithEpisodeOne({"/L0", "/T2"}, gameOf({level}));
    ASSERT_TRUE(exitedWith(result, 0));
    // Cell by cell, as in the file.
    // clang-format off
    const std::string zeros =
        "    " "   0 " "   0 " "   0 " "   0 " "   0 " "   0 " "   0 " "   0 "
        "   0 " "   0 " "   0 " "   0 " "   0 " "   0 " "   0 " "   0 " "\n";
    const std::string units =
        "    " "   0 " "   1 " "   2 " "   3 " "   4 " "   5 " "   6 " "   7 "
        "   8 " "   9 " "   a " "   b " "   c " "   d " "   e " "   f " "\n";
    const std::string body =
        "00  " " 1ff " " 1ff " " 1ff " " 1ff " " 1ff " " 1ff " " 1ff " " 1ff "
        " 1ff " " 1ff " " 1ff " " 1ff " " 1ff " " 1ff " " 1ff " " 1ff " " 00\n";
    // clang-format on
    // 80 cell characters, a 22-character title: 29 blanks.
    EXPECT_TRUE(fileIs(result, "PSCN1L00.T2B",
                       crlf("\n" + std::string(29, ' ') + "W (Episode 1, Level 0)\n" + "\n" +
                            zeros + units + "\n" + body + "\n" + zeros + units)));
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
        RunResult result = runWithEpisodeOne({"/L0"}, gameOf({level}));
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
        RunResult result = runWithEpisodeOne({"/L0", "/Y-"}, gameOf({level}));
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
        EXPECT_EQ(lines[1],
                  std::string(width == 4096 ? 2037 : 32756, ' ') + "W (Episode 1, Level 0)");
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

}  // namespace
