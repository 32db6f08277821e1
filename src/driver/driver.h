// driver.h: planscan's run driver. The run settings, the command line, the
// console prompts, the help screen and the messages of a run.
#ifndef PLANSCAN_DRIVER_H
#define PLANSCAN_DRIVER_H

#include <cstdint>
#include <string>

#include "gamedata.h"
#include "listing.h"

// Every setting of the run. One instance, set up by resetOptions, changed by
// the command line and the prompts, read-only from the level loop on.
struct Options {
    int16_t episode;         // 1 to 6 once chosen; 0 = not chosen yet
    int16_t levelFirst;      // first level to write, counted from 1; 0 = not chosen
    int16_t levelLimit;      // last level to write, counted from 1; 0 = not chosen
    int16_t mapType;         // 0 to 3 (/T)
    int16_t objectMode;      // an ObjectMode (/O)
    int16_t showEnemies;     // 0 after /E-
    int16_t twoChar;         // two characters per symbolic cell (/2)
    int16_t xScale;          // column scale above and below each map (/X)
    int16_t yScale;          // row labels on each map (/Y)
    int16_t countFile;       // write the count table (/C)
    std::string configPath;  // configuration file; as found unless /FC names one
    int16_t formatOverride;  // -1: none; else the DataFormat forced by /D
    int16_t helpRequested;   // /? or /H
    int16_t helpPaging;      // pause the help every 23 lines (off after /?-)
};

extern Options options;

// Runs the whole program on the given command line, writing its console on
// standard output and reading answers from standard input. installedConfig
// is the configuration installed with the program, used when the current
// directory holds none ("" for none). Returns the exit status: 1 after a
// fatal error or when a level or a map or count file failed, else 0.
int runPlanscan(int argc, char** argv, const std::string& installedConfig);

// The console text planscan shows for a failure, with its line end.
std::string failureMessage(const Failure& failure);

// The console line planscan shows for a configuration warning: line
// lineNumber of the file at path lies outside every section.
std::string warningMessage(const std::string& path, int lineNumber);

// Sets every Options field to its value at start.
void resetOptions();

// Applies one command-line argument, given without its leading '-' or '/'.
void parseOption(const char* text);

// Reads a decimal number the way options and prompts do: blanks and tabs
// skipped, one optional sign, digits up to the first other character, 0 when
// there are none; saturates at 32767 and -32768.
int16_t readNumber(const char* text);

// Writes the 69-line help screen, paging it every 23 lines when helpPaging
// is on.
void showHelp();

#endif
