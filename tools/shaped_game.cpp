// shaped_game.cpp: writes a game of shaped levels (tools/shapedlevel.h) for
// the browser tests and the benchmarks of planscan-view, with a list of the
// marked cells of every level beside it.
//
//   shaped_game <folder> <episodes 1, 3 or 6> <levels per episode 1..11> [--plant]
//
// The folder gets MAPHEAD.BS<episodes> and GAMEMAPS.BS<episodes> (Carmack
// over RLEW) and marks.json: [{"episode", "level", "marks": [{"what", "x",
// "y", "map", "object"}]}]. Exit status 0 when written, 1 otherwise.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gamewriter.h"
#include "shapedlevel.h"

int main(int argc, char** argv) {
    bool plant = argc == 5 && std::string(argv[4]) == "--plant";
    int episodes = argc >= 4 ? std::atoi(argv[2]) : 0;
    int levels = argc >= 4 ? std::atoi(argv[3]) : 0;
    if ((argc != 4 && !plant) || (episodes != 1 && episodes != 3 && episodes != 6) || levels < 1 ||
        levels > 11) {
        std::fprintf(stderr,
                     "usage: shaped_game <folder> <episodes 1, 3 or 6> <levels 1..11> [--plant]\n");
        return 1;
    }
    FixtureGame game;
    std::string marks = "[";
    for (int episode = 1; episode <= episodes; episode++) {
        game.episodes.emplace_back();
        for (int level = 0; level < levels; level++) {
            std::string name = "Floor " + std::to_string(episode) + "-" + std::to_string(level);
            ShapedLevel shaped =
                shapedLevel(static_cast<uint64_t>(episode * 100 + level), name, plant);
            game.episodes.back().push_back(shaped.level);
            marks += std::string(marks.size() > 1 ? ",\n" : "\n") +
                     "{\"episode\": " + std::to_string(episode) +
                     ", \"level\": " + std::to_string(level) + ", \"marks\": [";
            for (size_t i = 0; i < shaped.marks.size(); i++) {
                const ShapedMark& mark = shaped.marks[i];
                marks += std::string(i ? ", " : "") + "{\"what\": \"" + mark.what +
                         "\", \"x\": " + std::to_string(mark.x) +
                         ", \"y\": " + std::to_string(mark.y) +
                         ", \"map\": " + std::to_string(mark.mapValue) +
                         ", \"object\": " + std::to_string(mark.objectValue) + "}";
            }
            marks += "]}";
        }
    }
    marks += "\n]\n";
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    std::string extension = "BS" + std::to_string(episodes);
    if (error || writeFileSet(argv[1], gameFileSet(buildGameFiles(game, true), extension)) != 0 ||
        writeFileBytes(std::string(argv[1]) + "/marks.json", Bytes(marks.begin(), marks.end())) !=
            0) {
        std::fprintf(stderr, "shaped_game: %s cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
