// main.cpp: the planscan-view command.
#include "cli.h"
#include "platform.h"

// Where the installed configuration lies, fixed when the program is built.
#ifndef PLANSCAN_INSTALLED_CONFIG
#define PLANSCAN_INSTALLED_CONFIG ""
#endif

int main(int argc, char** argv) {
    // A closed stream would hand its descriptor to the first file opened.
    openClosedStandardStreams();
    // A page or JSON on standard output carries the bytes a file would.
    preparePlatformConsole();
    return runView(argc, argv, PLANSCAN_INSTALLED_CONFIG);
}
