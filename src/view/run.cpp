// run.cpp: planscan-view from its command line to its exit status. The one
// place that prints a message and chooses the status; everything it calls
// returns what happened.
#include <cstdio>
#include <filesystem>

#include "gamedata.h"
#include "platform.h"
#include "view.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- constants

constexpr int statusDone = 0;
constexpr int statusFailed = 1;
constexpr int statusUsage = 2;

// ---------------------------------------------------------------- messages

void message(const std::string& text) {
    std::fprintf(stderr, "planscan-view: %s\n", text.c_str());
}

int usageError(const std::string& text) {
    message(text);
    std::fprintf(stderr, "Try 'planscan-view --help' for more information.\n");
    return statusUsage;
}

std::string failureText(const Failure& failure, const ViewOptions& options) {
    const std::string& name = failure.fileName;
    switch (failure.kind) {
    case FailureKind::NoMapHeader: {
        std::string gameName;
        std::string other = findOtherMapHeader(options.gameFolder, gameName);
        if (!other.empty())
            return other + ": the map header of " + gameName +
                   ", a game that planscan-view does not read yet (it reads Blake Stone: "
                   "Aliens of Gold: MAPHEAD.BS6, MAPHEAD.BS3 or MAPHEAD.BS1)";
        return options.gameFolder +
               ": no map header here (MAPHEAD.BS6, MAPHEAD.BS3 or MAPHEAD.BS1)";
    }
    case FailureKind::NoMapOffsets: return name + ": the map header names no level";
    case FailureKind::NoDataFile:
        return options.gameFolder + ": no map data file beside the map header (" +
               name.substr(fileNameOffset(name)) + " or GAMEMAPS with the same extension)";
    case FailureKind::ConfigOpen:
        if (options.configPath.empty() && options.installedConfig.empty())
            return "no configuration: " + name + " does not exist (name one with --config)";
        if (options.configPath.empty())
            return "no configuration: " + name + " does not exist, nor does the installed " +
                   options.installedConfig + " (name one with --config)";
        return name + ": the configuration cannot be opened";
    case FailureKind::ConfigRead: return name + ": the configuration cannot be read";
    case FailureKind::ConfigLine:
        return name + ", line " + std::to_string(failure.lineNumber) + ": " + failure.detail;
    case FailureKind::DataFileOpen: return name + ": cannot be opened";
    default: return name + ": cannot be read";
    }
}

// ---------------------------------------------------------------- outputs

bool writeStandardOutput(const std::string& text) {
    bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) != 0 || !written) {
        message("error writing to standard output");
        return false;
    }
    return true;
}

// The page of an episode: --output as given for one page; for several,
// "-e<N>" before the extension of its file name; by default e<N>.html.
std::string pagePath(const ViewOptions& options, int episode, bool several) {
    std::string tag = "e";
    tag += std::to_string(episode);
    if (options.outputPath.empty())
        return tag + ".html";
    if (!several)
        return options.outputPath;
    // Split as std::filesystem splits a name into stem and extension, but on
    // the bytes as given (fileNameOffset).
    const std::string& path = options.outputPath;
    size_t nameAt = fileNameOffset(path);
    std::string name = path.substr(nameAt);
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name == "..")
        dot = name.size();
    return path.substr(0, nameAt) + name.substr(0, dot) + "-" + tag + name.substr(dot);
}

std::vector<int> episodesWithLevels(const ViewGame& game) {
    std::vector<int> episodes;
    for (const ViewLevel& level : game.levels)
        if (episodes.empty() || episodes.back() != level.episode)
            episodes.push_back(level.episode);
    return episodes;
}

bool writePages(const ViewGame& game, const ViewOptions& options,
                const std::vector<std::string>& inputs) {
    std::vector<int> episodes = episodesWithLevels(game);
    for (int episode : episodes) {
        std::string page = buildPage(game, episode);
        if (options.outputPath == "-") {
            if (!writeStandardOutput(page))
                return false;
            continue;
        }
        std::string error;
        if (!writeWholeFile(pagePath(options, episode, episodes.size() > 1), page, inputs, error)) {
            message(error);
            return false;
        }
    }
    return true;
}

// The largest image drawn: a side of more pixels, or more bytes of pixels,
// would take memory no level picture needs, and a legal level drawn large
// (4096 x 1 cells at 64 pixels a cell) would abort the run.
constexpr uint64_t largestImageSide = 16384;
constexpr uint64_t largestImageBytes = uint64_t{256} << 20;

// Every level's plan fits in an image of the largest size; else says which
// does not, before anything is drawn.
bool imagesFit(const ViewGame& game, int cellSize) {
    for (const ViewLevel& level : game.levels) {
        const uint64_t width = uint64_t{level.width} * static_cast<uint64_t>(cellSize);
        const uint64_t height = uint64_t{level.height} * static_cast<uint64_t>(cellSize);
        if (width <= largestImageSide && height <= largestImageSide &&
            width * height * 3 <= largestImageBytes)
            continue;
        message(game.mapDataName + ": episode " + std::to_string(level.episode) + ", level " +
                std::to_string(level.level) + ": its image would be " + std::to_string(width) +
                " x " + std::to_string(height) +
                " pixels, more than is drawn (16384 pixels a side, 256 MB of pixels): choose a "
                "smaller --cell-size");
        return false;
    }
    return true;
}

bool writeImages(const ViewGame& game, const ViewOptions& options,
                 const std::vector<std::string>& inputs) {
    if (!imagesFit(game, options.cellSize))
        return false;
    std::error_code made;
    fs::create_directories(options.pngFolder, made);
    if (made || !fs::is_directory(options.pngFolder)) {
        message(options.pngFolder + ": the folder for the images cannot be made" +
                (made ? " (" + made.message() + ")" : std::string()));
        return false;
    }
    for (const ViewLevel& level : game.levels) {
        std::string bytes;
        std::string path = joinPath(options.pngFolder, pngName(level));
        if (!encodePng(drawLevel(game, level, options.cellSize, options.legend), bytes)) {
            message(path + ": the image cannot be encoded");
            return false;
        }
        std::string error;
        if (!writeWholeFile(path, bytes, inputs, error)) {
            message(error);
            return false;
        }
    }
    return true;
}

// Every level must have read cleanly before anything is drawn: a page or an
// image with a level missing would pass for the whole episode.
bool allLevelsRead(const ViewGame& game) {
    bool clean = true;
    for (const ViewLevel& level : game.levels) {
        if (level.readCleanly())
            continue;
        message(game.mapDataName + ": episode " + std::to_string(level.episode) + ", level " +
                std::to_string(level.level) + ": " + level.failure);
        clean = false;
    }
    return clean;
}

std::vector<const ViewLevel*> allLevels(const ViewGame& game) {
    std::vector<const ViewLevel*> levels;
    for (const ViewLevel& level : game.levels)
        levels.push_back(&level);
    return levels;
}

int runWithOptions(const ViewOptions& options) {
    std::string usage;
    if (!checkViewUsage(options, usage))
        return usageError(usage);

    ViewGame game;
    std::vector<int> warningLines;
    // The list shows no symbol, so a game without a configuration can still
    // be listed; one that is named must load.
    Failure failure = loadGame(options.gameFolder, options.configPath, options.installedConfig,
                               options.episode, !options.list, game, warningLines);
    for (int line : warningLines)
        message(game.configName + ", line " + std::to_string(line) +
                ": a line before the first section header is ignored");
    if (failure.failed()) {
        message(failureText(failure, options));
        return statusFailed;
    }
    if (options.episode > game.offeredEpisodes) {
        message(game.mapHeaderName + ": the game has " + std::to_string(game.offeredEpisodes) +
                (game.offeredEpisodes == 1 ? " episode" : " episodes") + ", no episode " +
                std::to_string(options.episode));
        return statusFailed;
    }
    if (options.list)
        return writeStandardOutput(buildList(allLevels(game))) ? statusDone : statusFailed;
    dropUnreadExtraLevels(game);
    if (game.levels.empty()) {
        message(game.mapHeaderName + ": no level to draw" +
                (options.episode != 0 ? " in episode " + std::to_string(options.episode) : ""));
        return statusFailed;
    }
    if (!allLevelsRead(game))
        return statusFailed;
    if (!checkPageCount(options, episodesWithLevels(game).size(), usage))
        return usageError(usage);

    const std::vector<std::string> inputs = {game.mapHeaderName, game.mapDataName, game.configName};
    if (options.json && !writeStandardOutput(buildJson(game, allLevels(game))))
        return statusFailed;
    if (writesPages(options) && !writePages(game, options, inputs))
        return statusFailed;
    if (!options.pngFolder.empty() && !writeImages(game, options, inputs))
        return statusFailed;
    return statusDone;
}

}  // namespace

// ---------------------------------------------------------------- operations

int runView(int argc, char** argv, const std::string& installedConfig) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ViewOptions options;
    std::string error;
    if (!parseViewOptions(args, options, error))
        return usageError(error);
    options.installedConfig = installedConfig;
    if (options.help)
        return writeStandardOutput(viewHelpText()) ? statusDone : statusFailed;
    if (options.version)
        return writeStandardOutput("planscan-view " PLANSCAN_VERSION "\n") ? statusDone
                                                                           : statusFailed;
    return runWithOptions(options);
}
