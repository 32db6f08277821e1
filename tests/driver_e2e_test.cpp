// End-to-end tests of the run driver: the real program in a scratch
// directory, fed a command line and standard input, checked byte for byte on
// its console, its exit status and the files it leaves. The listings
// themselves are checked elsewhere; here a file's presence, its name and a
// marker in it are enough.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "e2e_helpers.h"
#include "gamewriter.h"
#include "runner.h"

namespace {

using Strings = std::vector<std::string>;

// ---------------------------------------------------------------- fixtures

// A few groups, so that the options that change what a symbolic map shows
// (/O, /E, /2) have something to change.
const char configText[] =
    "* test configuration\n"
    "[MAP GROUPS]\n"
    "001 # ## 1 Y Wall\n"
    "002 . .. 3 Y Floor\n"
    "[MAP VALUES]\n"
    "001 001\n"
    "002 002\n"
    "[OBJECT GROUPS]\n"
    "001 t tt 1 Y Trivial thing\n"
    "002 E EE 3 Y Enemy\n"
    "003 K KK 2 Y Key\n"
    "[OBJECT VALUES]\n"
    "010 001\n"
    "011 002\n"
    "012 003\n";

// A 4 x 3 level with walls round a floor, a trivial object, an enemy and a
// key. Its name tells which episode and level a listing came from.
FixtureLevel sampleLevel(int episode, int level) {
    // Cells run row by row, four to a row: the floor is cells 5 and 6, the middle of the second
    // row, with the enemy (0x11) and the key (0x12) on them. The trivial object (0x10) lies on the
    // corner wall, cell 0. These values must stay in step with the value sections of configText,
    // or the objects would fall outside its groups.
    FixtureLevel fixture;
    fixture.width = 4;
    fixture.height = 3;
    // The planes are the same whatever the arguments, so this name is the one thing by which
    // titleNames can tell two levels apart.
    fixture.name = "Ep" + std::to_string(episode) + " Lv" + std::to_string(level);
    fixture.mapPlane = {1, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 1};
    fixture.objectPlane = {0x10, 0, 0, 0, 0, 0x11, 0x12, 0, 0, 0, 0, 0};
    return fixture;
}

// Episode e is stored at index e - 1 but carries the number e in its level names, so episodes[0]
// is the game's episode 1.
FixtureGame sampleGame(int episodeCount) {
    FixtureGame game;
    for (int e = 1; e <= episodeCount; ++e) {
        std::vector<FixtureLevel> levels;
        // Eleven levels, with the index equal to the level number; tests that replace level 4 or
        // change its offset count on this.
        for (int l = 0; l <= 10; ++l) levels.push_back(sampleLevel(e, l));
        game.episodes.push_back(levels);
    }
    return game;
}

// A complete game of episodeCount episodes of 11 levels, its header under the
// given extension, its planes stored with RLEW alone, and the configuration.
FileSet gameFiles(int episodeCount = 6, const std::string& extension = "BS6") {
    return withConfig(gameFileSet(buildGameFiles(sampleGame(episodeCount), false), extension),
                      configText);
}

// ---------------------------------------------------------------- expected console

std::string head(const std::string& found) {
    // The empty line belongs to the head, so a prompt or an "Episode number" line follows it
    // directly. Runs that fail on the configuration stop before this point and are compared with
    // bannerText alone.
    return bannerText + "Found episodes: " + found + "\n\n";
}

// Expected when no prompt asked for the episode: it came from /G, or the game has just one. After
// a prompt the program does not repeat the choice, so expectations with episodePrompt6 leave this
// line out.
std::string episodeLine(int episode) {
    return "Episode number..........: " + std::to_string(episode) + "\n";
}

// As with the episode, this stands in the console when /L gave the level and is absent after the
// level prompt.
std::string levelLine(int level) {
    return "Level number............: " + std::to_string(level) + "\n";
}

// Takes the place of levelLine when /L* chose the whole range.
const std::string allLevelsLine = "Level numbers...........: 0 to 10\n";
// No line feed at the end: on a terminal the user's Enter supplies it. The input here is not
// echoed, so a repeated prompt, or the next one, follows on the same line of the captured console.
const std::string episodePrompt6 = "Episode number  (1 to 6)? ";
const std::string levelPrompt = "Level # (0 to 10, *=All)? ";

// A count of zero or less gives an empty string.
std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

// Level 3 gives "03" and level 10 gives "10". The padding makes file names sort in level order.
std::string twoDigits(int level) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", level);
    return text;
}

// Episode 2, level 3 gives PSCN2.L03: the level number is the extension here, while in a map set
// it moves into the stem.
std::string mapType0Name(int episode, int level) {
    return "PSCN" + std::to_string(episode) + ".L" + twoDigits(level);
}

// Episode 1, level 10, map type 1 and letter 'A' give PSCN1L10.T1A. The letter runs from 'A' to
// 'C' within a set.
std::string mapSetName(int episode, int level, int mapType, char letter) {
    return "PSCN" + std::to_string(episode) + "L" + twoDigits(level) + ".T" +
           std::to_string(mapType) + letter;
}

// The name has no level in it: a run leaves one legend for its episode however many levels it
// writes.
std::string legendName(int episode) {
    return "PSCN" + std::to_string(episode) + ".LEG";
}

// The progress lines of map type 0 for levels first to last.
std::string progressLines(int episode, int first, int last) {
    // progressStart ends with the three dots, so the blank before "Filename" has to be added here.
    // Levels 3 to 3 of episode 2 give the single line "Creating map for Episode 2, Level  3...
    // Filename = PSCN2.L03".
    std::string text;
    for (int level = first; level <= last; ++level)
        text += progressStart(episode, level) + " Filename = " + mapType0Name(episode, level) + "\n";
    return text;
}

// The files a map type 0 run of levels first to last leaves: maps and legend.
Strings mapType0Files(int episode, int first, int last) {
    // The legend is added once, after the loop. The result is sorted because the tests compare it
    // element by element with newFileNames.
    Strings names;
    for (int level = first; level <= last; ++level) names.push_back(mapType0Name(episode, level));
    names.push_back(legendName(episode));
    std::sort(names.begin(), names.end());
    return names;
}

// The second line of a map file: its title, with the level name.
bool titleNames(const RunResult& result, const std::string& file, const std::string& levelName) {
    // A file that was not written gives false, not an exception, so the caller's EXPECT reports
    // it. The search text includes " (Episode" so that a name cannot match the start of a longer
    // one: "Ep1 Lv1" is not found in the title of "Ep1 Lv10".
    auto found = result.files.find(file);
    if (found == result.files.end()) return false;
    return asText(found->second).find(levelName + " (Episode") != std::string::npos;
}

// ---------------------------------------------------------------- the transcript

TEST(RunTranscript, OptionsG2L3OnASixEpisodeGame) {
    FileSet files = gameFiles();
    RunResult result = runPlanscan({"/G2", "/L3"}, "", files);
    ASSERT_TRUE(exitedWith(result, 0));
    // The console is spelled out in full here, while most later tests compose theirs from head,
    // episodeLine, levelLine and progressLines. If the program's wording changes, this literal and
    // those helpers have to change together.
    EXPECT_TRUE(sameText(result.stdoutText,
                         "\n"
                         "PLANSCAN v1.0 by the PLANSCAN developers.  For a help summary use: "
                         "PLANSCAN /?\n"
                         "\n"
                         "Found episodes: 1-6\n"
                         "\n"
                         "Episode number..........: 2\n"
                         "Level number............: 3\n"
                         "\n"
                         "Creating map for Episode 2, Level  3... Filename = PSCN2.L03\n"));
    // The exact list fails on an extra file as well as on a missing one. The parentheses round
    // Strings{...} keep the macro from taking the comma inside the braces as the end of an
    // argument.
    EXPECT_EQ(newFileNames(result, files), (Strings{"PSCN2.L03", "PSCN2.LEG"}));
    EXPECT_TRUE(titleNames(result, "PSCN2.L03", "Ep2 Lv3"));
    EXPECT_EQ(result.stderrText, "");
}

TEST(RunTranscript, BothPromptsWithoutArguments) {
    FileSet files = gameFiles();
    RunResult result = runPlanscan({}, "2\n3\n", files);
    ASSERT_TRUE(exitedWith(result, 0));
    // Neither "Episode number..." nor "Level number..." appears, since both values were asked for.
    // The two prompts share a line because the answers are not part of the program's output.
    EXPECT_TRUE(sameText(result.stdoutText, head("1-6") + episodePrompt6 + levelPrompt + "\n" +
                                                progressLines(2, 3, 3)));
    EXPECT_EQ(newFileNames(result, files), mapType0Files(2, 3, 3));
}

// ---------------------------------------------------------------- the prompts

const std::string longFiller(253, 'x');

// The prompt parses a leading number, and three outcomes follow. 1 to 6 is taken. Zero ends the
// run, and so does input with no number at its start, such as "x3" or "- 2". Another number
// outside the range asks again. prompts is therefore one more than the number of rejected answers:
// "7\n8\n-1\n" gives four, the last of them meeting the end of input.
struct EpisodePromptCase {
    const char* what;
    std::string input;
    int prompts;     // how often the prompt is shown
    int episode;     // the episode chosen; 0 when the run ends at the prompt
    bool inputEnds;  // the run ends because input ended (a "\n" closes the prompt)
};

// The long rows pin the 254-character limit. 253 blanks and "3" keep the digit as character 254;
// one blank more pushes it out, and the blanks left over quit. "7" with 253 fillers is exactly 254
// characters, so the "3" behind them is dropped; taken as the next answer it would choose episode
// 3 instead of 2. 65538 is 65536 + 2, which a 16-bit value would turn into the valid answer 2.
const EpisodePromptCase episodePromptCases[] = {
    {"a valid answer", "4\n", 1, 4, false},
    {"7 asks again", "7\n3\n", 2, 3, false},
    {"digits then other text", "3x\n", 1, 3, false},
    {"text before the digits quits", "x3\n", 1, 0, false},
    {"an empty line quits", "\n", 1, 0, false},
    {"0 quits", "0\n", 1, 0, false},
    {"-0 quits", "-0\n", 1, 0, false},
    {"a negative answer asks again", "-2\n5\n", 2, 5, false},
    {"blanks and tabs before the number", " \t 6\n", 1, 6, false},
    {"a plus sign", "+2\n", 1, 2, false},
    {"a blank after the sign is not a number", "- 2\n", 1, 0, false},
    {"99999 saturates and asks again", "99999\n2\n", 2, 2, false},
    {"65538 does not wrap round to 2", "65538\n1\n", 2, 1, false},
    {"-99999 saturates and asks again", "-99999\n1\n", 2, 1, false},
    {"CR LF line end", "5\r\n", 1, 5, false},
    {"last answer without a line feed", "6", 1, 6, false},
    {"end of input at once", "", 1, 0, true},
    {"end of input after an invalid answer", "7\n", 2, 0, true},
    {"end of input after several invalid answers", "7\n8\n-1\n", 4, 0, true},
    {"a 254-character answer is whole", std::string(253, ' ') + "3\n", 1, 3, false},
    {"characters after the 254th are discarded", std::string(254, ' ') + "3\n", 1, 0, false},
    {"the rest of a long line is not the next answer", "7" + longFiller + "3\n2\n", 2, 2, false},
    {"a very long number", std::string(10000, '7') + "\n1\n", 2, 1, false},
};

// /L0 settles the level, so the episode prompt is the only one in these runs.
TEST(EpisodePrompt, TableOfAnswers) {
    FileSet files = gameFiles();
    for (const EpisodePromptCase& c : episodePromptCases) {
        SCOPED_TRACE(c.what);
        RunResult result = runPlanscan({"/L0"}, c.input, files);
        // A failed ASSERT leaves the whole test function, so the remaining rows are not run; the
        // trace above tells which row it was.
        ASSERT_TRUE(exitedWith(result, 0));
        std::string expected = head("1-6") + repeated(episodePrompt6, c.prompts);
        if (c.episode != 0) {
            // The level line comes straight after the last prompt, on the same captured line,
            // because the typed line feed is not echoed.
            expected += levelLine(0) + "\n" + progressLines(c.episode, 0, 0);
            EXPECT_EQ(newFileNames(result, files), mapType0Files(c.episode, 0, 0));
        } else {
            // At the end of input no Enter was typed to finish the prompt's line, so the program
            // finishes it itself. A quitting answer such as "0\n" brought its own line feed, and
            // nothing is added.
            if (c.inputEnds) expected += "\n";
            // Ending at the prompt counts as a normal end: status 0, no map and no legend.
            EXPECT_EQ(newFileNames(result, files), Strings{});
        }
        EXPECT_TRUE(sameText(result.stdoutText, expected));
    }
}

// The rules differ from the episode prompt because 0 is a real level. An empty line or plain text
// counts as 0 and chooses level 0, and -1 is the answer that quits. A level is never negative, so
// first can use -1 to mark a run that writes nothing.
struct LevelPromptCase {
    const char* what;
    std::string input;
    int prompts;
    int first;  // levels first to last are written; first -1 when the run ends
    int last;
    bool inputEnds;
};

// The star counts only as the very first character: " *" is read as a number and gives 0. 65539 is
// 65536 + 3 and must not become level 3. In the last row "11" and the fillers make 255 characters,
// so "x-1" is left after the first 254; it is dropped, while as an answer of its own it would
// choose level 0 instead of letting "6" be read.
const LevelPromptCase levelPromptCases[] = {
    {"a valid answer", "4\n", 1, 4, 4, false},
    {"level 10", "10\n", 1, 10, 10, false},
    {"an empty line chooses level 0", "\n", 1, 0, 0, false},
    {"text chooses level 0", "x\n", 1, 0, 0, false},
    {"a star chooses all levels", "*\n", 1, 0, 10, false},
    {"a star with text after it", "*5\n", 1, 0, 10, false},
    {"a blank before the star chooses level 0", " *\n", 1, 0, 0, false},
    {"11 asks again", "11\n4\n", 2, 4, 4, false},
    {"-2 asks again", "-2\n6\n", 2, 6, 6, false},
    {"-1 quits", "-1\n", 1, -1, -1, false},
    {"-1 with text after it quits", "-1x\n", 1, -1, -1, false},
    {"99999 saturates and asks again", "99999\n3\n", 2, 3, 3, false},
    {"65539 does not wrap round to 3", "65539\n7\n", 2, 7, 7, false},
    {"-99999 saturates and asks again", "-99999\n2\n", 2, 2, 2, false},
    {"digits then other text", "7x\n", 1, 7, 7, false},
    {"blanks and tabs before the number", "\t 9\n", 1, 9, 9, false},
    {"last answer without a line feed", "8", 1, 8, 8, false},
    {"last answer a star without a line feed", "*", 1, 0, 10, false},
    {"end of input at once", "", 1, -1, -1, true},
    {"end of input after an invalid answer", "11\n", 2, -1, -1, true},
    {"a 254-character answer is whole", std::string(253, ' ') + "5\n", 1, 5, 5, false},
    {"characters after the 254th are discarded", std::string(254, ' ') + "5\n", 1, 0, 0,
     false},
    {"the rest of a long line is not the next answer", "11" + longFiller + "-1\n6\n", 2, 6, 6,
     false},
};

// /G1 settles the episode, so the console shows the episode line and then the level prompt,
// repeated once for each rejected answer.
TEST(LevelPrompt, TableOfAnswers) {
    FileSet files = gameFiles();
    for (const LevelPromptCase& c : levelPromptCases) {
        SCOPED_TRACE(c.what);
        RunResult result = runPlanscan({"/G1"}, c.input, files);
        ASSERT_TRUE(exitedWith(result, 0));
        std::string expected = head("1-6") + episodeLine(1) + repeated(levelPrompt, c.prompts);
        if (c.first >= 0) {
            // This line feed is the blank line before the progress lines. The one for an ended
            // input is the same byte but closes the prompt; there nothing follows it and no file
            // is made.
            expected += "\n" + progressLines(1, c.first, c.last);
            EXPECT_EQ(newFileNames(result, files), mapType0Files(1, c.first, c.last));
        } else {
            if (c.inputEnds) expected += "\n";
            EXPECT_EQ(newFileNames(result, files), Strings{});
        }
        EXPECT_TRUE(sameText(result.stdoutText, expected));
    }
}

// Both prompts in one run: the second follows the first on the same line, as
// the typed answer and its Enter are the terminal's.
TEST(BothPrompts, EndsAndQuits) {
    // afterHead holds the complete rest of the console, so an additional prompt or a missing line
    // feed fails the comparison.
    struct Case {
        const char* what;
        std::string input;
        std::string afterHead;
    };
    // The first two rows differ in one byte: an ended input closes the prompt's line, while "-1"
    // does not. In the third, "3" and 300 fillers pass the 254-character limit, and the surplus
    // must not reach the level prompt, which has to read "5". In the last, 9 and 12 are rejected
    // once each, then 3 and "*" are taken.
    const Case cases[] = {
        {"end of input at the level prompt", "2\n", episodePrompt6 + levelPrompt + "\n"},
        {"-1 at the level prompt", "2\n-1\n", episodePrompt6 + levelPrompt},
        {"a long episode answer then a level", "3" + std::string(300, 'y') + "\n5\n",
         episodePrompt6 + levelPrompt + "\n" + progressLines(3, 5, 5)},
        {"retries at both prompts", "9\n3\n12\n*\n",
         repeated(episodePrompt6, 2) + repeated(levelPrompt, 2) + "\n" + progressLines(3, 0, 10)},
    };
    FileSet files = gameFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult result = runPlanscan({}, c.input, files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(sameText(result.stdoutText, head("1-6") + c.afterHead));
    }
}

// ---------------------------------------------------------------- editions

TEST(Editions, EpisodeRangeAndChoice) {
    // The extension decides the episode range, and an option outside that range is handled
    // differently from an answer outside it: with BS3, /G5 falls back to episode 1 without a word,
    // while typing 4 brings the prompt again. With a single episode there is no episode prompt at
    // all.
    struct Case {
        const char* what;
        std::string extension;
        int episodes;  // episodes the game holds
        Strings args;
        std::string input;
        std::string afterHead;  // the console after "Found episodes"
        int episode;            // whose level 0 is written
    };
    const Case cases[] = {
        {".BS1 never asks", "BS1", 1, {"/L0"}, "", episodeLine(1) + levelLine(0) + "\n", 1},
        {".BS1 with /G4", "BS1", 1, {"/G4", "/L0"}, "", episodeLine(1) + levelLine(0) + "\n", 1},
        {".BS1 asks only for the level", "BS1", 1, {}, "0\n",
         episodeLine(1) + levelPrompt + "\n", 1},
        {".BS3 with /G5 takes episode 1", "BS3", 3, {"/G5", "/L0"}, "",
         episodeLine(1) + levelLine(0) + "\n", 1},
        {".BS3 with /G2", "BS3", 3, {"/G2", "/L0"}, "", episodeLine(2) + levelLine(0) + "\n", 2},
        {".BS3 asks 1 to 3, 4 asks again", "BS3", 3, {"/L0"}, "4\n3\n",
         "Episode number  (1 to 3)? Episode number  (1 to 3)? " + levelLine(0) + "\n", 3},
        {".BS6 with /G6", "BS6", 6, {"/G6", "/L0"}, "", episodeLine(6) + levelLine(0) + "\n", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The number of episodes and the extension have to agree in each row, since the files are
        // built from the one and named by the other.
        FileSet files = gameFiles(c.episodes, c.extension);
        RunResult result = runPlanscan(c.args, c.input, files);
        ASSERT_TRUE(exitedWith(result, 0));
        // A one-episode edition is announced as "1", not as a range "1-1".
        std::string found = c.extension == "BS1" ? "1" : c.extension == "BS3" ? "1-3" : "1-6";
        EXPECT_TRUE(sameText(result.stdoutText,
                             head(found) + c.afterHead + progressLines(c.episode, 0, 0)));
        EXPECT_EQ(newFileNames(result, files), mapType0Files(c.episode, 0, 0));
    }
}

// ---------------------------------------------------------------- options

TEST(Options, EpisodeOption) {
    // Anything that is not 1 to 6 gives episode 1: no number, zero, a negative or an overflowing
    // one. 65538 must not wrap to 2.
    struct Case {
        Strings args;
        int episode;
    };
    // The last option wins even when its value is unusable: /G4 and then /G9 give episode 1, not
    // the earlier 4. Blanks and tabs before the number and text after it are accepted, but text
    // before it, as in /Gx6, means there is no number.
    const Case cases[] = {
        {{"/G"}, 1},      {{"/G0"}, 1},      {{"/G7"}, 1},          {{"/G-2"}, 1},
        {{"/G99999"}, 1}, {{"/G-99999"}, 1}, {{"/G65538"}, 1},      {{"/G3"}, 3},
        {{"/g3"}, 3},     {{"-G4"}, 4},      {{"/G 5"}, 5},         {{"/G\t5"}, 5},
        {{"/G+6"}, 6},    {{"/G2x"}, 2},     {{"/G2", "/G4"}, 4},   {{"/G4", "/G9"}, 1},
        {{"/G6"}, 6},     {{"/Gx6"}, 1},
    };
    FileSet files = gameFiles();
    for (const Case& c : cases) {
        // The row is const, so the common option is added to a copy. /L0 keeps the level prompt
        // away and limits the run to one map.
        Strings args = c.args;
        args.push_back("/L0");
        SCOPED_TRACE(::testing::PrintToString(args));
        RunResult result = runPlanscan(args, "", files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(sameText(result.stdoutText, head("1-6") + episodeLine(c.episode) +
                                                    levelLine(0) + "\n" +
                                                    progressLines(c.episode, 0, 0)));
    }
}

TEST(Options, LevelOption) {
    // Levels are clamped to the nearer end, unlike episodes, which fall back to 1: /L99 gives 10
    // and /L-5 gives 0. -1 quits at the prompt, but /L-1 is simply below the range and gives level
    // 0.
    struct Case {
        Strings args;
        int first;
        int last;
    };
    // 65541 is 65536 + 5; it has to be clamped to 10 and not wrapped to 5. A star and a number
    // replace each other, whichever comes last.
    const Case cases[] = {
        {{"/L"}, 0, 0},        {{"/L0"}, 0, 0},          {{"/L-5"}, 0, 0},
        {{"/L-1"}, 0, 0},      {{"/L99"}, 10, 10},       {{"/L11"}, 10, 10},
        {{"/L10"}, 10, 10},    {{"/L99999"}, 10, 10},    {{"/L-99999"}, 0, 0},
        {{"/L65541"}, 10, 10}, {{"/L*"}, 0, 10},         {{"/L*3"}, 0, 10},
        {{"/l4"}, 4, 4},       {{"/L 7"}, 7, 7},         {{"/L5"}, 5, 5},
        {{"/L*", "/L3"}, 3, 3}, {{"/L3", "/L*"}, 0, 10}, {{"/L x"}, 0, 0},
    };
    FileSet files = gameFiles();
    for (const Case& c : cases) {
        Strings args = {"/G1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(::testing::PrintToString(args));
        RunResult result = runPlanscan(args, "", files);
        ASSERT_TRUE(exitedWith(result, 0));
        // A star is the one choice here that covers more than one level, so unequal ends are
        // enough to pick the "0 to 10" line.
        std::string levels = c.first == c.last ? levelLine(c.first) : allLevelsLine;
        EXPECT_TRUE(sameText(result.stdoutText, head("1-6") + episodeLine(1) + levels + "\n" +
                                                    progressLines(1, c.first, c.last)));
        EXPECT_EQ(newFileNames(result, files), mapType0Files(1, c.first, c.last));
    }
}

TEST(Options, MapTypeOption) {
    // The type is clamped to 0 to 3: /T9 gives 3, /T-1 gives 0, and /T65538 gives 3, not the 2
    // that a 16-bit value would hold.
    struct Case {
        std::string arg;
        int mapType;
    };
    const Case cases[] = {
        {"/T", 0},  {"/T-1", 0},     {"/T0", 0},     {"/T1", 1},      {"/t1", 1},
        {"/T2", 2}, {"/T2x", 2},     {"/T3", 3},     {"/T9", 3},      {"/T99999", 3},
        {"/T65538", 3}, {"/T-99999", 0}, {"/T 2", 2}, {"/T+1", 1},
    };
    FileSet files = gameFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        RunResult result = runPlanscan({"/G1", "/L0", c.arg}, "", files);
        ASSERT_TRUE(exitedWith(result, 0));
        std::string tail;
        Strings made;
        // Type 0 writes one file and announces it with " Filename = ". The other types write three
        // and list the bare names directly after the dots.
        if (c.mapType == 0) {
            tail = " Filename = PSCN1.L00";
            made = {"PSCN1.L00"};
        } else {
            made = {mapSetName(1, 0, c.mapType, 'A'), mapSetName(1, 0, c.mapType, 'B'),
                    mapSetName(1, 0, c.mapType, 'C')};
            // Built before the legend joins made, because the console names the three maps and not
            // the legend, and before the sort, which would move the indexes used here.
            tail = made[0] + ", " + made[1] + ", " + made[2];
        }
        if (c.mapType <= 1) made.push_back("PSCN1.LEG");  // symbolic maps only
        // '.' sorts before 'L', so PSCN1.LEG moves ahead of PSCN1L00.T1A. newFileNames is compared
        // in order, so the expectation has to be sorted too.
        std::sort(made.begin(), made.end());
        EXPECT_TRUE(sameText(result.stdoutText, head("1-6") + episodeLine(1) + levelLine(0) +
                                                    "\n" + progressStart(1, 0) + tail + "\n"));
        EXPECT_EQ(newFileNames(result, files), made);
    }
}

TEST(Options, MapSetNamesForLevel10) {
    FileSet files = gameFiles();
    RunResult result = runPlanscan({"/G1", "/L10", "/T1"}, "", files);
    ASSERT_TRUE(exitedWith(result, 0));
    // The level number fills a field of two characters: "Level 10" has one blank where "Level  3"
    // has two. The first file name follows the dots without a blank.
    EXPECT_TRUE(sameText(result.stdoutText,
                         head("1-6") + episodeLine(1) + levelLine(10) + "\n" +
                             "Creating map for Episode 1, Level 10...PSCN1L10.T1A, PSCN1L10.T1B, "
                             "PSCN1L10.T1C\n"));
}

// Options whose effect shows in the files: each case names the arguments of a
// run that must give exactly the same console and files, or one that must not.
TEST(Options, SameEffectAs) {
    struct Case {
        Strings args;
        // Empty means the plain run with /G1 and /L0, that is, the defaults.
        Strings reference;
        // The false rows give the true ones their weight: unless /X- changes something compared
        // with the defaults, /ZX- matching /X- would prove nothing.
        bool same;
    };
    // Within one argument unknown characters are skipped until an option is found, and the rest
    // after that option is ignored: /ZX- acts as /X-, /123 as /2, and /X-Y- as /X- alone. An
    // argument without a leading '/' or '-' does nothing. Most switches can be turned back, as /X-
    // by /X, but a later /E does not undo /E-. The /E rows put /O- on both sides, and the first of
    // them shows that /E- still matters once /O- is given.
    const Case cases[] = {
        {{"/g2", "/l4", "/t1", "/x-"}, {"/G2", "/L4", "/T1", "/X-"}, true},
        {{"/X-"}, {}, false},
        {{"/ZX-"}, {"/X-"}, true},
        {{"/X"}, {}, true},
        {{"/X+"}, {}, true},
        {{"/Xq"}, {}, true},
        {{"/X-", "/X"}, {}, true},
        {{"/x-"}, {"/X-"}, true},
        {{"/Y-"}, {}, false},
        {{"/y-"}, {"/Y-"}, true},
        {{"/Y-", "/Y+"}, {}, true},
        {{"/X-Y-"}, {"/X-"}, true},
        {{"/QQ"}, {}, true},
        {{"/2"}, {}, false},
        {{"/123"}, {"/2"}, true},
        {{"/2+"}, {"/2"}, true},
        {{"/2-"}, {}, true},
        {{"/2", "/2-"}, {}, true},
        {{"T2"}, {}, true},
        {{"G3"}, {}, true},
        {{"-"}, {}, true},
        {{"/"}, {}, true},
        {{"-T2"}, {"/T2"}, true},
        {{"/T2G3"}, {"/T2"}, true},
        {{"/G1T2"}, {}, true},
        {{"/O-"}, {}, false},
        {{"/O1"}, {}, false},
        {{"/O0"}, {}, true},
        {{"/O"}, {}, true},
        {{"/O2"}, {}, true},
        {{"/O7"}, {}, true},
        {{"/O1", "/O2"}, {}, true},
        {{"/E-", "/O-"}, {"/O-"}, false},
        {{"/E", "/O-"}, {"/O-"}, true},
        {{"/E+", "/O-"}, {"/O-"}, true},
        {{"/E-", "/E", "/O-"}, {"/E-", "/O-"}, true},
        {{"/C"}, {}, false},
        {{"/C", "/C-"}, {}, true},
        {{"/-c"}, {"/C"}, true},
        {{"/c+"}, {"/C"}, true},
        {{"/F"}, {}, true},
        {{"/Fmy.cfg"}, {}, true},
        {{"/D"}, {"/D0"}, true},
        {{"/D0"}, {}, true},
        {{"/Dx"}, {}, true},
    };
    FileSet files = gameFiles();
    for (const Case& c : cases) {
        Strings args = {"/G1", "/L0"};
        // Copied before the row's options are added, so the two runs differ in nothing but those
        // options.
        Strings reference = args;
        args.insert(args.end(), c.args.begin(), c.args.end());
        reference.insert(reference.end(), c.reference.begin(), c.reference.end());
        SCOPED_TRACE(::testing::PrintToString(args) + " against " +
                     ::testing::PrintToString(reference));
        RunResult result = runPlanscan(args, "", files);
        RunResult expected = runPlanscan(reference, "", files);
        ASSERT_TRUE(exitedWith(result, 0));
        ASSERT_TRUE(exitedWith(expected, 0));
        // The file sets are compared with their contents, so a changed character in a map counts
        // even when console and file names agree.
        bool same = result.stdoutText == expected.stdoutText && result.files == expected.files;
        // A mismatch prints both consoles but not the files. If the two consoles look alike, the
        // difference is in a file.
        EXPECT_EQ(same, c.same) << "console:\n"
                                << visible(result.stdoutText) << "\nreference console:\n"
                                << visible(expected.stdoutText);
    }
}

TEST(Options, ConfigurationFileName) {
    // Deep enough that the name passes 255 characters, which the program must
    // not cut.
    const std::string longDirectory(200, 'd');
    // 200 + 1 + 100 + 4 gives 305 characters. The path is split in two because common file systems
    // limit a single name to 255; each part stays below that.
    const std::string longPath = longDirectory + "/" + std::string(100, 'f') + ".cfg";
    struct Case {
        const char* what;
        Strings args;
        Strings configNames;  // where the configuration is laid down
        std::string error;    // "" when the run succeeds
    };
    // In each row only the names in configNames exist, so success proves which name was opened:
    // /FCother.cfg followed by /FCmy.cfg can succeed only through my.cfg. My.Cfg must fail beside
    // my.cfg, so unlike the game's data files the configuration is not looked up without regard to
    // case; this needs a case-sensitive file system.
    const Case cases[] = {
        {"/FC names the file", {"/FCmy.cfg"}, {"my.cfg"}, ""},
        {"/fc in lower case", {"/fcmy.cfg"}, {"my.cfg"}, ""},
        {"/Fc in mixed case", {"/Fcmy.cfg"}, {"my.cfg"}, ""},
        {"/FC alone leaves the default", {"/FC"}, {"PLANSCAN.CFG"}, ""},
        {"a later /FC wins", {"/FCother.cfg", "/FCmy.cfg"}, {"my.cfg"}, ""},
        {"the name is taken as typed", {"/FCMy.Cfg"}, {"my.cfg"}, "Error opening My.Cfg\n"},
        {"/F without C changes nothing", {"/Fmy.cfg"}, {"my.cfg"},
         "Error opening PLANSCAN.CFG\n"},
        {"a missing file", {"/FCnone.cfg"}, {"PLANSCAN.CFG"}, "Error opening none.cfg\n"},
        {"a name longer than 255 characters", {"/FC" + longPath}, {longPath}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunRequest request;
        // Built without withConfig, so that no PLANSCAN.CFG lies there unless the row asks for
        // one; otherwise the error rows would find it.
        request.files = gameFileSet(buildGameFiles(sampleGame(1), false), "BS6");
        for (const std::string& name : c.configNames) request.files[name] = asBytes(configText);
        // Created for each row, though only the last one puts a file in it.
        request.directories = {longDirectory};
        request.args = {"/G1", "/L0"};
        request.args.insert(request.args.end(), c.args.begin(), c.args.end());
        RunResult result = runPlanscan(request);
        if (c.error.empty()) {
            EXPECT_TRUE(exitedWith(result, 0));
            EXPECT_TRUE(sameText(result.stdoutText, head("1-6") + episodeLine(1) + levelLine(0) +
                                                        "\n" + progressLines(1, 0, 0)));
        } else {
            EXPECT_TRUE(exitedWith(result, 1));
            // The configuration is read before the episodes are announced, so the error follows
            // the banner directly, without a "Found episodes" line.
            EXPECT_TRUE(sameText(result.stdoutText, bannerText + c.error));
        }
    }
}

// ---------------------------------------------------------------- help screen

const char* const helpText[] = {
    "Syntax:",
    " ",
    "  PLANSCAN [ <option>[ ...]]",
    " ",
    "Valid <option>s:",
    " ",
    "  /L<n>      Level number (0 to 10, or * for all).",
    "  /G<n>      Game (episode) number (1 to 6).",
    " ",
    "  /E-        Suppress display of enemies (/T0 maps only).",
    " ",
    "  /O1        Display all objects.",
    "  /O2        Display non-trivial objects only. (default)",
    "  /O-        Suppress all objects (/T0 maps only).",
    " ",
    "  /2         Use two characters per item on symbolic maps (/T0 and /T1 only)",
    " ",
    "  /T0        Map type 0: Symbolic. (default)",
    "  /T1        Map type 1: Symbolic.",
    "  /T2        Map type 2: Full hex dump.  Not affected by /O.",
    "  /T3        Map type 3: Partial hex dump.",
    " ",
    "  /C         Create a file containing counts of map and object values",
    " ",
    "  /X         Display  hexadecimal X scale on maps. (default)",
    "  /X-        Suppress hexadecimal X scale on maps.",
    "  /Y         Display  hexadecimal Y scale on maps. (default)",
    "  /Y-        Suppress hexadecimal Y scale on maps.",
    " ",
    "  /FC<file>  Filename of PLANSCAN Configuration file (default is PLANSCAN.CFG)",
    " ",
    "  /?         Display this help screen.",
    "  /?-        Display this help screen (no pausing).",
    " ",
    "Required files:",
    " ",
    "   The current directory is searched for 3 files:",
    " ",
    "      1) MAPHEAD.BS?     Blake Stone AOG all versions",
    " ",
    "      2) MAPTEMP.BS?     Blake Stone AOG v1.0",
    " ",
    "      3) PLANSCAN.CFG    This is PLANSCAN's configuration file.",
    " ",
    "Files created:",
    " ",
    "  Opt  Filenames         Type          Map contents",
    "  ---  ----------------  ------------  -------------------------------------",
    "  /T0  PSCN<g>.L<nn>     Symbolic.     Map and object data.",
    "       PSCN<g>.LEG       Legend.       List of symbols used on maps.",
    " ",
    "  /T1  PSCN<g>L<nn>.T1A  Symbolic.     Map and object data.",
    "       PSCN<g>L<nn>.T1B  Symbolic.     Map data only.",
    "       PSCN<g>L<nn>.T1C  Symbolic.     Object data only.",
    "       PSCN<g>.LEG       Legend.       List of symbols used on maps.",
    " ",
    "  /T2  PSCN<g>L<nn>.T2A  Full hex.     Map and object data.",
    "       PSCN<g>L<nn>.T2B  Full hex.     Map data only.",
    "       PSCN<g>L<nn>.T2C  Full hex.     Object data only.",
    " ",
    "  /T3  PSCN<g>L<nn>.T3A  Partial hex.  Map and object data.  No floors.",
    "       PSCN<g>L<nn>.T3B  Partial hex.  Map data only.        No walls.",
    "       PSCN<g>L<nn>.T3C  Partial hex.  Object data only.     No 00's.",
    " ",
    "  /C   PSCN<g>.COU       Table.        Count of map and object data by level",
    " ",
    "  where: <g>  = game  number (1 to 6)",
    "         <nn> = level number (00 to 10)",
    " ",
};

const std::string pausePrompt = "Strike a key when ready . . . ";
// Return to the first column, overwrite the prompt's 30 characters with blanks, and return again,
// so that the next line starts on a clean row. The 30 has to change with the length of
// pausePrompt; the size check in HasSixtyNineLinesInThreePages ties the two.
const std::string pauseBlanking = "\r" + std::string(30, ' ') + "\r";

// The banner and the help screen, with a pause after every 23rd line.
std::string helpScreen(bool paging) {
    std::string text = bannerText;
    int line = 0;
    for (const char* helpLineText : helpText) {
        text += std::string(helpLineText) + "\n";
        if (paging && ++line % 23 == 0) text += pausePrompt + pauseBlanking;
    }
    return text;
}

TEST(HelpScreen, HasSixtyNineLinesInThreePages) {
    // 69 is 3 x 23. A line added to or taken from helpText moves the pauses, and the terminal
    // tests, which press exactly three keys, would have to change as well.
    EXPECT_EQ(std::size(helpText), 69u);
    EXPECT_EQ(pausePrompt.size(), 30u);
    std::string paged = helpScreen(true);
    // Two carriage returns for each of the three pauses.
    EXPECT_EQ(std::count(paged.begin(), paged.end(), '\r'), 6);
}

TEST(HelpScreen, ShowsHelpAndDoesNothingElse) {
    struct Case {
        Strings args;
        std::string input;
        bool paging;
    };
    // Help wins over other options wherever it stands, even over /C. When it is asked for twice
    // the later form decides about pausing: /?- and then /? pauses, the other order does not. The
    // input never changes the expected text.
    const Case cases[] = {
        {{"/?"}, "abc", true},
        {{"/?"}, "", true},           // no wait at the end of input
        {{"/?"}, "\n", true},         // a single byte for three pauses
        {{"/?"}, "2\n3\n", true},     // answers for prompts that never come
        {{"/?-"}, "", false},
        {{"-?"}, "", true},
        {{"/?+"}, "", true},
        {{"/H"}, "", true},
        {{"/h"}, "", true},
        {{"/H-"}, "", false},
        {{"/h-"}, "", false},
        {{"/?", "/T2"}, "", true},
        {{"/T2", "/?"}, "", true},
        {{"/G2", "/L3", "/C", "/?"}, "", true},
        {{"/?-", "/?"}, "", true},
        {{"/?", "/?-"}, "", false},
        {{"/Z?"}, "", true},
    };
    FileSet files = gameFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args) + " input " + visible(c.input));
        RunResult result = runPlanscan(c.args, c.input, files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(sameText(result.stdoutText, helpScreen(c.paging)));
        // Neither maps nor a legend nor a count table, although the game files are there and some
        // rows name an episode, a level and /C.
        EXPECT_EQ(newFileNames(result, files), Strings{});
        EXPECT_EQ(result.stderrText, "");
    }
}

TEST(HelpScreen, NeedsNoGameFiles) {
    // An empty directory has neither configuration nor header file, so the help must come before
    // the search for them; otherwise this run would end with an error.
    RunResult result = runPlanscan({"/?-"}, "", {});
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(sameText(result.stdoutText, helpScreen(false)));
    EXPECT_TRUE(result.files.empty());
}

// Runs the program in a scratch directory with the given descriptor as its
// standard input and its console sent to a file; returns the console.
std::string runWithInput(const Strings& args, int inputFd) {
    // mkdtemp replaces the six X's in place, so this has to be a writable array and not a pointer
    // to a literal.
    char directory[] = "/tmp/planscan-input-XXXXXX";
    // The text is returned as if it were the console, so the caller's comparison fails and shows
    // the reason.
    if (mkdtemp(directory) == nullptr) return "(no scratch directory)";
    std::string outputPath = std::string(directory) + "/console.out";
    pid_t child = fork();
    if (child == 0) {
        int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The output path is absolute and stays valid after the change of directory. Descriptors 0
        // and 1 are what the program inherits through execv.
        if (output < 0 || chdir(directory) != 0 || dup2(inputFd, 0) < 0 || dup2(output, 1) < 0)
            _exit(126);
        // execv takes pointers to non-const characters, so the arguments are copied into strings
        // of the child's own. argv points into them, so copies must not change once argv is being
        // filled.
        std::vector<std::string> copies = args;
        std::vector<char*> argv;
        std::string program = "planscan";
        argv.push_back(program.data());
        for (std::string& arg : copies) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(PLANSCAN_BINARY, argv.data());
        _exit(127);
    }
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // With WNOHANG, waitpid gives 0 while the child is still running, so the loop can watch the
    // deadline. A program that waits for a key nobody presses is killed after 20 seconds instead
    // of hanging the tests.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // Waits without WNOHANG to collect the killed child, so that no zombie is left.
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::string console;
    // Opened after the child has ended, when its output is complete. If the file is missing, the
    // console stays empty and the caller's comparison fails.
    if (std::FILE* file = std::fopen(outputPath.c_str(), "rb")) {
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) console.append(buffer, got);
        std::fclose(file);
    }
    std::filesystem::remove_all(directory);
    return console;
}

// When the console goes to a file or a pipe, nobody sees the prompt and
// nobody would press a key: the pauses neither wait nor read, and the whole
// input is left for whoever reads it next.
TEST(HelpScreen, PauseReadsNothingWhenTheConsoleIsNotATerminal) {
    std::FILE* keys = std::tmpfile();
    ASSERT_NE(keys, nullptr);
    std::fputs("abcdefgh", keys);
    // The text must leave the stdio buffer before the bare descriptor is handed on; otherwise the
    // child would see an empty file and the test could not notice a read.
    std::fflush(keys);
    int fd = fileno(keys);
    ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
    std::string console = runWithInput({"/?"}, fd);
    EXPECT_TRUE(sameText(console, helpScreen(true)));
    // The child's standard input is a duplicate of fd and shares its file offset, so any byte the
    // program had read would have moved the position seen here.
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 0);
    std::fclose(keys);

    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    ASSERT_EQ(write(pipeFds[1], "abcdefgh", 8), 8);
    // Closed before the fork, so that no writer is left anywhere. A reader then gets the end of
    // input after the eight bytes instead of waiting for more.
    close(pipeFds[1]);
    console = runWithInput({"/?"}, pipeFds[0]);
    // The prompts and their blanking are still written when nothing waits, so the expected text is
    // the paged one.
    EXPECT_TRUE(sameText(console, helpScreen(true)));
    char rest[16] = {};
    ssize_t got = read(pipeFds[0], rest, sizeof rest);
    close(pipeFds[0]);
    // A failed read gives a negative count, which becomes an empty string here and fails the
    // comparison.
    EXPECT_EQ(std::string(rest, got > 0 ? static_cast<size_t>(got) : 0), "abcdefgh");
}

// Reads from the terminal's master side until the text has been seen count
// times or the deadline passes.
bool readUntil(int master, std::string& seen, const std::string& text, size_t count,
               std::chrono::steady_clock::time_point deadline) {
    // Counts from the start of seen each time, so a text that arrived split over two reads is
    // still found once it is whole. count is therefore a total since the start and not a number of
    // new ones: the third page asks for 3.
    auto occurrences = [&] {
        size_t found = 0;
        for (size_t at = seen.find(text); at != std::string::npos; at = seen.find(text, at + 1))
            ++found;
        return found;
    };
    while (occurrences() < count) {
        // Computed anew on each turn, so that many small reads cannot stretch the wait beyond the
        // deadline.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd ready = {master, POLLIN, 0};
        // A timeout and an interrupted poll both go back to the loop, where the remaining time
        // decides.
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) return false;
        seen.append(buffer, static_cast<size_t>(got));
    }
    return true;
}

// A pseudo-terminal for the help screen's console. The slave side stays open
// here too, so that the terminal's settings can be read before and after.
struct Terminal {
    // -1 marks a side that was not opened, so that the destructor closes just what open()
    // obtained, also after it gave up half-way.
    int master = -1;
    int slave = -1;
    std::string slaveName;
    termios before{};

    bool open() {
        // O_NOCTTY keeps the terminal from becoming the test program's own; the child is to take
        // it as its controlling terminal. grantpt and unlockpt have to come before the slave can
        // be opened.
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
        // ptsname returns storage that a later call may overwrite, so the name is copied into the
        // string.
        slaveName = ptsname(master);
        // The :: is needed because this member function is itself called open.
        slave = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY);
        // The settings are recorded before a program is started on the terminal; restored()
        // measures against them.
        return slave >= 0 && tcgetattr(slave, &before) == 0;
    }
    // A copy of a Terminal would close the same descriptors twice, which is why the functions
    // below take it by reference.
    ~Terminal() {
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }
    // Waits until the program has switched the terminal out of echo (or a
    // moment has passed), so that a key typed too early cannot be echoed.
    void awaitRawMode() const {
        // The settings belong to the terminal and not to a descriptor, so this side sees the
        // change the program makes through its own. On a timeout the caller goes on regardless,
        // and an echoed key then shows up in its comparison of the console.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        termios now;
        while (tcgetattr(slave, &now) == 0 && (now.c_lflag & ECHO) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Bytes typed that no reader took.
    std::string untaken() const {
        std::string rest;
        // Without O_NONBLOCK the read would wait for typing once nothing is left. The old flags
        // are put back afterwards.
        int flags = fcntl(slave, F_GETFL);
        fcntl(slave, F_SETFL, flags | O_NONBLOCK);
        char buffer[64];
        ssize_t got;
        while ((got = read(slave, buffer, sizeof buffer)) > 0)
            rest.append(buffer, static_cast<size_t>(got));
        fcntl(slave, F_SETFL, flags);
        return rest;
    }
    bool restored() const {
        termios after;
        // Only echo, line mode and signal keys are compared; other settings may differ without
        // failing. Settings that cannot be read count as not restored.
        const tcflag_t kept = ECHO | ICANON | ISIG;
        return tcgetattr(slave, &after) == 0 &&
               (after.c_lflag & kept) == (before.c_lflag & kept);
    }
};

// Starts planscan /? in a new session whose controlling terminal is the
// slave; standard input and output are the terminal unless fds are given.
pid_t startOnTerminal(const Terminal& terminal, int inputFd, int outputFd) {
    pid_t child = fork();
    if (child == 0) {
        // A new session has no controlling terminal. Its leader takes the first terminal it opens
        // without O_NOCTTY, which is why the open comes after setsid and leaves that flag out.
        // Without this, a Ctrl-C typed at the master would not reach the program as SIGINT.
        setsid();
        int tty = open(terminal.slaveName.c_str(), O_RDWR);
        if (tty < 0 || chdir("/tmp") != 0) _exit(126);
        // -1 stands for the terminal. A caller that passes one descriptor thus gets a console and
        // an input of different kinds.
        dup2(inputFd >= 0 ? inputFd : tty, 0);
        dup2(outputFd >= 0 ? outputFd : tty, 1);
        // Error output goes to the terminal as well, so an unexpected message would appear in the
        // text the tests collect.
        dup2(tty, 2);
        char program[] = "planscan";
        char option[] = "/?";
        char* argv[] = {program, option, nullptr};
        execv(PLANSCAN_BINARY, argv);
        _exit(127);
    }
    return child;
}

// Waits for the child until the deadline; kills it after. Gives its status.
int awaitChild(pid_t child, std::chrono::steady_clock::time_point deadline, bool& late) {
    int status = 0;
    // Set on each call, so that a caller can use one variable for several children. After a kill
    // the status tells of SIGKILL, and tests that ask for a normal exit or for SIGINT fail as
    // well.
    late = false;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            late = true;
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return status;
}

// On a terminal each pause takes one key press, however many bytes the key
// sends: no Enter, no echo, and the terminal is as before once the help has
// ended.
TEST(HelpScreen, PauseOnATerminal) {
    struct Case {
        const char* what;
        std::string key;  // what one key press sends
    };
    // The arrow key sends three bytes, ESC [ A. A program that took one byte per pause would pass
    // all three pauses on the first press, and the later presses would remain unread. The '@'
    // occurs nowhere in the help, so seeing it on the console means it was echoed.
    const Case cases[] = {
        {"a plain key", "@"},
        {"an arrow key", "\x1b[A"},
        {"a function key", "\x1b[15~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Terminal terminal;
        // Where no pseudo-terminal can be had, the test is marked as skipped and not as failed.
        if (!terminal.open()) GTEST_SKIP() << "no pseudo-terminal here";
        pid_t child = startOnTerminal(terminal, -1, -1);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::string seen;
        bool allPages = true;
        // One key for each page, sent only after that page's prompt has arrived and echo is off.
        // If a prompt fails to come, the loop stops and the assertions below report it.
        for (size_t page = 1; page <= 3 && allPages; ++page) {
            allPages = readUntil(terminal.master, seen, pausePrompt, page, deadline);
            terminal.awaitRawMode();
            if (allPages)
                allPages = write(terminal.master, c.key.data(), c.key.size()) ==
                           static_cast<ssize_t>(c.key.size());
        }
        // The help screen ends with the third blanking text, so once that has arrived seen holds
        // the complete console.
        bool blanked = allPages && readUntil(terminal.master, seen, pauseBlanking, 3, deadline);
        bool late = false;
        // Collected before the assertions, because a failed ASSERT returns and would leave the
        // child running. The deadline is the one used for reading, so the case as a whole stays
        // within 20 seconds.
        int status = awaitChild(child, deadline, late);
        EXPECT_FALSE(late) << "the program did not end after the third key";
        ASSERT_TRUE(allPages) << "a pause waited for more than one key; seen: " << visible(seen);
        EXPECT_TRUE(blanked);
        // A key whose bytes were taken one per pause would leave the later keys.
        EXPECT_EQ(visible(terminal.untaken()), "") << "one key went for several pauses";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // The terminal turns each line feed into CR LF on output.
        EXPECT_TRUE(sameText(seen, crlf(helpScreen(true))));
        EXPECT_EQ(seen.find('@'), std::string::npos) << "the key was echoed";
        EXPECT_EQ(seen.find("[A"), std::string::npos) << "the key was echoed";
        EXPECT_TRUE(terminal.restored());
    }
}

// Ctrl-C at a pause ends the program as Ctrl-C does, but only once the
// terminal is back as it was.
TEST(HelpScreen, InterruptAtAPauseRestoresTheTerminal) {
    Terminal terminal;
    if (!terminal.open()) GTEST_SKIP() << "no pseudo-terminal here";
    pid_t child = startOnTerminal(terminal, -1, -1);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string seen;
    ASSERT_TRUE(readUntil(terminal.master, seen, pausePrompt, 1, deadline));
    // The interrupt has to arrive while the terminal's settings are changed; sent earlier, it
    // could end the program before there is anything to restore.
    terminal.awaitRawMode();
    ASSERT_EQ(write(terminal.master, "\x03", 1), 1);
    bool late = false;
    int status = awaitChild(child, deadline, late);
    EXPECT_FALSE(late);
    // The program must die of the signal itself. An ordinary exit fails here whatever its status,
    // and so does the SIGKILL that awaitChild sends after a timeout.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "status " << status;
    EXPECT_TRUE(terminal.restored()) << "the terminal was left without echo";
}

// With a terminal for the console and a pipe for input, each pause takes one
// byte of the pipe in place of a key and leaves the rest for the next reader.
// With the console going to a file, nothing waits, even on a terminal.
TEST(HelpScreen, PauseWithOneSideATerminal) {
    Terminal terminal;
    if (!terminal.open()) GTEST_SKIP() << "no pseudo-terminal here";
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    ASSERT_EQ(write(pipeFds[1], "abcdefgh", 8), 8);
    // The child must not inherit an open write end, or the pipe would never report its end.
    close(pipeFds[1]);
    pid_t child = startOnTerminal(terminal, pipeFds[0], -1);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string seen;
    // Nothing is typed at the terminal here, so the third blanking can come only if the pauses are
    // satisfied by the pipe.
    EXPECT_TRUE(readUntil(terminal.master, seen, pauseBlanking, 3, deadline));
    bool late = false;
    int status = awaitChild(child, deadline, late);
    EXPECT_FALSE(late);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    char rest[16] = {};
    ssize_t got = read(pipeFds[0], rest, sizeof rest);
    close(pipeFds[0]);
    // Three pauses take "a", "b" and "c" of the eight bytes; five are left.
    EXPECT_EQ(std::string(rest, got > 0 ? static_cast<size_t>(got) : 0), "defgh");

    std::FILE* output = std::tmpfile();
    ASSERT_NE(output, nullptr);
    // The reverse arrangement: the keyboard is a terminal but the console is a file. No key is
    // sent, so a pause that waited would run into the deadline.
    child = startOnTerminal(terminal, -1, fileno(output));
    status = awaitChild(child, std::chrono::steady_clock::now() + std::chrono::seconds(20), late);
    EXPECT_FALSE(late) << "a pause waited for a key nobody could be asked for";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string console;
    // The child wrote through a duplicate of this descriptor and moved the shared offset to the
    // end, so reading has to start over from the beginning.
    std::rewind(output);
    char buffer[4096];
    size_t length;
    while ((length = std::fread(buffer, 1, sizeof buffer, output)) > 0) console.append(buffer, length);
    std::fclose(output);
    EXPECT_TRUE(sameText(console, helpScreen(true)));
    EXPECT_TRUE(terminal.restored());
}

// ---------------------------------------------------------------- map data file

// Level headers first, at places that do not depend on the blocks, so that
// a MAPTEMP and a GAMEMAPS file of different blocks agree with one header.
struct StoredLevel {
    std::string name;
    uint16_t width;
    uint16_t height;
    // Both blocks are stored as they are given; the caller has already encoded them.
    Bytes mapBlock;
    Bytes objectBlock;
};

// Keeps the first header away from offset 0, which the program reports as invalid.
constexpr size_t firstHeaderAt = 16;

Bytes headersFirst(const std::vector<StoredLevel>& levels) {
    // Room for the headers comes first, 38 bytes each, and the blocks are appended behind it. With
    // one level the map block starts at 16 + 38 = 54. Header bytes that are not set below stay
    // zero.
    Bytes data(firstHeaderAt + 38 * levels.size(), 0);
    for (size_t i = 0; i < levels.size(); ++i) {
        const StoredLevel& level = levels[i];
        size_t at = firstHeaderAt + 38 * i;
        // The offset is the size of data at this moment, so it has to be stored before the block
        // is appended. The same holds for the object block.
        putU32(data, at, data.size());
        data.insert(data.end(), level.mapBlock.begin(), level.mapBlock.end());
        putU32(data, at + 4, data.size());
        data.insert(data.end(), level.objectBlock.begin(), level.objectBlock.end());
        putU16(data, at + 12, level.mapBlock.size());
        putU16(data, at + 14, level.objectBlock.size());
        putU16(data, at + 18, level.width);
        putU16(data, at + 20, level.height);
        // The name field is 16 bytes at offset 22 and ends the header: 22 + 16 = 38. Longer names
        // are cut, since the next byte belongs to the following header or to a block; shorter ones
        // are followed by zeros.
        for (size_t c = 0; c < level.name.size() && c < 16; ++c)
            data[at + 22 + c] = static_cast<uint8_t>(level.name[c]);
    }
    return data;
}

// The offsets are 16, 54, 92 and so on. They depend on the number of levels alone, so one header
// fits each file that headersFirst builds for that many levels.
Bytes headerForFirstLevels(size_t levelCount) {
    std::vector<uint32_t> offsets;
    for (size_t i = 0; i < levelCount; ++i)
        offsets.push_back(static_cast<uint32_t>(firstHeaderAt + 38 * i));
    // This tag word must be the one given to encodeRlewBlock in markerData; with another, the
    // program could not recognize the runs in the planes.
    return mapHeaderBytes(0xABCD, offsets);
}

// One 2 x 1 level whose map plane holds 0xBAD1 and a word with a tag byte
// (escaped in Carmack form): found in the hex dump only when the planes were
// expanded the right way.
Bytes markerData(const std::string& name, bool carmack) {
    const std::vector<uint16_t> mapCells = {0xBAD1, 0xA7A8};
    const std::vector<uint16_t> objectCells = {0, 0x10};
    Bytes mapBlock = encodeRlewBlock(mapCells, 0xABCD);
    Bytes objectBlock = encodeRlewBlock(objectCells, 0xABCD);
    // Carmack form is laid over the RLEW block and does not replace it, so the program has to undo
    // Carmack first and RLEW second.
    if (carmack) {
        mapBlock = encodeCarmackBlock(mapBlock);
        objectBlock = encodeCarmackBlock(objectBlock);
    }
    return headersFirst({{name, 2, 1, mapBlock, objectBlock}});
}

TEST(MapDataFile, ChoiceAndFormatOverride) {
    struct Case {
        const char* what;
        FileSet data;
        Strings args;
        // The two files of a row carry different names, so the title shows which file was read,
        // while the marker words show whether it was expanded in the right form.
        std::string usedName;  // the level name of the file that must be read
    };
    // Without /D the file name decides the form: MAPTEMP is taken as RLEW alone and GAMEMAPS as
    // Carmack over RLEW. The /D rows store the data in the other form, so the default would fail
    // on them. In byte order 'M' (0x4D) comes before 'm' (0x6D), hence MapTemp.Bs6 is chosen over
    // both maptemp.bs6 and mAPTEMP.BS6.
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
        {"/D0 expands the GAMEMAPS file as RLEW", {{"GAMEMAPS.BS6", markerData("GAME", false)}},
         {"/D0"}, "GAME"},
        {"/D alone is /D0", {{"GAMEMAPS.BS6", markerData("GAME", false)}}, {"/D"}, "GAME"},
        {"/D with another digit is /D0", {{"GAMEMAPS.BS6", markerData("GAME", false)}}, {"/D2"},
         "GAME"},
        {"a later /D wins", {{"GAMEMAPS.BS6", markerData("GAME", false)}}, {"/D1", "/d0"},
         "GAME"},
        {"/D0 on a MAPTEMP file changes nothing", {{"MAPTEMP.BS6", markerData("TEMP", false)}},
         {"/D0"}, "TEMP"},
        {"/D1 on a GAMEMAPS file changes nothing", {{"GAMEMAPS.BS6", markerData("GAME", true)}},
         {"/D1"}, "GAME"},
        {"lower-case MAPTEMP before exact GAMEMAPS",
         {{"maptemp.bs6", markerData("temp", false)}, {"GAMEMAPS.BS6", markerData("GAME", true)}},
         {},
         "temp"},
        {"of several case variants the first in byte order",
         {{"maptemp.bs6", markerData("lower", false)}, {"MapTemp.Bs6", markerData("Mixed", false)},
          {"mAPTEMP.BS6", markerData("upperish", false)}},
         {},
         "Mixed"},
        {"lower-case GAMEMAPS", {{"gamemaps.bs6", markerData("game", true)}}, {}, "game"},
        {"a MAPTEMP of another edition is not used",
         {{"MAPTEMP.BS3", markerData("THREE", false)}, {"GAMEMAPS.BS6", markerData("GAME", true)}},
         {},
         "GAME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileSet files = withConfig(c.data, configText);
        // One header serves each row, because markerData puts its single level header at offset 16
        // whatever the form of the blocks.
        files["MAPHEAD.BS6"] = headerForFirstLevels(1);
        // /T2 prints the cells as hexadecimal words, and its B file holds the map plane alone, so
        // the marker cannot come from the object plane.
        Strings args = {"/G1", "/L0", "/T2"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult result = runPlanscan(args, "", files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(titleNames(result, "PSCN1L00.T2B", c.usedName)) << describe(result);
        auto mapOnly = result.files.find("PSCN1L00.T2B");
        ASSERT_NE(mapOnly, result.files.end());
        // The blanks round the pair require two whole neighbouring words in the order of the
        // plane.
        EXPECT_NE(asText(mapOnly->second).find(" bad1 a7a8 "), std::string::npos)
            << visible(asText(mapOnly->second));
    }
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
    // The header and the configuration remain, so the run gets through the episode range and the
    // prompts before it misses the data.
    files.erase("MAPTEMP.BS6");
    // Two near misses, one with another edition's extension and one with none; the program must
    // accept neither in place of the missing file.
    files["MAPTEMP.BS3"] = asBytes("not this edition");
    files["GAMEMAPS"] = asBytes("no extension");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult result = runPlanscan(c.args, c.input, files);
        ASSERT_TRUE(exitedWith(result, 1));
        EXPECT_TRUE(sameText(result.stdoutText, head("1-6") + c.afterHead +
                                                    "Unable to open Blake Stone AOG map data "
                                                    "file.\n"));
        EXPECT_EQ(newFileNames(result, files), Strings{});
    }
}

// ---------------------------------------------------------------- the level loop

// Episode 1 of the sample game with some header entries changed.
FileSet gameWithOffsets(const std::vector<std::pair<size_t, uint32_t>>& changes) {
    // One episode of levels is enough, as the tests stay in episode 1. The console still says 1-6,
    // because that range comes from the BS6 extension.
    GameFiles game = buildGameFiles(sampleGame(1), false);
    for (const auto& [level, offset] : changes) game.offsets[level] = offset;
    // buildGameFiles encoded the header from the old offsets, so it has to be encoded again for
    // the changes to reach the file. The map data stays as it was.
    game.mapHead = mapHeaderBytes(0xABCD, game.offsets);
    return withConfig(gameFileSet(game, "BS6"), configText);
}

TEST(LevelLoop, InvalidOffsetsAreReportedAndSkipped) {
    // Both 0 and 0xFFFFFFFF count as no level. Level 10 is among them to show that the run also
    // ends with status 0 when its last level is skipped.
    FileSet files = gameWithOffsets({{2, 0}, {7, 0xFFFFFFFFu}, {10, 0}});
    RunResult result = runPlanscan({"/G1", "/L*"}, "", files);
    ASSERT_TRUE(exitedWith(result, 0));
    std::string expected = head("1-6") + episodeLine(1) + allLevelsLine + "\n";
    // The legend is expected although levels were skipped.
    Strings made = {legendName(1)};
    for (int level = 0; level <= 10; ++level) {
        if (level == 2 || level == 7 || level == 10) {
            expected += progressStart(1, level) + "Invalid file offset.\n";
        } else {
            expected += progressLines(1, level, level);
            made.push_back(mapType0Name(1, level));
        }
    }
    std::sort(made.begin(), made.end());
    EXPECT_TRUE(sameText(result.stdoutText, expected));
    EXPECT_EQ(newFileNames(result, files), made);
}

TEST(LevelLoop, InvalidOffsetOnMapSets) {
    FileSet files = gameWithOffsets({{3, 0}});
    RunResult result = runPlanscan({"/G1", "/L3", "/T3"}, "", files);
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(sameText(result.stdoutText, head("1-6") + episodeLine(1) + levelLine(3) + "\n" +
                                                progressStart(1, 3) + "Invalid file offset.\n"));
    // The offset is checked before the first of the set's three files is created, and map type 3
    // has no legend, so the directory is unchanged.
    EXPECT_EQ(newFileNames(result, files), Strings{});
}

// A failed level ends the loop; the count table and the legend still come.
TEST(LevelLoop, StopsAtAFailedLevel) {
    GameFiles intact = buildGameFiles(sampleGame(1), false);
    // Neither 0 nor 0xFFFFFFFF, so this offset is not skipped as invalid: the failure comes at the
    // read, which ends the loop with status 1.
    const uint32_t pastTheEnd = static_cast<uint32_t>(intact.mapData.size() + 100);
    FixtureGame oversizedGame = sampleGame(1);
    // Replaces level 4 of episode 1; the width of 65 is more than the program accepts.
    oversizedGame.episodes[0][4] = filledLevel(65, 64, 1, 0, "TOO WIDE");
    struct Case {
        const char* what;
        FileSet files;
        // A directory that already has the file's name makes creating the file fail whatever
        // rights the user has, so the test also works for root.
        Strings directories;  // in the way of a file the run would write
        Strings args;
        std::string failure;  // the text after level 4's dots
        // Not empty when an earlier file of the set was finished: with PSCN1L04.T1B blocked,
        // PSCN1L04.T1A is already there and stays.
        Strings levelFiles;   // files written for level 4 before the failure
    };
    const Case cases[] = {
        {"map file of level 4 cannot be created", gameFiles(), {"PSCN1.L04"}, {},
         "Error opening file: PSCN1.L04\n", {}},
        {"second file of a map set cannot be created", gameFiles(), {"PSCN1L04.T1B"}, {"/T1"},
         "Error opening file: PSCN1L04.T1B\n", {"PSCN1L04.T1A"}},
        {"level 4 lies beyond the end of the data file", gameWithOffsets({{4, pastTheEnd}}), {},
         {}, "Error reading file: MAPTEMP.BS6\n", {}},
        {"level 4 is too large",
         withConfig(gameFileSet(buildGameFiles(oversizedGame, false), "BS6"), configText), {}, {},
         "Invalid map size 65x64 in file: MAPTEMP.BS6\n", {}},
    };
    for (const Case& c : cases) {
        for (bool counting : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (counting ? " with /C" : ""));
            RunRequest request;
            request.files = c.files;
            request.directories = c.directories;
            request.args = {"/G1", "/L*"};
            request.args.insert(request.args.end(), c.args.begin(), c.args.end());
            if (counting) request.args.push_back("/C");
            RunResult result = runPlanscan(request);
            ASSERT_TRUE(exitedWith(result, 1));

            // The map set row is the only one with arguments of its own. A new row with other
            // options would need a better test than this.
            const bool mapSet = !c.args.empty();
            std::string loop = head("1-6") + episodeLine(1) + allLevelsLine + "\n";
            Strings made = c.levelFiles;
            // Levels 0 to 3 are complete. Files of levels 5 to 10 would show up as surplus names
            // below, which proves that the loop stopped at level 4.
            for (int level = 0; level < 4; ++level) {
                if (mapSet) {
                    Strings set = {mapSetName(1, level, 1, 'A'), mapSetName(1, level, 1, 'B'),
                                   mapSetName(1, level, 1, 'C')};
                    loop += progressStart(1, level) + set[0] + ", " + set[1] + ", " + set[2] +
                            "\n";
                    made.insert(made.end(), set.begin(), set.end());
                } else {
                    loop += progressLines(1, level, level);
                    made.push_back(mapType0Name(1, level));
                }
            }
            loop += progressStart(1, 4) + c.failure;
            // Expected in spite of the failure, in which case the exit status is still 1:
            // finishing the legend and the count table does not hide the failed level.
            made.push_back(legendName(1));
            if (counting) made.push_back("PSCN1.COU");
            std::sort(made.begin(), made.end());
            EXPECT_EQ(newFileNames(result, c.files), made);
            if (counting) {
                // The count table reads the levels again and may report the
                // same failure once more.
                EXPECT_EQ(result.stdoutText.substr(0, loop.size()), loop);
            } else {
                EXPECT_TRUE(sameText(result.stdoutText, loop));
            }
        }
    }
}

TEST(LevelLoop, LegendOnlyForSymbolicMaps) {
    FileSet files = gameFiles();
    for (int mapType = 0; mapType <= 3; ++mapType) {
        SCOPED_TRACE(mapType);
        RunResult result =
            runPlanscan({"/G5", "/L2", "/T" + std::to_string(mapType)}, "", files);
        ASSERT_TRUE(exitedWith(result, 0));
        // Types 0 and 1 use the symbols a legend explains; types 2 and 3 print numbers and leave
        // none.
        EXPECT_EQ(result.files.count("PSCN5.LEG"), mapType <= 1 ? 1u : 0u);
        EXPECT_EQ(result.files.count("PSCN5.COU"), 0u);
    }
}

TEST(LevelLoop, CountFileNamedByEpisode) {
    FileSet files = gameFiles();
    RunResult result = runPlanscan({"/G3", "/L1", "/T2", "/C"}, "", files);
    ASSERT_TRUE(exitedWith(result, 0));
    // The count table does not depend on the map type: here it comes with a hex dump, which brings
    // no legend. It stands first because '.' sorts before 'L'.
    EXPECT_EQ(newFileNames(result, files),
              (Strings{"PSCN3.COU", "PSCN3L01.T2A", "PSCN3L01.T2B", "PSCN3L01.T2C"}));
}

}  // namespace
