// The help screen end to end: when it shows, what it shows, and how its
// pauses wait for a key on a terminal and on other consoles. The screen
// itself is the golden file tests/data/help/screen.txt.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "sample_game.h"

namespace {

const std::string pausePrompt = "Strike a key when ready . . . ";
const std::string pauseBlanking = "\r" + std::string(30, ' ') + "\r";

// The banner and the help screen, with a pause after every 23rd line.
std::string helpScreen(bool paging) {
    std::string screen = goldenFile("help", "screen.txt");
    std::string text = bannerText;
    int line = 0;
    for (size_t start = 0; start < screen.size();) {
        size_t end = screen.find('\n', start);
        end = end == std::string::npos ? screen.size() : end + 1;
        text += screen.substr(start, end - start);
        if (paging && ++line % 23 == 0)
            text += pausePrompt + pauseBlanking;
        start = end;
    }
    return text;
}

TEST(HelpScreen, HasSixtyNineLinesInThreePages) {
    std::string screen = goldenFile("help", "screen.txt");
    EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 69);
    EXPECT_EQ(screen.back(), '\n');
    EXPECT_EQ(pausePrompt.size(), 30u);
    std::string paged = helpScreen(true);
    EXPECT_EQ(std::count(paged.begin(), paged.end(), '\r'), 6);
}

// The console here is a pipe, so whether the help would page or not, it is
// written without a pause: no prompt, no blanking, nothing read.
TEST(HelpScreen, ShowsHelpAndDoesNothingElse) {
    struct Case {
        Strings args;
        std::string input;
    };
    const Case cases[] = {
        {{"/?"}, "abc"},     {{"/?"}, ""},  // no wait at the end of input
        {{"/?"}, "\n"},                     // a single byte for three pauses
        {{"/?"}, "2\n3\n"},                 // answers for prompts that never come
        {{"/?-"}, ""},       {{"-?"}, ""},
        {{"/?+"}, ""},       {{"/H"}, ""},
        {{"/h"}, ""},        {{"/H-"}, ""},
        {{"/h-"}, ""},       {{"/?", "/T2"}, ""},
        {{"/T2", "/?"}, ""}, {{"/G2", "/L3", "/C", "/?"}, ""},
        {{"/?-", "/?"}, ""}, {{"/?", "/?-"}, ""},
        {{"/Z?"}, ""},
    };
    FileSet files = gameFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args) + " input " + visible(c.input));
        RunResult result = runProgram(c.args, c.input, files);
        ASSERT_TRUE(exitedWith(result, 0));
        EXPECT_TRUE(sameText(result.stdoutText, helpScreen(false)));
        EXPECT_EQ(newFileNames(result, files), Strings{});
        EXPECT_EQ(result.stderrText, "");
    }
}

TEST(HelpScreen, NeedsNoGameFiles) {
    RunResult result = runProgram({"/?-"}, "", {});
    ASSERT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(sameText(result.stdoutText, helpScreen(false)));
    EXPECT_TRUE(result.files.empty());
}

// When the console goes to a file or a pipe, nobody sees the prompt and
// nobody would press a key: there is no pause at all (no prompt, no
// blanking, no read), and the whole input is left for whoever reads it next.
TEST(HelpScreen, PauseReadsNothingWhenTheConsoleIsNotATerminal) {
    std::FILE* keys = std::tmpfile();
    ASSERT_NE(keys, nullptr);
    std::fputs("abcdefgh", keys);
    std::fflush(keys);
    int fd = fileno(keys);
    ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
    RunRequest toFile;
    toFile.args = {"/?"};
    toFile.stdinDescriptor = fd;
    toFile.stdoutFile = "console.txt";
    RunResult result = runProgram(toFile);
    EXPECT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(fileIs(result, "console.txt", helpScreen(false)));
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 0);
    std::fclose(keys);

    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    ASSERT_EQ(write(pipeFds[1], "abcdefgh", 8), 8);
    close(pipeFds[1]);
    RunRequest toPipe;
    toPipe.args = {"/?"};
    toPipe.stdinDescriptor = pipeFds[0];
    result = runProgram(toPipe);
    EXPECT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(sameText(result.stdoutText, helpScreen(false)));
    char rest[16] = {};
    ssize_t got = read(pipeFds[0], rest, sizeof rest);
    close(pipeFds[0]);
    EXPECT_EQ(std::string(rest, got > 0 ? static_cast<size_t>(got) : 0), "abcdefgh");
}

// The help screen with its console on a pseudo-terminal.
RunRequest helpOnATerminal(const std::vector<KeyPress>& keys) {
    RunRequest request;
    request.args = {"/?"};
    request.terminal = true;
    request.keys = keys;
    return request;
}

// On a terminal each pause takes one key press, however many bytes the key
// sends: no Enter, no echo, and the terminal is as before once the help has
// ended.
TEST(HelpScreen, PauseOnATerminal) {
    if (testingWindowsProgram())
        GTEST_SKIP() << windowsConsoleOnATerminal;
    struct Case {
        const char* what;
        std::string key;  // what one key press sends
    };
    const Case cases[] = {
        {"a plain key", "@"},
        {"an arrow key", "\x1b[A"},
        {"a function key", "\x1b[15~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult result = runProgram(
            helpOnATerminal({{pausePrompt, c.key}, {pausePrompt, c.key}, {pausePrompt, c.key}}));
        if (!result.failure.empty())
            GTEST_SKIP() << "no pseudo-terminal here: " << result.failure;
        EXPECT_EQ(result.keysTyped, 3u)
            << "a pause waited for more than one key; seen: " << visible(result.stdoutText);
        EXPECT_TRUE(exitedWith(result, 0)) << "the program did not end after the third key";
        // A key whose bytes were taken one per pause would leave the later keys.
        EXPECT_EQ(visible(result.untakenInput), "") << "one key went for several pauses";
        // The terminal turns each line feed into CR LF on output.
        EXPECT_TRUE(sameText(result.stdoutText, crlf(helpScreen(true))));
        EXPECT_EQ(result.stdoutText.find('@'), std::string::npos) << "the key was echoed";
        EXPECT_EQ(result.stdoutText.find("[A"), std::string::npos) << "the key was echoed";
        EXPECT_TRUE(result.terminalRestored);
    }
}

// Ctrl-C at a pause ends the program as Ctrl-C does, but only once the
// terminal is back as it was.
TEST(HelpScreen, InterruptAtAPauseRestoresTheTerminal) {
    if (testingWindowsProgram())
        GTEST_SKIP() << windowsConsoleOnATerminal;
    RunResult result = runProgram(helpOnATerminal({{pausePrompt, "\x03"}}));
    if (!result.failure.empty())
        GTEST_SKIP() << "no pseudo-terminal here: " << result.failure;
    EXPECT_EQ(result.keysTyped, 1u);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.signal, SIGINT) << describe(result);
    EXPECT_TRUE(result.terminalRestored) << "the terminal was left without echo";
}

// With a terminal for the console and a pipe for input, each pause takes one
// byte of the pipe in place of a key and leaves the rest for the next reader.
// With the console going to a file, nothing waits, even on a terminal.
TEST(HelpScreen, PauseWithOneSideATerminal) {
    if (testingWindowsProgram())
        GTEST_SKIP() << windowsConsoleOnATerminal;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    ASSERT_EQ(write(pipeFds[1], "abcdefgh", 8), 8);
    close(pipeFds[1]);
    RunRequest pipedKeys = helpOnATerminal({});
    pipedKeys.stdinDescriptor = pipeFds[0];
    RunResult result = runProgram(pipedKeys);
    if (!result.failure.empty())
        GTEST_SKIP() << "no pseudo-terminal here: " << result.failure;
    EXPECT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(sameText(result.stdoutText, crlf(helpScreen(true))));
    char rest[16] = {};
    ssize_t got = read(pipeFds[0], rest, sizeof rest);
    close(pipeFds[0]);
    EXPECT_EQ(std::string(rest, got > 0 ? static_cast<size_t>(got) : 0), "defgh");

    RunRequest toFile = helpOnATerminal({});
    toFile.stdoutFile = "console.txt";
    result = runProgram(toFile);
    EXPECT_FALSE(result.timedOut) << "a pause waited for a key nobody could be asked for";
    EXPECT_TRUE(exitedWith(result, 0));
    EXPECT_TRUE(fileIs(result, "console.txt", helpScreen(false)));
    EXPECT_TRUE(result.terminalRestored);
}

}  // namespace
