// run.cpp: planscan-view from its command line to its exit status. The one
// place that prints a message and chooses the status; everything it calls
// returns what happened.
#include <cstdio>
#include <filesystem>

#include "diff.h"
#include "gamedata.h"
#include "platform.h"
#include "releases.h"
#include "view.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- constants

constexpr int statusDone = 0;
constexpr int statusFailed = 1;
constexpr int statusUsage = 2;

// The version alone on the first line, as scripts compare it; then the
// licence and where its text and the built-in libraries' notices are.
constexpr const char* viewVersionText =
    "planscan-view " PLANSCAN_VERSION
    "\n"
    "Copyright (c) 2026-2027 the PLANSCAN developers. MIT licence; no warranty.\n"
    "Its licence and the notices of the code built into it (stb_easy_font and\n"
    "nlohmann-json; zlib on Windows) are in the copyright file installed with it,\n"
    "LICENSE.TXT in the Windows package.\n";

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

// The name of the page when --output gives none: the game folder's name, as
// the folder is given (its bytes, not re-encoded), with "-e<N>" for one
// episode's page; "planscan-view" where the folder has no name of its own.
std::string defaultPagePath(const ViewGame& game, const ViewOptions& options) {
    std::string folder = options.gameFolder;
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    std::string name = folder.substr(fileNameOffset(folder));
    if (name.empty() || name == "." || name == ".." || name.back() == ':')
        name = game.title;
    if (name.empty() || name == "/" || name.find_first_of("/\\:") != std::string::npos)
        name = "planscan-view";
    if (options.episode != 0)
        name += "-e" + std::to_string(options.episode);
    return name + ".html";
}

bool writePage(const ViewGame& game, const ViewOptions& options,
               const std::vector<std::string>& inputs) {
    std::string page = buildPage(game, options.episode);
    if (options.outputPath == "-")
        return writeStandardOutput(page);
    std::string error;
    std::string path =
        options.outputPath.empty() ? defaultPagePath(game, options) : options.outputPath;
    if (!writeWholeFile(path, page, inputs, error)) {
        message(error);
        return false;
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

bool makeImageFolder(const std::string& folder) {
    std::error_code made;
    fs::create_directories(folder, made);
    if (made || !fs::is_directory(folder)) {
        message(folder + ": the folder for the images cannot be made" +
                (made ? " (" + made.message() + ")" : std::string()));
        return false;
    }
    return true;
}

bool writeImage(const Image& image, const std::string& path,
                const std::vector<std::string>& inputs) {
    std::string bytes;
    if (!encodePng(image, bytes)) {
        message(path + ": the image cannot be encoded");
        return false;
    }
    std::string error;
    if (!writeWholeFile(path, bytes, inputs, error)) {
        message(error);
        return false;
    }
    return true;
}

bool writeImages(const ViewGame& game, const ViewOptions& options,
                 const std::vector<std::string>& inputs) {
    if (!imagesFit(game, options.cellSize) || !makeImageFolder(options.pngFolder))
        return false;
    for (const ViewLevel& level : game.levels) {
        if (!level.readCleanly())
            continue;  // named on standard error already
        if (!writeImage(drawLevel(game, level, options.cellSize, options.legend),
                        joinPath(options.pngFolder, pngName(level)), inputs))
            return false;
    }
    return true;
}

// --diff --png: an image of the new version of each level changed, replaced
// or added, its changed cells marked (not those of an added level, or of
// one whose size changed: every cell of them is new).
bool writeDiffImages(const ViewGame& after, const GameDiff& diff, const ViewOptions& options,
                     const std::vector<std::string>& inputs) {
    if (!imagesFit(after, options.cellSize) || !makeImageFolder(options.pngFolder))
        return false;
    Drawing drawing;
    drawing.cellSize = options.cellSize;
    drawing.legend = options.legend;
    for (const LevelDiff& level : diff.levels) {
        if (level.status != LevelStatus::Changed && level.status != LevelStatus::Replaced &&
            level.status != LevelStatus::Added)
            continue;
        Image image = drawLevel(after, *level.after, drawing);
        markCells(image, markedCells(level), drawing);
        if (!writeImage(image, joinPath(options.pngFolder, pngName(*level.after)), inputs))
            return false;
    }
    return true;
}

// Names each level that did not read. The outputs are still made, with the
// levels that read drawn and the others marked with what is wrong; the
// status then tells a script that the game is not whole.
bool reportDamagedLevels(const ViewGame& game) {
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

// Loads the game of options.gameFolder as the options ask, saying on
// standard error what went wrong. The list shows no symbol, so a game
// without a configuration can still be listed; one that is named must load.
bool loadGameOf(const ViewOptions& options, ViewGame& game) {
    Failure failure = loadGame(options.gameFolder, options.configPath, options.installedConfig,
                               options.episode, !options.list, game);
    if (failure.failed()) {
        message(failureText(failure, options));
        return false;
    }
    if (options.episode > game.offeredEpisodes) {
        message(game.mapHeaderName + ": the game has " + std::to_string(game.offeredEpisodes) +
                (game.offeredEpisodes == 1 ? " episode" : " episodes") + ", no episode " +
                std::to_string(options.episode));
        return false;
    }
    return true;
}

// The known release the game's levels match, in game.release; a release
// file with a line not of the form is a warning.
ReleaseMatch lookUpRelease(ViewGame& game, const ViewOptions& options) {
    const ReleaseTable& table = knownReleases(game.configName, options.installedConfig);
    for (const std::string& warning : table.warnings)
        message(warning);
    ReleaseMatch match = matchRelease(game, table.levels);
    game.release = releaseSentence(match);
    return match;
}

// --diff: the game of gameFolder (the old version) against that of
// newFolder, each read with its own configuration unless --config names one.
int runDiff(const ViewOptions& options) {
    ViewOptions newOptions = options;
    newOptions.gameFolder = options.newFolder;
    auto before = std::make_unique<ViewGame>();
    auto after = std::make_unique<ViewGame>();
    if (!loadGameOf(options, *before) || !loadGameOf(newOptions, *after))
        return statusFailed;
    dropUnreadExtraLevels(*before);
    dropUnreadExtraLevels(*after);
    DiffSide oldSide{before.get(), lookUpRelease(*before, options)};
    DiffSide newSide{after.get(), lookUpRelease(*after, newOptions)};
    bool whole = reportDamagedLevels(*before);
    whole = reportDamagedLevels(*after) && whole;
    GameDiff diff = diffGames(*before, *after);
    const std::vector<std::string> inputs = {before->mapHeaderName, before->mapDataName,
                                             before->configName,    after->mapHeaderName,
                                             after->mapDataName,    after->configName};
    // The page on standard output takes the place of the text.
    if (options.outputPath != "-") {
        std::string text =
            options.json ? diffJson(oldSide, newSide, diff) : diffText(oldSide, newSide, diff);
        if (!writeStandardOutput(text))
            return statusFailed;
    }
    if (!options.outputPath.empty()) {
        std::string page = buildDiffPage(oldSide, newSide, diff);
        std::string error;
        if (options.outputPath == "-" ? !writeStandardOutput(page)
                                      : !writeWholeFile(options.outputPath, page, inputs, error)) {
            if (!error.empty())
                message(error);
            return statusFailed;
        }
    }
    if (!options.pngFolder.empty() && !writeDiffImages(*after, diff, options, inputs))
        return statusFailed;
    if (!whole)
        return statusFailed;
    return options.exitCode && diff.differ() ? statusFailed : statusDone;
}

int runWithOptions(const ViewOptions& options) {
    std::string usage;
    if (!checkViewUsage(options, usage))
        return usageError(usage);
    if (options.diff)
        return runDiff(options);

    ViewGame game;
    if (!loadGameOf(options, game))
        return statusFailed;
    lookUpRelease(game, options);
    if (options.list)
        return writeStandardOutput(game.release + "\n" + buildList(allLevels(game))) ? statusDone
                                                                                     : statusFailed;
    // A colour file that stops at a bad line draws the groups after it in
    // the spread colours: a warning, as for the configuration's own.
    if (const GroupStyles& styles = stylesFor(game.configName); styles.badLine != 0)
        message(styles.fileName + ", line " + std::to_string(styles.badLine) +
                ": not a colour line (P GGG RRGGBB SHAPE); it and the lines after it are ignored");
    dropUnreadExtraLevels(game);
    if (game.levels.empty()) {
        message(game.mapHeaderName + ": no level to draw" +
                (options.episode != 0 ? " in episode " + std::to_string(options.episode) : ""));
        return statusFailed;
    }
    bool whole = reportDamagedLevels(game);

    const std::vector<std::string> inputs = {game.mapHeaderName, game.mapDataName, game.configName};
    if (options.json && !writeStandardOutput(buildJson(game, allLevels(game))))
        return statusFailed;
    if (writesPages(options) && !writePage(game, options, inputs))
        return statusFailed;
    if (!options.pngFolder.empty() && !writeImages(game, options, inputs))
        return statusFailed;
    return whole ? statusDone : statusFailed;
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
        return writeStandardOutput(viewVersionText) ? statusDone : statusFailed;
    return runWithOptions(options);
}
