// The run's console end to end: the whole transcript of a run, the episode
// and level prompts and their answers, and the episodes each edition offers.
// The real program runs in a scratch directory on the sample game; here a
// listing's presence and its name are enough.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sample_game.h"

namespace {

// ---------------------------------------------------------------- the transcript

TEST(RunTranscript, OptionsG2L3OnASixEpisodeGame) {
    FileSet files = gameFiles();
    RunResult result = runProgram({"/G2", "/L3"}, "", files);
    ASSERT_TRUE(exitedWith(result, 0));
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
    EXPECT_EQ(newFileNames(result, files), (Strings{"PSCN2.L03", "PSCN2.LEG"}));
    EXPECT_TRUE(titleNames(result, "PSCN2.L03", "Ep2 Lv3"));
    EXPECT_EQ(result.stderrText, "");
}

TEST(RunTranscript, BothPromptsWithoutArguments) {
    FileSet files = gameFiles();
    RunResult result = runProgram({}, "2\n3\n", files);
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(sameText(result.stdoutText, head("1-6") + episodePrompt6 + levelPrompt + "\n" +
                                                progressLines(2, 3, 3)));
    EXPECT_EQ(newFileNames(result, files), mapType0Files(2, 3, 3));
}

// ---------------------------------------------------------------- the prompts

const std::string longFiller(253, 'x');

struct EpisodePromptCase {
    const char* what;
    std::string input;
    int prompts;     // how often the prompt is shown
    int episode;     // the episode chosen; 0 when the run ends at the prompt
    bool inputEnds;  // the run ends because input ended (a "\n" closes the prompt)
};

// How an answer turns into a number is NumberReading's table (number_test.cpp);
// here one answer of each outcome, and how the answers are read as lines.
const EpisodePromptCase episodePromptCases[] = {
    {"a valid answer", "4\n", 1, 4, false},
    {"7 asks again", "7\n3\n", 2, 3, false},
    {"an empty line quits", "\n", 1, 0, false},
    {"0 quits", "0\n", 1, 0, false},
    {"a negative answer asks again", "-2\n5\n", 2, 5, false},
    {"65538 does not wrap round to 2", "65538\n1\n", 2, 1, false},
    {"CR LF line end", "5\r\n", 1, 5, false},
    {"last answer without a line feed", "6", 1, 6, false},
    {"end of input at once", "", 1, 0, true},
    {"end of input after an invalid answer", "7\n", 2, 0, true},
    {"end of input after several invalid answers", "7\n8\n-1\n", 4, 0, true},
    {"a 254-character answer is whole", std::string(253, ' ') + "3\n", 1, 3, false},
    {"characters after the 254th are discarded", std::string(254, ' ') + "3\n", 1, 0, false},
    {"the rest of a long line is not the next answer", "7" + longFiller + "3\n2\n", 2, 2, false},
};

TEST(EpisodePrompt, TableOfAnswers) {
    FileSet files = gameFiles();
    for (const EpisodePromptCase& c : episodePromptCases) {
        SCOPED_TRACE(c.what);
        RunResult result = runProgram({"/L0"}, c.input, files);
        ASSERT_TRUE(exitedWith(result, 0));
        std::string expected = head("1-6") + repeated(episodePrompt6, c.prompts);
        if (c.episode != 0) {
            expected += levelLine(0) + "\n" + progressLines(c.episode, 0, 0);
            EXPECT_EQ(newFileNames(result, files), mapType0Files(c.episode, 0, 0));
        } else {
            if (c.inputEnds)
                expected += "\n";
            EXPECT_EQ(newFileNames(result, files), Strings{});
        }
        EXPECT_TRUE(sameText(result.stdoutText, expected));
    }
}

struct LevelPromptCase {
    const char* what;
    std::string input;
    int prompts;
    int first;  // levels first to last are written; first -1 when the run ends
    int last;
    bool inputEnds;
};

// As for the episode: one answer of each outcome, and the line rules.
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
    {"65539 does not wrap round to 3", "65539\n7\n", 2, 7, 7, false},
    {"last answer without a line feed", "8", 1, 8, 8, false},
    {"last answer a star without a line feed", "*", 1, 0, 10, false},
    {"end of input at once", "", 1, -1, -1, true},
    {"end of input after an invalid answer", "11\n", 2, -1, -1, true},
    {"a 254-character answer is whole", std::string(253, ' ') + "5\n", 1, 5, 5, false},
    {"characters after the 254th are discarded", std::string(254, ' ') + "5\n", 1, 0, 0, false},
    {"the rest of a long line is not the next answer", "11" + longFiller + "-1\n6\n", 2, 6, 6,
     false},
};

TEST(LevelPrompt, TableOfAnswers) {
    FileSet files = gameFiles();
    for (const LevelPromptCase& c : levelPromptCases) {
        SCOPED_TRACE(c.what);
        RunResult result = runProgram({"/G1"}, c.input, files);
        ASSERT_TRUE(exitedWith(result, 0));
        std::string expected = head("1-6") + episodeLine(1) + repeated(levelPrompt, c.prompts);
        if (c.first >= 0) {
            expected += "\n" + progressLines(1, c.first, c.last);
            EXPECT_EQ(newFileNames(result, files), mapType0Files(1, c.first, c.last));
        } else {
            if (c.inputEnds)
                expected += "\n";
            EXPECT_EQ(newFileNames(result, files), Strings{});
        }
        EXPECT_TRUE(sameText(result.stdoutText, expected));
    }
}

// Both prompts in one run: the second follows the first on the same line, as
// the typed answer and its Enter are the terminal's.
TEST(BothPrompts, EndsAndQuits) {
    struct Case {
        const char* what;
        std::string input;
        std::string afterHead;
    };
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
        RunResult result = runProgram({}, c.input, files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(sameText(result.stdoutText, head("1-6") + c.afterHead));
    }
}

// ---------------------------------------------------------------- editions

TEST(Editions, EpisodeRangeAndChoice) {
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
        {".BS1 asks only for the level",
         "BS1",
         1,
         {},
         "0\n",
         episodeLine(1) + levelPrompt + "\n",
         1},
        {".BS3 with /G5 takes episode 1",
         "BS3",
         3,
         {"/G5", "/L0"},
         "",
         episodeLine(1) + levelLine(0) + "\n",
         1},
        {".BS3 with /G2", "BS3", 3, {"/G2", "/L0"}, "", episodeLine(2) + levelLine(0) + "\n", 2},
        {".BS3 asks 1 to 3, 4 asks again",
         "BS3",
         3,
         {"/L0"},
         "4\n3\n",
         "Episode number  (1 to 3)? Episode number  (1 to 3)? " + levelLine(0) + "\n",
         3},
        {".BS6 with /G6", "BS6", 6, {"/G6", "/L0"}, "", episodeLine(6) + levelLine(0) + "\n", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileSet files = gameFiles(c.episodes, c.extension);
        RunResult result = runProgram(c.args, c.input, files);
        ASSERT_TRUE(exitedWith(result, 0));
        std::string found = c.extension == "BS1" ? "1" : c.extension == "BS3" ? "1-3" : "1-6";
        EXPECT_TRUE(sameText(result.stdoutText,
                             head(found) + c.afterHead + progressLines(c.episode, 0, 0)));
        EXPECT_EQ(newFileNames(result, files), mapType0Files(c.episode, 0, 0));
    }
}

}  // namespace
