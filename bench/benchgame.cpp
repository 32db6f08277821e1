// benchgame.cpp: lays down the generated game of the whole-run figure: six
// episodes of 11 levels of walls and sparse objects (a whole run lists
// episode 1), and a configuration for them.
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
    FixtureGame game;
    game.rlewTag = benchTag;
    for (int episode = 0; episode < 6; episode++) {
        std::vector<FixtureLevel>& levels = game.episodes.emplace_back();
        for (int i = 0; i < episodeLevels; i++)
            levels.push_back(benchLevel(episode * episodeLevels + i));
    }
    std::map<std::string, Bytes> files = gameFileSet(buildGameFiles(game, carmack), "BS6");
    std::string configuration = benchConfiguration();
    files["PLANSCAN.CFG"] = Bytes(configuration.begin(), configuration.end());
    if (writeFileSet(argv[1], files) != 0) {
        std::printf("cannot write the files into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
