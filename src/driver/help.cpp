// help.cpp: the help screen, paged 23 lines at a time.
#include <cstdio>

#include "driver.h"
#include "platform.h"

namespace {

constexpr int helpPageLines = 23;

const char* const helpText[] = {
    "Syntax:",
    " ",
    "  PLANSCAN [ <option>[ ...]]",
    " ",
    "Valid <option>s:",
    " ",
    "  /L<n>      Level number (0 to 10, or * for all).",
    "  /G<n>      Game (episode) number (1 to 6).",
    " ",
    "  /E-        Suppress display of enemies (/T0 maps only).",
    " ",
    "  /O1        Display all objects.",
    "  /O2        Display non-trivial objects only. (default)",
    "  /O-        Suppress all objects (/T0 maps only).",
    " ",
    "  /2         Use two characters per item on symbolic maps (/T0 and /T1 only)",
    " ",
    "  /T0        Map type 0: Symbolic. (default)",
    "  /T1        Map type 1: Symbolic.",
    "  /T2        Map type 2: Full hex dump.  Not affected by /O.",
    "  /T3        Map type 3: Partial hex dump.",
    " ",
    "  /C         Create a file containing counts of map and object values",
    " ",
    "  /X         Display  hexadecimal X scale on maps. (default)",
    "  /X-        Suppress hexadecimal X scale on maps.",
    "  /Y         Display  hexadecimal Y scale on maps. (default)",
    "  /Y-        Suppress hexadecimal Y scale on maps.",
    " ",
    "  /FC<file>  Filename of PLANSCAN Configuration file (default is PLANSCAN.CFG)",
    " ",
    "  /?         Display this help screen.",
    "  /?-        Display this help screen (no pausing).",
    " ",
    "Required files:",
    " ",
    "   The current directory is searched for 3 files:",
    " ",
    "      1) MAPHEAD.BS?     Blake Stone AOG all versions",
    " ",
    "      2) MAPTEMP.BS?     Blake Stone AOG v1.0",
    " ",
    "      3) PLANSCAN.CFG    This is PLANSCAN's configuration file.",
    " ",
    "Files created:",
    " ",
    "  Opt  Filenames         Type          Map contents",
    "  ---  ----------------  ------------  -------------------------------------",
    "  /T0  PSCN<g>.L<nn>     Symbolic.     Map and object data.",
    "       PSCN<g>.LEG       Legend.       List of symbols used on maps.",
    " ",
    "  /T1  PSCN<g>L<nn>.T1A  Symbolic.     Map and object data.",
    "       PSCN<g>L<nn>.T1B  Symbolic.     Map data only.",
    "       PSCN<g>L<nn>.T1C  Symbolic.     Object data only.",
    "       PSCN<g>.LEG       Legend.       List of symbols used on maps.",
    " ",
    "  /T2  PSCN<g>L<nn>.T2A  Full hex.     Map and object data.",
    "       PSCN<g>L<nn>.T2B  Full hex.     Map data only.",
    "       PSCN<g>L<nn>.T2C  Full hex.     Object data only.",
    " ",
    "  /T3  PSCN<g>L<nn>.T3A  Partial hex.  Map and object data.  No floors.",
    "       PSCN<g>L<nn>.T3B  Partial hex.  Map data only.        No walls.",
    "       PSCN<g>L<nn>.T3C  Partial hex.  Object data only.     No 00's.",
    " ",
    "  /C   PSCN<g>.COU       Table.        Count of map and object data by level",
    " ",
    "  where: <g>  = game  number (1 to 6)",
    "         <nn> = level number (00 to 10)",
    " ",
};

// Counts the line written and pauses when a page is full; the count also
// runs when paging is off.
void helpPause(int16_t& helpLines) {
    helpLines++;
    // Nobody sees a prompt that goes to a pager or a file, so nobody would
    // press the key (a pager reads the keyboard itself), and the prompt would
    // only be litter in the text: there the help runs on as /?- writes it.
    if (!options.helpPaging || helpLines < helpPageLines || !consoleOutputIsTerminal())
        return;
    std::printf("Strike a key when ready . . . ");
    std::fflush(stdout);
    waitForKeyPress();
    // Carriage returns blank the prompt out and leave the cursor at the
    // start of its line for the next help line.
    std::printf("%c                              %c", 13, 13);
    helpLines = 0;
}

void helpLine(const char* text, int16_t& helpLines) {
    std::printf("%s\n", text);
    helpPause(helpLines);
}

}  // namespace

// ---------------------------------------------------------------- operations

void showHelp() {
    int16_t helpLines = 0;  // lines since the last pause
    for (const char* line : helpText)
        helpLine(line, helpLines);
}
