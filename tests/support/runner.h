// runner.h: runs the built program as a separate process in a scratch
// directory, for the end-to-end tests, and compares what it left behind.
// Standard input and output are pipes as a rule; a run can be given a
// descriptor or a file for either, or a pseudo-terminal with keys typed on it.
#ifndef PLANSCAN_TESTS_RUNNER_H
#define PLANSCAN_TESTS_RUNNER_H

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "gamewriter.h"  // Bytes, and the game files a run is usually given

using FileSet = std::map<std::string, Bytes>;

// One key typed on the terminal of a run: once the text has been shown (after
// what the key before waited for) and the program no longer echoes.
struct KeyPress {
    std::string after;  // the text to wait for
    std::string bytes;  // what the key sends
    int signal = 0;     // not 0: this signal is sent to the program, after the bytes
};

// A device node for a run's directory.
struct DeviceNode {
    char type = 'c';  // 'c' character, 'b' block
    unsigned major = 0;
    unsigned minor = 0;
};

// Everything one run is given. Only args, stdinText and files are needed as
// a rule; the rest sets up the rarer conditions.
struct RunRequest {
    std::vector<std::string> args;                 // without the program name
    std::string stdinText;                         // fed whole through a pipe, which then closes
    FileSet files;                                 // written into the scratch directory first;
                                                   // a name may hold folders ("game/MAPHEAD.BS1")
    std::vector<std::string> directories;          // empty directories made there too
    std::map<std::string, std::string> symlinks;   // name -> target, e.g. "/dev/full"
    std::map<std::string, std::string> hardLinks;  // name -> one of files
    std::vector<std::string> fifos;                // named pipes made there too
    // Device nodes made there too (mknod: only a run as root can): name ->
    // 'c' or 'b', the major and the minor number.
    std::map<std::string, DeviceNode> devices;
    uint64_t memoryLimit = 0;   // not 0: the program's address space (RLIMIT_AS) in bytes
    std::string stdinFile;      // set: standard input is this file, not stdinText
    bool stdoutClosed = false;  // standard output closed when the program starts
    int timeoutSeconds = 20;    // then the process is killed
    std::string program;        // the program run: "" for the planscan tested,
                                // viewProgram for the planscan-view tested, or
                                // another build (started directly, never launched)
    int stdinDescriptor = -1;   // >= 0: standard input is this descriptor (stdinText unused)
    std::string stdoutFile;     // not "": standard output goes to this file (of the directory,
                                // or a path such as /dev/full)
    // A pseudo-terminal, the controlling terminal of a new session, for
    // standard input, output and error, except a stream given above.
    bool terminal = false;
    std::vector<KeyPress> keys;  // typed on the terminal in turn
};

// What one run did.
struct RunResult {
    int exitStatus = -1;     // the status of a normal exit; -1 when killed or not run
    int signal = 0;          // the signal that ended the process, 0 if none
    bool timedOut = false;   // killed after timeoutSeconds
    std::string failure;     // why the run could not be made; empty when it was
    std::string stdoutText;  // every byte written to standard output (on a terminal: all
                             // it showed, standard error included, line feeds as CR LF)
    std::string stderrText;  // every byte written to standard error
    FileSet files;           // every regular file in the directory and its folders afterwards
    // Every other entry there afterwards: 'l' a symbolic link, 'd' a
    // directory, 'p' a FIFO, 's' a socket, 'c' or 'b' a device.
    std::map<std::string, char> otherEntries;
    // Terminal runs only:
    size_t keysTyped = 0;           // fewer than the keys when a text never came
    std::string untakenInput;       // bytes typed that the program never read
    bool terminalRestored = false;  // echo, line input and signal keys as before the run
};

// ---------------------------------------------------------------- the program under test

// The command that starts the program under test: the words of the
// environment variable PLANSCAN_TEST_LAUNCHER (split at spaces; "wine" for a
// Windows program), then PLANSCAN_TEST_PROGRAM, by default the planscan
// built with the tests.
std::vector<std::string> programCommand();

// True when the program under test is a Windows program (its name ends in
// ".exe"): its file system ignores case, and its console is not a POSIX
// terminal.
bool testingWindowsProgram();

// The command that starts the planscan-view under test: the launcher's words
// and PLANSCAN_TEST_VIEW_PROGRAM when that is set, else the planscan-view
// built with the tests, started directly.
std::vector<std::string> viewProgramCommand();

// True when the planscan-view under test is a Windows program.
bool testingWindowsViewProgram();

// Why a test of names that differ only in case is skipped for a Windows
// program.
inline const char* const caseBlindFileSystem =
    "the Windows file system ignores case: names that differ only in case are one file, "
    "and a name opens the file in any case";

// Why a test of the console on a pseudo-terminal is skipped for a Windows
// program.
inline const char* const windowsConsoleOnATerminal =
    "a Windows console on a pseudo-terminal (Wine's) draws the screen with escape sequences of "
    "its own, so neither the bytes nor the terminal's modes are the program's";

// Why a test of a standard stream closed at the start is skipped for a
// Windows program: under Wine the descriptor is taken by a file of Wine's
// own before the program starts, so the program is given that file.
inline const char* const closedStreamUnderWine =
    "under Wine a standard stream closed at the start is not closed for the Windows program: "
    "Wine's loader reuses the descriptor for a file of its own";

// ---------------------------------------------------------------- running

// The planscan-view under test (viewProgramCommand), for RunRequest::program.
inline const std::string viewProgram = PLANSCAN_VIEW_BINARY;

// Runs the program (request.program, the program under test unless it names another) with
// the scratch directory as current directory. The directory is removed
// afterwards unless the environment variable PLANSCAN_KEEP_SCRATCH is set;
// then its path is printed.
RunResult runProgram(const RunRequest& request);
RunResult runProgram(const std::vector<std::string>& args, const std::string& stdinText,
                     const FileSet& files);

// Runs planscan-view with args over files, with no standard input.
inline RunResult runViewProgram(const std::vector<std::string>& args, const FileSet& files) {
    RunRequest request;
    request.program = viewProgram;
    request.args = args;
    request.files = files;
    return runProgram(request);
}

// Runs the program once for each list of arguments, all at once in one
// scratch directory prepared from request (whose args are not used). Each
// result has its own status and streams; files and otherEntries, the same
// in each, are what the directory holds once every run has ended.
std::vector<RunResult> runTogether(const RunRequest& request,
                                   const std::vector<std::vector<std::string>>& argLists);

// ---------------------------------------------------------------- comparing

// "\n" becomes "\r\n": expected output file contents written readably.
std::string crlf(std::string_view text);

std::string asText(const Bytes& bytes);
Bytes asBytes(std::string_view text);

// Text with every byte visible: CR as \r, LF as \n, other control bytes and
// bytes above 0x7E as \xNN.
std::string visible(std::string_view text);

// Success when the two are equal; otherwise names the first differing line
// (counted from 1), shows both versions of it with visible(), and the sizes.
::testing::AssertionResult sameText(std::string_view actual, std::string_view expected);
::testing::AssertionResult sameText(const Bytes& actual, std::string_view expected);

// Success when the run left the file with exactly this content.
::testing::AssertionResult fileIs(const RunResult& result, const std::string& name,
                                  std::string_view expected);

// Success when the process exited normally with this status; otherwise tells
// how it ended, with its standard output and standard error.
::testing::AssertionResult exitedWith(const RunResult& result, int status);

// The names of the files present after the run, in byte order.
std::vector<std::string> fileNames(const RunResult& result);

// The files present after the run that were not given to it.
std::vector<std::string> newFileNames(const RunResult& result, const FileSet& given);

// A short account of a run for failure messages: status, output, file names.
std::string describe(const RunResult& result);

#endif
