// model.cpp: the game as planscan-view holds it. Finds the files as
// planscan does, loads the configuration and reads every level of the
// episodes asked for through the core, recording for each level how its
// planes read and the numbers planscan's count table gives for it.
#include <filesystem>

#include "gamedata.h"
#include "platform.h"
#include "summary.h"
#include "view.h"

namespace {

// ---------------------------------------------------------------- helpers

std::string nameOf(const LevelHeader& header) {
    std::string name;
    for (char c : header.name) {
        if (c == '\0')
            break;
        name.push_back(c);
    }
    return name;
}

std::vector<ValueTally> talliesOf(const ValueCounts& counts, int level) {
    std::vector<ValueTally> tallies;
    for (int value = 0; value < valueCount; value++)
        if (counts.levelCounts[level][value] != 0)
            tallies.push_back({static_cast<uint16_t>(value), counts.levelCounts[level][value]});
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

// Reads one level into a ViewLevel, whatever happens to it.
ViewLevel readViewLevel(const MapHeader& header, const DataFile& dataFile, int episode, int level,
                        LevelData& levelData) {
    ViewLevel view;
    view.episode = episode;
    view.level = level;
    levelData.header = LevelHeader{};
    Failure failure = readLevel(header, dataFile, episode, level, levelData);
    const LevelHeader& read = levelData.header;
    view.name = nameOf(read);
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

// Every level of one episode that has an offset, in level order, with the
// count table's rule: a level is counted only when its offset lies above the
// offset of the level counted before it.
void readEpisode(const MapHeader& header, const DataFile& dataFile, int episode,
                 std::vector<ViewLevel>& levels) {
    auto levelData = std::make_unique<LevelData>();
    auto mapCounts = std::make_unique<ValueCounts>();
    auto objectCounts = std::make_unique<ValueCounts>();
    *mapCounts = ValueCounts{};
    *objectCounts = ValueCounts{};
    uint32_t lastCounted = 0;
    for (int level = 0; level < levelsPerEpisode; level++) {
        uint32_t offset = header.levelOffsets[episode - 1][level];
        if (!isValidOffset(offset))
            continue;
        ViewLevel view = readViewLevel(header, dataFile, episode, level, *levelData);
        if (offset > lastCounted) {
            lastCounted = offset;
            if (view.readCleanly()) {
                countPlane(*mapCounts, level, view.mapPlane.data(), view.mapPlane.size());
                countPlane(*objectCounts, level, view.objectPlane.data(), view.objectPlane.size());
                view.counted = true;
                view.mapCounts = talliesOf(*mapCounts, level);
                view.objectCounts = talliesOf(*objectCounts, level);
            }
        }
        levels.push_back(std::move(view));
    }
}

// The extra levels of one episode (slots 11 to 14) that hold a valid offset,
// after its levels 0 to 10. They are never counted. A slot whose level does
// not read is most likely junk the game never loads: only the list shows it.
void readExtraLevels(const MapHeader& header, const DataFile& dataFile, int episode, bool list,
                     std::vector<ViewLevel>& levels) {
    auto levelData = std::make_unique<LevelData>();
    for (int level = levelsPerEpisode; level < slotsPerEpisode; level++) {
        if (!isValidOffset(levelOffset(header, episode, level)))
            continue;
        ViewLevel view = readViewLevel(header, dataFile, episode, level, *levelData);
        view.extra = true;
        if (view.readCleanly() || list)
            levels.push_back(std::move(view));
    }
}

std::string folderTitle(const std::string& folder) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(folder, error).lexically_normal();
    std::string name = path.filename().string();
    if (name.empty())
        name = path.parent_path().filename().string();
    return name.empty() ? std::string("Blake Stone") : name;
}

}  // namespace

// ---------------------------------------------------------------- operations

Failure loadGame(const ViewOptions& options, ViewGame& game, std::vector<int>& warningLines) {
    const std::string& folder = options.gameFolder;
    auto header = std::make_unique<MapHeader>();
    if (Failure failure = findMapHeader(folder, *header); failure.failed())
        return failure;
    DataFile dataFile;
    if (Failure failure = findDataFile(folder, *header, dataFile); failure.failed())
        return failure;
    game.configName = options.configPath;
    if (game.configName.empty())
        game.configName = findConfiguration(folder, options.installedConfig);
    // The list shows no symbol, so a game without a configuration can still
    // be listed; one that is named must load.
    if (game.configName.empty() && !options.list)
        return fileFailure(FailureKind::ConfigOpen, joinPath(folder, "PLANSCAN.CFG"), true);
    if (!game.configName.empty()) {
        Failure failure = loadConfiguration(game.configName, *game.tables, warningLines);
        if (failure.failed())
            return failure;
    }
    game.title = folderTitle(folder);
    game.mapHeaderName = header->mapHeaderName;
    game.mapDataName = dataFile.dataPath;
    game.episodeCount = header->mapHeaderVariant;
    for (int episode = 1; episode <= game.episodeCount; episode++)
        if (options.episode == 0 || options.episode == episode) {
            readEpisode(*header, dataFile, episode, game.levels);
            readExtraLevels(*header, dataFile, episode, options.list, game.levels);
        }
    return {};
}
