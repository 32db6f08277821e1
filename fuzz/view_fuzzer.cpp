// view_fuzzer.cpp: a whole run of planscan-view, from its command line to its
// last output, in a scratch directory of its own.
//
// Input: parts separated by the bytes "\x01PART\x01":
//   0  control bytes (below); missing bytes read as 0
//   1  the map header file (game/MAPHEAD.BS<n>)
//   2  the map data file (game/MAPTEMP.BS<n>, or GAMEMAPS with bit 5)
//   3  the configuration file (game/PLANSCAN.CFG)
//   4  when present, a second map data file: the run is then --diff of game/
//      against new/, which holds the same map header and configuration with
//      this data file (the text, and as bits 0-1 ask the page, --json or
//      --png; a list is the text alone)
//   5  when present with 4, new/'s own map header
// Control byte 0: bits 0-1 what is asked (a page with -o, --json, --list,
//   --png), bit 2 --legend with --png, bits 3-4 the cell size (1 to 4),
//   bit 5 the data file named GAMEMAPS, bit 6 the edition BS6 (else BS1),
//   bit 7 an episode asked for with -e, its number in control byte 1.
// Control byte 2, bits 0-2: the game, by the map files' extension: 0 Aliens
//   of Gold (BS6 or BS1 as above), 1 WL6, 2 WL1, 3 SOD, 4 SDM, 5 VSI (the
//   others as 0).
// Control byte 3: bit 0 --check (in place of --list, beside the page or the
//   images; not with --json), bit 1 --reach with --png. With --diff: bit 2
//   new/ a copy of game/ (parts 4 and 5 unused), bit 3 with bit 2 the game
//   folder compared with itself (no new/), bit 4 --exit-code, bit 5 the two
//   folders named the other way round (new/ as the old version).
//
// Checks: the run ends with 0 or 1 and leaves no file open (a hang or a
// crash is libFuzzer's own finding); every input is unchanged, byte for
// byte, and neither rewritten nor replaced (its inode and modification time
// kept); the only files left are the outputs asked for, none of them a
// temporary; JSON on standard output is valid; a page's embedded data can
// never end its script element (no "</script" in any case, no "<!--"); an
// image is a PNG. A comparison's JSON says it differs exactly when a level
// is neither the same nor damaged, and with --exit-code such a run ends 1;
// a game against itself (a copy, or its own folder) is all "same" (but for
// levels that do not read, "damaged" on both sides): no level changed in
// the text, the JSON or the page's data, no changed cell, no image, and it
// ends 0 unless a level did not read.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support.h"
#include "view.h"

// The diff target (diff_fuzzer.cpp) reads every input as a comparison.
#ifndef PLANSCAN_FUZZ_DIFF_ONLY
#define PLANSCAN_FUZZ_DIFF_ONLY 0
#endif

namespace {

namespace fs = std::filesystem;

const std::string partSeparator = "\x01PART\x01";
const std::string dataOpen = "<script type=\"application/json\" id=\"planscan-data\">";

std::string scratch;   // the run's current directory
std::string homePath;  // the directory to return to

enum class Ask { Page, Json, List, Png };

struct ViewSetup {
    std::map<std::string, std::string> files;  // name -> content
    std::vector<std::string> arguments;
    Ask ask = Ask::Page;
    bool diff = false;
    bool againstItself = false;  // --diff of a game and a copy of it, or its own folder
    bool exitCode = false;
};

ViewSetup setupFrom(const uint8_t* data, size_t size) {
    std::vector<std::string> parts = splitParts(data, size, partSeparator);
    const bool diff = PLANSCAN_FUZZ_DIFF_ONLY || parts.size() >= 5;
    parts.resize(std::max<size_t>(parts.size(), diff ? 5 : 4));
    const std::string& control = parts[0];
    auto controlByte = [&](size_t at) {
        return at < control.size() ? static_cast<uint8_t>(control[at]) : uint8_t{0};
    };
    const uint8_t flags = controlByte(0);
    ViewSetup setup;
    static const char* const otherGames[] = {"WL6", "WL1", "SOD", "SDM", "VSI"};
    const unsigned game = controlByte(2) & 7u;
    const std::string extension = game >= 1 && game <= 5 ? otherGames[game - 1]
                                  : (flags & 0x40)       ? "BS6"
                                                         : "BS1";
    setup.files["game/MAPHEAD." + extension] = parts[1];
    setup.files[std::string("game/") + ((flags & 0x20) ? "GAMEMAPS." : "MAPTEMP.") + extension] =
        parts[2];
    setup.files["game/PLANSCAN.CFG"] = parts[3];
    setup.ask = static_cast<Ask>(flags & 3);
    if (diff) {
        const uint8_t diffFlags = controlByte(3);
        setup.diff = true;
        setup.againstItself = (diffFlags & 4) != 0;
        setup.exitCode = (diffFlags & 16) != 0;
        const bool ownFolder = setup.againstItself && (diffFlags & 8);
        if (!ownFolder)
            for (const auto& [name, content] : std::map<std::string, std::string>(setup.files))
                setup.files["new/" + name.substr(5)] = content;
        if (!setup.againstItself) {
            setup.files[std::string("new/") + ((flags & 0x20) ? "GAMEMAPS." : "MAPTEMP.") +
                        extension] = parts[4];
            if (parts.size() >= 6)
                setup.files["new/MAPHEAD." + extension] = parts[5];
        }
        setup.arguments = {"--diff"};
        if (setup.exitCode)
            setup.arguments.push_back("--exit-code");
        if (setup.ask == Ask::Page)
            setup.arguments.insert(setup.arguments.end(), {"-o", "out.html"});
        if (setup.ask == Ask::Json)
            setup.arguments.push_back("--json");
        if (setup.ask == Ask::Png)
            setup.arguments.insert(setup.arguments.end(), {"--png", "images", "--cell-size",
                                                           std::to_string(1 + (flags >> 3 & 3))});
        if (flags & 0x80)
            setup.arguments.insert(setup.arguments.end(),
                                   {"-e", std::to_string(1 + controlByte(1) % 6)});
        const char* second = ownFolder ? "game" : "new";
        if (diffFlags & 32)
            setup.arguments.insert(setup.arguments.end(), {second, "game"});
        else
            setup.arguments.insert(setup.arguments.end(), {"game", second});
        return setup;
    }
    switch (setup.ask) {
    case Ask::Page: setup.arguments = {"-o", "out.html"}; break;
    case Ask::Json: setup.arguments = {"--json"}; break;
    case Ask::List: setup.arguments = {"--list"}; break;
    case Ask::Png:
        setup.arguments = {"--png", "images", "--cell-size", std::to_string(1 + (flags >> 3 & 3))};
        if (flags & 4)
            setup.arguments.push_back("--legend");
        break;
    }
    const uint8_t reach = controlByte(3);
    // --check writes to standard output: in place of the list, beside the
    // page or the images, never with --json.
    if ((reach & 1) && setup.ask == Ask::List)
        setup.arguments = {"--check"};
    else if ((reach & 1) && setup.ask != Ask::Json)
        setup.arguments.push_back("--check");
    if ((reach & 2) && setup.ask == Ask::Png)
        setup.arguments.push_back("--reach");
    if (flags & 0x80)
        setup.arguments.insert(setup.arguments.end(),
                               {"-e", std::to_string(1 + controlByte(1) % 6)});
    setup.arguments.push_back("game");
    return setup;
}

void clearScratch() {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch, error))
        fs::remove_all(entry.path(), error);
}

void layDown(const ViewSetup& setup) {
    std::error_code error;
    fs::create_directories(scratch + "/game", error);
    for (const auto& [name, content] : setup.files)
        fs::create_directories(fs::path(scratch + "/" + name).parent_path(), error);
    for (const auto& [name, content] : setup.files)
        writeScratchFile(scratch + "/" + name, content);
}

// Every regular file under the scratch directory, by its path from there.
std::map<std::string, std::string> filesLeft() {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(scratch, error)) {
        if (entry.is_symlink() || !entry.is_regular_file())
            continue;
        std::string name = entry.path().lexically_relative(scratch).generic_string();
        files[name] = readWholeFile(entry.path().string()).value_or("");
    }
    return files;
}

// What tells a file rewritten or replaced with the same bytes: its inode
// and its modification time.
struct FileStamp {
    ino_t inode = 0;
    long long seconds = 0;
    long nanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return {};
    return {status.st_ino, static_cast<long long>(status.st_mtim.tv_sec), status.st_mtim.tv_nsec};
}

std::string lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The embedded data of a page: nothing in it may end its script element or
// open a comment the element would then be read by.
void checkPage(const std::string& page, const std::string& console) {
    const size_t begin = page.find(dataOpen);
    fuzzCheck(begin != std::string::npos, "the page has no data element", console);
    const size_t from = begin + dataOpen.size();
    const size_t end = page.find("</script>", from);
    fuzzCheck(end != std::string::npos, "the page's data element has no end", console);
    const std::string data = lowered(page.substr(from, end - from));
    fuzzCheck(data.find("</script") == std::string::npos, "the page's data can end its script");
    fuzzCheck(data.find("<!--") == std::string::npos, "the page's data opens a comment");
    fuzzCheck(nlohmann::json::accept(page.substr(from, end - from)),
              "the page's data is not valid JSON", console);
    // Exactly the template's two script elements: the data and the code.
    size_t scripts = 0;
    const std::string lowerPage = lowered(page);
    for (size_t at = lowerPage.find("<script"); at != std::string::npos;
         at = lowerPage.find("<script", at + 1))
        scripts++;
    fuzzCheck(scripts == 2, "the page has " + std::to_string(scripts) + " script elements");
}

// The page's data, parsed; null when it has none.
nlohmann::json pageDataOf(const std::string& page) {
    const size_t begin = page.find(dataOpen);
    if (begin == std::string::npos)
        return nullptr;
    const size_t from = begin + dataOpen.size();
    const size_t end = page.find("</script>", from);
    if (end == std::string::npos)
        return nullptr;
    return nlohmann::json::parse(page.substr(from, end - from), nullptr, false);
}

bool sameOrDamaged(const nlohmann::json& status) {
    return status == "same" || status == "damaged";
}

// A comparison's JSON: it differs exactly when a level is neither the same
// nor damaged; against itself, every level is one of these and no cell
// changed. Returns whether some level is damaged.
bool checkDiffJson(const ViewSetup& setup, const std::string& text, int status,
                   const std::string& console) {
    const nlohmann::json whole = nlohmann::json::parse(text, nullptr, false);
    fuzzCheck(whole.is_object() && whole.contains("levels") && whole["levels"].is_array() &&
                  whole.contains("differ") && whole["differ"].is_boolean(),
              "--diff --json lacks its levels or differ", console);
    bool differ = false, damaged = false;
    for (const nlohmann::json& level : whole["levels"]) {
        const nlohmann::json& state = level["status"];
        differ = differ || !sameOrDamaged(state);
        damaged = damaged || state == "damaged";
        if (setup.againstItself) {
            fuzzCheck(sameOrDamaged(state),
                      "a game against itself: a level " + state.dump() + ": " + level.dump(),
                      console);
            fuzzCheck(level["cells"].empty(), "a game against itself: changed cells", console);
        }
    }
    fuzzCheck(whole["differ"] == differ,
              "--diff --json: differ is " + whole["differ"].dump() + " for its levels", console);
    if (setup.exitCode && differ)
        fuzzCheck(status == 1, "--diff --exit-code: versions that differ ended 0", console);
    return damaged;
}

void checkDiffPage(const ViewSetup& setup, const std::string& page, const std::string& console) {
    const nlohmann::json data = pageDataOf(page);
    fuzzCheck(data.is_object() && data.contains("diff"), "a comparison's page has no diff",
              console);
    if (!setup.againstItself)
        return;
    fuzzCheck(data["diff"]["removed"].empty(), "a game against itself: levels removed", console);
    for (const nlohmann::json& level : data["diff"]["levels"]) {
        fuzzCheck(sameOrDamaged(level["status"]),
                  "a game against itself: a level " + level["status"].dump() + " on the page",
                  console);
        fuzzCheck(level["marks"].empty(), "a game against itself: marked cells on the page",
                  console);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string base = makeScratchDirectory("view");
    scratch = base + "/run";
    if (mkdir(scratch.c_str(), 0755) != 0)
        fuzzFinding("harness: cannot make " + scratch);
    captureConsole(base + "/console.txt");
    homePath = fs::current_path().string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ViewSetup setup = setupFrom(data, size);
    clearScratch();
    layDown(setup);

    std::vector<std::string> arguments = setup.arguments;
    std::string program = "planscan-view";
    std::vector<char*> argv{program.data()};
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    std::map<std::string, FileStamp> stamps;
    for (const auto& [name, content] : setup.files)
        stamps[name] = stampOf(scratch + "/" + name);

    if (chdir(scratch.c_str()) != 0)
        fuzzFinding("harness: cannot enter " + scratch);
    beginConsole();
    const int descriptorsBefore = openDescriptorCount();
    const int status = runView(static_cast<int>(argv.size() - 1), argv.data(), "");
    const int descriptorsAfter = openDescriptorCount();
    std::string console = takeConsole();
    if (chdir(homePath.c_str()) != 0)
        fuzzFinding("harness: cannot return to " + homePath);

    if (std::getenv("PLANSCAN_FUZZ_VERBOSE")) {
        std::string line = "planscan-view";
        for (const std::string& argument : setup.arguments)
            line += " " + argument;
        std::fprintf(stderr, "%s\nstatus %d, standard output:\n%s\n", line.c_str(), status,
                     console.c_str());
    }
    fuzzCheck(status == 0 || status == 1, "status " + std::to_string(status), console);
    fuzzCheck(descriptorsAfter == descriptorsBefore, "the run left a file open", console);
    std::map<std::string, std::string> left = filesLeft();
    for (const auto& [name, content] : setup.files) {
        fuzzCheck(left.count(name) == 1 && left[name] == content,
                  "the input file " + name + " was changed", console);
        fuzzCheck(stampOf(scratch + "/" + name) == stamps[name],
                  "the input file " + name + " was rewritten or replaced", console);
        left.erase(name);
    }
    for (const auto& [name, content] : left) {
        const bool page = setup.ask == Ask::Page && name == "out.html";
        const bool image = setup.ask == Ask::Png && name.rfind("images/e", 0) == 0 &&
                           name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
        fuzzCheck(page || image, "a stray file " + name, console);
        fuzzCheck(!(image && setup.diff && setup.againstItself),
                  "a game against itself: an image of a changed level, " + name, console);
        if (page)
            checkPage(content, console);
        if (page && setup.diff)
            checkDiffPage(setup, content, console);
        if (image)
            fuzzCheck(content.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0, name + " is no PNG",
                      console);
    }
    if (status == 0 && setup.ask == Ask::Json)
        fuzzCheck(nlohmann::json::accept(console), "--json wrote invalid JSON", console);
    // A comparison writes its text or JSON once both versions are read, and
    // then also when some level did not read.
    const bool compared = setup.diff && !console.empty();
    if (compared && setup.ask == Ask::Json) {
        fuzzCheck(nlohmann::json::accept(console), "--diff --json wrote invalid JSON", console);
        const bool damaged = checkDiffJson(setup, console, status, console);
        if (setup.againstItself)
            fuzzCheck(status == 0 || damaged, "a game against itself ended 1", console);
    }
    if (compared && setup.ask != Ask::Json && setup.againstItself && status == 0)
        fuzzCheck(console.find("\nNo level changed: ") != std::string::npos,
                  "a game against itself: the text says some level changed", console);
    if (status == 0 && setup.ask == Ask::Page)
        fuzzCheck(left.count("out.html") == 1, "a run that succeeded left no page", console);
    return 0;
}
