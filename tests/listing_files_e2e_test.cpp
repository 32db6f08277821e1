// The map files of a run end to end: their names per map type, replacing
// an existing file, and a file that cannot be opened or written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deck_game.h"

namespace {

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
        RunResult result = runWithEpisodeOne({"/G3", "/L10", c.mapType}, files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(
            sameText(result.stdoutText,
                     consoleHead("Episode number..........: 3", "Level number............: 10") +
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
    RunResult result = runWithEpisodeOne({"/L3"}, files);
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
    RunResult result = runProgram(request);
    ASSERT_TRUE(exitedWith(result, 1));
    EXPECT_TRUE(sameText(result.stdoutText, consoleHead("Episode number..........: 1",
                                                        "Level numbers...........: 0 to 10") +
                                                "Creating map for Episode 1, Level  0..."
                                                "Error opening file: PSCN1L00.T1B\n"));
    EXPECT_EQ(newFileNames(result, request.files),
              (std::vector<std::string>{"PSCN1.COU", "PSCN1.LEG", "PSCN1L00.T1A"}));
    EXPECT_TRUE(fileIs(result, "PSCN1L00.T1A", skipLevelMap));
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
        RunResult result = runProgram(request);
        ASSERT_TRUE(exitedWith(result, 1));
        EXPECT_EQ(newFileNames(result, request.files), c.newFiles);
        const std::string& out = result.stdoutText;
        const std::string ending =
            "Creating map for Episode 1, Level  3...Error creating map file.\n";
        ASSERT_GE(out.size(), ending.size());
        EXPECT_EQ(visible(out.substr(out.size() - ending.size())), visible(ending));
    }
    // The file before the failing one is complete.
    RunRequest request;
    request.args = withEpisode({"/L3", "/T1"});
    request.files = deckGame();
    request.symlinks = {{"PSCN1L03.T1C", "/dev/full"}};
    RunResult result = runProgram(request);
    ASSERT_TRUE(exitedWith(result, 1));
    EXPECT_TRUE(sameText(result.stdoutText, deckConsole("Error creating map file.")));
    EXPECT_TRUE(fileIs(result, "PSCN1L03.T1A", symbolicDeck(",#.D??", ".#EEKE", "..K,?#")));
    EXPECT_TRUE(fileIs(result, "PSCN1L03.T1B", symbolicDeck(",#.D??", ".#.#.#", "..D,?#")));
}

}  // namespace
