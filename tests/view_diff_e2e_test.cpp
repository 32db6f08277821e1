// view_diff_e2e_test.cpp: planscan-view --diff as a separate process, on two
// game folders the tests write: what it prints, its status with and without
// --exit-code, and the usage errors; and the release every output names,
// from a table of known releases beside the configuration.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "diff.h"
#include "gamewriter.h"
#include "harness.h"
#include "pngdecode.h"
#include "releases.h"
#include "runner.h"
#include "shapedlevel.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Two steps up from this source file, tests/ and then the root that holds config/. The tests
// depend on the file staying directly in tests/; moved a folder deeper it would need one more
// parent_path(), as viewSourceDir in tests/support/viewgame.h has.
const fs::path sourceDir = fs::path(__FILE__).parent_path().parent_path();

// Reads the whole file as raw bytes, since binary mode keeps its line endings and stream buffer
// iterators skip no white space. A file that cannot be opened gives empty Bytes and no failure
// here, so a wrong sourceDir shows up only in the runs that use the configuration.
Bytes shippedConfig() {
    std::ifstream in(sourceDir / "config" / "PLANSCAN.CFG", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One episode of levels in folder, with the shipped configuration beside
// them; added to files.
void putGame(FileSet& files, const std::string& folder, const std::vector<FixtureLevel>& levels,
             bool carmack) {
    // The carmack flag also decides the name of the map data that the runs report: GAMEMAPS.BS1
    // when true, MAPTEMP.BS1 when false. The expected texts below depend on which one each folder
    // was given.
    for (const auto& [name, bytes] : oneEpisodeFiles(levels, carmack, "BS1"))
        files[folder + "/" + name] = bytes;
    // Each folder gets its own copy, because the two sides of a comparison are separate game
    // folders.
    files[folder + "/PLANSCAN.CFG"] = shippedConfig();
}

// Three plain levels: walls round floors of area 1, one Sector Patrol.
std::vector<FixtureLevel> plainLevels() {
    // Built anew on each call, so a test can change its copy and still call this again for the
    // untouched version.
    std::vector<FixtureLevel> levels;
    for (int l = 0; l < 3; l++) {
        // 0x6D is the floor value that a change is reported from: 109 in the JSON, "Floor (area
        // code 1)" in the text. The levels differ only in their names, Floor0 to Floor2.
        FixtureLevel level = filledLevel(64, 64, 0x6D, 0, "Floor" + std::to_string(l));
        // Planes are stored row by row, so i % 64 is the column and i / 64 the row; the four tests
        // pick the outermost cells.
        for (size_t i = 0; i < level.mapPlane.size(); i++)
            if (i % 64 == 0 || i % 64 == 63 || i / 64 == 0 || i / 64 == 63)
                level.mapPlane[i] = 0x01;
        // Column 5, row 5, well inside the walls. The tests that remove the patrol write 0 to this
        // same cell.
        level.objectPlane[5 * 64 + 5] = 0x6C;
        levels.push_back(level);
    }
    return levels;
}

// The run wrote no file: the folders hold what the test put there.
void expectNothingWritten(const RunResult& result, const FileSet& files) {
    // The count catches a file added by the run, the loop one that was changed or lost; neither
    // check alone would show all three. The checks do not stop the test, so each file that differs
    // is named.
    EXPECT_EQ(result.files.size(), files.size());
    for (const auto& [name, bytes] : files) {
        auto found = result.files.find(name);
        EXPECT_TRUE(found != result.files.end() && found->second == bytes) << name << " changed";
    }
}

// ---------------------------------------------------------------- --diff

TEST(ViewDiff, TheSameLevelsStoredEitherWayAreNoChange) {
    // Shaped levels from seeds 60 to 63 give the two ways of storing more varied planes to expand
    // than the plain levels would.
    std::vector<FixtureLevel> levels;
    for (int l = 0; l < 4; l++)
        levels.push_back(
            shapedLevel(60 + static_cast<uint64_t>(l), "Floor " + std::to_string(l), true).level);
    FileSet files;
    putGame(files, "old", levels, false);
    putGame(files, "new", levels, true);
    // The empty string stands for a run without the option. It is left out of the arguments below,
    // since passed on it would reach the program as an empty argument. Both runs must end with 0,
    // because --exit-code has no difference to report.
    for (const char* exitCode : {"", "--exit-code"}) {
        SCOPED_TRACE(exitCode);
        std::vector<std::string> args = {"--diff", "old", "new"};
        if (*exitCode != '\0')
            args.push_back(exitCode);
        RunResult result = runViewProgram(args, files);
        EXPECT_TRUE(exitedWith(result, 0));
        EXPECT_EQ(result.stderrText, "");
        // The two folders name different map data files and still compare as the same, so the
        // comparison is of the expanded planes and not of the stored bytes.
        EXPECT_EQ(result.stdoutText,
                  "Old: old (MAPTEMP.BS1), 4 levels: levels of no known release\n"
                  "New: new (GAMEMAPS.BS1), 4 levels: levels of no known release\n"
                  "\n"
                  "No level changed: 4 levels the same\n");
        expectNothingWritten(result, files);
    }
}

// Expects one text from both orders of arguments, with --exit-code changing nothing but the
// status, then reads the same comparison as JSON.
TEST(ViewDiff, StatusAndTextOfAChange) {
    std::vector<FixtureLevel> changed = plainLevels();
    // A cell's index is row * 64 + column, so this is column 20, row 10, the position the JSON
    // below must give.
    changed[1].mapPlane[10 * 64 + 20] = 0x0F;   // a vending machine
    changed[1].objectPlane[5 * 64 + 5] = 0;     // the patrol gone
    changed[2].objectPlane[7 * 64 + 7] = 0x90;  // a patrol for harder skills
    FileSet files;
    putGame(files, "old", plainLevels(), true);
    putGame(files, "new", changed, false);
    // Level 1 loses a patrol that counts at every skill, so its inventory needs one figure: 1 ->
    // none. The patrol added to level 2 counts at medium and hard only, so there the figures are
    // given by skill, 1, 1, 1 -> 1, 2, 2. Level 0 is untouched and appears only in the closing
    // count.
    const std::string text =
        "Old: old (GAMEMAPS.BS1), 3 levels: levels of no known release\n"
        "New: new (MAPTEMP.BS1), 3 levels: levels of no known release\n"
        "\n"
        "Episode 1, level 1 (Floor1): 1 map cell, 1 object cell\n"
        "  1 Floor (area code 1) -> Vending machine (wall)\n"
        "  objects removed: 1 x Sector Patrol\n"
        "  inventory:\n"
        "    Sector Patrol: 1 -> none\n"
        "\n"
        "Episode 1, level 2 (Floor2): 1 object cell\n"
        "  objects added: 1 x Sector Patrol (medium, hard)\n"
        "  inventory (easy, medium, hard):\n"
        "    Sector Patrol: 1, 1, 1 -> 1, 2, 2\n"
        "\n"
        "1 level unchanged\n";
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // The second case also puts an option between the two folders: old and new must still be taken
    // in the order they stand.
    const Case cases[] = {
        {{"--diff", "old", "new"}, 0},
        {{"--exit-code", "old", "--diff", "new"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        RunResult result = runViewProgram(c.args, files);
        EXPECT_TRUE(exitedWith(result, c.status));
        EXPECT_EQ(result.stderrText, "");
        EXPECT_EQ(result.stdoutText, text);
        expectNothingWritten(result, files);
    }
    RunResult result = runViewProgram({"--diff", "--json", "old", "new"}, files);
    EXPECT_TRUE(exitedWith(result, 0));
    json whole = json::parse(result.stdoutText);
    // The old folder was stored with carmack true, hence this name.
    EXPECT_EQ(whole["old"]["mapData"], "GAMEMAPS.BS1");
    EXPECT_TRUE(whole["differ"]);
    // Stops the test here if the count is wrong, so that the indexing below refers to levels that
    // are there. Unchanged levels are listed too, with the status "same".
    ASSERT_EQ(whole["levels"].size(), 3u);
    EXPECT_EQ(whole["levels"][0]["status"], "same");
    EXPECT_EQ(whole["levels"][1]["status"], "changed");
    // The values are decimal here: 109 is 0x6D, the floor, and 15 is 0x0F, written to the cell
    // above.
    EXPECT_EQ(whole["levels"][1]["cells"][0],
              json::parse(R"({"column": 20, "row": 10, "plane": "map", "old": 109, "new": 15,
                  "oldGroup": 32, "newGroup": 2, "renumbered": false})"));
    EXPECT_EQ(whole["levels"][2]["objects"]["added"], 1);
}

// -o: the page of both versions, beside the text; on standard output in
// its place. The browser tests look at the page itself.
TEST(ViewDiff, ThePageOfAComparison) {
    std::vector<FixtureLevel> changed = plainLevels();
    changed[1].mapPlane[10 * 64 + 20] = 0x0F;
    FileSet files;
    putGame(files, "old", plainLevels(), true);
    putGame(files, "new", changed, true);
    RunResult written = runViewProgram({"--diff", "-o", "diff.html", "old", "new"}, files);
    EXPECT_TRUE(exitedWith(written, 0));
    // The notice goes to standard error, which leaves standard output to the text comparison
    // alone.
    EXPECT_EQ(written.stderrText, "wrote diff.html: 3 levels\n");
    EXPECT_EQ(written.stdoutText.substr(0, 4), "Old:");
    // Checked before the lookup, because operator[] on a map would add an empty entry for a
    // missing page and the checks after it would mislead.
    ASSERT_EQ(written.files.count("diff.html"), 1u);
    const std::string page(written.files["diff.html"].begin(), written.files["diff.html"].end());
    EXPECT_EQ(page.substr(0, 15), "<!DOCTYPE html>");
    EXPECT_NE(page.find("<title>new against old</title>"), std::string::npos);
    // The mark starts with the column and row of the changed cell, 20 and 10.
    EXPECT_NE(page.find(R"("marks":[20,10,2])"), std::string::npos);
    EXPECT_EQ(page.find(R"("counts":null)"), std::string::npos) << "each level's numbers shown";
    RunResult onStdout = runViewProgram({"--diff", "-o", "-", "old", "new"}, files);
    EXPECT_TRUE(exitedWith(onStdout, 0));
    // The page must be the same byte for byte wherever it is written, and nothing may come before
    // or after it on standard output.
    EXPECT_EQ(onStdout.stdoutText, page);
    expectNothingWritten(onStdout, files);
}

// The damage must not hide the rest of the comparison: the text is still printed in full, while
// the message and the status 1 report the failure.
TEST(ViewDiff, ADamagedLevelIsShownAndFailsTheRun) {
    std::vector<FixtureLevel> damaged = plainLevels();
    damaged[2].rawMapBlock = Bytes{0x10, 0x00, 0xCD};  // promises 16 bytes, holds 1
    FileSet files;
    putGame(files, "old", plainLevels(), true);
    putGame(files, "new", damaged, true);
    for (const char* exitCode : {"", "--exit-code"}) {
        SCOPED_TRACE(exitCode);
        std::vector<std::string> args = {"--diff", "old", "new"};
        if (*exitCode != '\0')
            args.push_back(exitCode);
        RunResult result = runViewProgram(args, files);
        // The status is 1 with and without --exit-code, though the levels that could be compared
        // are the same: here it means a failure, not a difference.
        EXPECT_TRUE(exitedWith(result, 1));
        EXPECT_EQ(result.stderrText,
                  "planscan-view: new/GAMEMAPS.BS1: episode 1, level 2: its map plane is damaged: "
                  "the block cannot be read or expanded\n");
        // The damaged level is counted neither as changed nor as unchanged, so 2 of the 3 levels
        // remain for the last line.
        EXPECT_EQ(result.stdoutText,
                  "Old: old (GAMEMAPS.BS1), 3 levels: levels of no known release\n"
                  "New: new (GAMEMAPS.BS1), 3 levels: levels of no known release\n"
                  "\n"
                  "Episode 1, level 2 (Floor2): damaged in the new version, not compared\n"
                  "  new: its map plane is damaged: the block cannot be read or expanded\n"
                  "\n"
                  "2 levels unchanged\n");
    }
}

// Arguments that do not fit together end with status 2, a folder without a game with status 1. In
// each case standard output stays empty and no file is written, even where one of the two games
// could be read.
TEST(ViewDiff, UsageErrorsAndMissingGames) {
    FileSet files;
    putGame(files, "old", plainLevels(), true);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;  // the first line on standard error
    };
    // Only the folder "old" is made; "none" does not exist in the scratch directory. It is tried
    // on either side, so that both OLD and NEW are seen to be checked.
    const Case cases[] = {
        {{"--diff", "old"}, 2, "--diff compares two game folders, OLD and NEW, not 1"},
        {{"--diff", "old", "old", "old"},
         2,
         "--diff compares two game folders, OLD and NEW, not 3"},
        {{"--exit-code", "old"},
         2,
         "--exit-code tells whether the versions of --diff differ, which is not given"},
        {{"--diff", "--list", "old", "old"},
         2,
         "--diff writes its comparison as text (or with --json, --output and --png); --list, "
         "--check and --reach do not go with it"},
        {{"--diff", "--json", "-o", "-", "old", "old"},
         2,
         "--json and --output - both write to standard output; choose one"},
        {{"--diff", "old", "none"},
         1,
         "none: no game's map header here (looked for Blake Stone: Aliens of Gold: MAPHEAD.BS6, "
         "MAPHEAD.BS3 or MAPHEAD.BS1; Blake Stone: Planet Strike: MAPHEAD.VSI; Wolfenstein 3-D: "
         "MAPHEAD.WL6, MAPHEAD.WL3 or MAPHEAD.WL1; Spear of Destiny: MAPHEAD.SOD, MAPHEAD.SD2, "
         "MAPHEAD.SD3 or MAPHEAD.SDM)"},
        {{"--diff", "none", "old"},
         1,
         "none: no game's map header here (looked for Blake Stone: Aliens of Gold: MAPHEAD.BS6, "
         "MAPHEAD.BS3 or MAPHEAD.BS1; Blake Stone: Planet Strike: MAPHEAD.VSI; Wolfenstein 3-D: "
         "MAPHEAD.WL6, MAPHEAD.WL3 or MAPHEAD.WL1; Spear of Destiny: MAPHEAD.SOD, MAPHEAD.SD2, "
         "MAPHEAD.SD3 or MAPHEAD.SDM)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        RunResult result = runViewProgram(c.args, files);
        EXPECT_TRUE(exitedWith(result, c.status));
        // Only the first line is compared, so more may follow it. Without a line feed, find gives
        // npos and substr takes the whole text.
        EXPECT_EQ(result.stderrText.substr(0, result.stderrText.find('\n')),
                  "planscan-view: " + c.message);
        EXPECT_EQ(result.stdoutText, "");
        expectNothingWritten(result, files);
    }
}

// --png with --diff: an image of each level of the new version that is not
// the same, each pixel as the plain image of that level has it but in the
// changed cells, which are marked.
TEST(ViewDiff, ImagesMarkTheChangedCells) {
    std::vector<FixtureLevel> changed = plainLevels();
    changed[1].mapPlane[10 * 64 + 20] = 0x0F;   // changed
    changed[1].objectPlane[5 * 64 + 5] = 0;     // removed
    changed[2].objectPlane[7 * 64 + 7] = 0x90;  // added
    changed.push_back(plainLevels()[0]);        // a level of its own
    FileSet files;
    putGame(files, "old", plainLevels(), true);
    putGame(files, "new", changed, true);
    // The images to compare with: the new version drawn without --diff. The cell size must be the
    // same in both runs, or the pixels would not correspond.
    RunResult plain = runViewProgram({"--png", "plain", "--cell-size", "12", "new"}, files);
    ASSERT_TRUE(exitedWith(plain, 0));
    RunResult result =
        runViewProgram({"--diff", "--png", "marked", "--cell-size", "12", "old", "new"}, files);
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_EQ(result.stderrText, "wrote 3 images in marked/\n");
    // The files come from a std::map, so the names are collected in byte order and can be compared
    // without sorting. Level 0 is the same in both versions and must have no image.
    std::vector<std::string> images;
    for (const auto& [name, bytes] : result.files)
        if (name.rfind("marked/", 0) == 0)
            images.push_back(name);
    EXPECT_EQ(images, (std::vector<std::string>{"marked/e1l01.png", "marked/e1l02.png",
                                                "marked/e1l03.png"}));
    struct Mark {
        const char* image;
        int column;
        int row;
        uint32_t colour;
    };
    // Columns and rows are in cells, not pixels. e1l03.png, the level that only the new version
    // has, gets no mark.
    const Mark marks[] = {
        {"e1l01.png", 20, 10, changedMarkColour},
        {"e1l01.png", 5, 5, removedMarkColour},
        {"e1l02.png", 7, 7, addedMarkColour},
    };
    const int s = 12;
    const int top = 15;  // one line of title at 12 pixels a cell
    for (const char* name : {"e1l01.png", "e1l02.png", "e1l03.png"}) {
        SCOPED_TRACE(name);
        Decoded image = decodedPngBytes(asText(result.files["marked/" + std::string(name)]));
        Decoded expected = decodedPngBytes(asText(plain.files["plain/" + std::string(name)]));
        // The sizes must agree before the loops, which read both images at the same coordinates.
        ASSERT_EQ(image.width, expected.width);
        ASSERT_EQ(image.height, expected.height);
        int differing = 0;
        for (int y = 0; y < image.height; y++)
            for (int x = 0; x < image.width; x++) {
                if (image.at(x, y) == expected.at(x, y))
                    continue;
                bool inMark = false;
                // The test y >= top is needed because integer division rounds toward zero: a title
                // pixel at y = 14 gives (14 - 15) / 12 = 0 and would pass for row 0.
                for (const Mark& mark : marks)
                    inMark = inMark || (name == std::string(mark.image) && x / s == mark.column &&
                                        (y - top) / s == mark.row && y >= top);
                EXPECT_TRUE(inMark) << "pixel " << x << ", " << y << " differs";
                differing++;
            }
        for (const Mark& mark : marks) {
            if (name != std::string(mark.image))
                continue;
            // The top left pixel of the marked cell: for column 20, row 10 that is x = 20 * 12 =
            // 240 and y = 15 + 10 * 12 = 135.
            int x = mark.column * s;
            int y = top + mark.row * s;
            EXPECT_EQ(image.at(x, y), mark.colour);                  // the outline
            EXPECT_EQ(image.at(x + s - 1, y + s / 2), mark.colour);  // its right side
            // The middle of the cell has the mark's colour only where a cross is drawn. For a
            // changed or added cell it must not, so that the outline leaves the contents visible.
            EXPECT_EQ(image.at(x + s / 2, y + s / 2) == mark.colour,
                      mark.colour == removedMarkColour);  // the cross of a removed object
        }
        // The level of its own must equal its plain image in every pixel, and the other two must
        // differ somewhere.
        EXPECT_EQ(differing == 0, name == std::string("e1l03.png"));
    }
}

// ---------------------------------------------------------------- known releases

// The table line of a level, as a known release would list it.
std::string releaseLine(const std::string& release, int level, const FixtureLevel& fixture,
                        const std::string& game = "Test game") {
    // Eight fields apart by tabs. Width and height are written as 64, so this suits only 64 x 64
    // levels such as those of plainLevels(). Each plane has its own hash, so a change to one cell
    // of either stops the level from matching.
    return game + "\t" + release + "\t" + std::to_string(level) + "\t" + fixture.name +
           "\t64\t64\t" + planeSha256(fixture.mapPlane) + "\t" + planeSha256(fixture.objectPlane) +
           "\n";
}

// Follows one table through the list, the JSON, the page, the comparison and the page's title, and
// ends with a table that has a malformed line.
TEST(ViewReleases, EveryOutputNamesTheReleaseOfTheLevels) {
    std::vector<FixtureLevel> levels = plainLevels();
    // A comment line that ends in CR LF, followed by level lines that end in LF alone: the table
    // must be read with either ending.
    std::string table = "# levels of the tests\r\n";
    for (int l = 0; l < 3; l++)
        table += releaseLine("1.0", l, levels[static_cast<size_t>(l)]);
    std::vector<FixtureLevel> modified = levels;
    // Cell 70 is column 6 of row 1, just inside the wall. This one cell makes level 1 differ from
    // its table line, while levels 0 and 2 still match.
    modified[1].mapPlane[70] = 0x0F;
    FileSet files;
    putGame(files, "game", levels, true);
    putGame(files, "mod", modified, false);
    files["game/known-releases.tsv"] = asBytes(table);
    files["mod/known-releases.tsv"] = asBytes(table);
    const std::string release = "The levels of Test game 1.0";

    RunResult list = runViewProgram({"--list", "game"}, files);
    EXPECT_TRUE(exitedWith(list, 0));
    // The line after those naming the game, the configuration and colours.
    const std::string& listed = list.stdoutText;
    // The inner find gives the end of the first line and the outer one the end of the second, so
    // third is where the third line starts.
    const size_t third = listed.find('\n', listed.find('\n') + 1) + 1;
    EXPECT_EQ(listed.substr(third, listed.find('\n', third) - third), release);

    RunResult data = runViewProgram({"--json", "game"}, files);
    EXPECT_TRUE(exitedWith(data, 0));
    EXPECT_EQ(json::parse(data.stdoutText)["release"], release);

    RunResult page = runViewProgram({"-o", "-", "game"}, files);
    EXPECT_TRUE(exitedWith(page, 0));
    EXPECT_NE(page.stdoutText.find("\"release\":\"" + release + "\""), std::string::npos);

    RunResult diff = runViewProgram({"--diff", "game", "mod"}, files);
    EXPECT_TRUE(exitedWith(diff, 0));
    EXPECT_EQ(diff.stderrText, "");
    // Only the two heading lines are compared, up to the first blank line; the changes after them
    // are left to the tests of --diff.
    EXPECT_EQ(diff.stdoutText.substr(0, diff.stdoutText.find("\n\n")),
              "Old: game (GAMEMAPS.BS1), 3 levels: the levels of Test game 1.0\n"
              "New: mod (MAPTEMP.BS1), 3 levels: the levels of Test game 1.0 except level 1 "
              "(Floor1)");

    // The default title names the release the levels are, as they are: the
    // game's name and the release's words when the release is of the game
    // read, the release alone when it names another; a modified game has
    // the game's name alone.
    std::string aogTable;
    // The same levels listed under the name of the game that the folder's files are read as, so
    // that the title can be seen to join the game's name and the release's words.
    for (int l = 0; l < 3; l++)
        aogTable += releaseLine("shareware 9.9", l, levels[static_cast<size_t>(l)],
                                "Blake Stone: Aliens of Gold");
    struct TitleCase {
        const char* folder;
        std::string table;
        std::string title;
    };
    const TitleCase titleCases[] = {
        {"game", table, "Test game 1.0 (game)"},
        {"game", aogTable, "Blake Stone: Aliens of Gold, shareware 9.9 (game)"},
        {"mod", aogTable, "Blake Stone: Aliens of Gold (mod)"},
    };
    for (const TitleCase& c : titleCases) {
        SCOPED_TRACE(c.title);
        // A copy, so that the table put in for one case does not stay for the next.
        FileSet titled = files;
        titled[std::string(c.folder) + "/known-releases.tsv"] = asBytes(c.table);
        RunResult shown = runViewProgram({"-o", "-", c.folder}, titled);
        EXPECT_TRUE(exitedWith(shown, 0));
        EXPECT_NE(shown.stdoutText.find("<title>" + c.title + "</title>"), std::string::npos);
    }

    // A line not of the form: a warning; the lines before it still count.
    files["game/known-releases.tsv"] = asBytes(table + "Test game\t1.0\t3\n");
    RunResult warned = runViewProgram({"--list", "game"}, files);
    EXPECT_TRUE(exitedWith(warned, 0));
    EXPECT_EQ(warned.stderrText,
              "planscan-view: game/known-releases.tsv, line 5: not a level of a release (eight "
              "fields apart by tabs: game, release, slot, name, width, height, two SHA-256); it "
              "and the lines after it are ignored\n");
    // The three good lines before the bad one are enough to name the release, so the list is the
    // same as with the whole table, and the status stays 0.
    EXPECT_EQ(warned.stdoutText, list.stdoutText);
    // --check names no release and matches none, but still warns of the table.
    RunResult checked = runViewProgram({"--check", "game"}, files);
    EXPECT_EQ(checked.stderrText, warned.stderrText);
}

}  // namespace
