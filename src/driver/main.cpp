// main.cpp: the planscan command.
#include "driver.h"
#include "platform.h"

int main(int argc, char** argv) {
    preparePlatformConsole();
    return runPlanscan(argc, argv);
}
