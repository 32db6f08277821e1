// viewbound.cpp: what any planscan-view job must do at least, the measure of
// its figures: the plain reading of the levels (every level of every game
// folder given, opened and read with the program's own reader) plus writing
// the job's output (same names, same sizes): each file under a temporary
// name beside it, created exclusively, in one write, closed and renamed over
// its name; "-" for standard output. Nothing else is printed.
//
//   planscan_viewbound GAME-FOLDER... --outputs NAME SIZE [NAME SIZE]...
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "gamedata.h"
#include "temporaryfile.h"

namespace {

// Reads every level of the game in folder; false when the game does not open.
bool readGame(const char* folder, LevelData& levelData) {
    Game game;
    if (openGame(folder, game).failed())
        return false;
    for (int episode = 1; episode <= game.header.layout->episodes; episode++)
        for (int level = 0; level < slotsPerEpisode; level++)
            if (isValidOffset(levelOffset(game.header, episode, level)))
                readLevel(game, episode, level, levelData);
    return true;
}

bool writeOutput(const char* name, const std::vector<char>& bytes, size_t byteCount,
                 const std::string& suffix) {
    if (std::strcmp(name, "-") == 0)
        return write(STDOUT_FILENO, bytes.data(), byteCount) == static_cast<ssize_t>(byteCount);
    std::string temporary = std::string(name) + suffix;
    if (!writeTemporaryFile(temporary, bytes.data(), byteCount))
        return false;
    return rename(temporary.c_str(), name) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    int outputs = 1;
    while (outputs < argc && std::strcmp(argv[outputs], "--outputs") != 0)
        outputs++;
    if (outputs == argc)
        return 2;
    auto levelData = std::make_unique<LevelData>();
    for (int i = 1; i < outputs; i++)
        if (!readGame(argv[i], *levelData))
            return 1;
    size_t largest = 0;
    for (int i = outputs + 2; i < argc; i += 2)
        largest = std::max<size_t>(largest, std::strtoul(argv[i], nullptr, 10));
    std::vector<char> bytes(largest, ' ');
    const std::string suffix = ".~" + std::to_string(getpid());
    for (int i = outputs + 1; i + 1 < argc; i += 2)
        if (!writeOutput(argv[i], bytes, std::strtoul(argv[i + 1], nullptr, 10), suffix))
            return 1;
    return 0;
}
