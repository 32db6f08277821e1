// run.cpp: the run from the banner to the last summary file. The console is
// planscan's own: every message of the run is printed here, from the
// failures that the core returns.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "config.h"
#include "driver.h"
#include "gamedata.h"
#include "listing.h"
#include "platform.h"
#include "summary.h"

namespace {

// ---------------------------------------------------------------- constants

constexpr size_t answerCapacity = 254;               // characters kept of one console answer
constexpr size_t answerLineLimit = size_t{1} << 20;  // characters of a line read as an answer

// ---------------------------------------------------------------- state

// The run's tables, one instance each for the whole run. The game itself
// (its header, its open data file and the inputs' identities) is runSteps'
// own, so that the data file closes with every run.
SymbolTables symbolTables;
LevelData levelData;  // overwritten by every level read
ListingRulesHandle listingRules;
EpisodeWalk episodeWalk;      // the chosen episode, with the counts of the levels read
bool promptAnswered = false;  // an answer was read since the folder was listed

// ---------------------------------------------------------------- messages

// printf into a string, for the messages that carry a name or a number.
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string
formatted(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    text.pop_back();
    return text;
}

void printFailure(const Failure& failure) {
    std::string message = failureMessage(failure);
    std::fwrite(message.data(), 1, message.size(), stdout);
}

// The one place where a failure ends the run: its message, then status 1.
int endWithFailure(const Failure& failure) {
    printFailure(failure);
    std::fflush(stdout);
    return 1;
}

// Flushes the console and gives the run's status, or 1 when any write to
// standard output failed: with every message lost (a full disk), the
// status must not say that all went well.
int endConsole(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("planscan: error writing to standard output\n", stderr);
        return 1;
    }
    return status;
}

// ---------------------------------------------------------------- console answers

// Reads one answer line: its first answerCapacity characters, the rest of
// the line discarded. Returns false when input ended before any byte, and
// when the line goes on past answerLineLimit: input without end (/dev/zero)
// is no answer.
bool readAnswer(std::string& answer) {
    std::fflush(stdout);
    promptAnswered = true;
    answer.clear();
    int c = std::getchar();
    if (c == EOF)
        return false;
    for (size_t lineLength = 0; c != EOF && c != '\n'; lineLength++) {
        if (lineLength == answerLineLimit)
            return false;
        if (answer.size() < answerCapacity)
            answer.push_back(static_cast<char>(c));
        c = std::getchar();
    }
    return true;
}

// An answer at a prompt; false when input has ended, which quits the run as
// the user could at the prompt (a run without a keyboard must not ask again
// without end).
bool answerOrQuit(std::string& answer) {
    if (readAnswer(answer))
        return true;
    std::printf("\n");
    return false;
}

// ---------------------------------------------------------------- the steps

void writeBanner() {
    std::printf(
        "\nPLANSCAN v1.0 by the PLANSCAN developers.  For a help summary use: PLANSCAN /?\n\n");
}

// False when the user quits at the prompt.
bool chooseEpisode(const MapHeader& header) {
    const int low = 1;
    const int high = header.mapHeaderVariant;  // .BS6, .BS3 and .BS1 offer 6, 3 and 1
    if (high - low <= 1 || options.episode != 0) {
        if (options.episode < low || options.episode > high)
            options.episode = 1;
        std::printf("Episode number..........: %d\n", options.episode);
        return true;
    }
    for (;;) {
        std::printf("Episode number  (%d to %d)? ", low, high);
        std::string answer;
        if (!answerOrQuit(answer))
            return false;
        int16_t episode = readNumber(answer.c_str());
        if (episode == 0)
            return false;
        if (episode >= low && episode <= high) {
            options.episode = episode;
            return true;
        }
    }
}

// False when the user quits at the prompt.
bool chooseLevels() {
    if (options.levelFirst != 0 && options.levelLimit != 0) {
        if (options.levelFirst == options.levelLimit)
            std::printf("Level number............: %d\n", options.levelFirst - 1);
        else
            std::printf("Level numbers...........: %d to %d\n", options.levelFirst - 1,
                        options.levelLimit - 1);
        return true;
    }
    for (;;) {
        std::printf("Level # (0 to %2d, *=All)? ", levelsPerEpisode - 1);
        std::string answer;
        if (!answerOrQuit(answer))
            return false;
        if (!answer.empty() && answer[0] == '*') {
            options.levelFirst = 1;
            options.levelLimit = levelsPerEpisode;
            return true;
        }
        int16_t level = readNumber(answer.c_str());
        if (level == -1)
            return false;
        if (level >= 0 && level < levelsPerEpisode) {
            options.levelFirst = static_cast<int16_t>(level + 1);
            options.levelLimit = options.levelFirst;
            return true;
        }
    }
}

ListingSettings listingSettings() {
    ListingSettings settings;
    settings.mapType = static_cast<MapType>(options.mapType);
    settings.objectMode = static_cast<ObjectMode>(options.objectMode);
    settings.showEnemies = options.showEnemies != 0;
    settings.twoChar = options.twoChar != 0;
    settings.xScale = options.xScale != 0;
    settings.yScale = options.yScale != 0;
    return settings;
}

// Reads a level and writes its map files; the walk keeps the level's counts
// when the run writes the count file, which then need not read it again.
Failure writeLevel(Game& game, int level, const LevelFileNames& names) {
    Failure failure = readWalkLevel(game, episodeWalk, level, levelData);
    if (failure.failed())
        return failure;
    return writeLevelMaps(*listingRules, levelData, options.episode, level, names, game.inputs);
}

// Writes the map files of every chosen level; stops at the first level whose
// files could not be written. Returns that level's failure, if any.
Failure writeLevels(Game& game) {
    const ListingSettings settings = listingSettings();
    listingRules = prepareListingRules(symbolTables, settings);
    for (int level = options.levelFirst - 1; level < options.levelLimit && level < levelsPerEpisode;
         level++) {
        std::printf("Creating map for Episode %d, Level %2d...", options.episode, level);
        LevelFileNames names = nameLevelFiles(options.episode, level, settings.mapType);
        if (!isValidOffset(levelOffset(game.header, options.episode, level))) {
            std::printf("Invalid file offset.");
        } else {
            Failure failure = writeLevel(game, level, names);
            if (failure.failed())
                return failure;
            if (settings.mapType == SymbolicSingle)
                std::printf(" Filename = %s", names.combined.c_str());
            else
                std::printf("%s, %s, %s", names.combined.c_str(), names.mapOnly.c_str(),
                            names.objectsOnly.c_str());
        }
        std::printf("\n");
    }
    return {};
}

// Prints a warning of the configuration at the path context points to.
void printWarning(void* context, int lineNumber) {
    const std::string& path = *static_cast<const std::string*>(context);
    std::string message = warningMessage(path, lineNumber);
    std::fwrite(message.data(), 1, message.size(), stdout);
}

// Loads the configuration, printing each warning as the file is read.
Failure loadSymbols(const std::string& installedConfig, RunInputs& inputs) {
    if (options.configPath.empty())
        options.configPath = findConfiguration("", installedConfig);
    if (options.configPath.empty())
        options.configPath = "PLANSCAN.CFG";  // none: named as it was looked for
    return loadConfiguration(options.configPath, symbolTables, {printWarning, &options.configPath},
                             &inputs.config);
}

// The current folder, where the run finds its inputs and writes its
// outputs, listed once for its look-ups and the checks of its output names
// (holdFolderListing), and given up when the run ends, however it ends.
struct RunFolderListing {
    RunFolderListing() {
        holdFolderListing("");
        promptAnswered = false;
    }
    ~RunFolderListing() { dropFolderListing(); }
};

// The steps from the map header on; returns the exit status.
int runSteps(const std::string& installedConfig) {
    RunFolderListing folderListing;
    // The data file stays open for every level read of the run.
    Game game;
    if (Failure failure = findMapHeader("", game.header, &game.inputs.mapHeader); failure.failed())
        return endWithFailure(failure);
    if (Failure failure = loadSymbols(installedConfig, game.inputs); failure.failed())
        return endWithFailure(failure);

    static const char* const foundRanges[] = {"", "1", "", "1-3", "", "", "1-6"};
    std::printf("Found episodes: %s\n\n", foundRanges[game.header.mapHeaderVariant]);
    if (!chooseEpisode(game.header) || !chooseLevels())
        return 0;
    if (promptAnswered)
        holdFolderListing("");  // listed anew: the folder may have changed while the user chose
    std::printf("\n");
    if (Failure failure = findDataFile("", game.header, game.dataFile, &game.inputs.dataFile,
                                       &game.dataHandle.handle);
        failure.failed())
        return endWithFailure(failure);
    if (options.formatOverride >= 0)
        game.dataFile.dataFormat = static_cast<DataFormat>(options.formatOverride);

    startEpisodeWalk(episodeWalk, game.header, options.episode, options.countFile != 0);
    // A level that fails ends the loop, not the run; only a fatal failure
    // ends the run. The rest is still written, but a run that failed
    // somewhere never ends as a success.
    bool softFailure = false;
    if (Failure failure = writeLevels(game); failure.failed()) {
        if (failure.fatal)
            return endWithFailure(failure);
        printFailure(failure);
        softFailure = true;
    }
    if (options.countFile) {
        for (const Failure& failure : writeCountFile(game, episodeWalk, levelData)) {
            if (failure.fatal)
                return endWithFailure(failure);
            printFailure(failure);
            softFailure = true;
        }
    }
    if (options.mapType == SymbolicSingle || options.mapType == SymbolicSet) {
        Failure failure =
            writeLegend(symbolTables, options.episode, options.twoChar != 0, game.inputs);
        if (failure.failed())
            return endWithFailure(failure);
    }
    return softFailure ? 1 : 0;
}

bool asksForVersion(int argc, char** argv) {
    for (int i = 1; i < argc; i++)
        if (std::strcmp(argv[i], "--version") == 0)
            return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------- operations

std::string failureMessage(const Failure& failure) {
    const char* name = failure.fileName.c_str();
    switch (failure.kind) {
    case FailureKind::None: return {};
    case FailureKind::NoMapHeader:
        return "Unable to locate MAPHEAD.BS6, MAPHEAD.BS3, or MAPHEAD.BS1\n";
    case FailureKind::NoMapOffsets: return "No map offsets found\n";
    case FailureKind::NoDataFile: return "Unable to open Blake Stone AOG map data file.\n";
    case FailureKind::DataFileOpen:
    case FailureKind::MapFileOpen: return formatted("Error opening file: %s\n", name);
    case FailureKind::DataFileSeek:
        return formatted("Error seeking to offset %u\n", static_cast<unsigned>(failure.offset));
    case FailureKind::DataFileRead: return formatted("Error reading file: %s\n", name);
    case FailureKind::MapTooLarge:
        return formatted("Invalid map size %ux%u in file: %s\n", failure.width, failure.height,
                         name);
    case FailureKind::ConfigOpen:
    case FailureKind::CountFileOpen: return formatted("Error opening %s\n", name);
    case FailureKind::ConfigRead: return formatted("Error reading %s\n", name);
    case FailureKind::ConfigLine:
        return formatted("File %s, Line %d: %s\n", name, failure.lineNumber, failure.detail);
    case FailureKind::MapFileWrite: return "Error creating map file.\n";
    case FailureKind::CountFileWrite: return "Error creating count file.\n";
    case FailureKind::LegendFileCreate: return "Unable to create legend file.\n";
    }
    return {};
}

std::string warningMessage(const std::string& path, int lineNumber) {
    return formatted("File %s, Line %d: Unknown line encountered.\n", path.c_str(), lineNumber);
}

int runPlanscan(int argc, char** argv, const std::string& installedConfig) {
    std::clearerr(stdout);  // a write error counts only when this run made it
    if (asksForVersion(argc, argv)) {
        std::printf("planscan %s\n", PLANSCAN_VERSION);
        return endConsole(0);
    }
    resetOptions();
    writeBanner();
    for (int i = 1; i < argc; i++)
        if (argv[i][0] == '-' || argv[i][0] == '/')
            parseOption(argv[i] + 1);
    int status = 0;
    if (options.helpRequested)
        showHelp();
    else
        status = runSteps(installedConfig);
    return endConsole(status);
}
