// model.cpp: the game as planscan-view holds it. Finds the files as
// planscan does, loads the configuration and reads every level of the
// episodes asked for through the core, recording for each level how its
// planes read and the numbers planscan's count table gives for it.
#include <cstdio>
#include <filesystem>
#include <new>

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

// What the game makes of the level in slot of its episode.
std::string levelKind(const GameLayout& layout, int slot) {
    switch (layout.game) {
    case GameId::AliensOfGold: return slot >= levelsPerEpisode ? "extra level" : "";
    case GameId::PlanetStrike: return slot >= layout.levelsPerEpisode ? "secret level" : "";
    case GameId::Wolfenstein3D: return slot == 8 ? "boss level" : slot == 9 ? "secret level" : "";
    case GameId::SpearOfDestiny:
        // Trans Grosse, Barnacle Wilhelm, the Ubermutant, the Death Knight
        // and the Angel of Death; 18 and 19 are reached by secret exits.
        if (slot == 4 || slot == 9 || slot == 15 || slot == 17 || slot == 20)
            return "boss level";
        return slot == 18 || slot == 19 ? "secret level" : "";
    }
    return "";
}

// ---------------------------------------------------------------- engine limits

// What the engine of Wolfenstein 3-D and Spear of Destiny holds: actors
// (the player among them), the statics the map may place, doors.
constexpr unsigned wolfActorLimit = 150;
constexpr unsigned wolfStaticLimit = 399;
constexpr unsigned doorLimit = 64;

// An object value that spawns an actor in Wolfenstein 3-D or Spear of
// Destiny, at the hardest skill (which places every copy). Standing dogs
// spawn nothing; the bosses differ between the two games.
bool isWolfActor(GameId game, uint16_t value) {
    auto in = [value](int low, int high) { return value >= low && value <= high; };
    bool soldier = in(108, 123) || in(126, 133) || in(138, 141) || in(144, 159) || in(162, 169) ||
                   in(174, 177) || in(180, 195) || in(198, 205) || in(210, 213) || in(216, 223) ||
                   in(234, 241) || in(252, 259) || value == 124;
    if (soldier)
        return true;
    if (game == GameId::SpearOfDestiny)
        return value == 106 || value == 107 || value == 125 || value == 142 || value == 143 ||
               value == 161;
    return value == 160 || value == 178 || value == 179 || value == 196 || value == 197 ||
           value == 214 || value == 215 || in(224, 227);
}

// The limits of its engine that a level read passes.
std::vector<std::string> limitsPassed(const GameLayout& layout, const ViewLevel& level) {
    std::vector<std::string> passed;
    const bool wolf = layout.game == GameId::Wolfenstein3D || layout.game == GameId::SpearOfDestiny;
    if (layout.game == GameId::AliensOfGold)
        return passed;
    // Door values: Wolfenstein's 90 to 101, Planet Strike's pairs 88 to 105.
    const uint16_t firstDoor = wolf ? 90 : 88;
    const uint16_t lastDoor = wolf ? 101 : 105;
    unsigned doors = 0;
    for (uint16_t value : level.mapPlane)
        doors += value >= firstDoor && value <= lastDoor;
    unsigned actors = 1;  // the player
    unsigned statics = 0;
    if (wolf)
        for (uint16_t value : level.objectPlane) {
            actors += isWolfActor(layout.game, value);
            statics += value >= 23 && value <= 74;
        }
    auto say = [&](unsigned count, unsigned limit, const char* what, const char* holds) {
        if (count > limit)
            passed.push_back(std::to_string(count) + " " + what + ": the game " + holds +
                             " at most " + std::to_string(limit));
    };
    say(doors, doorLimit, "doors", "holds");
    if (wolf) {
        say(actors, wolfActorLimit, "actors with the player (at the hardest skill)", "holds");
        say(statics, wolfStaticLimit, "statics", "places");
    }
    return passed;
}

// The numbers of a level's own cells, for a game whose levels PLANSCAN's
// count table does not take.
void keepOwnCounts(const GameLayout& layout, ViewLevel& view) {
    if (layout.game == GameId::AliensOfGold || !view.readCleanly())
        return;
    uint16_t map[valueCount] = {};
    uint16_t objects[valueCount] = {};
    for (size_t cell = 0; cell < view.mapPlane.size(); cell++) {
        if (view.mapPlane[cell] < valueCount)
            map[view.mapPlane[cell]]++;
        if (view.objectPlane[cell] < valueCount)
            objects[view.objectPlane[cell]]++;
    }
    view.countsKept = true;
    view.mapCounts = talliesOf(map);
    view.objectCounts = talliesOf(objects);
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

// Where the levels of a load are read: the next record of the game's store.
struct StoreCursor {
    std::shared_ptr<LevelStore> store;
    size_t next = 0;
};

// Reads one level into a ViewLevel, whatever happens to it, its planes into
// the next record of the store; the walk keeps its counts when the count
// takes it.
ViewLevel readViewLevel(Game& game, EpisodeWalk& walk, int level, StoreCursor& cursor) {
    const GameLayout& layout = *game.header.layout;
    ViewLevel view;
    view.episode = walk.episode;
    view.slot = level;
    view.level = levelNumber(layout, level);
    view.kind = levelKind(layout, level);
    LevelData& levelData = cursor.store->records[cursor.next++];
    Failure failure = readWalkLevel(game, walk, level, levelData);
    const LevelHeader& read = levelData.header;
    view.name = levelName(read);
    view.width = read.width;
    view.height = read.height;
    if (!failure.failed()) {
        size_t cells = static_cast<size_t>(read.width) * read.height;
        view.mapPlane = std::span<uint16_t>(levelData.mapPlane, cells);
        view.objectPlane = std::span<uint16_t>(levelData.objectPlane, cells);
        view.store = cursor.store;
        view.mapState = PlaneState::Clean;
        view.objectState = PlaneState::Clean;
        view.limits = limitsPassed(layout, view);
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

// Whether level (a slot of episode, an extra level's too) holds a level to read.
bool readsSlot(const Game& game, int episode, int level) {
    return isPresentOffset(*game.header.layout, levelOffset(game.header, episode, level));
}

// The extra levels of one episode (Aliens of Gold's slots 11 to 14) that
// hold a valid offset, after its levels. The walk never counts them.
void readExtraLevels(Game& game, EpisodeWalk& walk, bool keepCounts, StoreCursor& cursor,
                     std::vector<ViewLevel>& levels) {
    const GameLayout& layout = *game.header.layout;
    for (int level = layout.levelsPerEpisode; level < layout.levelsPerEpisode + layout.extraLevels;
         level++) {
        if (!readsSlot(game, walk.episode, level))
            continue;
        ViewLevel view = readViewLevel(game, walk, level, cursor);
        view.extra = true;
        if (keepCounts)
            keepOwnCounts(layout, view);
        levels.push_back(std::move(view));
    }
}

// Every level of one episode that has an offset, in level order and the
// extra levels last, with the numbers of the count table for those it counts.
// PLANSCAN's count table is Aliens of Gold's: the levels of the other games
// each get the numbers of their own cells.
void readEpisode(Game& game, int episode, bool keepCounts, StoreCursor& cursor,
                 std::vector<ViewLevel>& levels) {
    const GameLayout& layout = *game.header.layout;
    const bool aliensOfGold = layout.game == GameId::AliensOfGold;
    auto walk = std::make_unique<EpisodeWalk>();
    startEpisodeWalk(*walk, game.header, episode, aliensOfGold && keepCounts);
    for (int level = 0; level < layout.levelsPerEpisode; level++) {
        if (!readsSlot(game, episode, level))
            continue;
        ViewLevel view = readViewLevel(game, *walk, level, cursor);
        if (keepCounts)
            keepOwnCounts(layout, view);
        if (aliensOfGold && walk->held[level]) {
            view.countsKept = true;
            view.mapCounts = talliesOf(walk->mapCounts[level]);
            view.objectCounts = talliesOf(walk->objectCounts[level]);
        }
        levels.push_back(std::move(view));
    }
    readExtraLevels(game, *walk, keepCounts, cursor, levels);
}

// A store with a record for every level of the episodes read (episode 0:
// every episode): the planes of a game in one block, so that reading them
// costs few faults of fresh memory.
std::shared_ptr<LevelStore> storeFor(const Game& game, int episodes, int episode) {
    const GameLayout& layout = *game.header.layout;
    size_t count = 0;
    for (int read = 1; read <= episodes; read++)
        if (episode == 0 || episode == read)
            for (int level = 0; level < layout.levelsPerEpisode + layout.extraLevels; level++)
                count += readsSlot(game, read, level);
    auto store = std::make_shared<LevelStore>();
    if (count == 0)
        return store;
    void* block = allocateBlock(count * sizeof(LevelData));
    if (!block)
        throw std::bad_alloc();
    // The block is zeroed, which is a LevelData of no cells.
    store->records = static_cast<LevelData*>(block);
    store->count = count;
    return store;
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
    const GameId gameId = game.layout->game;
    game.configName = configPath;
    if (game.configName.empty())
        game.configName = findConfiguration(folder, installedConfig);
    if (!game.configName.empty())
        return loadConfiguration(game.configName, *game.tables, {printWarning, &game.configName},
                                 &identity);
    if (const SymbolTables* shipped = shippedTables(gameId)) {
        *game.tables = *shipped;
        game.configBuiltIn = true;
        return {};
    }
    if (configRequired)
        return fileFailure(FailureKind::ConfigOpen, joinPath(folder, "PLANSCAN.CFG"), true);
    return {};
}

}  // namespace

LevelStore::~LevelStore() {
    freeBlock(records, count * sizeof(LevelData));
}

void holdPlanes(ViewLevel& level, const std::vector<uint16_t>& map,
                const std::vector<uint16_t>& objects) {
    auto store = std::make_shared<LevelStore>();
    store->cells = map;
    store->cells.insert(store->cells.end(), objects.begin(), objects.end());
    level.mapPlane = std::span<uint16_t>(store->cells.data(), map.size());
    level.objectPlane = std::span<uint16_t>(store->cells.data() + map.size(), objects.size());
    level.store = std::move(store);
}

int levelNumber(const GameLayout& layout, int slot) {
    return layout.game == GameId::Wolfenstein3D || layout.game == GameId::SpearOfDestiny ? slot + 1
                                                                                         : slot;
}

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

GameChoice chooseGame(const std::string& folder, const std::string& key, const GameLayout*& layout,
                      std::vector<const GameLayout*>& found) {
    found = layoutsInFolder(folder);
    if (!key.empty()) {
        layout = findGameLayout(key);
        return layout ? GameChoice::Found : GameChoice::NoGame;
    }
    layout = found.size() == 1 ? found.front() : nullptr;
    return found.empty() ? GameChoice::NoGame : layout ? GameChoice::Found : GameChoice::Several;
}

std::string installedConfigFor(const GameLayout& layout, const std::string& installedConfig) {
    if (installedConfig.empty() || layout.game == GameId::AliensOfGold)
        return installedConfig;
    std::string folder = installedConfig.substr(0, fileNameOffset(installedConfig));
    return folder + layout.key + "/" + fileNameOf(installedConfig);
}

std::string levelPlace(const ViewGame& game, const ViewLevel& level) {
    if (game.layout->episodes == 1 && game.layout->game != GameId::AliensOfGold)
        return "level " + std::to_string(level.level);
    return "episode " + std::to_string(level.episode) + ", level " + std::to_string(level.level);
}

Failure loadGame(const std::string& folder, const GameLayout& layout, const std::string& configPath,
                 const std::string& installedConfig, int episode, bool configRequired,
                 ViewGame& game, bool keepCounts) {
    game.layout = &layout;
    auto opened = std::make_unique<Game>();
    // Aliens of Gold as far as episode 6's extra levels; the others as their
    // layouts read.
    if (Failure failure = openGame(folder, layout, *opened); failure.failed())
        return failure;
    const std::string installed = installedConfigFor(layout, installedConfig);
    FileIdentity configIdentity;
    if (Failure failure = loadViewConfiguration(folder, configPath, installed, configRequired, game,
                                                configIdentity);
        failure.failed())
        return failure;
    game.styles = stylesFor(game.configName, installed);
    game.inputs = {opened->inputs.mapHeader, opened->inputs.dataFile, configIdentity,
                   game.styles.identity};
    game.gameName = opened->header.layout->name;
    game.folderName = folderTitle(folder);
    game.title =
        game.folderName.empty() ? game.gameName : game.gameName + " (" + game.folderName + ")";
    game.mapHeaderName = opened->header.mapHeaderName;
    game.mapDataName = opened->dataFile.dataPath;
    game.offeredEpisodes = opened->header.mapHeaderVariant;
    StoreCursor cursor{storeFor(*opened, game.offeredEpisodes, episode)};
    for (int read = 1; read <= game.offeredEpisodes; read++)
        if (episode == 0 || episode == read)
            readEpisode(*opened, read, keepCounts, cursor, game.levels);
    return {};
}
