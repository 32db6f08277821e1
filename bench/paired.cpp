// paired.cpp: times whole processes side by side. Every round runs each
// command once, one right after the other, so that a ratio is taken between
// runs that met the same load of a shared machine; the figures are the
// medians over the rounds.
//
//   planscan_paired [--apart] [--fresh PREFIX] ROUNDS DIRECTORY NAME COMMAND...
//                   [-- NAME COMMAND...]...
//
// Each command runs in DIRECTORY with its output on /dev/null; every other
// round runs them in the reverse order. With --fresh, the files of DIRECTORY
// whose names start with PREFIX are removed before each run, untimed, so
// that every run writes into a folder without them. With --apart, each
// command runs in the subfolder DIRECTORY/NAME instead, so that a command
// that replaces files replaces those of its own previous run. Prints, per command, the median wall
// time, then the median ratio of each command to each later one, with the
// middle half of the ratios. POSIX only.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int warmupRounds = 5;

struct Command {
    std::string name;
    std::vector<char*> arguments;  // ends with nullptr
    std::vector<double> times;     // milliseconds, one per round
};

double nowMilliseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Runs the command once; false when it could not be run or did not end
// normally (a status of its own is the program's business).
bool runOnce(Command& command, const char* directory, int nullDevice, double& elapsed) {
    double start = nowMilliseconds();
    pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        if (chdir(directory) != 0)
            _exit(126);
        dup2(nullDevice, STDOUT_FILENO);
        execv(command.arguments[0], command.arguments.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    elapsed = nowMilliseconds() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) < 126;
}

// Removes the files of directory whose names start with prefix.
void removeFiles(const char* directory, const std::string& prefix) {
    DIR* folder = opendir(directory);
    if (folder == nullptr)
        return;
    while (dirent* entry = readdir(folder))
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
            unlinkat(dirfd(folder), entry->d_name, 0);
    closedir(folder);
}

// The value at fraction of the sorted values.
double quantile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(fraction * double(values.size() - 1) + 0.5)];
}

int usage() {
    std::fprintf(
        stderr,
        "usage: planscan_paired [--apart] [--fresh PREFIX] ROUNDS DIRECTORY NAME COMMAND... "
        "[-- NAME COMMAND...]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string freshPrefix;
    bool apart = false;
    int first = 1;
    if (argc > first && std::strcmp(argv[first], "--apart") == 0) {
        apart = true;
        first++;
    }
    if (argc > first + 1 && std::strcmp(argv[first], "--fresh") == 0) {
        freshPrefix = argv[first + 1];
        first += 2;
    }
    if (argc < first + 4)
        return usage();
    const int rounds = std::atoi(argv[first]);
    const char* directory = argv[first + 1];
    std::vector<Command> commands(1);
    for (int i = first + 2; i < argc; i++) {
        if (std::strcmp(argv[i], "--") == 0) {
            commands.emplace_back();
            continue;
        }
        if (commands.back().name.empty())
            commands.back().name = argv[i];
        else
            commands.back().arguments.push_back(argv[i]);
    }
    for (Command& command : commands) {
        if (command.arguments.empty())
            return usage();
        command.arguments.push_back(nullptr);
    }
    if (rounds < 1)
        return usage();
    int nullDevice = open("/dev/null", O_WRONLY);
    for (int round = 0; round < warmupRounds + rounds; round++) {
        // Every other round the other way round, so that no command always
        // runs in the wake of the same one.
        for (size_t turn = 0; turn < commands.size(); turn++) {
            Command& command = commands[round % 2 == 0 ? turn : commands.size() - 1 - turn];
            double elapsed = 0;
            std::string place = apart ? std::string(directory) + "/" + command.name : directory;
            if (!freshPrefix.empty())
                removeFiles(place.c_str(), freshPrefix);
            if (!runOnce(command, place.c_str(), nullDevice, elapsed)) {
                std::fprintf(stderr, "planscan_paired: %s did not run\n", command.name.c_str());
                return 1;
            }
            if (round >= warmupRounds)
                command.times.push_back(elapsed);
        }
    }
    for (const Command& command : commands)
        std::printf("  %-10s %6.2f ms\n", command.name.c_str(), quantile(command.times, 0.5));
    for (size_t a = 0; a + 1 < commands.size(); a++)
        for (size_t c = a + 1; c < commands.size(); c++) {
            std::vector<double> ratios;
            for (size_t round = 0; round < commands[a].times.size(); round++)
                ratios.push_back(commands[a].times[round] / commands[c].times[round]);
            std::printf("  %s / %s: %.3f (middle half %.3f to %.3f)\n", commands[a].name.c_str(),
                        commands[c].name.c_str(), quantile(ratios, 0.5), quantile(ratios, 0.25),
                        quantile(ratios, 0.75));
        }
    return 0;
}
