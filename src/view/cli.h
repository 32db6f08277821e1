// cli.h: planscan-view's command line, and the run it asks for.
#ifndef PLANSCAN_VIEW_CLI_H
#define PLANSCAN_VIEW_CLI_H

#include <string>
#include <vector>

inline constexpr int defaultCellSize = 8;  // PNG pixels a cell
inline constexpr int largestCellSize = 64;

// What the command line asks for.
struct ViewOptions {
    std::string gameFolder = ".";    // where the game files are; with --diff, the old version's
    std::string newFolder;           // with --diff, the new version's game folder
    std::string gameKey;             // --game; empty: each folder's game
    std::string configPath;          // --config; empty: look it up
    int episode = 0;                 // --episode; 0 = every episode
    std::string outputPath;          // --output; empty: the default name
    std::string pngFolder;           // --png; empty: no images
    int cellSize = defaultCellSize;  // --cell-size
    bool legend = false;             // --legend: a legend strip on each image
    bool rulers = false;             // --rulers: hex column and row numbers on each image
    bool imageTitles = true;         // --no-title clears it: no title strip on the images
    std::string title;               // --title; empty: the game's name and the folder's
    bool quiet = false;              // --quiet: no closing line naming what was written
    bool list = false;               // --list
    bool json = false;               // --json
    bool check = false;              // --check: the findings of the reach analysis
    bool reach = false;              // --reach: the images shaded by what a player reaches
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

// The --help text.
std::string viewHelpText();

// Runs the program; returns its exit status: 0 done, 1 a failure, 2 a usage
// error. Messages go to standard error, the list and JSON to standard output.
// installedConfig is the configuration installed with the program, used when
// neither --config nor the game folder gives one ("" for none); the colour
// file is looked for beside it too.
int runView(int argc, char** argv, const std::string& installedConfig);

#endif
