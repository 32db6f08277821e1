// main.cpp: the planscan command.
#include "driver.h"
#include "platform.h"

// Where the installed configuration lies, fixed when the program is built.
#ifndef PLANSCAN_INSTALLED_CONFIG
#define PLANSCAN_INSTALLED_CONFIG ""
#endif

int main(int argc, char** argv) {
    openClosedStandardStreams();
    preparePlatformConsole();
    return runPlanscan(argc, argv, PLANSCAN_INSTALLED_CONFIG);
}
