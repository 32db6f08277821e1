// configload.h: the configuration loader called in process, with what it
// reports turned into the console lines planscan shows for it, so that a
// test reads like the run it stands for.
#ifndef PLANSCAN_TESTS_CONFIGLOAD_H
#define PLANSCAN_TESTS_CONFIGLOAD_H

#include <optional>
#include <string>
#include <vector>

#include "config.h"

// What a load printed, and the status it ended the run with (if it did).
struct CallOutcome {
    std::string console;
    std::optional<int> endStatus;
};

// Loads path into tables.
inline CallOutcome loadConfigurationAsRun(const std::string& path, SymbolTables& tables) {
    std::vector<int> warningLines;
    Failure failure = loadConfiguration(path, tables, warningLines);
    CallOutcome outcome;
    for (int line : warningLines)
        outcome.console +=
            "File " + path + ", Line " + std::to_string(line) + ": Unknown line encountered.\n";
    switch (failure.kind) {
    case FailureKind::None: return outcome;
    case FailureKind::ConfigOpen: outcome.console += "Error opening " + path + "\n"; break;
    case FailureKind::ConfigRead: outcome.console += "Error reading " + path + "\n"; break;
    case FailureKind::ConfigLine:
        outcome.console += "File " + failure.fileName + ", Line " +
                           std::to_string(failure.lineNumber) + ": " + failure.detail + "\n";
        break;
    default: outcome.console += "unexpected failure kind\n"; break;
    }
    outcome.endStatus = failure.fatal ? 1 : 0;
    return outcome;
}

#endif
