// demo_e2e_test.cpp: the demo episode, end to end. The game files are built
// from the drawings in demo/ by the same code as the demo builder, the real
// program runs on them with the shipped configuration, and everything it
// writes is compared byte for byte with the golden files in
// tests/data/demo/<run>/ (console.txt holds the console). So neither the
// demo, nor the configuration, nor the program can change what a user sees
// first without this test saying so.
// The excerpts of the demo's console and files that README.md shows are
// checked line for line against runs of the program as well.
//
// After a deliberate change, run the test with PLANSCAN_UPDATE_GOLDEN=1 to
// write the golden files anew, then read them before committing them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../demo/demolevels.h"
#include "gamewriter.h"
#include "runner.h"

namespace fs = std::filesystem;

namespace {

const fs::path sourceDir = fs::path(__FILE__).parent_path().parent_path();
const fs::path goldenRoot = sourceDir / "tests" / "data" / "demo";
const char* const consoleName = "console.txt";

Bytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool updatingGolden() {
    const char* flag = std::getenv("PLANSCAN_UPDATE_GOLDEN");
    return flag != nullptr && *flag != '\0';
}

// The demo game with the shipped configuration beside it, as run-demo lays
// them out (GAMEMAPS), or with its planes stored by RLEW alone (MAPTEMP).
FileSet demoFiles(bool carmack) {
    FixtureGame game;
    std::string error;
    EXPECT_TRUE(loadDemoEpisode(sourceDir / "demo", game, error)) << error;
    FileSet files = gameFileSet(buildGameFiles(game, carmack), "BS3");
    files["PLANSCAN.CFG"] = readBytes(sourceDir / "config" / "PLANSCAN.CFG");
    EXPECT_FALSE(files["PLANSCAN.CFG"].empty());
    return files;
}

// What one golden run left: its new files and its console.
FileSet goldenOutcomeOf(const RunResult& result, const FileSet& given) {
    FileSet outcome;
    for (const std::string& name : newFileNames(result, given))
        outcome[name] = result.files.at(name);
    outcome[consoleName] = asBytes(result.stdoutText);
    return outcome;
}

void writeGolden(const fs::path& folder, const FileSet& outcome) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [name, bytes] : outcome)
        ASSERT_EQ(writeFileBytes((folder / name).string(), bytes), 0) << folder / name;
}

void expectGolden(const fs::path& folder, const FileSet& outcome) {
    std::set<std::string> expected;
    for (const auto& entry : fs::directory_iterator(folder))
        expected.insert(entry.path().filename().string());
    std::set<std::string> actual;
    for (const auto& entry : outcome)
        actual.insert(entry.first);
    EXPECT_EQ(actual, expected) << "the files the run wrote";
    for (const auto& [name, bytes] : outcome) {
        if (expected.count(name)) {
            EXPECT_TRUE(sameText(bytes, asText(readBytes(folder / name)))) << folder / name;
        }
    }
}

struct GoldenRun {
    const char* folder;  // under tests/data/demo
    std::vector<std::string> args;
};

// The first is the run of the build target run-demo: all levels as
// symbolic maps of map type 1, with the count table and the legend.
const GoldenRun goldenRuns[] = {
    {"symbolic", {"/G1", "/L*", "/T1", "/C"}},    {"type0-two-char", {"/G1", "/L*", "/T0", "/2"}},
    {"type0-all-objects", {"/G1", "/L1", "/O1"}}, {"type0-enemies-only", {"/G1", "/L2", "/O-"}},
    {"full-hex", {"/G1", "/L0", "/T2"}},          {"partial-hex", {"/G1", "/L0", "/T3"}},
};

// Names the run in test listings by its folder.
void PrintTo(const GoldenRun& run, std::ostream* out) {
    *out << run.folder;
}

class DemoRun : public testing::TestWithParam<GoldenRun> {};

TEST_P(DemoRun, WritesTheGoldenFiles) {
    const GoldenRun& run = GetParam();
    FileSet given = demoFiles(true);
    RunResult result = runProgram(run.args, "", given);
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_EQ(result.stderrText, "");
    FileSet outcome = goldenOutcomeOf(result, given);
    fs::path folder = goldenRoot / run.folder;
    if (updatingGolden()) {
        writeGolden(folder, outcome);
        std::printf("wrote %s\n", folder.string().c_str());
        return;
    }
    ASSERT_TRUE(fs::is_directory(folder)) << folder << " is missing";
    expectGolden(folder, outcome);
}

std::string runName(const testing::TestParamInfo<GoldenRun>& run) {
    std::string name = run.param.folder;
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoRun, testing::ValuesIn(goldenRuns), runName);

// The two kinds of data file hold the same episode, so they must list alike:
// the Carmack expander and the RLEW expander meet on every plane of the demo.
TEST(DemoGame, MaptempAndGamemapsListAlike) {
    const std::vector<std::string> args = {"/G1", "/L*", "/T2", "/C"};
    FileSet carmack = demoFiles(true);
    FileSet rlewOnly = demoFiles(false);
    ASSERT_EQ(carmack.count("GAMEMAPS.BS3"), 1u);
    ASSERT_EQ(rlewOnly.count("MAPTEMP.BS3"), 1u);
    RunResult fromCarmack = runProgram(args, "", carmack);
    RunResult fromRlew = runProgram(args, "", rlewOnly);
    ASSERT_TRUE(exitedWith(fromCarmack, 0));
    ASSERT_TRUE(exitedWith(fromRlew, 0));
    EXPECT_EQ(fromCarmack.stdoutText, fromRlew.stdoutText);
    FileSet listedCarmack = goldenOutcomeOf(fromCarmack, carmack);
    FileSet listedRlew = goldenOutcomeOf(fromRlew, rlewOnly);
    EXPECT_EQ(listedCarmack.size(), 35u);  // 11 levels of 3 files, count table, console
    EXPECT_TRUE(listedCarmack == listedRlew);
}

// The demo should show what the game's maps hold, not only walls and
// floors: the drawings must reach the groups a reader looks for.
TEST(DemoGame, DrawingsUseTheGameValues) {
    FixtureGame game;
    std::string error;
    ASSERT_TRUE(loadDemoEpisode(sourceDir / "demo", game, error)) << error;
    // Episode 1 of eleven levels and an extra level in its first extra
    // slot, then two short episodes.
    ASSERT_EQ(game.episodes.size(), 3u);
    const std::vector<FixtureLevel>& levels = game.episodes[0];
    ASSERT_EQ(levels.size(), 12u);
    EXPECT_TRUE(levels[11].present);
    std::set<uint16_t> mapValues;
    std::set<uint16_t> objectValues;
    int presentCount = 0;
    bool fullSize = false;
    for (const FixtureLevel& level : levels) {
        if (!level.present)
            continue;
        presentCount += &level - levels.data() < demoLevelLimit;
        fullSize = fullSize || (level.width == 64 && level.height == 64);
        mapValues.insert(level.mapPlane.begin(), level.mapPlane.end());
        objectValues.insert(level.objectPlane.begin(), level.objectPlane.end());
    }
    EXPECT_EQ(presentCount, demoLevelLimit);
    EXPECT_TRUE(fullSize) << "one level the size of the game's own";
    // Map: walls, doors of several kinds, an elevator, floors with area
    // codes, hidden floors, ambush spots, exit and win tiles, no tile.
    for (int value : {0x000, 0x001, 0x015, 0x01E, 0x020, 0x02D, 0x05A, 0x05B, 0x05E, 0x05F,
                      0x061, 0x064, 0x066, 0x069, 0x06A, 0x06C, 0x06D, 0x06E, 0x09D, 0x09E})
        EXPECT_EQ(mapValues.count(static_cast<uint16_t>(value)), 1u)
            << "map value 0x" << std::hex << value;
    auto hiddenFloor = mapValues.lower_bound(0xA3);
    EXPECT_TRUE(hiddenFloor != mapValues.end() && *hiddenFloor <= 0xCE) << "a hidden floor";
    // Objects: a player start, enemies at several skills, cards, weapons,
    // health, treasure, a push wall, a path arrow, and words beyond 0x1FF.
    for (int value : {0x013, 0x037, 0x03B, 0x032, 0x034, 0x056, 0x062, 0x05A, 0x06F, 0x093, 0x0FF,
                      0x1F8, 0x0E8, 0x07C, 0x230, 0xFB00})
        EXPECT_EQ(objectValues.count(static_cast<uint16_t>(value)), 1u)
            << "object value 0x" << std::hex << value;
}

// The groups of one plane of the shipped configuration, and the group each
// value 000 to 1FF of that plane belongs to (000 when no line names it).
struct ConfigPlane {
    std::set<int> groups;
    std::vector<int> groupOf = std::vector<int>(0x200, 0);
};

// Reads the group and value lines of config/PLANSCAN.CFG by their fixed
// columns; index 0 is the map plane, 1 the object plane.
std::vector<ConfigPlane> shippedConfigPlanes() {
    std::vector<ConfigPlane> planes(2);
    std::ifstream in(sourceDir / "config" / "PLANSCAN.CFG");
    std::string line;
    ConfigPlane* plane = nullptr;
    bool groupLines = false;
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos || line[start] == '*')
            continue;
        line = line.substr(start);
        if (line[0] == '[') {
            plane = &planes[line.rfind("[MAP", 0) == 0 ? 0 : 1];
            groupLines = line.find("GROUPS") != std::string::npos;
            continue;
        }
        if (plane == nullptr || line.size() < 7)
            continue;
        if (groupLines)
            plane->groups.insert(std::stoi(line.substr(0, 3)));
        else
            plane->groupOf.at(static_cast<size_t>(std::stoi(line.substr(0, 3), nullptr, 16))) =
                std::stoi(line.substr(4, 3));
    }
    return planes;
}

// The demo is where a newcomer first sees what the configuration draws, so
// between them its levels show every group but the "unknown value" group
// 000 of each plane: a group added to the configuration needs a place in a
// drawing.
TEST(DemoGame, DrawingsShowEveryGroupOfTheShippedConfiguration) {
    std::vector<ConfigPlane> planes = shippedConfigPlanes();
    ASSERT_GT(planes[0].groups.size(), 20u);
    ASSERT_GT(planes[1].groups.size(), 50u);
    FixtureGame game;
    std::string error;
    ASSERT_TRUE(loadDemoEpisode(sourceDir / "demo", game, error)) << error;
    std::vector<std::set<int>> shown(2);
    for (const FixtureLevel& level : game.episodes.at(0)) {
        for (size_t plane = 0; plane < 2; plane++) {
            for (uint16_t value : plane == 0 ? level.mapPlane : level.objectPlane) {
                if (value < 0x200)
                    shown[plane].insert(planes[plane].groupOf[value]);
            }
        }
    }
    for (size_t plane = 0; plane < 2; plane++) {
        for (int group : planes[plane].groups) {
            if (group == 0)
                continue;
            EXPECT_EQ(shown[plane].count(group), 1u)
                << (plane == 0 ? "map" : "object") << " group " << group << " is in no level";
        }
    }
}

// Every level reads as a floor of the game: named, one place to start, and
// an elevator (a panel and an elevator door) to leave by.
TEST(DemoGame, EveryLevelHasAStartAndAnElevator) {
    FixtureGame game;
    std::string error;
    ASSERT_TRUE(loadDemoEpisode(sourceDir / "demo", game, error)) << error;
    for (size_t episode = 0; episode < game.episodes.size(); episode++)
        for (size_t number = 0; number < game.episodes[episode].size(); number++) {
            const FixtureLevel& level = game.episodes[episode][number];
            SCOPED_TRACE("episode " + std::to_string(episode + 1) + ", level " +
                         std::to_string(number) + " " + level.name);
            // Episode 1 has every level 0 to 10; the others start at 0.
            if (!level.present && number >= (episode == 0 ? 11u : 1u))
                continue;
            ASSERT_TRUE(level.present);
            EXPECT_FALSE(level.name.empty());
            int starts = 0;
            for (uint16_t value : level.objectPlane)
                starts += value >= 0x13 && value <= 0x16;
            EXPECT_EQ(starts, 1);
            bool panel = false;
            bool elevatorDoor = false;
            for (uint16_t value : level.mapPlane) {
                panel = panel || value == 0x15 || value == 0x1B;
                elevatorDoor = elevatorDoor || value == 0x5E || value == 0x5F;
            }
            EXPECT_TRUE(panel && elevatorDoor);
        }
}

// ---------------------------------------------------------------- the README

// A listing excerpt that README.md shows: a fenced block right after a marker
// line "<!-- demo: planscan <arguments>, <file>[, left part] -->", where
// <file> is a file the run writes or "console" for its console.
struct ReadmeExcerpt {
    size_t markerLine = 0;  // from 1
    std::string args;
    std::string source;
    bool leftPart = false;  // the block shows the left part of wider lines
    std::vector<std::string> lines;
};

// Trailing blanks are invisible and editors drop them, so neither side keeps
// them; line ends become "\n".
std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t end = line.find_last_not_of(" \r");
        lines.push_back(end == std::string::npos ? "" : line.substr(0, end + 1));
    }
    return lines;
}

std::vector<ReadmeExcerpt> readmeExcerpts() {
    std::ifstream in(sourceDir / "README.md", std::ios::binary);
    std::ostringstream whole;
    whole << in.rdbuf();
    const std::vector<std::string> lines = textLines(whole.str());
    const std::regex marker(R"(<!-- demo: planscan ([^,]+), ([^ ,]+)(, left part)? -->)");
    std::vector<ReadmeExcerpt> excerpts;
    for (size_t i = 0; i < lines.size(); i++) {
        if (lines[i].rfind("<!-- demo:", 0) != 0)
            continue;
        std::smatch parts;
        if (!std::regex_match(lines[i], parts, marker)) {
            ADD_FAILURE() << "README.md, line " << i + 1 << ": not a demo marker: " << lines[i];
            continue;
        }
        ReadmeExcerpt excerpt{i + 1, parts[1], parts[2], parts[3].matched, {}};
        size_t line = i + 1;
        if (line >= lines.size() || lines[line] != "```") {
            ADD_FAILURE() << "README.md, line " << i + 1 << ": no fenced block after the marker";
            continue;
        }
        while (++line < lines.size() && lines[line] != "```")
            excerpt.lines.push_back(lines[line]);
        if (line == lines.size()) {
            ADD_FAILURE() << "README.md, line " << i + 1 << ": the block never ends";
            continue;
        }
        excerpts.push_back(excerpt);
        i = line;
    }
    return excerpts;
}

// True when the excerpt's lines are whole lines, one after the other, of the
// listing, or with leftPart the start of such lines.
bool listingShows(const std::vector<std::string>& listing, const ReadmeExcerpt& excerpt) {
    const std::vector<std::string>& shown = excerpt.lines;
    for (size_t start = 0; start + shown.size() <= listing.size(); start++) {
        bool all = true;
        for (size_t k = 0; all && k < shown.size(); k++) {
            const std::string& line = listing[start + k];
            all = excerpt.leftPart ? line.compare(0, shown[k].size(), shown[k]) == 0
                                   : line == shown[k];
        }
        if (all)
            return true;
    }
    return false;
}

// What README.md shows of the demo's console and files is what the demo
// makes, as a newcomer will compare it line for line.
TEST(DemoReadme, ExcerptsAreWhatTheDemoMakes) {
    const std::vector<ReadmeExcerpt> excerpts = readmeExcerpts();
    ASSERT_FALSE(excerpts.empty()) << "README.md shows no marked demo excerpt";
    const FileSet given = demoFiles(true);
    std::map<std::string, RunResult> runs;
    for (const ReadmeExcerpt& excerpt : excerpts) {
        SCOPED_TRACE("README.md, line " + std::to_string(excerpt.markerLine) + ": planscan " +
                     excerpt.args + ", " + excerpt.source);
        EXPECT_FALSE(excerpt.lines.empty());
        if (!runs.count(excerpt.args)) {
            std::vector<std::string> args;
            std::istringstream words(excerpt.args);
            for (std::string word; words >> word;)
                args.push_back(word);
            runs[excerpt.args] = runProgram(args, "", given);
        }
        const RunResult& result = runs[excerpt.args];
        ASSERT_TRUE(exitedWith(result, 0));
        std::string listing;
        if (excerpt.source == "console") {
            listing = result.stdoutText;
        } else {
            ASSERT_EQ(result.files.count(excerpt.source), 1u) << describe(result);
            listing = asText(result.files.at(excerpt.source));
        }
        std::string shown;
        for (const std::string& line : excerpt.lines)
            shown += line + "\n";
        EXPECT_TRUE(listingShows(textLines(listing), excerpt))
            << "README.md shows what the demo does not make:\n"
            << shown;
    }
}

// ---------------------------------------------------------------- the drawings

// A two-room level: the rooms get area codes 1 and 2, in the order they
// start, and the hidden floor of room 2 the hidden code of area 2.
TEST(DemoDrawings, RoomsGetTheirOwnAreaCodes) {
    DemoKey key;
    std::string error;
    ASSERT_TRUE(
        parseDemoKey("map '#' 001 wall\n"
                     "map '|' 05A door\n"
                     "map ' ' area floor\n"
                     "map '.' hidden-area hidden floor\n"
                     "map '!' 06A ambush\n"
                     "objects ' ' 000 nothing\n"
                     "objects 'P' 06F patrol\n",
                     "key.txt", key, error))
        << error;
    FixtureLevel level;
    ASSERT_TRUE(
        parseDemoLevel("name: Two rooms\n"
                       "map:\n"
                       "#######\n"
                       "# #  .#\n"
                       "# |!  #\n"
                       "#######\n"
                       "\n"
                       "objects:\n"
                       "       \n"
                       "   P   \n"
                       "       \n"
                       "       \n",
                       "level00.txt", key, level, error))
        << error;
    EXPECT_EQ(level.name, "Two rooms");
    EXPECT_EQ(level.width, 7);
    EXPECT_EQ(level.height, 4);
    const std::vector<uint16_t> expectedMap = {
        0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,  //
        0x01, 0x6D, 0x01, 0x6E, 0x6E, 0xA4, 0x01,  //
        0x01, 0x6D, 0x5A, 0x6A, 0x6E, 0x6E, 0x01,  //
        0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    };
    EXPECT_EQ(level.mapPlane, expectedMap);
    EXPECT_EQ(level.objectPlane[1 * 7 + 3], 0x06F);
}

// A drawing the builder cannot turn into a level is refused with the file
// and line, never laid down half right.
TEST(DemoDrawings, FaultsAreRefusedWithTheirPlace) {
    const std::string key = "map '#' 001 wall\nmap ' ' area floor\nobjects ' ' 000 nothing\n";
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"name: A\nmap:\n###\n# #\n\nobjects:\n   \n  \n",
         "level00.txt, line 8: a row of 2 cells, not 3"},
        {"name: A\nmap:\n###\n#x#\n\nobjects:\n   \n   \n",
         "level00.txt, line 4: no map key for 'x'"},
        {"name: A\nmap:\n###\n\nobjects:\n P \n", "level00.txt, line 6: no objects key for 'P'"},
        {"name: A\nmap:\n###\n\nobjects:\n   \n   \n",
         "level00.txt: the object drawing has 2 rows, the map drawing 1"},
        {"name: A name longer than 16\nmap:\n#\n\nobjects:\n \n",
         "level00.txt, line 1: a level name holds 16 characters at most"},
        {"map:\n#\n\nobjects:\n \n",
         "level00.txt: a level needs a name, a map: drawing and an objects: drawing"},
        {"name: A\nobjects 'q' 1G0 thing\nmap:\n#\n\nobjects:\n \n",
         "level00.txt, line 2: \"1G0\" is no hexadecimal value of one to four digits"},
        {"name: A\nthis line\nmap:\n#\n\nobjects:\n \n",
         "level00.txt, line 2: neither a name, a key line, a drawing nor a comment"},
    };
    DemoKey sharedKey;
    std::string error;
    ASSERT_TRUE(parseDemoKey(key, "key.txt", sharedKey, error)) << error;
    for (const Case& c : cases) {
        FixtureLevel level;
        error.clear();
        EXPECT_FALSE(parseDemoLevel(c.text, "level00.txt", sharedKey, level, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// The game has 44 area codes: a row of 44 cells takes them all, one more
// cannot be stored.
TEST(DemoDrawings, MoreRoomsThanAreaCodesAreRefused) {
    DemoKey key;
    std::string error;
    ASSERT_TRUE(parseDemoKey("map '#' 001 wall\nmap ' ' area floor\nobjects ' ' 000 nothing\n",
                             "key.txt", key, error));
    auto cells = [](int roomCount) {
        std::string row = "#";
        for (int room = 0; room < roomCount; room++)
            row += " #";
        return "name: Cells\nmap:\n" + row + "\n\nobjects:\n" + std::string(row.size(), ' ') + "\n";
    };
    FixtureLevel level;
    EXPECT_TRUE(parseDemoLevel(cells(44), "level00.txt", key, level, error)) << error;
    EXPECT_EQ(level.mapPlane[2 * 44 - 1], demoFloorBase + 44);
    EXPECT_FALSE(parseDemoLevel(cells(45), "level00.txt", key, level, error));
    EXPECT_EQ(error, "level00.txt: 45 rooms, but the game has 44 area codes");
}

}  // namespace
