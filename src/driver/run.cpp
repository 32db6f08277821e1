// run.cpp: the run from the banner to the last summary file.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config.h"
#include "driver.h"
#include "gamedata.h"
#include "listing.h"
#include "platform.h"
#include "summary.h"

namespace {

// ---------------------------------------------------------------- state

EndRunHook endRunHook = nullptr;

// ---------------------------------------------------------------- console answers

// Reads one answer line: its first answerCapacity characters, the rest of
// the line discarded. Returns false only when input ended before any byte.
bool readAnswer(std::string& answer) {
    std::fflush(stdout);
    answer.clear();
    int c = std::getchar();
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n') {
        if (answer.size() < answerCapacity)
            answer.push_back(static_cast<char>(c));
        c = std::getchar();
    }
    return true;
}

// An answer at a prompt, or the end of the run when input has ended: a run
// without a keyboard must not ask again without end.
std::string answerOrQuit() {
    std::string answer;
    if (!readAnswer(answer)) {
        std::printf("\n");
        endRun(0);
    }
    return answer;
}

// ---------------------------------------------------------------- the steps

void writeBanner() {
    std::printf("\nPLANSCAN v1.0 by the PLANSCAN developers.  For a help summary use: PLANSCAN /?\n\n");
}

int lastEpisodeFound() {
    return mapHeaderVariant;  // .BS6, .BS3 and .BS1 offer 6, 3 and 1 episodes
}

void chooseEpisode() {
    const int low = 1;
    const int high = lastEpisodeFound();
    if (high - low <= 1 || options.episode != 0) {
        if (options.episode < low || options.episode > high)
            options.episode = 1;
        std::printf("Episode number..........: %d\n", options.episode);
        return;
    }
    for (;;) {
        std::printf("Episode number  (%d to %d)? ", low, high);
        int16_t episode = readNumber(answerOrQuit().c_str());
        if (episode == 0)
            endRun(0);
        if (episode >= low && episode <= high) {
            options.episode = episode;
            return;
        }
    }
}

void chooseLevels() {
    if (options.levelFirst != 0 && options.levelLimit != 0) {
        if (options.levelFirst == options.levelLimit)
            std::printf("Level number............: %d\n", options.levelFirst - 1);
        else
            std::printf("Level numbers...........: %d to %d\n", options.levelFirst - 1,
                        options.levelLimit - 1);
        return;
    }
    for (;;) {
        std::printf("Level # (0 to %2d, *=All)? ", levelsPerEpisode - 1);
        std::string answer = answerOrQuit();
        if (!answer.empty() && answer[0] == '*') {
            options.levelFirst = 1;
            options.levelLimit = levelsPerEpisode;
            return;
        }
        int16_t level = readNumber(answer.c_str());
        if (level == -1)
            endRun(0);
        if (level >= 0 && level < levelsPerEpisode) {
            options.levelFirst = static_cast<int16_t>(level + 1);
            options.levelLimit = options.levelFirst;
            return;
        }
    }
}

// Tries one data file name (exact, then any case); true when it opened.
bool tryDataFile(const std::string& name) {
    std::string opened;
    std::FILE* file = openIgnoringCase(name, opened);
    if (!file)
        return false;
    std::fclose(file);
    options.dataPath = opened;
    return true;
}

void findDataFile() {
    std::string extension = mapHeaderName.substr(mapHeaderName.find('.'));
    if (tryDataFile("MAPTEMP" + extension))
        options.dataFormat = RlewOnly;
    else if (tryDataFile("GAMEMAPS" + extension))
        options.dataFormat = CarmackRlew;
    else {
        std::printf("Unable to open Blake Stone AOG map data file.\n");
        endRun(1);
    }
    if (options.formatOverride >= 0)
        options.dataFormat = static_cast<DataFormat>(options.formatOverride);
}

// The level's file names: one on map type 0, else files A, B and C.
void nameLevelFiles(int level, std::string names[3]) {
    char name[64];
    if (options.mapType == SymbolicSingle) {
        std::snprintf(name, sizeof name, "%s%d.L%02d", "PSCN", options.episode, level);
        names[0] = name;
        return;
    }
    static const char letters[] = {'A', 'B', 'C'};
    for (int i = 0; i < 3; i++) {
        std::snprintf(name, sizeof name, "%s%dL%02d.T%d%c", "PSCN", options.episode, level,
                      options.mapType, letters[i]);
        names[i] = name;
    }
}

// Writes the map files of every chosen level; stops at the first level whose
// files could not be written.
void writeLevels() {
    for (int level = options.levelFirst - 1;
         level < options.levelLimit && level < levelsPerEpisode; level++) {
        std::printf("Creating map for Episode %d, Level %2d...", options.episode, level);
        std::string names[3];
        nameLevelFiles(level, names);
        if (!isValidOffset(levelOffsets[options.episode - 1][level])) {
            std::printf("Invalid file offset.");
        } else {
            if (writeLevelMaps(level, names[0], names[1], names[2]) != 0)
                return;
            if (options.mapType == SymbolicSingle)
                std::printf(" Filename = %s", names[0].c_str());
            else
                std::printf("%s, %s, %s", names[0].c_str(), names[1].c_str(), names[2].c_str());
        }
        std::printf("\n");
    }
}

}  // namespace

// ---------------------------------------------------------------- operations

void setEndRunHook(EndRunHook hook) {
    endRunHook = hook;
}

void endRun(int status) {
    std::fflush(stdout);
    if (endRunHook)
        endRunHook(status);
    std::exit(status);
}

int runPlanscan(int argc, char** argv) {
    resetOptions();
    resetMapHeader();
    writeBanner();
    for (int i = 1; i < argc; i++)
        if (argv[i][0] == '-' || argv[i][0] == '/')
            parseOption(argv[i] + 1);
    if (options.helpRequested) {
        showHelp();
        std::fflush(stdout);
        return 0;
    }
    findMapHeader();
    if (options.configPath.empty())
        options.configPath = "PLANSCAN.CFG";
    loadConfiguration(options.configPath);

    static const char* const foundRanges[] = {"", "1", "", "1-3", "", "", "1-6"};
    std::printf("Found episodes: %s\n\n", foundRanges[mapHeaderVariant]);
    chooseEpisode();
    chooseLevels();
    std::printf("\n");
    findDataFile();
    options.countName = "PSCN" + std::to_string(options.episode) + ".COU";

    writeLevels();
    if (options.countFile)
        writeCountFile();
    if (options.mapType == SymbolicSingle || options.mapType == SymbolicSet)
        writeLegend(symbolTables, options.episode, options.twoChar != 0);
    std::fflush(stdout);
    return 0;
}
