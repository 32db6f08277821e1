// view.h: planscan-view's own modules. The game as the view holds it, the
// colours and markers of the groups, and the writers of the page, the PNG
// images, the JSON text and the level list. Only src/view and its tests
// include it.
#ifndef PLANSCAN_VIEW_H
#define PLANSCAN_VIEW_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config.h"
#include "failure.h"

// ---------------------------------------------------------------- the game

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
    // PLANSCAN's count table counts a level only when its offset lies above
    // that of the level counted before it; these are its numbers then.
    bool counted = false;
    std::vector<ValueTally> mapCounts;  // values 0 to 1ff present, ascending
    std::vector<ValueTally> objectCounts;

    bool readCleanly() const { return failure.empty(); }
};

// Everything the writers need: the files read, the groups and the levels.
struct ViewGame {
    std::string title;          // what the page calls the game: its folder's name
    std::string mapHeaderName;  // the files actually opened
    std::string mapDataName;
    std::string configName;
    int offeredEpisodes = 0;  // episodes the map header offers: 6, 3 or 1 by its name
    std::unique_ptr<SymbolTables> tables = std::make_unique<SymbolTables>();
    std::vector<ViewLevel> levels;  // by episode, then level
    // Which known release its levels are, as a sentence without its full
    // stop ("The levels of ...", releases.h); "" when not looked up.
    std::string release;
};

// Finds the game files in folder (MAPHEAD.BS6, .BS3 or .BS1, then MAPTEMP or
// GAMEMAPS; exact names first, then any case) and the configuration
// (configPath, else PLANSCAN.CFG in the folder, else installedConfig; "" for
// none), and reads every level of episode (0: of every episode) into game:
// levels 0 to 10, then the extra levels 11 to 14 whose slots hold a valid
// offset. A level that does not read is kept with its failure. Fails (fatal) with the
// core's failure when a game file is missing, when the configuration is
// malformed, or when none is found and configRequired. Each warning of the
// configuration is said on standard error as it is read.
Failure loadGame(const std::string& folder, const std::string& configPath,
                 const std::string& installedConfig, int episode, bool configRequired,
                 ViewGame& game);

// Leaves out the extra levels that did not read: a game may leave junk in an
// extra slot that it never loads, so only the list shows them.
void dropUnreadExtraLevels(ViewGame& game);

// The levels of one episode, in level order; episode 0: every level.
std::vector<const ViewLevel*> levelsOf(const ViewGame& game, int episode);

// ---------------------------------------------------------------- colours and markers

// Colours are 0xRRGGBB.
inline constexpr uint32_t backgroundColour = 0xF7F7F7;  // under a hidden map plane
inline constexpr uint32_t unknownColour = 0xFF2BD6;     // a value with no group
inline constexpr uint32_t codeColour = 0x5C5C5C;        // object words above 1ff
inline constexpr uint32_t outlineColour = 0x1A1A1A;     // around item and enemy markers

// True when the record is what a group that no line defines holds ('?',
// "??", type 0, no legend, no description).
bool isUndefinedGroup(const GroupRecord& record);

// True when a value of this group counts as having no group: group 0 (where
// every value that no value line names falls, and which the shipped
// configuration keeps for the values that mean nothing in the game) or a
// group no line defines.
bool isUnknownGroup(int groupNumber, const GroupRecord& record);

// How an object value is drawn over its cell, by what it is. The kind
// decides which switch of the page shows it; the shape is how it looks.
enum class MarkerKind {
    None,     // value 0: nothing
    Item,     // object groups of types other than 1 and 3
    Enemy,    // object groups of type 3
    Trivial,  // object groups of type 1
    Code,     // words above 1ff, which have no group
};

enum class MarkerShape {
    Square,   // the cell but for an inset of max(1, s / 6), outlined from 6 pixels
    Disc,     // a disc in that square, outlined likewise
    Diamond,  // a diamond in that square, outlined likewise
    Small,    // a square inset by max(1, s / 3), no outline
};

// The colour and shape a colour file gives a group; named false where it
// names none.
struct GroupStyle {
    bool named = false;
    uint32_t colour = 0;
    MarkerShape shape = MarkerShape::Square;
};

// The colour file of a configuration (PLANSCAN.COL), read.
struct GroupStyles {
    std::string fileName;  // the file read; "" when none was found
    int badLine = 0;       // the first line not of the form, from which on all is left out; 0 none
    GroupStyle map[groupCount];
    GroupStyle objects[groupCount];
};

// The name of the colour file planscan-view looks for beside a configuration.
inline constexpr const char* styleFileName = "PLANSCAN.COL";

// Reads the text of a colour file into styles. Returns 0, or the number of
// the first line that is not a comment and not a well-formed group line
// (that line and the rest are then left out).
int parseGroupStyles(const std::string& text, GroupStyles& styles);

// The colour file for a configuration: PLANSCAN.COL beside it (any case),
// else beside the configuration installed with the program. Read once per
// configuration and kept; a file that does not read, or none, names no group.
const GroupStyles& stylesFor(const std::string& configPath);

// The colour of a group: the colour file's, else one spread by its number,
// the same on every run (a hue from its number, lightness and saturation
// from its plane and type: walls dark, floors light, enemies red, other
// groups in full colour). Groups with no meaning are magenta.
uint32_t groupColour(const ViewGame& game, Plane plane, int groupNumber);

// The colour a map cell of this value is drawn in.
uint32_t mapValueColour(const ViewGame& game, uint16_t value);

// The kind and shape of an object group's markers.
MarkerKind groupMarkerKind(const GroupRecord& record);
MarkerShape groupMarkerShape(const ViewGame& game, int objectGroup);

// Black or white, whichever reads better on the colour.
uint32_t inkOn(uint32_t colour);

// Names of kinds and shapes as the page data gives them.
const char* markerKindName(MarkerKind kind);
const char* markerShapeName(MarkerShape shape);

struct Marker {
    MarkerKind kind = MarkerKind::None;
    MarkerShape shape = MarkerShape::Square;
    uint32_t colour = 0;
    char symbol = ' ';  // the group's symbol; ' ' for none
};

Marker markerOf(const ViewGame& game, uint16_t objectValue);

// Which markers a drawing shows; the page starts with the same choice.
struct MarkerChoice {
    bool objects = true;
    bool trivial = false;
    bool enemies = true;
    bool codes = false;
};

bool markerShown(MarkerKind kind, const MarkerChoice& choice);

// ---------------------------------------------------------------- page data

// A plane as the page stores it: base64 of a stream of unsigned LEB128
// numbers, each token t either a run ((t >> 1) + 1 copies of the next
// number, t even) or (t >> 1) + 1 numbers as they stand (t odd).
std::string encodePlane(const std::vector<uint16_t>& cells);

// The inverse, for the tests; returns false on a malformed stream.
bool decodePlane(const std::string& text, size_t cellCount, std::vector<uint16_t>& cells);

// Text from bytes read from the game or the configuration: each byte as the
// character of the same code (ISO 8859-1), in UTF-8.
std::string latin1ToUtf8(const std::string& bytes);

// What a page calls an episode: the game's title and the episode number;
// episode 0, the whole game, is the title alone.
std::string episodeTitle(const ViewGame& game, int episode);

// The page of one episode, or of the whole game for episode 0: the template
// with its style, script and data inline.
std::string buildPage(const ViewGame& game, int episode);

// The data that page embeds, as JSON text.
std::string pageData(const ViewGame& game, int episode);

// The page template with its style, script and the given data (JSON text)
// inline, under the given title.
std::string pageWithData(const std::string& title, const std::string& data);

// ---------------------------------------------------------------- inventory

// How hard a game must be for a group's things to be placed. The game keeps
// copies of its enemies for its harder skills as values of their own; the
// shipped configuration gives each copy its group, marked at the end of its
// description: "(medium, hard)" or "(hard only)".
enum class Difficulty { Every, MediumAndHard, HardOnly };

// What a group's description says of it: the difficulty, and the name of
// the thing without the mark (the same for the copies of one enemy).
Difficulty groupDifficulty(const std::string& description, std::string& thing);

// One row of an inventory: a thing (the object groups of one name) and how
// many of it a player meets at each skill. The two lowest skills place the
// same things; "easy" counts them.
struct InventoryRow {
    std::string thing;          // the groups' name, without the difficulty mark
    std::vector<int> groups;    // the object groups counted, ascending
    bool byDifficulty = false;  // some of its groups are for harder skills only
    unsigned easy = 0;
    unsigned medium = 0;
    unsigned hard = 0;
};

// The things on the given levels that read, in the order of their first
// group; groups of no meaning and words above 1ff are left out (they are
// problems and data words, not things).
std::vector<InventoryRow> inventoryOf(const ViewGame& game,
                                      const std::vector<const ViewLevel*>& levels);

// The --json text of the given levels.
std::string buildJson(const ViewGame& game, const std::vector<const ViewLevel*>& levels);

// The --list text of the given levels.
std::string buildList(const std::vector<const ViewLevel*>& levels);

// ---------------------------------------------------------------- images

// An image as rows of 8-bit RGB pixels.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width x height x 3 bytes
};

// What an image holds beside the plan.
struct Drawing {
    int cellSize = 8;     // pixels a cell
    bool title = true;    // a strip above naming the episode and the level
    bool legend = false;  // a strip below naming the groups drawn, in columns
    bool symbols = true;  // the group's symbol in its marker, from symbolCellSize
};

// The smallest cell that carries its marker's symbol.
inline constexpr int symbolCellSize = 12;

// Pixels the title strip takes above the plan.
int titleHeight(int cellSize);

// Draws a level with the page's default markers.
Image drawLevel(const ViewGame& game, const ViewLevel& level, const Drawing& drawing);
Image drawLevel(const ViewGame& game, const ViewLevel& level, int cellSize, bool legend);

// The PNG file of an image. Returns false when it cannot be encoded.
bool encodePng(const Image& image, std::string& bytes);

// The PNG name of a level, e.g. e1l03.png.
std::string pngName(const ViewLevel& level);

// ---------------------------------------------------------------- output files

// True when both paths name one existing file or folder; false when either
// does not exist or cannot be looked at.
bool sameFile(const std::string& a, const std::string& b);

// Writes bytes to path through a temporary file beside it, renamed over
// path only once every byte is written: a failed run leaves no partial file
// under the final name. Refuses a path that is one of the inputs (never
// replaced). Returns true, or false with error set to a message naming path.
bool writeWholeFile(const std::string& path, const std::string& bytes,
                    const std::vector<std::string>& inputs, std::string& error);

// ---------------------------------------------------------------- the command line

inline constexpr int defaultCellSize = 8;  // PNG pixels a cell
inline constexpr int largestCellSize = 64;

// What the command line asks for.
struct ViewOptions {
    std::string gameFolder = ".";    // where the game files are; with --diff, the old version's
    std::string newFolder;           // with --diff, the new version's game folder
    std::string configPath;          // --config; empty: look it up
    int episode = 0;                 // --episode; 0 = every episode
    std::string outputPath;          // --output; empty: the default name
    std::string pngFolder;           // --png; empty: no images
    int cellSize = defaultCellSize;  // --cell-size
    bool legend = false;             // --legend: a legend strip on each image
    bool list = false;               // --list
    bool json = false;               // --json
    bool help = false;               // --help
    bool version = false;            // --version
    bool diff = false;               // --diff: compare gameFolder (old) with newFolder
    bool exitCode = false;           // --exit-code: status 1 when the versions differ
    std::string installedConfig;     // the configuration installed with the program; "" none
};

// Reads the arguments after the program name. Returns true, or false with
// error set to what is wrong with them (a usage error).
bool parseViewOptions(const std::vector<std::string>& args, ViewOptions& options,
                      std::string& error);

// True when options write the page (--output, or no other output asked for).
bool writesPages(const ViewOptions& options);

// The usage checks that look at the file system, made before the game is
// read: a default page name must not land in the game folder. Returns true,
// or false with error set (a usage error).
bool checkViewUsage(const ViewOptions& options, std::string& error);

// The --help text.
std::string viewHelpText();

// Runs the program; returns its exit status: 0 done, 1 a failure, 2 a usage
// error. Messages go to standard error, the list and JSON to standard output.
// installedConfig is the configuration installed with the program, used when
// neither --config nor the game folder gives one ("" for none).
int runView(int argc, char** argv, const std::string& installedConfig);

#endif
