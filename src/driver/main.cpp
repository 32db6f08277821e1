// main.cpp: the planscan command.
#include "driver.h"
#include "platform.h"

int main(int argc, char** argv) {
    openClosedStandardStreams();
    preparePlatformConsole();
    return runPlanscan(argc, argv);
}
