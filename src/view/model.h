// model.h: the game as planscan-view holds it. Found and read through the
// core; every writer takes it from here.
#ifndef PLANSCAN_VIEW_MODEL_H
#define PLANSCAN_VIEW_MODEL_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "colourfile.h"
#include "config.h"
#include "failure.h"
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

// One level found in the game.
struct ViewLevel {
    int episode = 1;  // 1 to 6
    int level = 0;    // 0 to 14
    // One of the episode's extra levels (11 to 14, a secret floor and the
    // like): planscan never reads them and its count table leaves them out.
    bool extra = false;
    std::string name;                   // the header's name bytes up to the first NUL
    unsigned width = 0;                 // cells per row
    unsigned height = 0;                // rows
    std::vector<uint16_t> mapPlane;     // width x height cells, row after row
    std::vector<uint16_t> objectPlane;  // width x height cells
    PlaneState mapState = PlaneState::NotRead;
    PlaneState objectState = PlaneState::NotRead;
    std::string failure;  // why the level could not be read; empty when it was
    std::string damage;   // the same for a title: "its map plane cannot be read"
    // PLANSCAN's count table counts a level only when its offset lies above
    // that of the level counted before it; its numbers are kept then.
    bool countsKept = false;
    std::vector<ValueTally> mapCounts;  // values 0 to 1ff present, ascending
    std::vector<ValueTally> objectCounts;

    bool readCleanly() const { return failure.empty(); }
};

// Everything the writers need: the files read, the groups and the levels.
struct ViewGame {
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
    int offeredEpisodes = 0;  // episodes the map header offers: 6, 3 or 1 by its name
    std::unique_ptr<SymbolTables> tables = std::make_unique<SymbolTables>();
    std::vector<ViewLevel> levels;  // by episode, then level
    // Which known release its levels are, as a sentence without its full
    // stop ("The levels of ...", releases.h); "" when not looked up.
    std::string release;
};

// Finds the game files in folder (MAPHEAD.BS6, .BS3 or .BS1, then MAPTEMP or
// GAMEMAPS; exact names first, then any case), the configuration (configPath,
// else PLANSCAN.CFG in the folder, else installedConfig, else the shipped one
// built into the program) and its colour file (stylesFor), and reads every
// level of episode (0: of every episode) into game: levels 0 to 10, then the
// extra levels 11 to 14 whose slots hold a valid offset. A level that does
// not read is kept with its failure. Fails (fatal) with the core's failure
// when a game file is missing or the configuration is malformed or does not
// open; ConfigOpen naming the folder's PLANSCAN.CFG when no file gives one and
// the built-in one cannot be read (shippedTables) while configRequired. Each
// warning of the configuration is said on standard error as it is read.
Failure loadGame(const std::string& folder, const std::string& configPath,
                 const std::string& installedConfig, int episode, bool configRequired,
                 ViewGame& game);

// Leaves out the extra levels that did not read: a game may leave junk in an
// extra slot that it never loads, so only the list shows them.
void dropUnreadExtraLevels(ViewGame& game);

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
