// model.cpp: the game as planscan-view holds it. Finds the files as
// planscan does, loads the configuration and reads every level of the
// episodes asked for through the core, recording for each level how its
// planes read and the numbers planscan's count table gives for it.
#include <cstdio>
#include <filesystem>

#include "model.h"

#include "gamedata.h"
#include "platform.h"
#include "shipped.h"
#include "summary.h"

namespace {

// ---------------------------------------------------------------- helpers

std::vector<ValueTally> talliesOf(const uint16_t (&counts)[valueCount]) {
    std::vector<ValueTally> tallies;
    for (int value = 0; value < valueCount; value++)
        if (counts[value] != 0)
            tallies.push_back({static_cast<uint16_t>(value), counts[value]});
    return tallies;
}

std::string levelFailureText(const Failure& failure) {
    switch (failure.kind) {
    case FailureKind::DataFileOpen: return "the map data file cannot be opened";
    case FailureKind::DataFileSeek:
        return "its data lie at " + std::to_string(failure.offset) +
               ", where the file cannot be positioned";
    case FailureKind::MapTooLarge:
        return "its size " + std::to_string(failure.width) + " x " +
               std::to_string(failure.height) + " holds more cells than a plane (4096)";
    case FailureKind::DataFileRead:
        if (failure.plane == 0)
            return "its map plane is damaged: the block cannot be read or expanded";
        if (failure.plane == 1)
            return "its object plane is damaged: the block cannot be read or expanded";
        return "its level header cannot be read";
    default: return "it cannot be read";
    }
}

// The short form of levelFailureText that a title carries after "damaged, ".
std::string levelDamageText(const Failure& failure) {
    switch (failure.kind) {
    case FailureKind::DataFileOpen: return "the map data file cannot be opened";
    case FailureKind::DataFileSeek: return "its data cannot be reached";
    case FailureKind::MapTooLarge: return "it is larger than a plane can be";
    case FailureKind::DataFileRead:
        if (failure.plane == 0)
            return "its map plane cannot be read";
        if (failure.plane == 1)
            return "its object plane cannot be read";
        return "its level header cannot be read";
    default: return "it cannot be read";
    }
}

// Reads one level into a ViewLevel, whatever happens to it; the walk keeps
// its counts when the count takes it.
ViewLevel readViewLevel(Game& game, EpisodeWalk& walk, int level, LevelData& levelData) {
    ViewLevel view;
    view.episode = walk.episode;
    view.level = level;
    levelData.header = LevelHeader{};
    Failure failure = readWalkLevel(game, walk, level, levelData);
    const LevelHeader& read = levelData.header;
    view.name = levelName(read);
    view.width = read.width;
    view.height = read.height;
    if (!failure.failed()) {
        size_t cells = static_cast<size_t>(read.width) * read.height;
        view.mapPlane.assign(levelData.mapPlane, levelData.mapPlane + cells);
        view.objectPlane.assign(levelData.objectPlane, levelData.objectPlane + cells);
        view.mapState = PlaneState::Clean;
        view.objectState = PlaneState::Clean;
        return view;
    }
    view.failure = levelFailureText(failure);
    view.damage = levelDamageText(failure);
    if (failure.kind == FailureKind::DataFileRead && failure.plane >= 0) {
        view.mapState = failure.plane == 0 ? PlaneState::Damaged : PlaneState::Clean;
        view.objectState = failure.plane == 1 ? PlaneState::Damaged : PlaneState::NotRead;
    }
    if (failure.kind == FailureKind::MapTooLarge) {
        view.width = failure.width;
        view.height = failure.height;
    }
    return view;
}

// The extra levels of one episode (slots 11 to 14) that hold a valid offset,
// after its levels 0 to 10. The walk never counts them.
void readExtraLevels(Game& game, EpisodeWalk& walk, std::vector<ViewLevel>& levels) {
    auto levelData = std::make_unique<LevelData>();
    for (int level = levelsPerEpisode; level < slotsPerEpisode; level++) {
        if (!isValidOffset(levelOffset(game.header, walk.episode, level)))
            continue;
        ViewLevel view = readViewLevel(game, walk, level, *levelData);
        view.extra = true;
        levels.push_back(std::move(view));
    }
}

// Every level of one episode that has an offset, in level order and the
// extra levels last, with the numbers of the count table for those it counts.
void readEpisode(Game& game, int episode, std::vector<ViewLevel>& levels) {
    auto levelData = std::make_unique<LevelData>();
    auto walk = std::make_unique<EpisodeWalk>();
    startEpisodeWalk(*walk, game.header, episode, true);
    for (int level = 0; level < levelsPerEpisode; level++) {
        if (!isValidOffset(levelOffset(game.header, episode, level)))
            continue;
        ViewLevel view = readViewLevel(game, *walk, level, *levelData);
        if (walk->held[level]) {
            view.countsKept = true;
            view.mapCounts = talliesOf(walk->mapCounts[level]);
            view.objectCounts = talliesOf(walk->objectCounts[level]);
        }
        levels.push_back(std::move(view));
    }
    readExtraLevels(game, *walk, levels);
}

// Says on standard error that a line of the configuration at the path
// context points to is ignored.
void printWarning(void* context, int lineNumber) {
    const std::string& path = *static_cast<const std::string*>(context);
    std::fprintf(stderr,
                 "planscan-view: %s, line %d: a line before the first section header is "
                 "ignored\n",
                 path.c_str(), lineNumber);
}

std::string folderTitle(const std::string& folder) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(folder, error).lexically_normal();
    std::string name = path.filename().string();
    if (name.empty())
        name = path.parent_path().filename().string();
    return name;
}

// The configuration of the run into game: the file named or found, else the
// shipped one built in. Fails as loadGame says.
Failure loadViewConfiguration(const std::string& folder, const std::string& configPath,
                              const std::string& installedConfig, bool configRequired,
                              ViewGame& game, FileIdentity& identity) {
    game.configName = configPath;
    if (game.configName.empty())
        game.configName = findConfiguration(folder, installedConfig);
    if (!game.configName.empty())
        return loadConfiguration(game.configName, *game.tables, {printWarning, &game.configName},
                                 &identity);
    if (const SymbolTables* shipped = shippedTables()) {
        *game.tables = *shipped;
        game.configBuiltIn = true;
        return {};
    }
    if (configRequired)
        return fileFailure(FailureKind::ConfigOpen, joinPath(folder, "PLANSCAN.CFG"), true);
    return {};
}

}  // namespace

// ---------------------------------------------------------------- operations

std::vector<const ViewLevel*> levelsOf(const ViewGame& game, int episode) {
    std::vector<const ViewLevel*> found;
    for (const ViewLevel& level : game.levels)
        if (episode == 0 || level.episode == episode)
            found.push_back(&level);
    return found;
}

std::string fileNameOf(const std::string& path) {
    return path.substr(fileNameOffset(path));
}

std::string configurationLabel(const ViewGame& game) {
    if (game.configBuiltIn)
        return "built in";
    return game.configName.empty() ? "none" : fileNameOf(game.configName);
}

std::string coloursLabel(const ViewGame& game) {
    return game.styles.fileName.empty() ? "built in" : fileNameOf(game.styles.fileName);
}

void dropUnreadExtraLevels(ViewGame& game) {
    std::erase_if(game.levels,
                  [](const ViewLevel& level) { return level.extra && !level.readCleanly(); });
}

Failure loadGame(const std::string& folder, const std::string& configPath,
                 const std::string& installedConfig, int episode, bool configRequired,
                 ViewGame& game) {
    auto opened = std::make_unique<Game>();
    // Aliens of Gold as far as episode 6's extra levels.
    if (Failure failure = openGame(folder, gameLayouts().front(), *opened); failure.failed())
        return failure;
    FileIdentity configIdentity;
    if (Failure failure = loadViewConfiguration(folder, configPath, installedConfig, configRequired,
                                                game, configIdentity);
        failure.failed())
        return failure;
    game.styles = stylesFor(game.configName, installedConfig);
    game.inputs = {opened->inputs.mapHeader, opened->inputs.dataFile, configIdentity,
                   game.styles.identity};
    game.gameName = opened->header.layout->name;
    game.folderName = folderTitle(folder);
    game.title =
        game.folderName.empty() ? game.gameName : game.gameName + " (" + game.folderName + ")";
    game.mapHeaderName = opened->header.mapHeaderName;
    game.mapDataName = opened->dataFile.dataPath;
    game.offeredEpisodes = opened->header.mapHeaderVariant;
    for (int read = 1; read <= game.offeredEpisodes; read++)
        if (episode == 0 || episode == read)
            readEpisode(*opened, read, game.levels);
    return {};
}
