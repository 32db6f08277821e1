// benchgame.cpp: lays down a generated game and a configuration for it:
// the game of the whole-run figure, six episodes of 11 levels of walls and
// sparse objects (a whole run lists episode 1), or with "largest N" the first
// N levels of the largest game the format holds (largestGame), for
// planscan-view's figures, with VARIANT (default 0) a game of other values.
//
//   planscan_benchgame DIRECTORY rlew|carmack [largest N [VARIANT]]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "benchdata.h"

int main(int argc, char** argv) {
    const bool largest = (argc == 5 || argc == 6) && std::strcmp(argv[3], "largest") == 0;
    if ((argc != 3 && !largest) ||
        (std::strcmp(argv[2], "rlew") != 0 && std::strcmp(argv[2], "carmack") != 0)) {
        std::printf("usage: planscan_benchgame DIRECTORY rlew|carmack [largest N [VARIANT]]\n");
        return 2;
    }
    bool carmack = std::strcmp(argv[2], "carmack") == 0;
    FixtureGame game;
    if (largest) {
        game = largestGame(std::atoi(argv[4]), argc == 6 ? unsigned(std::atoi(argv[5])) : 0u);
    } else {
        game.rlewTag = benchTag;
        for (int episode = 0; episode < 6; episode++) {
            std::vector<FixtureLevel>& levels = game.episodes.emplace_back();
            for (int i = 0; i < episodeLevels; i++)
                levels.push_back(benchLevel(episode * episodeLevels + i));
        }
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
