// run_fuzzer.cpp: a whole run of the program, from the command line to the
// last summary file, in a scratch directory of its own.
//
// Input: parts separated by the bytes "\x01PART\x01":
//   0  control bytes (below); missing bytes read as 0
//   1  the arguments, one per line (a NUL also ends one); a '/' after the
//      first character becomes '_', so that /FC names stay in the directory
//   2  standard input (the prompt answers and the help pause's keys)
//   3  the map header file
//   4  the map data file
//   5  the configuration file
//   6  a second map header file, of another edition
// Control byte 0: bits 0-1 the header's edition (BS6, BS3, BS1, none),
//   bit 2 its name in lower case, bits 3-4 the data file (MAPTEMP, GAMEMAPS,
//   both, none), bit 5 its name in lower case, bit 6 an extension that is
//   not the header's, bit 7 no configuration file.
// Control byte 1: bits 0-1 the second header's edition (none, BS6, BS3,
//   BS1), bit 2 the configuration file named in lower case, bits 3-5 an
//   obstacle: none; at an output name a directory, a link to /dev/full, a
//   symbolic link or a hard link to one of the input files, or a FIFO; at an
//   input name that no input file takes a directory, or a FIFO (a link to
//   /dev/zero with bit 6).
// Control byte 2: the obstacle's name: at an output name, episode
//   1 + byte % 6 and one of ten endings by byte / 6 % 10; at an input name,
//   one of six names by byte % 6. A link goes to input file byte / 60 (in
//   the order of their names, round).
//
// Checks: the run returns 0 or ends with 0 or 1 and leaves no file open (nor
// waits on a FIFO: libFuzzer's timeout catches that); every obstacle is left
// as it was, but for a link at an output name, which the output may replace;
// every file left behind is an input, unchanged, or an output of the run's
// kind (PSCN<g>.L<nn>, PSCN<g>L<nn>.T<t><A-C>, PSCN<g>.COU, PSCN<g>.LEG) for
// one episode and one map type; no file appears before the configuration has
// loaded, nor in a run ended at a prompt; map files appear only for levels
// with a progress line, and every name a progress line reports is there; a
// run ended with 1 ends its console with a fatal message, one ended at a
// prompt with the prompt; --version shows one line and writes no file.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "driver.h"
#include "support.h"

namespace {

namespace fs = std::filesystem;

const std::string partSeparator = "\x01PART\x01";
constexpr size_t maxArguments = 16;

std::string scratch;    // the run's current directory
std::string stdinPath;  // standard input, outside the scratch directory
std::string homePath;   // the directory to return to
bool haveDevFull = false;
bool haveDevZero = false;
bool verbose = false;  // PLANSCAN_FUZZ_VERBOSE set: show every run on standard error

enum class Obstacle { None, Directory, FullDevice, SymbolicLink, HardLink, Fifo, ZeroDevice };

// Everything laid down for one run.
struct RunSetup {
    std::map<std::string, std::string> files;  // name -> content
    std::vector<std::string> arguments;
    std::string standardInput;
    Obstacle obstacle = Obstacle::None;
    std::string obstacleName;
    std::string linkTarget;  // the input file a link obstacle leads to
};

std::string lowered(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return name;
}

std::string part(const std::vector<std::string>& parts, size_t index) {
    return index < parts.size() ? parts[index] : std::string();
}

std::vector<std::string> splitArguments(const std::string& text) {
    std::vector<std::string> arguments;
    std::string current;
    for (size_t i = 0; i <= text.size(); i++) {
        if (i == text.size() || text[i] == '\n' || text[i] == '\0') {
            if (i < text.size() || !current.empty())
                arguments.push_back(current);
            current.clear();
            if (arguments.size() == maxArguments)
                break;
            continue;
        }
        char c = text[i];
        current.push_back(c == '/' && !current.empty() ? '_' : c);
    }
    return arguments;
}

RunSetup setupFrom(const uint8_t* data, size_t size) {
    std::vector<std::string> parts = splitParts(data, size, partSeparator);
    std::string control = part(parts, 0);
    control.resize(std::max<size_t>(control.size(), 3), '\0');
    const auto c0 = static_cast<unsigned char>(control[0]);
    const auto c1 = static_cast<unsigned char>(control[1]);
    const auto c2 = static_cast<unsigned char>(control[2]);

    RunSetup setup;
    static const char* const editions[] = {"BS6", "BS3", "BS1"};
    static const char* const otherEdition[] = {"BS1", "BS6", "BS3"};
    unsigned edition = c0 & 3;
    std::string extension = edition < 3 ? editions[edition] : "BS6";
    if (edition < 3) {
        std::string name = std::string("MAPHEAD.") + extension;
        setup.files[(c0 & 4) ? lowered(name) : name] = part(parts, 3);
    }
    unsigned second = c1 & 3;
    if (second != 0 && second - 1 != edition)
        setup.files[std::string("MAPHEAD.") + editions[second - 1]] = part(parts, 6);

    std::string dataExtension = (c0 & 0x40) ? otherEdition[edition % 3] : extension;
    unsigned dataKind = (c0 >> 3) & 3;
    auto addData = [&](const std::string& stem) {
        std::string name = stem + "." + dataExtension;
        setup.files[(c0 & 0x20) ? lowered(name) : name] = part(parts, 4);
    };
    if (dataKind == 0 || dataKind == 2)
        addData("MAPTEMP");
    if (dataKind == 1 || dataKind == 2)
        addData("GAMEMAPS");
    if (!(c0 & 0x80))
        setup.files[(c1 & 4) ? "planscan.cfg" : "PLANSCAN.CFG"] = part(parts, 5);

    unsigned obstacle = (c1 >> 3) & 7;
    const bool atInputName = obstacle == 3 || obstacle == 7;
    if (obstacle == 1 || obstacle == 3)
        setup.obstacle = Obstacle::Directory;
    else if (obstacle == 2 && haveDevFull)
        setup.obstacle = Obstacle::FullDevice;
    else if ((obstacle == 4 || obstacle == 5) && !setup.files.empty()) {
        setup.obstacle = obstacle == 4 ? Obstacle::SymbolicLink : Obstacle::HardLink;
        setup.linkTarget = std::next(setup.files.begin(), c2 / 60 % setup.files.size())->first;
    } else if (obstacle == 6 || (obstacle == 7 && !(c1 & 0x40)))
        setup.obstacle = Obstacle::Fifo;
    else if (obstacle == 7 && haveDevZero)
        setup.obstacle = Obstacle::ZeroDevice;
    static const char* const endings[] = {".L00",    ".L05",    ".L10",    "L00.T1A", "L00.T1B",
                                          "L00.T1C", "L03.T2B", "L10.T3C", ".COU",    ".LEG"};
    static const char* const inputNames[] = {"MAPHEAD.BS6", "MAPTEMP.BS6",  "GAMEMAPS.BS6",
                                             "maptemp.bs6", "PLANSCAN.CFG", "MAPHEAD.BS1"};
    if (atInputName)
        setup.obstacleName = inputNames[c2 % 6];
    else
        setup.obstacleName = "PSCN" + std::to_string(1 + c2 % 6) + endings[c2 / 6 % 10];
    if (setup.files.count(setup.obstacleName))
        setup.obstacle = Obstacle::None;

    setup.arguments = splitArguments(part(parts, 1));
    setup.standardInput = part(parts, 2);
    return setup;
}

void layDown(const RunSetup& setup) {
    for (const auto& [name, content] : setup.files)
        writeScratchFile(scratch + "/" + name, content);
    std::string obstacle = scratch + "/" + setup.obstacleName;
    if (setup.obstacle == Obstacle::Directory && mkdir(obstacle.c_str(), 0755) != 0)
        fuzzFinding("harness: cannot make " + obstacle);
    if (setup.obstacle == Obstacle::FullDevice && symlink("/dev/full", obstacle.c_str()) != 0)
        fuzzFinding("harness: cannot link " + obstacle);
    if (setup.obstacle == Obstacle::ZeroDevice && symlink("/dev/zero", obstacle.c_str()) != 0)
        fuzzFinding("harness: cannot link " + obstacle);
    if (setup.obstacle == Obstacle::SymbolicLink &&
        symlink(setup.linkTarget.c_str(), obstacle.c_str()) != 0)
        fuzzFinding("harness: cannot link " + obstacle);
    if (setup.obstacle == Obstacle::HardLink &&
        link((scratch + "/" + setup.linkTarget).c_str(), obstacle.c_str()) != 0)
        fuzzFinding("harness: cannot link " + obstacle);
    if (setup.obstacle == Obstacle::Fifo && mkfifo(obstacle.c_str(), 0644) != 0)
        fuzzFinding("harness: cannot make the FIFO " + obstacle);
    writeScratchFile(stdinPath, setup.standardInput);
}

void clearScratch() {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch, error))
        fs::remove_all(entry.path(), error);
}

// ---------------------------------------------------------------- output names

struct OutputName {
    char episode;
    char kind;  // 'L' map type 0, 'T' map types 1 to 3, 'C' count, 'G' legend
    char mapType;
    int level;  // of a map file
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLevel(const std::string& two) {
    return two.size() == 2 && isDigit(two[0]) && isDigit(two[1]) && std::stoi(two) <= 10;
}

std::optional<OutputName> outputName(const std::string& name) {
    if (name.size() < 9 || name.compare(0, 4, "PSCN") != 0 || name[4] < '1' || name[4] > '6')
        return std::nullopt;
    char episode = name[4];
    std::string rest = name.substr(5);
    if (rest == ".COU")
        return OutputName{episode, 'C', 0, -1};
    if (rest == ".LEG")
        return OutputName{episode, 'G', 0, -1};
    if (rest.size() == 4 && rest.compare(0, 2, ".L") == 0 && isLevel(rest.substr(2)))
        return OutputName{episode, 'L', '0', std::stoi(rest.substr(2))};
    if (rest.size() == 7 && rest[0] == 'L' && isLevel(rest.substr(1, 2)) &&
        rest.compare(3, 2, ".T") == 0 && rest[5] >= '1' && rest[5] <= '3' && rest[6] >= 'A' &&
        rest[6] <= 'C')
        return OutputName{episode, 'T', rest[5], std::stoi(rest.substr(1, 2))};
    return std::nullopt;
}

// ---------------------------------------------------------------- progress lines

// What the console says of one level: the names it reports as written, or
// none when the level was skipped or failed.
struct LevelReport {
    char episode;
    std::vector<std::string> written;
};

std::map<int, LevelReport> levelReports(const std::string& console) {
    // Progress lines come after the episodes found, each at a line start;
    // the text before may echo a configuration name of any content.
    static const std::string start = "\nCreating map for Episode ";
    std::map<int, LevelReport> reports;
    size_t found = console.find("\nFound episodes: ");
    if (found == std::string::npos)
        return reports;
    for (size_t at = console.find(start, found); at != std::string::npos;
         at = console.find(start, at + 1)) {
        at++;
        size_t end = console.find('\n', at);
        std::string line = console.substr(at, end == std::string::npos ? end : end - at);
        int episode = 0;
        int level = 0;
        int used = 0;
        if (std::sscanf(line.c_str(), "Creating map for Episode %d, Level %d...%n", &episode,
                        &level, &used) != 2 ||
            used == 0)
            fuzzFinding("a malformed progress line: " + line, console);
        LevelReport report{static_cast<char>('0' + episode), {}};
        std::string rest = line.substr(static_cast<size_t>(used));
        static const std::string single = " Filename = ";
        if (rest.compare(0, single.size(), single) == 0) {
            report.written.push_back(rest.substr(single.size()));
        } else if (rest.compare(0, 4, "PSCN") == 0) {
            for (size_t from = 0;;) {
                size_t comma = rest.find(", ", from);
                report.written.push_back(
                    rest.substr(from, comma == std::string::npos ? comma : comma - from));
                if (comma == std::string::npos)
                    break;
                from = comma + 2;
            }
        }
        fuzzCheck(reports.count(level) == 0, "a level was visited twice", console);
        reports[level] = report;
    }
    return reports;
}

// ---------------------------------------------------------------- checks

bool linksTo(const fs::directory_entry& entry, const std::string& target) {
    std::error_code error;
    return entry.is_symlink() && fs::read_symlink(entry.path(), error) == target;
}

bool obstacleIntact(const RunSetup& setup, const fs::directory_entry& entry) {
    std::error_code error;
    switch (setup.obstacle) {
    case Obstacle::None: return true;
    case Obstacle::Directory:
        return entry.is_directory() && !entry.is_symlink() && fs::is_empty(entry.path(), error);
    case Obstacle::FullDevice: return linksTo(entry, "/dev/full");
    case Obstacle::ZeroDevice: return linksTo(entry, "/dev/zero");
    case Obstacle::SymbolicLink: return linksTo(entry, setup.linkTarget);
    case Obstacle::HardLink:
        return entry.is_regular_file() && !entry.is_symlink() &&
               readWholeFile(entry.path().string()) == setup.files.at(setup.linkTarget);
    case Obstacle::Fifo: return entry.symlink_status(error).type() == fs::file_type::fifo;
    }
    return false;
}

// A link at an output name is replaced by the output, never written
// through: the name then holds a regular file of its own (one link).
bool replacedByOutput(const RunSetup& setup, const fs::directory_entry& entry) {
    std::error_code error;
    if (setup.obstacle != Obstacle::SymbolicLink && setup.obstacle != Obstacle::HardLink)
        return false;
    return entry.is_regular_file() && !entry.is_symlink() &&
           fs::hard_link_count(entry.path(), error) == 1 && !error &&
           outputName(entry.path().filename().string()).has_value();
}

void checkDirectory(const RunSetup& setup, const std::string& console,
                    std::optional<int> endStatus) {
    std::set<std::string> seen;
    std::vector<OutputName> outputs;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch, error)) {
        std::string name = entry.path().filename().string();
        seen.insert(name);
        if (setup.files.count(name)) {
            fuzzCheck(entry.is_regular_file() && !entry.is_symlink() &&
                          readWholeFile(entry.path().string()) == setup.files.at(name),
                      "the input file " + name + " was changed", console);
            continue;
        }
        if (setup.obstacle != Obstacle::None && name == setup.obstacleName &&
            !replacedByOutput(setup, entry)) {
            fuzzCheck(obstacleIntact(setup, entry), "the obstacle " + name + " was changed",
                      console);
            continue;
        }
        std::optional<OutputName> output = outputName(name);
        fuzzCheck(output.has_value() && entry.is_regular_file() && !entry.is_symlink(),
                  "an unexpected file appeared: " + name, console);
        outputs.push_back(*output);
    }
    for (const auto& file : setup.files)
        fuzzCheck(seen.count(file.first) == 1, "the input file " + file.first + " vanished",
                  console);
    // Every name that a progress line reports is there.
    std::map<int, LevelReport> reports = levelReports(console);
    for (const auto& [level, report] : reports)
        for (const std::string& name : report.written)
            fuzzCheck(seen.count(name) == 1 && outputName(name).has_value() &&
                          outputName(name)->level == level,
                      "a progress line reports " + name + ", which is not there", console);
    if (outputs.empty())
        return;
    fuzzCheck(console.find("\nFound episodes: ") != std::string::npos,
              "files were written before the configuration was loaded", console);
    fuzzCheck(endStatus != 0, "files were written by a run that ended at a prompt", console);
    bool symbolicSingle = false;
    char mapType = 0;
    for (const OutputName& output : outputs) {
        fuzzCheck(output.episode == outputs[0].episode, "files of two episodes", console);
        if (output.kind == 'L')
            symbolicSingle = true;
        if (output.kind == 'T') {
            fuzzCheck(mapType == 0 || mapType == output.mapType, "files of two map types", console);
            mapType = output.mapType;
        }
    }
    fuzzCheck(!(symbolicSingle && mapType != 0), "files of two map types", console);
    bool legend = std::any_of(outputs.begin(), outputs.end(),
                              [](const OutputName& o) { return o.kind == 'G'; });
    fuzzCheck(!(legend && (mapType == '2' || mapType == '3')), "a legend for a hex map", console);

    // A map file is written only for a level whose progress line is out.
    for (const OutputName& output : outputs) {
        if (output.kind != 'L' && output.kind != 'T')
            continue;
        auto report = reports.find(output.level);
        fuzzCheck(report != reports.end() && report->second.episode == output.episode,
                  "a map file of a level without a progress line", console);
    }
}

bool endsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// The last console line, which a fatal error must have written.
bool endsWithFatalMessage(const std::string& console) {
    if (!endsWith(console, "\n"))
        return false;
    size_t start = console.rfind('\n', console.size() - 2);
    std::string line = console.substr(start == std::string::npos ? 0 : start + 1);
    static const char* const whole[] = {
        "Unable to locate MAPHEAD.BS6, MAPHEAD.BS3, or MAPHEAD.BS1\n",
        "No map offsets found\n",
        "Unable to allocate memory for group description.\n",
        "Unable to open Blake Stone AOG map data file.\n",
        "Error creating map file.\n",
        "Error creating count file.\n",
        "Unable to create legend file.\n",
    };
    for (const char* message : whole)
        if (line == message || endsWith(line, message))
            return true;
    static const char* const lineFaults[] = {
        ": Invalid section header.\n", ": Unknown section header encountered.\n",
        ": Not enough characters on line.\n", ": Group number out of range.\n",
        ": Value out of range.\n"};
    if (line.compare(0, 5, "File ") == 0 && line.find(", Line ") != std::string::npos)
        for (const char* message : lineFaults)
            if (endsWith(line, message))
                return true;
    // The configuration's and the data file's read errors name a file.
    return line.find("Error opening ") != std::string::npos ||
           line.find("Error reading ") != std::string::npos;
}

// True when the console ends at the episode or the level prompt, with or
// without the line end written at the end of input. Only the last line
// counts: a message naming a file that ends in "? " is no prompt.
bool endsAtPrompt(const std::string& console) {
    std::string last = console;
    if (endsWith(last, "\n"))
        last.pop_back();
    if (!endsWith(last, "? "))
        return false;
    const size_t lineStart = last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1;
    const std::string line = last.substr(lineStart);
    return line.compare(0, 17, "Episode number  (") == 0 || line.compare(0, 9, "Level # (") == 0;
}

// A message of a failure after which the run goes on and ends with status 1.
bool holdsSoftFailure(const std::string& console) {
    static const char* const messages[] = {
        "...Error opening file: ",     "...Error reading file: ",   "...Invalid map size ",
        "...Error seeking to offset ", "\nError opening PSCN",      "\nError reading file: ",
        "\nInvalid map size ",         "\nError seeking to offset "};
    for (const char* message : messages)
        if (console.find(message) != std::string::npos)
            return true;
    return false;
}

void checkConsole(const std::string& console, std::optional<int> endStatus, int result) {
    fuzzCheck(console.compare(0, 18, "\nPLANSCAN v1.0 by ") == 0, "no banner first", console);
    fuzzCheck(result == 0 || result == 1, "the run ended with status " + std::to_string(result),
              console);
    if (endStatus == 0) {
        fuzzCheck(result == 0, "a quit at a prompt with status 1", console);
        return;
    }
    if (result == 1) {
        fuzzCheck(endsWithFatalMessage(console) || holdsSoftFailure(console),
                  "status 1 without a failure", console);
        return;
    }
    fuzzCheck(endsWith(console, "\n") || endsWith(console, "\r"),
              "a completed run left its last line open", console);
    fuzzCheck(!holdsSoftFailure(console), "status 0 after a failure", console);
}

void showRun(const RunSetup& setup, const std::string& console, std::optional<int> endStatus) {
    std::fprintf(stderr, "---- arguments:");
    for (const std::string& argument : setup.arguments)
        std::fprintf(stderr, " [%s]", argument.c_str());
    std::fprintf(stderr, "\n---- console (%s):\n%s\n---- files:",
                 endStatus ? ("ended " + std::to_string(*endStatus)).c_str() : "returned",
                 console.c_str());
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch, error))
        std::fprintf(stderr, " %s", entry.path().filename().string().c_str());
    std::fprintf(stderr, "\n");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string base = makeScratchDirectory("run");
    scratch = base + "/run";
    if (mkdir(scratch.c_str(), 0755) != 0)
        fuzzFinding("harness: cannot make " + scratch);
    stdinPath = base + "/stdin.txt";
    captureConsole(base + "/console.txt");
    homePath = fs::current_path().string();
    struct stat status;
    haveDevFull = stat("/dev/full", &status) == 0;
    haveDevZero = stat("/dev/zero", &status) == 0;
    verbose = std::getenv("PLANSCAN_FUZZ_VERBOSE") != nullptr;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunSetup setup = setupFrom(data, size);
    clearScratch();
    layDown(setup);

    std::vector<std::string> arguments = setup.arguments;
    std::string program = "planscan";
    std::vector<char*> argv{program.data()};
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    if (std::freopen(stdinPath.c_str(), "rb", stdin) == nullptr)
        fuzzFinding("harness: cannot open standard input");
    if (chdir(scratch.c_str()) != 0)
        fuzzFinding("harness: cannot enter " + scratch);
    beginConsole();
    const int descriptorsBefore = openDescriptorCount();
    const int result = runPlanscan(static_cast<int>(argv.size() - 1), argv.data(), "");
    const int descriptorsAfter = openDescriptorCount();
    std::string console = takeConsole();
    // A run that quits at a prompt ends with 0 (endStatus 0); every other
    // run goes as far as its failures let it (no endStatus).
    std::optional<int> endStatus;
    if (endsAtPrompt(console))
        endStatus = 0;
    if (chdir(homePath.c_str()) != 0)
        fuzzFinding("harness: cannot return to " + homePath);
    fuzzCheck(descriptorsAfter == descriptorsBefore, "the run left a file open", console);

    if (verbose)
        showRun(setup, console, endStatus);
    if (std::find(setup.arguments.begin(), setup.arguments.end(), "--version") !=
        setup.arguments.end()) {
        // The version alone, on one line; no file looked for or written.
        fuzzCheck(result == 0 && console.compare(0, 9, "planscan ") == 0 &&
                      console.find('\n') == console.size() - 1,
                  "--version did not show the version alone", console);
        endStatus = 0;
    } else {
        checkConsole(console, endStatus, result);
    }
    checkDirectory(setup, console, endStatus);
    clearScratch();
    return 0;
}
