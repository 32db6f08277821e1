// run.cpp: planscan-view from its command line to its exit status. The one
// place that prints a message and chooses the status; everything it calls
// returns what happened.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli.h"
#include "diff.h"
#include "draw.h"
#include "gamedata.h"
#include "model.h"
#include "output.h"
#include "pagedata.h"
#include "platform.h"
#include "png.h"
#include "reachview.h"
#include "releases.h"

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

// Why a map header that was found gave no level, where it is no file at
// all: the core reads a folder, a FIFO or a device as holding nothing.
std::string headerWithoutLevels(const std::string& path) {
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    if (!error && fs::is_directory(status))
        return path + ": is a folder, not the map header";
    if (!error && (fs::is_fifo(status) || fs::is_socket(status) || fs::is_character_file(status) ||
                   fs::is_block_file(status)))
        return path + ": is a FIFO, a socket or a device, not the map header (never read)";
    return path + ": the map header names no level";
}

// The map header names of a game: "MAPHEAD.BS6, MAPHEAD.BS3 or MAPHEAD.BS1".
std::string headerNames(const GameLayout& layout) {
    std::string names;
    for (int name = 0; name < layout.headerNameCount; name++) {
        if (name > 0)
            names += name + 1 == layout.headerNameCount ? " or " : ", ";
        names += std::string("MAPHEAD.") + layout.headerNames[name].extension;
    }
    return names;
}

// Every game's map header names, for a folder that holds none of them.
std::string everyGameHeader() {
    std::string text;
    for (const GameLayout& layout : gameLayouts()) {
        if (!text.empty())
            text += "; ";
        text += std::string(layout.name) + ": " + headerNames(layout);
    }
    return text;
}

// A map header of layout (all of them when nullptr) in folder (any case)
// that exists but does not open, with the system's word for why
// ("Permission denied"); "" when there is none.
std::string unopenedHeader(const std::string& folder, const GameLayout* only) {
    std::error_code error;
    for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), end;
         !error && entry != end; entry.increment(error)) {
        std::string name = entry->path().filename().string();
        std::string upper;
        for (char c : name)
            upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
        bool header = false;
        for (const GameLayout& layout : gameLayouts())
            for (int at = 0; at < layout.headerNameCount && (!only || only == &layout); at++)
                header =
                    header || upper == std::string("MAPHEAD.") + layout.headerNames[at].extension;
        // Only a regular file is opened here: a FIFO could block the open.
        std::error_code kind;
        if (!header || !entry->is_regular_file(kind))
            continue;
        std::string path = joinPath(folder, name);
        errno = 0;
        std::FILE* file = std::fopen(path.c_str(), "rb");
        int cause = errno;
        if (file != nullptr) {
            std::fclose(file);
            continue;
        }
        return path + ": the map header cannot be opened" +
               (cause != 0 ? " (" + std::string(std::strerror(cause)) + ")" : std::string());
    }
    return "";
}

std::string failureText(const Failure& failure, const ViewOptions& options,
                        const GameLayout& layout) {
    const std::string& name = failure.fileName;
    switch (failure.kind) {
    case FailureKind::NoMapHeader: {
        if (std::string unopened = unopenedHeader(options.gameFolder, &layout); !unopened.empty())
            return unopened;
        return options.gameFolder + ": no map header of " + layout.name + " here (" +
               headerNames(layout) + ")";
    }
    case FailureKind::NoMapOffsets: return headerWithoutLevels(name);
    case FailureKind::NoDataFile: {
        std::string extension = name.substr(name.rfind('.'));
        std::string names = name.substr(fileNameOffset(name));
        for (int kind = 1; kind < layout.dataFileCount; kind++)
            names += std::string(" or ") + layout.dataFiles[kind].stem;
        if (layout.dataFileCount > 1)
            names += " with the same extension";
        return options.gameFolder + ": no map data file beside the map header (" + names + ")";
    }
    case FailureKind::ConfigOpen:
        // Only when the built-in configuration could not be read either.
        if (options.configPath.empty())
            return "no configuration: " + name +
                   " does not exist, and the built-in one cannot be read (name one with "
                   "--config)";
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
        name = game.folderName;
    if (name.empty() || name == "/" || name.find_first_of("/\\:") != std::string::npos)
        name = "planscan-view";
    if (options.episode != 0)
        name += "-e" + std::to_string(options.episode);
    return name + ".html";
}

// Makes the folders a file's path leads through, as --png makes its own.
bool makeFoldersOf(const std::string& path) {
    size_t name = fileNameOffset(path);
    // Up to the separator before the name (a root keeps its own, a drive
    // its colon).
    bool separator = name > 1 && (path[name - 1] == '/' || path[name - 1] == '\\');
    std::string folder = path.substr(0, separator ? name - 1 : name);
    if (folder.empty() || fs::is_directory(folder))
        return true;
    std::error_code made;
    fs::create_directories(folder, made);
    if (made || !fs::is_directory(folder)) {
        message(folder + ": the folder for the page cannot be made" +
                (made ? " (" + made.message() + ")" : std::string()));
        return false;
    }
    return true;
}

// The page, written to pagePath ("-": standard output).
bool writePage(const ViewGame& game, const ViewOptions& options, const std::string& pagePath) {
    std::string page = buildPage(game, options.episode);
    if (pagePath == "-")
        return writeStandardOutput(page);
    if (!makeFoldersOf(pagePath))
        return false;
    std::string error;
    if (!writeWholeFile(pagePath, page, game.inputs, error)) {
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

// The cell size a level is drawn at: the one asked for, or the largest
// below it at which its plan fits in an image of the largest size. A legal
// level (at most 4096 cells) always fits at 1 pixel a cell.
int fittingCellSize(const ViewLevel& level, int cellSize) {
    for (; cellSize > 1; cellSize--) {
        const uint64_t width = uint64_t{level.width} * static_cast<uint64_t>(cellSize);
        const uint64_t height = uint64_t{level.height} * static_cast<uint64_t>(cellSize);
        if (width <= largestImageSide && height <= largestImageSide &&
            width * height * 3 <= largestImageBytes)
            break;
    }
    return cellSize;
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

// The cell size a level of the game is drawn at, said when it is not the
// one asked for.
int drawnCellSize(const ViewGame& game, const ViewLevel& level, int asked) {
    int cellSize = fittingCellSize(level, asked);
    if (cellSize != asked)
        message(game.mapDataName + ": " + levelPlace(game, level) + ": drawn at " +
                std::to_string(cellSize) + " pixels a cell, not " + std::to_string(asked) +
                ": the largest at which its image fits (16384 pixels a side, 256 MB of pixels)");
    return cellSize;
}

// work is kept from one image to the next (see PngWork).
bool writeImage(const Image& image, const std::string& path,
                const std::vector<FileIdentity>& inputs, PngWork& work) {
    std::string bytes;
    if (!encodePng(image, bytes, work)) {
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

// Writes the image of each level that read; images counts those written.
bool writeImages(const ViewGame& game, const ViewOptions& options, int& images) {
    if (!makeImageFolder(options.pngFolder))
        return false;
    // The memory of one image, drawn and encoded, kept for the next.
    Image image;
    PngWork work;
    for (const ViewLevel& level : game.levels) {
        if (!level.readCleanly())
            continue;  // named on standard error already
        Drawing drawing;
        drawing.cellSize = drawnCellSize(game, level, options.cellSize);
        drawing.legend = options.legend;
        drawing.rulers = options.rulers;
        drawing.title = options.imageTitles;
        std::vector<Reach> reaches;
        if (options.reach) {
            reaches = levelReaches(gameIdOf(game), level);
            if (!reaches.empty())
                drawing.reachRows = &reaches.front().rows;
        }
        drawLevel(game, level, drawing, image);
        if (!writeImage(image, joinPath(options.pngFolder, pngName(level)), game.inputs, work))
            return false;
        images++;
    }
    return true;
}

// --diff --png: an image of the new version of each level changed, replaced
// or added, its changed cells marked (not those of an added level, or of
// one whose size changed: every cell of them is new).
bool writeDiffImages(const ViewGame& after, const GameDiff& diff, const ViewOptions& options,
                     const std::vector<FileIdentity>& inputs, int& images) {
    if (!makeImageFolder(options.pngFolder))
        return false;
    Image image;
    PngWork work;
    for (const LevelDiff& level : diff.levels) {
        if (level.status != LevelStatus::Changed && level.status != LevelStatus::Replaced &&
            level.status != LevelStatus::Added)
            continue;
        Drawing drawing;
        drawing.cellSize = drawnCellSize(after, *level.after, options.cellSize);
        drawing.legend = options.legend;
        drawing.rulers = options.rulers;
        drawing.title = options.imageTitles;
        drawLevel(after, *level.after, drawing, image);
        markCells(image, after, *level.after, markedCells(diff, level), drawing);
        if (!writeImage(image, joinPath(options.pngFolder, pngName(*level.after)), inputs, work))
            return false;
        images++;
    }
    return true;
}

std::string countOf(size_t count, const char* one, const char* several) {
    return std::to_string(count) + " " + (count == 1 ? one : several);
}

// The closing line: the files written, e.g. "wrote g.html: 12 levels" or
// "wrote 12 images in png/"; "" when everything went to standard output.
std::string writtenLine(const std::string& pagePath, size_t pageLevels, const ViewOptions& options,
                        int images) {
    std::string line;
    if (!pagePath.empty() && pagePath != "-")
        line = pagePath + ": " + countOf(pageLevels, "level", "levels");
    if (!options.pngFolder.empty()) {
        std::string folder = options.pngFolder;
        if (folder.back() != '/' && folder.back() != '\\')
            folder += '/';
        line += (line.empty() ? "" : ", and ") +
                countOf(static_cast<size_t>(images), "image", "images") + " in " + folder;
    }
    return line.empty() ? line : "wrote " + line;
}

// Names each level that did not read. The outputs are still made, with the
// levels that read drawn and the others marked with what is wrong; the
// status then tells a script that the game is not whole.
bool reportDamagedLevels(const ViewGame& game) {
    bool clean = true;
    for (const ViewLevel& level : game.levels) {
        if (level.readCleanly())
            continue;
        message(game.mapDataName + ": " + levelPlace(game, level) + ": " + level.failure);
        clean = false;
    }
    return clean;
}

// Names each engine limit a level passes: the game would stop on it.
void reportLimits(const ViewGame& game) {
    for (const ViewLevel& level : game.levels)
        for (const std::string& limit : level.limits)
            message(game.mapDataName + ": " + levelPlace(game, level) + ": " + limit);
}

// The games found in a folder, with their keys, for a usage error.
std::string gamesFound(const std::vector<const GameLayout*>& found) {
    std::string text;
    for (const GameLayout* layout : found)
        text +=
            std::string(text.empty() ? "" : ", ") + layout->name + " (--game " + layout->key + ")";
    return text;
}

// Loads the game of options.gameFolder as the options ask: the folder's
// game, or the one --game names. Says on standard error what went wrong and
// gives the status to end with; statusDone when the game loaded. The list
// and the check show no symbol, so they run even where no configuration can
// be had, not even the built-in one; one that is named must load. Without
// keepCounts the levels keep no numbers of their values (loadGame).
int loadGameOf(const ViewOptions& options, ViewGame& game, bool keepCounts = true) {
    const GameLayout* layout = nullptr;
    std::vector<const GameLayout*> found;
    switch (chooseGame(options.gameFolder, options.gameKey, layout, found)) {
    case GameChoice::Found: break;
    case GameChoice::Several:
        return usageError(options.gameFolder + ": holds the map files of several games: " +
                          gamesFound(found) + "; choose one with --game NAME");
    case GameChoice::NoGame:
        if (std::string unopened = unopenedHeader(options.gameFolder, nullptr); !unopened.empty())
            message(unopened);
        else
            message(options.gameFolder + ": no game's map header here (looked for " +
                    everyGameHeader() + ")");
        return statusFailed;
    }
    bool configRequired = !options.list && !options.check;
    Failure failure =
        loadGame(options.gameFolder, *layout, options.configPath, options.installedConfig,
                 options.episode, configRequired, game, keepCounts);
    if (failure.failed()) {
        message(failureText(failure, options, *layout));
        return statusFailed;
    }
    if (options.episode > game.offeredEpisodes) {
        message(game.mapHeaderName + ": the game has " + std::to_string(game.offeredEpisodes) +
                (game.offeredEpisodes == 1 ? " episode" : " episodes") + ", no episode " +
                std::to_string(options.episode));
        return statusFailed;
    }
    return statusDone;
}

// The known release the game's levels match, in game.release; a release
// file with a line not of the form is a warning. Where no output names the
// release (--check alone), the levels are not matched: that takes a digest
// of every plane.
ReleaseMatch lookUpRelease(ViewGame& game, const ViewOptions& options, bool named = true) {
    const ReleaseTable& table = knownReleases(game.configName, options.installedConfig);
    for (const std::string& warning : table.warnings)
        message(warning);
    if (!named)
        return {};
    ReleaseMatch match = matchRelease(game, table.levels);
    game.release = releaseSentence(match);
    return match;
}

// What the page, its sheets and the images call the game unless --title
// names it: the game's name with the words of the one known release whose
// levels it holds as they are ("Blake Stone: Aliens of Gold, shareware
// 2.0, 2.1, 3.0"), else the name alone; then the folder's name.
std::string defaultTitle(const ViewGame& game, const ReleaseMatch& match) {
    std::string name = game.gameName;
    if (match.releases.size() == 1 && match.differing.empty() && match.otherLevels == 0) {
        const std::string& release = match.releases.front();
        name = release.rfind(game.gameName + " ", 0) == 0
                   ? game.gameName + ", " + release.substr(game.gameName.size() + 1)
                   : release;
    }
    return game.folderName.empty() ? name : name + " (" + game.folderName + ")";
}

// --diff: the game of gameFolder (the old version) against that of
// newFolder, each read with its own configuration unless --config names one.
int runDiff(const ViewOptions& options) {
    ViewOptions newOptions = options;
    newOptions.gameFolder = options.newFolder;
    auto before = std::make_unique<ViewGame>();
    auto after = std::make_unique<ViewGame>();
    // Only the page shows the numbers of a level's values, the new version's.
    if (int status = loadGameOf(options, *before, false); status != statusDone)
        return status;
    if (int status = loadGameOf(newOptions, *after, !options.outputPath.empty());
        status != statusDone)
        return status;
    dropUnreadExtraLevels(*before);
    dropUnreadExtraLevels(*after);
    DiffSide oldSide{before.get(), lookUpRelease(*before, options)};
    DiffSide newSide{after.get(), lookUpRelease(*after, newOptions)};
    bool whole = reportDamagedLevels(*before);
    whole = reportDamagedLevels(*after) && whole;
    GameDiff diff = diffGames(*before, *after);
    std::vector<FileIdentity> inputs = before->inputs;
    inputs.insert(inputs.end(), after->inputs.begin(), after->inputs.end());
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
        if (options.outputPath == "-"
                ? !writeStandardOutput(page)
                : !makeFoldersOf(options.outputPath) ||
                      !writeWholeFile(options.outputPath, page, inputs, error)) {
            if (!error.empty())
                message(error);
            return statusFailed;
        }
    }
    int images = 0;
    if (!options.pngFolder.empty() && !writeDiffImages(*after, diff, options, inputs, images))
        return statusFailed;
    std::string written = writtenLine(options.outputPath, after->levels.size(), options, images);
    if (!options.quiet && !written.empty())
        std::fprintf(stderr, "%s\n", written.c_str());
    if (!whole)
        return statusFailed;
    return options.exitCode && diff.differ() ? statusFailed : statusDone;
}

int runWithOptions(const ViewOptions& options) {
    if (options.diff)
        return runDiff(options);

    ViewGame game;
    if (int status = loadGameOf(options, game); status != statusDone)
        return status;
    bool releaseNamed =
        options.list || options.json || writesPages(options) || !options.pngFolder.empty();
    ReleaseMatch release = lookUpRelease(game, options, releaseNamed);
    game.title = options.title.empty() ? defaultTitle(game, release) : options.title;
    if (options.list)
        return writeStandardOutput(buildList(game, levelsOf(game, 0))) ? statusDone : statusFailed;
    // A colour file that stops at a bad line draws the groups after it in
    // the spread colours: a warning, as for the configuration's own.
    if (game.styles.badLine != 0)
        message(game.styles.fileName + ", line " + std::to_string(game.styles.badLine) +
                ": not a colour line (P GGG RRGGBB SHAPE); it and the lines after it are ignored");
    dropUnreadExtraLevels(game);
    if (game.levels.empty()) {
        message(game.mapHeaderName + ": no level to draw" +
                (options.episode != 0 ? " in episode " + std::to_string(options.episode) : ""));
        return statusFailed;
    }
    bool whole = reportDamagedLevels(game);
    reportLimits(game);

    if (options.json && !writeStandardOutput(buildJson(game, levelsOf(game, 0))))
        return statusFailed;
    size_t findings = 0;
    if (options.check &&
        !writeStandardOutput(buildCheck(gameIdOf(game), levelsOf(game, 0), findings)))
        return statusFailed;
    std::string pagePath;
    if (writesPages(options)) {
        pagePath = options.outputPath.empty() ? defaultPagePath(game, options) : options.outputPath;
        if (!writePage(game, options, pagePath))
            return statusFailed;
    }
    int images = 0;
    if (!options.pngFolder.empty() && !writeImages(game, options, images))
        return statusFailed;
    std::string written =
        writtenLine(pagePath, levelsOf(game, options.episode).size(), options, images);
    if (!options.quiet && !written.empty())
        std::fprintf(stderr, "%s\n", written.c_str());
    return whole && findings == 0 ? statusDone : statusFailed;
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
