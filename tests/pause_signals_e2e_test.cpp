// pause_signals_e2e_test.cpp: signals at the help pause on a pseudo-terminal.
// The pause holds the terminal raw, with the signal keys off; a signal sent
// from outside ends or stops the program as usual, but only once the
// terminal is back as it was, and a stopped pause that continues waits raw
// again. Ctrl-Z typed at the pause stops the program rather than passing for
// a key. (The runner's program leads a session of its own, whose stops the
// system drops as it drops any stop of an orphaned process group: there a
// stop comes to nothing and the pause goes on.)
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "e2e_helpers.h"
#include "runner.h"

namespace {

const std::string pausePrompt = "Strike a key when ready . . . ";

RunRequest helpOnATerminal(const std::vector<KeyPress>& keys) {
    RunRequest request;
    request.args = {"/?"};
    request.terminal = true;
    request.keys = keys;
    request.timeoutSeconds = 60;
    return request;
}

TEST(PauseSignals, ASignalFromOutsideEndsTheProgramWithTheTerminalRestored) {
    if (testingWindowsProgram())
        GTEST_SKIP() << windowsConsoleOnATerminal;
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signalNumber));
        KeyPress signalKey{pausePrompt, "", signalNumber};
        RunResult result = runProgram(helpOnATerminal({signalKey}));
        if (!result.failure.empty())
            GTEST_SKIP() << "no pseudo-terminal here: " << result.failure;
        EXPECT_EQ(result.keysTyped, 1u);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.signal, signalNumber) << describe(result);
        EXPECT_TRUE(result.terminalRestored) << "the terminal was left without echo";
    }
}

// After a stop and a continue the program is still at its first pause, with
// its handlers: a signal then ends it with the terminal restored.
TEST(PauseSignals, AStopAndAContinueLeaveThePauseWaiting) {
    if (testingWindowsProgram())
        GTEST_SKIP() << windowsConsoleOnATerminal;
    struct Case {
        const char* what;
        std::vector<KeyPress> keys;
    };
    const Case cases[] = {
        {"SIGTSTP and SIGCONT from outside",
         {{pausePrompt, "", SIGTSTP}, {"", "", SIGCONT}, {"", "", SIGTERM}}},
        {"Ctrl-Z typed", {{pausePrompt, "\x1a"}, {"", "", SIGCONT}, {"", "", SIGTERM}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult result = runProgram(helpOnATerminal(c.keys));
        if (!result.failure.empty())
            GTEST_SKIP() << "no pseudo-terminal here: " << result.failure;
        EXPECT_EQ(result.keysTyped, c.keys.size());
        EXPECT_EQ(result.signal, SIGTERM) << describe(result);
        const std::string& shown = result.stdoutText;
        EXPECT_TRUE(
            shown.size() >= pausePrompt.size() &&
            shown.compare(shown.size() - pausePrompt.size(), std::string::npos, pausePrompt) == 0)
            << "the first pause ended: " << visible(shown);
        EXPECT_EQ(shown.find(pausePrompt), shown.rfind(pausePrompt));
        EXPECT_TRUE(result.terminalRestored) << "the terminal was left without echo";
    }
}

}  // namespace
