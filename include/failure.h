// failure.h: how the core reports what went wrong. Every core operation that
// can fail returns a Failure; the front end decides what to print and whether
// the run goes on. Nothing in the core prints or ends the process.
//
// The core keeps its large working buffers in statics (named in each header
// whose operations use them), so it is not reentrant: one thread, one
// operation at a time.
#ifndef PLANSCAN_FAILURE_H
#define PLANSCAN_FAILURE_H

#include <cstdint>
#include <string>

// What failed. Each kind names the fields of Failure that describe it.
enum class FailureKind {
    None,              // success
    NoMapHeader,       // no MAPHEAD.BS6, .BS3 or .BS1
    NoMapOffsets,      // the map header holds no valid level offset
    NoDataFile,        // neither MAPTEMP nor GAMEMAPS with the header's extension
    DataFileOpen,      // fileName: the map data file would not open
    DataFileSeek,      // offset: a position the data file could not be moved to
    DataFileRead,      // fileName: a level header or plane block short or damaged
    MapTooLarge,       // width, height, fileName: more cells than a plane holds
    ConfigOpen,        // fileName: the configuration would not open
    ConfigRead,        // fileName: reading the configuration failed
    ConfigLine,        // fileName, lineNumber, detail: a malformed configuration line
    MapFileOpen,       // fileName: a map file could not be created
    MapFileWrite,      // fileName: writing or closing a map file failed
    CountFileOpen,     // fileName: the count file could not be created
    CountFileWrite,    // fileName: writing or closing the count file failed
    LegendFileCreate,  // fileName: the legend could not be created or written
};

struct Failure {
    FailureKind kind = FailureKind::None;
    // Advice to the front end, which decides: true when nothing that reads
    // the same data is likely to go on (planscan ends its run; planscan-view
    // keeps the level with its failure and reads the next).
    bool fatal = false;
    std::string fileName;     // the file concerned, as it was opened or named
    uint32_t offset = 0;      // DataFileSeek
    unsigned width = 0;       // MapTooLarge
    unsigned height = 0;      // MapTooLarge
    int lineNumber = 0;       // ConfigLine, counted from 1
    int plane = -1;           // DataFileRead of a plane block: 0 map, 1 objects
    const char* detail = "";  // ConfigLine: what is wrong with the line

    bool failed() const { return kind != FailureKind::None; }
};

// A failure of the given kind about a file; fatal as given.
inline Failure fileFailure(FailureKind kind, const std::string& fileName, bool fatal = false) {
    Failure failure;
    failure.kind = kind;
    failure.fileName = fileName;
    failure.fatal = fatal;
    return failure;
}

#endif
