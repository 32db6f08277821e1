// main.cpp: the planscan-view command.
#include "view.h"

int main(int argc, char** argv) {
    return runView(argc, argv);
}
