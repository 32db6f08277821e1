// endrun.h: lets a unit test call product code that may end the run. The
// hook turns endRun into an exception that the test catches, so a fatal
// message can be checked without losing the test process.
#ifndef PLANSCAN_TEST_ENDRUN_H
#define PLANSCAN_TEST_ENDRUN_H

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "driver.h"

struct RunEnded {
    int status;
};

[[noreturn]] inline void throwRunEnded(int status) {
    throw RunEnded{status};
}

// What a call printed, and the status it ended the run with (if it did).
struct CallOutcome {
    std::string console;
    std::optional<int> endStatus;
};

// Runs body with stdout captured and endRun redirected.
template <typename Body>
CallOutcome captureCall(Body body) {
    CallOutcome outcome;
    setEndRunHook(throwRunEnded);
    testing::internal::CaptureStdout();
    try {
        body();
    } catch (const RunEnded& ended) {
        outcome.endStatus = ended.status;
    }
    std::fflush(stdout);
    outcome.console = testing::internal::GetCapturedStdout();
    setEndRunHook(nullptr);
    return outcome;
}

#endif
