// platform.h: what the console and the file system need beyond standard C++.
// One POSIX file (src/platform/platform_posix.cpp) and one Windows file
// (platform_windows.cpp), each with the operations in the order of this
// header. Nothing here depends on the rest of PLANSCAN.
#ifndef PLANSCAN_PLATFORM_H
#define PLANSCAN_PLATFORM_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

// What tells one file from every other, whatever name or link leads to it:
// device and inode on POSIX, volume serial number and file index on Windows.
struct FileIdentity {
    bool known = false;  // false: no regular file was opened
    uint64_t volume = 0;
    uint64_t index = 0;
};

// True when file is known and is the same file as one of inputs.
inline bool isOneOf(const FileIdentity& file, std::span<const FileIdentity> inputs) {
    for (const FileIdentity& input : inputs)
        if (input.known && file.known && input.volume == file.volume && input.index == file.index)
            return true;
    return false;
}

// Opens each standard stream (input, output, error) that is closed at start
// on the null device, so that no file the run opens takes its place.
void openClosedStandardStreams();

// Puts the console streams into the byte-exact mode the program writes in,
// standard output buffered by lines on a terminal and in blocks elsewhere.
// Call it before anything is written to or read from them.
void preparePlatformConsole();

// Keeps the memory the program frees for its own later allocations, large
// blocks among it, rather than giving it back to the system while the run
// lasts: for a short run that frees and allocates megabytes in turn, each
// page given back costs a fault when it is taken again. Where the C library
// has no such settings, nothing changes.
void keepFreedMemory();

// True when standard output is a terminal, where someone sees what is written.
bool consoleOutputIsTerminal();

// Waits for one key press. On a terminal the key is read without echo and
// without waiting for Enter, and every byte that arrives with it (an arrow
// key sends several) belongs to it; the terminal is restored afterwards, and
// Ctrl-C or Ctrl-\ still end the program, after the restore. A terminating
// signal from outside (SIGINT, SIGTERM, SIGHUP, SIGQUIT) restores the
// terminal before it takes its usual action; a stop (SIGTSTP, or Ctrl-Z
// typed) restores it and stops, and once continued the pause waits raw
// again. From a pipe or file exactly one byte is read instead; at the end of
// input it does not wait. It throws nothing and allocates nothing, so no
// exception can leave the terminal raw.
void waitForKeyPress();

// name inside folder; folder "" stands for the current directory and gives
// name as it is.
inline std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    char last = folder.back();
    if (last == '/' || last == '\\')
        return folder + name;
    return folder + "/" + name;
}

// Where the last name of path begins: just after its last separator ('/';
// on Windows '\\' and a drive's ':' too), 0 when it has none. Splitting a
// path here keeps its bytes as given, which a trip through std::filesystem
// does not on Windows (its narrow strings come back in UTF-8, not in the
// code page of the C runtime's file names).
size_t fileNameOffset(const std::string& path);

// Lists the names in folder once, for the look-ups of inputs and the
// checks of outputs in that folder that follow, until dropFolderListing (or
// the next holdFolderListing, which lists anew). While it is held:
//   - openIgnoringCase in folder opens only names the listing holds, in any
//     case (the exact name first where one matches), as it would have found
//     them when listed;
//   - openOutput asks the system nothing about a final name in folder that
//     the listing holds in no case: no file stood there when it was listed,
//     and whatever stands there by the rename is replaced by it, never
//     written through (a directory makes the rename, and so the output,
//     fail). Every name the listing holds is checked as it always is.
// So hold it only while the folder changes by the caller's own outputs,
// each written once. Nothing is held when the folder cannot be listed; on
// Windows nothing ever is, and every look-up asks the system.
void holdFolderListing(const std::string& folder);

// Gives up the listing: every look-up asks the system again.
void dropFolderListing();

// Opens an input file for reading as bytes; nullptr when it does not open.
// A directory opens and every read from it fails, on every platform alike.
// Never blocks and never reads without end: a FIFO, a socket or a device is
// not opened but taken as a directory of that name is. identity, when given,
// is set to the file's identity when a regular file opened, else to unknown.
std::FILE* openInput(const std::string& path, FileIdentity* identity = nullptr);

// Opens name in folder for reading as bytes, as openInput does: the exact
// name first, then a file whose name matches it without regard to case (the
// first in byte order; but see holdFolderListing). Sets openedPath to the
// path actually opened (joinPath of folder and the name on disk; on Windows,
// whose file system ignores case itself, the name as the folder stores it).
// Returns nullptr when neither opens.
std::FILE* openIgnoringCase(const std::string& folder, const std::string& name,
                            std::string& openedPath, FileIdentity* identity = nullptr);

// Why an output name is not written.
enum class OutputRefusal {
    None,         // open: its bytes may be written
    Input,        // the same file as one of the run's inputs
    Directory,    // a directory, or a link to one
    Special,      // a FIFO or a socket, or a link to one
    NotWritable,  // an existing file the user may not write
    Failed,       // the temporary (or the device) did not open
};

// An output file while it is written. Its bytes go to a temporary created
// exclusively beside the final name (never through a link), which is renamed
// over that name only once complete and closed; a character or block device
// is written in place instead and never replaced.
struct OutputFile {
    std::FILE* handle = nullptr;  // open while the file is being written (OutputAccess::Stream)
    int descriptor = -1;          // open while it is being written (OutputAccess::Descriptor)
    std::string path;             // the final name
    std::string temporary;        // "" when written in place
    bool replaces = false;        // a file stood at the final name when it was opened
};

// How the bytes of an output are handed over: through a stdio stream
// (handle), or straight to the file (descriptor, with writeOutput), which
// spares the stream's own calls when the caller gathers large writes itself.
enum class OutputAccess { Stream, Descriptor };

// Checks the final name, each judged on what it leads to, and opens where
// the bytes go: refused, with nothing written, when it is one of inputs, a
// directory, a FIFO, a socket or a file the user may not write (a name that
// a held listing does not hold is taken as free: holdFolderListing).
// errorNumber, when given, gets the errno value of the cause of a failure (0
// if none).
OutputRefusal openOutput(OutputFile& output, const std::string& path,
                         std::span<const FileIdentity> inputs, int* errorNumber = nullptr,
                         OutputAccess access = OutputAccess::Stream);

// Writes byteCount bytes to an output opened with OutputAccess::Descriptor,
// all of them (a short write is continued). False when a write fails.
bool writeOutput(OutputFile& output, const void* bytes, size_t byteCount);

// Closes the file. When written is true and the close succeeds, the
// temporary is renamed over the final name; otherwise, or when the rename
// fails, it is removed and an earlier file of the final name stays whole.
// True when the new file stands under its name; errorNumber as above.
bool closeOutput(OutputFile& output, bool written, int* errorNumber = nullptr);

// Reads up to byteCount bytes at an absolute offset of an input file, in one
// request to the system where it can (POSIX: pread; the file's position is
// then left alone, Windows: a seek and a read). Returns the number of bytes
// read: fewer than byteCount at the end of the file or after a read error.
// Returns -1 when the file cannot be positioned at all (a pipe, for
// instance).
long long readAt(std::FILE* file, uint32_t offset, void* buffer, size_t byteCount);

// Moves an input file's position past the holes of a sparse file that begin
// there (runs the file system stores as no data; they read as zeros), by a
// multiple of alignment bytes. Returns the bytes skipped, 0 where the system
// cannot tell a hole (plain reading then finds the zeros), or -1 when only
// holes are left to the end of the file.
long long skipHoles(std::FILE* file, size_t alignment);

// A block of byteCount zeroed bytes for data a run keeps until it ends,
// aligned for any type, nullptr when the memory cannot be had. Fresh memory
// costs the system a fault at each page first written, a microsecond or so;
// on Linux a block of at least hugeBlockBytes is laid in huge pages where
// the system offers them (2 MiB each, one fault, zeroed in a few dozen
// microseconds), so that reading megabytes into it costs few faults. Freed
// by freeBlock with the same byteCount.
inline constexpr size_t hugeBlockBytes = size_t{256} << 10;
void* allocateBlock(size_t byteCount);
void freeBlock(void* block, size_t byteCount);

#endif
