// view_options_test.cpp: planscan-view's command line, read into options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view.h"

namespace {

// ---------------------------------------------------------------- command line

TEST(ViewOptionsTest, AcceptedForms) {
    // Each row gives the arguments without a program name, then the value expected in every field
    // compared below, so a row also pins the defaults of the options it leaves out: no arguments
    // at all must give folder ".", episode 0 and cell size 8.
    struct Case {
        std::vector<std::string> args;
        std::string folder;
        std::string config;
        int episode;
        std::string output;
        std::string png;
        int cellSize;
        bool list;
        bool json;
    };
    // A value may follow its option as the next argument, after "=" or, for a short option,
    // directly: "-e3" gives episode 3. After "--" a leading dash no longer marks an option, so
    // "-odd-folder" is the folder, while a lone "-" after -o is taken as its value.
    const Case cases[] = {
        {{}, ".", "", 0, "", "", 8, false, false},
        {{"game"}, "game", "", 0, "", "", 8, false, false},
        {{"--config", "my.cfg", "-e", "2", "game"}, "game", "my.cfg", 2, "", "", 8, false, false},
        {{"--config=my.cfg", "--episode=6"}, ".", "my.cfg", 6, "", "", 8, false, false},
        {{"-cmy.cfg", "-e3", "-o", "out.html"}, ".", "my.cfg", 3, "out.html", "", 8, false, false},
        {{"--png", "images", "--cell-size", "16", "--legend"},
         ".",
         "",
         0,
         "",
         "images",
         16,
         false,
         false},
        {{"-p", "images", "--cell-size=1"}, ".", "", 0, "", "images", 1, false, false},
        {{"-l"}, ".", "", 0, "", "", 8, true, false},
        {{"--json", "-e", "1"}, ".", "", 1, "", "", 8, false, true},
        {{"--", "-odd-folder"}, "-odd-folder", "", 0, "", "", 8, false, false},
        {{"-o", "-", "-e1"}, ".", "", 1, "-", "", 8, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // Fresh for each row, so nothing parsed from an earlier row can stand in for a default.
        ViewOptions options;
        std::string error;
        // A refused row ends the whole test here, since the fields compared below mean nothing
        // after a failed parse.
        ASSERT_TRUE(parseViewOptions(c.args, options, error)) << error;
        EXPECT_EQ(options.gameFolder, c.folder);
        EXPECT_EQ(options.configPath, c.config);
        EXPECT_EQ(options.episode, c.episode);
        EXPECT_EQ(options.outputPath, c.output);
        EXPECT_EQ(options.pngFolder, c.png);
        EXPECT_EQ(options.cellSize, c.cellSize);
        EXPECT_EQ(options.list, c.list);
        EXPECT_EQ(options.json, c.json);
    }
}

// The options of titles, strips and the closing line.
TEST(ViewOptionsTest, TitlesStripsAndQuiet) {
    ViewOptions options;
    std::string error;
    // The starting values must be the opposite of those expected below, or the checks could pass
    // without the parser setting anything.
    ASSERT_FALSE(options.rulers || options.quiet || !options.imageTitles || !options.title.empty());
    // In "-qt" the q takes no value and the t takes the next argument whole, spaces included.
    // --png is given because --rulers and --no-title are refused without it.
    ASSERT_TRUE(parseViewOptions({"--png", "d", "--rulers", "--no-title", "-qt", "Aliens of Gold"},
                                 options, error))
        << error;
    EXPECT_TRUE(options.rulers);
    EXPECT_FALSE(options.imageTitles);
    EXPECT_TRUE(options.quiet);
    EXPECT_EQ(options.title, "Aliens of Gold");
    ViewOptions equals;
    ASSERT_TRUE(parseViewOptions({"--title=A, B (c)", "--quiet"}, equals, error)) << error;
    EXPECT_EQ(equals.title, "A, B (c)");
    EXPECT_TRUE(equals.quiet);
}

TEST(ViewOptionsTest, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        std::string says;  // part of the message
    };
    // Episodes 0 and 7 lie just outside the range 1 to 6, and "2x" shows that a number with
    // trailing text is refused. Cell size 65 comes with --png, so that the range is what the
    // message names.
    const Case cases[] = {
        {{"--colour"}, "unknown option '--colour'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--episode"}, "needs a value"},
        {{"-e"}, "needs a value"},
        {{"--episode", "0"}, "1 to 6"},
        {{"--episode", "7"}, "1 to 6"},
        {{"--episode", "2x"}, "1 to 6"},
        {{"--cell-size", "65", "--png", "d"}, "1 to 64"},
        {{"--list=yes"}, "takes no value"},
        {{"--config="}, "not empty"},
        {{"one", "two"}, "one game folder at most"},
        {{"--list", "--json"}, "choose one"},
        {{"--json", "-o", "-"}, "choose one"},
        {{"--legend"}, "--png"},
        {{"--rulers"}, "--png"},
        {{"--no-title", "-o", "x.html"}, "--png"},
        {{"--title="}, "not empty"},
        {{"--quiet=yes"}, "takes no value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        ViewOptions options;
        std::string error;
        EXPECT_FALSE(parseViewOptions(c.args, options, error));
        // Only a part of the message is matched, so its wording may change around that part; an
        // empty message fails.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
