// builder.cpp: the demo builder. Turns the drawings of the demo game into
// the game files that PLANSCAN reads, so the project can show its job
// without the game: MAPHEAD.BS3 with GAMEMAPS.BS3 (Carmack over RLEW, as the
// registered releases of the engine store their maps) or, with --maptemp,
// MAPTEMP.BS3 (RLEW alone). The extension .BS3 makes a three-episode game:
// episode 1 of eleven levels and an extra level, two short ones after it.
//
//   demo_builder <drawings directory> <output directory> [--maptemp]
//
// Exit status 0 when the files were written, 1 after a message otherwise.
#include <cstdio>
#include <filesystem>
#include <string>

#include "demolevels.h"
#include "gamewriter.h"

namespace {

int fail(const std::string& message) {
    std::printf("demo_builder: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    bool usage = argc < 3 || argc > 4;
    bool carmack = true;
    if (argc == 4) {
        if (std::string(argv[3]) == "--maptemp")
            carmack = false;
        else
            usage = true;
    }
    if (usage)
        return fail("usage: demo_builder <drawings directory> <output directory> [--maptemp]");

    FixtureGame game;
    std::string error;
    if (!loadDemoEpisode(argv[1], game, error))
        return fail(error);
    std::error_code made;
    std::filesystem::create_directories(argv[2], made);
    if (made)
        return fail(std::string(argv[2]) + ": " + made.message());
    if (writeFileSet(argv[2], gameFileSet(buildGameFiles(game, carmack), "BS3")) != 0)
        return fail(std::string(argv[2]) + ": the game files cannot be written");
    return 0;
}
