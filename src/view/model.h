// model.h: the game as planscan-view holds it. Found and read through the
// core; every writer takes it from here.
#ifndef PLANSCAN_VIEW_MODEL_H
#define PLANSCAN_VIEW_MODEL_H

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "colourfile.h"
#include "config.h"
#include "failure.h"
#include "gamedata.h"
#include "platform.h"

// The two planes of a level; the view names them in its data and messages.
enum class Plane { Map, Objects };

// One value and the number of cells that hold it.
struct ValueTally {
    uint16_t value;
    uint16_t cells;
};

// How one plane of a level read.
enum class PlaneState {
    Clean,    // read and expanded soundly
    Damaged,  // its block could not be read or expanded
    NotRead,  // not reached: the level failed before it
};

// The cells that levels' planes view: the levels of a game read into one
// block (allocateBlock), a record for each, or the cells of a level made in
// memory (holdPlanes). Freed with the last level that views it.
struct LevelStore {
    LevelData* records = nullptr;  // count records, one for each level read
    size_t count = 0;
    std::vector<uint16_t> cells;  // a level's own cells, map plane then objects

    LevelStore() = default;
    LevelStore(const LevelStore&) = delete;
    LevelStore& operator=(const LevelStore&) = delete;
    ~LevelStore();  // frees the block
};

// One level found in the game.
struct ViewLevel {
    int episode = 1;  // 1 to the layout's episodes
    int slot = 0;     // the level's slot in its episode, counted from 0
    // The level's number as its game numbers it: the slot for Aliens of Gold
    // (0 to 14) and Planet Strike (floors 0 to 23), the slot + 1 for
    // Wolfenstein 3-D (1 to 10) and Spear of Destiny (1 to 21).
    int level = 0;
    // One of the episode's extra levels (Aliens of Gold's 11 to 14, a secret
    // floor and the like; Planet Strike's secret floors 20 to 23): planscan
    // never reads them and its count table leaves them out.
    bool extra = false;
    // What the game makes of the level, for people: "extra level", "boss
    // level", "secret level"; "" for a plain one.
    std::string kind;
    std::string name;     // the header's name bytes up to the first NUL
    unsigned width = 0;   // cells per row
    unsigned height = 0;  // rows
    // The planes' cells, which store holds: a copy of the level views the
    // same cells.
    std::span<uint16_t> mapPlane;       // width x height cells, row after row
    std::span<uint16_t> objectPlane;    // width x height cells
    std::shared_ptr<LevelStore> store;  // holds the cells the planes view
    PlaneState mapState = PlaneState::NotRead;
    PlaneState objectState = PlaneState::NotRead;
    std::string failure;  // why the level could not be read; empty when it was
    std::string damage;   // the same for a title: "its map plane cannot be read"
    // PLANSCAN's count table counts a level only when its offset lies above
    // that of the level counted before it; its numbers are kept then.
    bool countsKept = false;
    std::vector<ValueTally> mapCounts;  // values 0 to 1ff present, ascending
    std::vector<ValueTally> objectCounts;
    // The engine's limits the level passes, each a sentence ("67 doors: the
    // game holds at most 64"); none for a level that did not read.
    std::vector<std::string> limits;

    bool readCleanly() const { return failure.empty(); }
};

// Everything the writers need: the files read, the groups and the levels.
struct ViewGame {
    const GameLayout* layout = &gameLayouts().front();  // the game read: Aliens of Gold by default
    // What the page, its sheets and the images call the game: by default its
    // name and its folder's, e.g. "Blake Stone: Aliens of Gold (blake)".
    std::string title;
    std::string gameName;       // the layout's name for people
    std::string folderName;     // the game folder's own name; "" for a root
    std::string mapHeaderName;  // the files actually opened
    std::string mapDataName;
    std::string configName;      // "" when the configuration is the built-in one (or none)
    bool configBuiltIn = false;  // the shipped configuration built into the program
    GroupStyles styles;          // the colour file beside the configuration, or installed
    // The identities of the files read (map header, data file, configuration,
    // colour file): no output ever replaces one of them.
    std::vector<FileIdentity> inputs;
    int offeredEpisodes = 0;  // episodes the map header offers by its name (6, 3 or 1)
    std::unique_ptr<SymbolTables> tables = std::make_unique<SymbolTables>();
    std::vector<ViewLevel> levels;  // by episode, then level
    // Which known release its levels are, as a sentence without its full
    // stop ("The levels of ...", releases.h); "" when not looked up.
    std::string release;
};

// How a folder's game was chosen.
enum class GameChoice {
    Found,    // one game's map header is there, or --game named the game
    NoGame,   // no game's map header is there
    Several,  // the map headers of several games are there: --game must choose
};

// The number a game gives the level in slot (from 0) of an episode: the
// slot for Aliens of Gold and Planet Strike, the slot + 1 for Wolfenstein
// 3-D and Spear of Destiny.
int levelNumber(const GameLayout& layout, int slot);

// The game of folder: the one named by key ("" for none: the folder's, by
// the map header names of gameLayouts(), exact or in any case). found gets
// the layouts whose map header is there, in the table's order.
GameChoice chooseGame(const std::string& folder, const std::string& key, const GameLayout*& layout,
                      std::vector<const GameLayout*>& found);

// The configuration installed for the game of layout, from the path of
// Aliens of Gold's (share/planscan/PLANSCAN.CFG): the other games' lie in a
// folder named by their key beside it (share/planscan/wolf3d/PLANSCAN.CFG).
// "" when installedConfig is "".
std::string installedConfigFor(const GameLayout& layout, const std::string& installedConfig);

// Finds the game files of layout in folder (its map header names, then its
// data file names; exact names first, then any case), the configuration
// (configPath, else PLANSCAN.CFG in the folder, else the one installed for
// the game, else the game's shipped one built into the program) and its
// colour file (stylesFor), and reads every level of episode (0: of every
// episode) into game: the levels of each episode, then the extra levels
// whose slots hold a valid offset. A level that does not read is kept with
// its failure. Fails (fatal) with the core's failure when a game file is
// missing or the configuration is malformed or does not open; ConfigOpen
// naming the folder's PLANSCAN.CFG when no file gives one and the built-in
// one cannot be read (shippedTables) while configRequired. Each warning of
// the configuration is said on standard error as it is read. Without
// keepCounts no level keeps the numbers of its values (countsKept stays
// false): a job that shows none is spared counting every cell.
// The levels' planes are read straight into one store for the game, a
// LevelData record for each level (in huge pages where the system gives
// them), which every level holds; throws std::bad_alloc when it cannot be
// had.
Failure loadGame(const std::string& folder, const GameLayout& layout, const std::string& configPath,
                 const std::string& installedConfig, int episode, bool configRequired,
                 ViewGame& game, bool keepCounts = true);

// Gives level planes of its own: copies of map and objects, in a store of
// the level's.
void holdPlanes(ViewLevel& level, const std::vector<uint16_t>& map,
                const std::vector<uint16_t>& objects);

// Leaves out the extra levels that did not read: a game may leave junk in an
// extra slot that it never loads, so only the list shows them.
void dropUnreadExtraLevels(ViewGame& game);

// Where a level is, as messages name it: "episode 2, level 4", or "level 5"
// in a game of one episode (Planet Strike, Spear of Destiny).
std::string levelPlace(const ViewGame& game, const ViewLevel& level);

// The levels of one episode, in level order; episode 0: every level.
std::vector<const ViewLevel*> levelsOf(const ViewGame& game, int episode);

// What the outputs say of the configuration and the colours used: "built
// in", or the file's name ("none" when the list runs without one).
std::string configurationLabel(const ViewGame& game);
std::string coloursLabel(const ViewGame& game);

// A path's last name: what a page or a JSON text names its inputs by, so
// that nothing published tells where the files lay.
std::string fileNameOf(const std::string& path);

#endif
