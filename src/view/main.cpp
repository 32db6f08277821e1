// main.cpp: the planscan-view command.
#include <cstdio>
#include <exception>
#include <new>

#include "cli.h"
#include "platform.h"

// Where the installed configuration lies, fixed when the program is built.
#ifndef PLANSCAN_INSTALLED_CONFIG
#define PLANSCAN_INSTALLED_CONFIG ""
#endif

namespace {

// What ends a run that the code cannot carry on, with no allocation. By then
// every output being written has been given up: an earlier file of its name
// stays, and no part of a new one is left.
int stopped(const char* cause, const char* detail = nullptr) {
    std::fflush(stdout);
    std::fputs("planscan-view: ", stderr);
    std::fputs(cause, stderr);
    if (detail) {
        std::fputs(": ", stderr);
        std::fputs(detail, stderr);
    }
    std::fputs("\n", stderr);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // A closed stream would hand its descriptor to the first file opened.
    openClosedStandardStreams();
    // A page or JSON on standard output carries the bytes a file would.
    preparePlatformConsole();
    // A page's run frees and takes megabytes in turn, to its end.
    keepFreedMemory();
    try {
        return runView(argc, argv, PLANSCAN_INSTALLED_CONFIG);
    } catch (const std::bad_alloc&) {
        return stopped("out of memory, the run was stopped");
    } catch (const std::exception& error) {
        return stopped("the run was stopped by an unexpected error", error.what());
    } catch (...) {
        return stopped("the run was stopped by an unexpected error");
    }
}
