// benchgame.cpp: lays down the generated episode of the whole-run figure: 11
// levels of walls and sparse objects in episode 1 of a six-episode game, and
// a configuration for them.
//
//   planscan_benchgame DIRECTORY rlew|carmack
#include <cstdio>
#include <cstring>

#include "benchdata.h"

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[2], "rlew") != 0 && std::strcmp(argv[2], "carmack") != 0)) {
        std::printf("usage: planscan_benchgame DIRECTORY rlew|carmack\n");
        return 2;
    }
    bool carmack = std::strcmp(argv[2], "carmack") == 0;
    std::vector<FixtureLevel> levels;
    for (int i = 0; i < episodeLevels; i++)
        levels.push_back(benchLevel(i));
    std::map<std::string, Bytes> files = oneEpisodeFiles(levels, carmack, "BS6", benchTag);
    std::string configuration = benchConfiguration();
    files["PLANSCAN.CFG"] = Bytes(configuration.begin(), configuration.end());
    if (writeFileSet(argv[1], files) != 0) {
        std::printf("cannot write the files into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
