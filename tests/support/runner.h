// runner.h: runs the built program as a separate process in a scratch
// directory, for the end-to-end tests, and compares what it left behind.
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

// Everything one run is given. Only args, stdinText and files are needed as
// a rule; the rest sets up the rarer conditions.
struct RunRequest {
    std::vector<std::string> args;               // without the program name
    std::string stdinText;                       // fed whole, then standard input is closed
    FileSet files;                               // written into the scratch directory first;
                                                 // a name may hold folders ("game/MAPHEAD.BS1")
    std::vector<std::string> directories;        // empty directories made there too
    std::map<std::string, std::string> symlinks; // name -> target, e.g. "/dev/full"
    int timeoutSeconds = 20;                     // then the process is killed
    std::string program;                         // the program run: "" for the planscan tested,
                                                 // or another build of it, or viewProgram
};

// What one run did.
struct RunResult {
    int exitStatus = -1;      // the status of a normal exit; -1 when killed or not run
    int signal = 0;           // the signal that ended the process, 0 if none
    bool timedOut = false;    // killed after timeoutSeconds
    std::string failure;      // why the run could not be made; empty when it was
    std::string stdoutText;   // every byte written to standard output
    std::string stderrText;   // every byte written to standard error
    FileSet files;            // every regular file in the directory and its folders afterwards
};

// planscan-view, for RunRequest::program.
inline const std::string viewProgram = PLANSCAN_VIEW_BINARY;

// Runs the program (request.program, planscan unless it names another) with
// the scratch directory as current directory. The directory is removed
// afterwards unless the environment variable PLANSCAN_KEEP_SCRATCH is set;
// then its path is printed.
RunResult runPlanscan(const RunRequest& request);
RunResult runPlanscan(const std::vector<std::string>& args, const std::string& stdinText,
                      const FileSet& files);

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
