// main.cpp: the planscan-view command.
#include "view.h"

// Where the installed configuration lies, fixed when the program is built.
#ifndef PLANSCAN_INSTALLED_CONFIG
#define PLANSCAN_INSTALLED_CONFIG ""
#endif

int main(int argc, char** argv) {
    return runView(argc, argv, PLANSCAN_INSTALLED_CONFIG);
}
