// options.cpp: the command line of planscan-view. GNU-style long options
// (--name VALUE or --name=VALUE), short ones (-x VALUE, -xVALUE, flags
// bundled as -lj), "--" before a folder that starts with '-'; portable code,
// since getopt_long is not everywhere the program is built.
#include <cstdlib>

#include "cli.h"
#include "gamedata.h"
#include "output.h"

namespace {

// ---------------------------------------------------------------- the options

enum class Takes { Nothing, Value };

// One option the parser knows. takes decides in parseViewOptions whether a value is looked for at
// all, so apply gets an empty value for every flag.
struct OptionEntry {
    const char* longName;
    char shortName;  // 0: none
    Takes takes;
};

// findLong and findShort search this table from the top and take the first match, so a letter
// given twice would only reach its first entry. An entry here needs a branch of the same long name
// in apply: without one the option would be accepted and change nothing.
constexpr OptionEntry optionTable[] = {
    {"config", 'c', Takes::Value},  {"episode", 'e', Takes::Value},
    {"output", 'o', Takes::Value},  {"png", 'p', Takes::Value},
    {"cell-size", 0, Takes::Value}, {"legend", 0, Takes::Nothing},
    {"list", 'l', Takes::Nothing},  {"json", 'j', Takes::Nothing},
    {"help", 'h', Takes::Nothing},  {"version", 'V', Takes::Nothing},
    {"check", 0, Takes::Nothing},   {"reach", 0, Takes::Nothing},
    {"diff", 0, Takes::Nothing},    {"exit-code", 0, Takes::Nothing},
    {"title", 't', Takes::Value},   {"no-title", 0, Takes::Nothing},
    {"rulers", 0, Takes::Nothing},  {"quiet", 'q', Takes::Nothing},
    {"game", 'g', Takes::Value},
};

// One string joined from adjacent literals, so each line carries its own \n. The ranges and
// defaults are written out by hand, here and in the messages of apply: a change to
// largestCellSize, defaultCellSize or the table does not reach this text.
const char* const helpText =
    "Usage: planscan-view [OPTION]... [GAME-FOLDER]\n"
    "  or:  planscan-view --diff [OPTION]... OLD-FOLDER NEW-FOLDER\n"
    "Draws the levels of a game: one page of the whole game (an HTML file that\n"
    "opens in any browser), PNG images, a list, or JSON. The game folder (default:\n"
    "the current folder) holds the map header and the map data file of one of:\n"
    "  aog     Blake Stone: Aliens of Gold  MAPHEAD.BS6, .BS3, .BS1 with MAPTEMP\n"
    "                                       or GAMEMAPS of the same extension\n"
    "  ps      Blake Stone: Planet Strike   MAPHEAD.VSI, MAPTEMP.VSI\n"
    "  wolf3d  Wolfenstein 3-D              MAPHEAD.WL6, .WL3, .WL1 with GAMEMAPS\n"
    "                                       (release 1.0: MAPTEMP)\n"
    "  sod     Spear of Destiny             MAPHEAD.SOD, .SD2, .SD3, .SDM with\n"
    "                                       GAMEMAPS\n"
    "\n"
    "  -g, --game NAME      read the folder as that game (aog, ps, wolf3d, sod):\n"
    "                       for a folder that holds the files of several\n"
    "  -c, --config FILE    the symbol configuration (default: PLANSCAN.CFG in the\n"
    "                       game folder, else the one installed for the game,\n"
    "                       else the game's one built into the program)\n"
    "  -e, --episode N      only episode N (default: every episode)\n"
    "  -o, --output PATH    the page, exactly PATH, its folders made as needed; -\n"
    "                       for standard output (default: the game folder's name,\n"
    "                       e.g. blake.html, or with -e N blake-eN.html, in the\n"
    "                       current folder)\n"
    "  -t, --title TEXT     the title of the page, its printed sheets and the\n"
    "                       images (default: the game's name, the known release\n"
    "                       of its levels and the folder's name, e.g. Blake\n"
    "                       Stone: Aliens of Gold, shareware 3.0 (blake))\n"
    "  -p, --png DIR        one PNG image per level, e.g. DIR/e1l03.png (the page\n"
    "                       is then written only when --output is given)\n"
    "      --cell-size N    pixels per cell of the images, 1 to 64 (default 8)\n"
    "      --legend         a legend strip below each image\n"
    "      --rulers         column and row numbers (hexadecimal) along each image\n"
    "      --no-title       no title strip above the images (none has one below\n"
    "                       3 pixels a cell)\n"
    "  -l, --list           list the levels found and how each plane reads\n"
    "  -j, --json           the levels and groups as JSON on standard output\n"
    "      --check          what a player can reach: print each level's findings\n"
    "                       (an unreachable card or exit, a push wall that cannot\n"
    "                       move, ...), one a line; status 1 when there are any\n"
    "      --reach          shade the images of --png by what a player reaches\n"
    "                       at the easy skills\n"
    "      --diff           compare the levels of two versions of a game: what\n"
    "                       changed as text on standard output; with --json as\n"
    "                       JSON, a page of both versions with --output, images\n"
    "                       of the new version's changed levels with --png, the\n"
    "                       changed cells marked\n"
    "      --exit-code      with --diff, exit with status 1 when they differ\n"
    "  -q, --quiet          no closing line on standard error naming what was\n"
    "                       written\n"
    "  -h, --help           show this help and exit\n"
    "  -V, --version        show the version and exit\n"
    "\n"
    "Exit status: 0 when everything asked for was done (with --diff, the\n"
    "comparison made, whether or not the versions differ), 1 after a failure (a\n"
    "missing or damaged file, an output that cannot be written, a finding of\n"
    "--check; with --diff --exit-code, versions that differ), 2 after a usage\n"
    "error. No input file is ever changed, and the last line on standard error\n"
    "names the files written (but with --quiet).\n";

// ---------------------------------------------------------------- helpers

const OptionEntry* findLong(const std::string& name) {
    // Whole names only, in their exact case: "--out" is not taken for --output, and the empty name
    // of "--=x" finds nothing.
    for (const OptionEntry& entry : optionTable)
        if (name == entry.longName)
            return &entry;
    return nullptr;
}

// The test for 0 keeps a NUL byte in an argument from matching the options that have no letter,
// such as --cell-size.
const OptionEntry* findShort(char name) {
    for (const OptionEntry& entry : optionTable)
        if (entry.shortName != 0 && entry.shortName == name)
            return &entry;
    return nullptr;
}

// A whole decimal number from low to high; false for anything else.
bool readWholeNumber(const std::string& text, int low, int high, int& number) {
    // Six digits at most keep the value at 999999 or below, which atoi can hold in an int. Leading
    // zeros count towards the six: "007" reads as 7, "0000001" is refused.
    if (text.empty() || text.size() > 6)
        return false;
    // Digits alone pass, so a sign, a space or a trailing letter, which atoi would skip or stop
    // at, is refused here.
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    // number is written before the range is tested: "9" against 1 to 6 returns false but leaves 9
    // behind, so a caller uses number only after true.
    number = std::atoi(text.c_str());
    return number >= low && number <= high;
}

// Stores one parsed option in options, chosen by its long name whichever form was typed. Each call
// overwrites what an earlier one set, so the last of a repeated option wins. Rules between options
// wait for checkCombination, since the others may not have been read yet.
bool apply(const OptionEntry& entry, const std::string& value, ViewOptions& options,
           std::string& error) {
    std::string name = entry.longName;
    // Catches "--output=" and an empty argument after -o. An empty outputPath or pngFolder means
    // "not given" to checkCombination and writesPages, so an empty value must not pass as a given
    // one.
    if (entry.takes == Takes::Value && value.empty()) {
        error = "option '--" + name + "' needs a value that is not empty";
        return false;
    }
    if (name == "config") {
        options.configPath = value;
    } else if (name == "game") {
        // The lookup only vets the key; what is kept is the key's text.
        if (!findGameLayout(value)) {
            error = "--game takes aog, ps, wolf3d or sod, not '" + value + "'";
            return false;
        }
        options.gameKey = value;
    } else if (name == "episode") {
        if (!readWholeNumber(value, 1, 6, options.episode)) {
            error = "--episode takes a number from 1 to 6, not '" + value + "'";
            return false;
        }
    } else if (name == "output") {
        options.outputPath = value;
    } else if (name == "png") {
        options.pngFolder = value;
    } else if (name == "cell-size") {
        if (!readWholeNumber(value, 1, largestCellSize, options.cellSize)) {
            error = "--cell-size takes a number from 1 to 64, not '" + value + "'";
            return false;
        }
    } else if (name == "legend") {
        options.legend = true;
    } else if (name == "rulers") {
        options.rulers = true;
    } else if (name == "no-title") {
        options.imageTitles = false;
    } else if (name == "title") {
        options.title = value;
    } else if (name == "quiet") {
        options.quiet = true;
    } else if (name == "list") {
        options.list = true;
    } else if (name == "json") {
        options.json = true;
    } else if (name == "check") {
        options.check = true;
    } else if (name == "reach") {
        options.reach = true;
    } else if (name == "help") {
        // --help and --version only set a flag: parsing goes on, and an unknown option after them
        // still makes the whole parse fail.
        options.help = true;
    } else if (name == "version") {
        options.version = true;
    } else if (name == "diff") {
        options.diff = true;
    } else if (name == "exit-code") {
        options.exitCode = true;
    }
    return true;
}

// Options that cannot go together.
bool checkCombination(const ViewOptions& options, std::string& error) {
    // The first rule broken gives the message, and later branches rely on earlier ones. When the
    // --check branch is reached, two of --list, --json and "--output -" cannot be set together, so
    // the choice inside it names the one that clashes. The cell size is compared by value: asking
    // for the default size without --png is not noticed.
    if (options.exitCode && !options.diff)
        error = "--exit-code tells whether the versions of --diff differ, which is not given";
    else if (options.diff && (options.list || options.check || options.reach))
        error =
            "--diff writes its comparison as text (or with --json, --output and --png); "
            "--list, --check and --reach do not go with it";
    else if (options.list && options.json)
        error = "--list and --json both write to standard output; choose one";
    else if (options.json && options.outputPath == "-")
        error = "--json and --output - both write to standard output; choose one";
    else if (options.list && options.outputPath == "-")
        error = "--list and --output - both write to standard output; choose one";
    else if (options.check && (options.list || options.json || options.outputPath == "-"))
        error = std::string("--check and ") +
                (options.list   ? "--list"
                 : options.json ? "--json"
                                : "--output -") +
                " both write to standard output; choose one";
    else if ((options.legend || options.reach || options.rulers || !options.imageTitles ||
              options.cellSize != defaultCellSize) &&
             options.pngFolder.empty())
        error =
            "--cell-size, --legend, --reach, --rulers and --no-title shape the images of "
            "--png, which is not given";
    // The result is read from error itself, so error must come in empty: text left in it by the
    // caller of parseViewOptions would turn a sound command line into a failure.
    return error.empty();
}

}  // namespace

// ---------------------------------------------------------------- operations

bool parseViewOptions(const std::vector<std::string>& args, ViewOptions& options,
                      std::string& error) {
    // args holds the arguments without the program's name, which would otherwise count as a
    // folder. Folders are gathered first and assigned after the loop, because --diff, which
    // decides how many are allowed, may follow them. After a false return options may be partly
    // filled.
    std::vector<std::string> folders;
    bool optionsEnd = false;
    for (size_t i = 0; i < args.size(); i++) {
        const std::string& arg = args[i];
        // A lone "-" or an empty argument is too short to be an option and counts as a folder.
        // After "--" everything does, even a second "--".
        if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            folders.push_back(arg);
            continue;
        }
        // Tested before the long options, which would take "--" for an option with an empty name.
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        if (arg[1] == '-') {
            // The first '=' splits the argument, later ones belong to the value: "--output=a=b"
            // has equals at 8, so the name is the 6 characters "output" and the value "a=b".
            size_t equals = arg.find('=');
            std::string name =
                arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            const OptionEntry* entry = findLong(name);
            if (!entry) {
                error = "unknown option '--" + name + "'";
                return false;
            }
            std::string value;
            if (entry->takes == Takes::Value) {
                if (equals != std::string::npos) {
                    value = arg.substr(equals + 1);
                } else if (i + 1 < args.size()) {
                    // The next argument is taken whatever it looks like, which lets "--output -"
                    // work; likewise "--config --list" reads "--list" as the file's name.
                    value = args[++i];
                } else {
                    error = "option '--" + name + "' needs a value";
                    return false;
                }
            } else if (equals != std::string::npos) {
                error = "option '--" + name + "' takes no value";
                return false;
            }
            if (!apply(*entry, value, options, error))
                return false;
            continue;
        }
        // Walks a bundle letter by letter until one takes a value, which then claims the rest:
        // "-le2" sets list, then episode 2. No '=' is stripped here, so "-e=2" gives the value
        // "=2" and is refused.
        for (size_t at = 1; at < arg.size(); at++) {
            const OptionEntry* entry = findShort(arg[at]);
            if (!entry) {
                error = std::string("unknown option '-") + arg[at] + "'";
                return false;
            }
            std::string value;
            if (entry->takes == Takes::Value) {
                if (at + 1 < arg.size()) {
                    value = arg.substr(at + 1);
                } else if (i + 1 < args.size()) {
                    value = args[++i];
                } else {
                    error = std::string("option '-") + arg[at] + "' needs a value";
                    return false;
                }
                // Ends the walk, so that the value's characters are not read as options. arg still
                // refers to the bundle even when i has moved on to the value.
                at = arg.size();
            }
            if (!apply(*entry, value, options, error))
                return false;
        }
    }
    if (options.diff) {
        if (folders.size() != 2) {
            error = "--diff compares two game folders, OLD and NEW, not " +
                    std::to_string(folders.size());
            return false;
        }
        options.gameFolder = folders[0];
        options.newFolder = folders[1];
    } else if (folders.size() > 1) {
        error = "one game folder at most, not '" + folders[0] + "' and '" + folders[1] + "'";
        return false;
    } else if (!folders.empty()) {
        options.gameFolder = folders[0];
    }
    // Comes last, as its rules hold for the whole command line in whatever order the options
    // stood.
    return checkCombination(options, error);
}

// A page is written when --output names one, even beside --list or --png, or when no other output
// was asked for: "--png shots" alone gives false, no options at all give true. A comparison always
// gives false here, also with --output.
bool writesPages(const ViewOptions& options) {
    if (options.diff)
        return false;
    return !options.outputPath.empty() ||
           (options.pngFolder.empty() && !options.list && !options.json && !options.check);
}

std::string viewHelpText() {
    return helpText;
}
