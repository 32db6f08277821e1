// driver.h: the run driver. Run settings, the command line, the help screen
// and the one way a run ends early.
#ifndef PLANSCAN_DRIVER_H
#define PLANSCAN_DRIVER_H

#include <cstdint>
#include <string>

// ---------------------------------------------------------------- constants

inline constexpr int levelsPerEpisode = 11;  // levels 0 to 10
inline constexpr int maxEpisodes = 6;
inline constexpr int helpPageLines = 23;
inline constexpr int answerCapacity = 254;  // characters kept of one console answer

// ---------------------------------------------------------------- records

// How the planes of the map data file are stored.
enum DataFormat : int16_t {
    RlewOnly = 0,     // MAPTEMP.*: RLEW alone
    CarmackRlew = 1,  // GAMEMAPS.*: Carmack over RLEW
};

// Which objects a map shows (/O-, /O1, /O2).
enum ObjectMode : int16_t {
    ObjectsSuppressed = 0,
    AllObjects = 1,
    NonTrivialObjects = 2,
};

// Every setting of the run. One instance, set up by resetOptions, changed by
// the command line and the prompts, read-only from the level loop on.
struct Options {
    int16_t episode;          // 1 to 6 once chosen; 0 = not chosen yet
    int16_t levelFirst;       // first level to write, counted from 1; 0 = not chosen
    int16_t levelLimit;       // last level to write, counted from 1; 0 = not chosen
    int16_t mapType;          // 0 to 3 (/T)
    int16_t objectMode;       // an ObjectMode (/O)
    int16_t showEnemies;      // 0 after /E-
    int16_t twoChar;          // two characters per symbolic cell (/2)
    int16_t xScale;           // column scale above and below each map (/X)
    int16_t yScale;           // row labels on each map (/Y)
    int16_t countFile;        // write the count table (/C)
    std::string configPath;   // configuration file; "PLANSCAN.CFG" unless /FC names one
    int16_t formatOverride;   // -1: none; else the DataFormat forced by /D
    int16_t helpRequested;    // /? or /H
    int16_t helpPaging;       // pause the help every 23 lines (off after /?-)
    DataFormat dataFormat;    // how planes are expanded; set by the data file search
    std::string dataPath;     // the map data file found, e.g. MAPTEMP.BS6
    std::string countName;    // the count file, e.g. PSCN1.COU
};

extern Options options;
extern int16_t helpLines;  // help lines written since the last pause

// ---------------------------------------------------------------- operations

// Runs the whole program on the given command line; returns the exit status
// of a run that ends normally (fatal errors and prompt quits leave through endRun).
int runPlanscan(int argc, char** argv);

// Sets every Options field and helpLines to its value at start.
void resetOptions();

// Applies one command-line argument, given without its leading '-' or '/'.
void parseOption(const char* text);

// Reads a decimal number the way options and prompts do: blanks and tabs
// skipped, one optional sign, digits up to the first other character, 0 when
// there are none; saturates at 32767 and -32768.
int16_t readNumber(const char* text);

// Writes the 69-line help screen, paging it when helpPaging is on.
void showHelp();
void helpLine(const char* text);
void helpPause();

// Ends the run with the given status after flushing the console. A test or
// fuzz harness may install a hook that is called instead of exiting; the hook
// must not return (it throws or jumps back to the harness).
[[noreturn]] void endRun(int status);
using EndRunHook = void (*)(int status);
void setEndRunHook(EndRunHook hook);

#endif
