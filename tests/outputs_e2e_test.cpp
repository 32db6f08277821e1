// outputs_e2e_test.cpp: how both programs put their output files in place.
// Each output is written under a temporary name beside its final one and
// renamed over it once whole, so a link at an output name is replaced and
// never written through, a device is written in place and never replaced,
// a FIFO or a folder is refused, and runs at once each leave whole files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "e2e_helpers.h"
#include "gamewriter.h"
#include "runner.h"

namespace {

using Strings = std::vector<std::string>;
using Links = std::map<std::string, std::string>;
using Kinds = std::map<std::string, char>;

// levelCount levels of 64 x 64 cells, whose listings take a while to build.
FileSet gameFiles(uint64_t seed = 1, int levelCount = 3) {
    std::vector<FixtureLevel> levels;
    for (int i = 0; i < levelCount; i++) {
        FixtureLevel level = filledLevel(64, 64, 1, 0, "LEVEL" + std::to_string(i));
        // Each level gets a seed of its own, so the levels of one game differ. Seeds used for two
        // games must lie at least levelCount apart, or the games share planes: seeds 1 and 7 with
        // three levels use 1 to 3 and 7 to 9.
        level.mapPlane = randomPlane(64 * 64, PlaneStyle::Walls, seed + static_cast<uint64_t>(i));
        // The remainder brings any cell down to 1 or 2 (6 becomes 1, 7 becomes 2), so the plane
        // holds just these two values.
        for (uint16_t& cell : level.mapPlane)
            cell = static_cast<uint16_t>(1 + cell % 2);
        levels.push_back(level);
    }
    return withConfig(oneEpisodeFiles(levels, false, "BS1"), wallFloorConfigText);
}

// A file of the folder that no run reads.
FileSet withBystander(FileSet files) {
    // The link cases point output names at this file; bytes changed here mean that a run wrote
    // through a link.
    files["README.TXT"] = asBytes("read me\n");
    return files;
}

const Strings firstCounted = {"/G1", "/L0", "/C"};

// What a plain run of args leaves, file by file.
FileSet plainOutputs(const Strings& args, const FileSet& files) {
    // This run has no links or devices in its way, and its files are the measure for the runs that
    // do. The status is checked with EXPECT because an ASSERT cannot be used in a function that
    // returns a value.
    RunResult result = runProgram(args, "", files);
    EXPECT_TRUE(exitedWith(result, 0));
    FileSet outputs;
    for (const std::string& name : newFileNames(result, files))
        outputs[name] = result.files.at(name);
    return outputs;
}

bool runningAsRoot() {
    return geteuid() == 0;
}

// Every field has a default, so a case names only what it sets up or expects; designated
// initializers must keep the order of the fields.
struct PlanscanCase {
    const char* what = "";
    Links symlinks = {};   // name -> target
    Links hardLinks = {};  // name -> one of the files
    Strings directories = {};
    std::map<std::string, DeviceNode> devices = {};  // made only by a run as root
    int status = 0;
    std::string consoleTail = {};  // what the console ends with
    // An output that is refused or goes to a device is left out here and appears in kinds instead.
    Strings replaced = {};         // output names that must end as the plain run's files
    // The letters are the runner's: 'l' a symbolic link, 'd' a folder, 'c' a character device, and
    // 'p' a FIFO in the planscan-view cases.
    Kinds kinds = {};              // entries that must be left as they were
};

TEST(OutputFiles, PlanscanReplacesLinksAndWritesDevicesInPlace) {
    if (testingWindowsProgram())
        GTEST_SKIP() << "links and device nodes are made with POSIX calls";
    const FileSet game = withBystander(gameFiles());
    const FileSet plain = plainOutputs(firstCounted, game);
    // The cases name exactly these three outputs, PSCN1.COU, PSCN1.L00 and PSCN1.LEG, and
    // plain.at() below relies on them.
    ASSERT_EQ(plain.size(), 3u);
    // On Linux, character device 1, 3 takes and drops whatever is written, and 1, 7 fails each
    // write with "No space left on device".
    const DeviceNode null{'c', 1, 3};
    const DeviceNode full{'c', 1, 7};
    // What a link leads to decides the outcome. One to a plain file or to nothing gives way to the
    // new file; one to a folder is refused and stays; one to a device stays and the device gets
    // the output. A count file or legend that fails makes the status 1, yet the other two outputs
    // must still equal the plain run's. In the hard link case both names share one file, so
    // writing in place would change README.TXT as well.
    const std::vector<PlanscanCase> cases = {
        {.what = "the count file is a symbolic link to a file the run does not read",
         .symlinks = {{"PSCN1.COU", "README.TXT"}},
         .status = 0,
         .replaced = {"PSCN1.COU", "PSCN1.L00", "PSCN1.LEG"}},
        {.what = "a map file is a link to nothing",
         .symlinks = {{"PSCN1.L00", "made.txt"}},
         .status = 0,
         .replaced = {"PSCN1.COU", "PSCN1.L00", "PSCN1.LEG"}},
        {.what = "a map file is a link outside the folder",
         .symlinks = {{"PSCN1.L00", "/nonexistent-planscan-folder/made.txt"}},
         .status = 0,
         .replaced = {"PSCN1.COU", "PSCN1.L00", "PSCN1.LEG"}},
        {.what = "the legend is a hard link to a file the run does not read",
         .hardLinks = {{"PSCN1.LEG", "README.TXT"}},
         .status = 0,
         .replaced = {"PSCN1.COU", "PSCN1.L00", "PSCN1.LEG"}},
        {.what = "the count file is a link to a folder",
         .symlinks = {{"PSCN1.COU", "sub"}},
         .directories = {"sub"},
         .status = 1,
         .consoleTail = "Error opening PSCN1.COU\n",
         .replaced = {"PSCN1.L00", "PSCN1.LEG"},
         .kinds = {{"PSCN1.COU", 'l'}, {"sub", 'd'}}},
        {.what = "the count file is a link to a null device",
         .symlinks = {{"PSCN1.COU", "null"}},
         .devices = {{"null", null}},
         .status = 0,
         .replaced = {"PSCN1.L00", "PSCN1.LEG"},
         .kinds = {{"PSCN1.COU", 'l'}, {"null", 'c'}}},
        {.what = "a map file is a full device",
         .devices = {{"PSCN1.L00", full}},
         .status = 1,
         .consoleTail = "Error creating map file.\n",
         .kinds = {{"PSCN1.L00", 'c'}}},
        {.what = "the legend is a link to a full device",
         .symlinks = {{"PSCN1.LEG", "full"}},
         .devices = {{"full", full}},
         .status = 1,
         .consoleTail = "Unable to create legend file.\n",
         .replaced = {"PSCN1.COU", "PSCN1.L00"},
         .kinds = {{"PSCN1.LEG", 'l'}, {"full", 'c'}}},
    };
    for (const PlanscanCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Only this case is passed over: GTEST_SKIP would leave the test and drop the cases after
        // it.
        if (!c.devices.empty() && !runningAsRoot()) {
            std::printf("skipped \"%s\": device nodes need a run as root\n", c.what);
            continue;
        }
        RunRequest request;
        request.args = firstCounted;
        request.files = game;
        request.symlinks = c.symlinks;
        request.hardLinks = c.hardLinks;
        request.directories = c.directories;
        request.devices = c.devices;
        RunResult result = runProgram(request);
        EXPECT_TRUE(exitedWith(result, c.status));
        const std::string& console = result.stdoutText;
        EXPECT_TRUE(consoleEndsWith(console, c.consoleTail)) << describe(result);
        // The bystander is among these files, so this also shows that no link target was altered.
        for (const auto& [name, bytes] : game)
            EXPECT_TRUE(fileIs(result, name, asText(bytes)));
        for (const std::string& name : c.replaced)
            EXPECT_TRUE(fileIs(result, name, asText(plain.at(name))));
        for (const auto& [name, kind] : c.kinds)
            EXPECT_EQ(result.otherEntries[name], kind) << name;
        // No temporary is left, and nothing is made through a dangling link.
        Strings left = newFileNames(result, game);
        // A leftover temporary or a made.txt created through the dangling link has a name that the
        // plain run did not leave, and fails here.
        for (const std::string& name : left)
            EXPECT_TRUE(plain.count(name) == 1 || c.hardLinks.count(name) == 1) << name;
    }
}

// Two kinds of listing under the same names, each run many times at once in
// one folder: every file left is whole, one version or the other.
TEST(OutputFiles, PlanscanRunsAtOnceInOneFolderEachLeaveWholeFiles) {
    const FileSet game = gameFiles(1, 11);
    const Strings one = {"/G1", "/L*", "/C"};
    const Strings two = {"/G1", "/L*", "/C", "/2"};
    const FileSet oneOutputs = plainOutputs(one, game);
    const FileSet twoOutputs = plainOutputs(two, game);
    // With no outputs the loop over them below would check nothing and the test would pass.
    ASSERT_FALSE(oneOutputs.empty());
    for (int round = 0; round < 8; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        RunRequest request;
        request.files = game;
        request.timeoutSeconds = 120;
        // Sixteen runs, eight of each kind in turn, so both versions of every name compete within
        // a round.
        std::vector<Strings> argLists;
        for (int i = 0; i < 16; i++)
            argLists.push_back(i % 2 == 0 ? one : two);
        std::vector<RunResult> results = runTogether(request, argLists);
        for (const RunResult& result : results)
            EXPECT_TRUE(exitedWith(result, 0));
        // The runs share one folder, so the files of one result stand for what all of them left.
        const FileSet& files = results.front().files;
        // Both kinds of run write the same names, so the count is that of a single run; one
        // leftover temporary would raise it.
        EXPECT_EQ(newFileNames(results.front(), game).size(), oneOutputs.size());
        for (const auto& [name, bytes] : oneOutputs) {
            ASSERT_EQ(files.count(name), 1u) << name;
            const Bytes& left = files.at(name);
            // Each file is judged alone, because the last rename decides for each name separately:
            // a count file from one kind of run beside a legend from the other is allowed, a blend
            // within one file is not.
            EXPECT_TRUE(left == bytes || left == twoOutputs.at(name))
                << name << " is neither version (" << left.size() << " bytes)";
        }
    }
}

// ---------------------------------------------------------------- planscan-view

FileSet viewGame(uint64_t seed = 1) {
    // The game goes into a folder of its own, so outputs and the entries planted around them stand
    // outside the folder that is read.
    FileSet files;
    for (const auto& [name, bytes] : gameFiles(seed))
        files["game/" + name] = bytes;
    return files;
}

struct ViewCase {
    const char* what = "";
    Strings args = {};
    Links symlinks = {};
    Links hardLinks = {};
    Strings fifos = {};
    Strings directories = {};
    std::map<std::string, DeviceNode> devices = {};
    int status = 0;
    // The whole of stderr, not just its end: an empty text means that the run must say nothing.
    std::string errors = {};
    std::string page = {};  // "" or the name that must end as the plain run's page
    Kinds kinds = {};
};

TEST(OutputFiles, ViewNeverWritesThroughTheNamesAroundItsOutput) {
    if (testingWindowsViewProgram())
        GTEST_SKIP() << "links and device nodes are made with POSIX calls";
    const FileSet game = viewGame();
    RunRequest plainRequest;
    plainRequest.program = viewProgram;
    plainRequest.args = {"-o", "out.html", "game"};
    plainRequest.files = game;
    RunResult plainRun = runProgram(plainRequest);
    ASSERT_TRUE(exitedWith(plainRun, 0));
    // The page of an undisturbed run, which the cases with a page must reproduce byte for byte.
    const Bytes page = plainRun.files.at("out.html");
    const DeviceNode null{'c', 1, 3};
    const DeviceNode full{'c', 1, 7};
    // The first four cases occupy the fixed name made of the output's name and ".part"; the run
    // must succeed and leave that entry alone. The image case's link says "../game" because a
    // link's target is resolved from the link's own folder, images. The case with /dev/null needs
    // no root, since only a link is made, while the cases with devices of their own do.
    const std::vector<ViewCase> cases = {
        {.what = "the old temporary name is a link to the map header",
         .args = {"-o", "out.html", "game"},
         .symlinks = {{"out.html.part", "game/MAPHEAD.BS1"}},
         .status = 0,
         .page = "out.html",
         .kinds = {{"out.html.part", 'l'}}},
        {.what = "the old temporary name is a hard link to the map data file",
         .args = {"-o", "out.html", "game"},
         .hardLinks = {{"out.html.part", "game/MAPTEMP.BS1"}},
         .status = 0,
         .page = "out.html"},
        {.what = "the old temporary name is a FIFO",
         .args = {"-o", "out.html", "game"},
         .fifos = {"out.html.part"},
         .status = 0,
         .page = "out.html",
         .kinds = {{"out.html.part", 'p'}}},
        {.what = "an image's old temporary name is a link to the configuration",
         .args = {"--png", "images", "game"},
         .symlinks = {{"images/e1l00.png.part", "../game/PLANSCAN.CFG"}},
         .directories = {"images"},
         .status = 0,
         .kinds = {{"images/e1l00.png.part", 'l'}}},
        {.what = "the output is a link to a file the run does not read",
         .args = {"-o", "out.html", "game"},
         .symlinks = {{"out.html", "game/README.TXT"}},
         .status = 0,
         .page = "out.html"},
        {.what = "the output is a link to nothing",
         .args = {"-o", "out.html", "game"},
         .symlinks = {{"out.html", "made.html"}},
         .status = 0,
         .page = "out.html"},
        {.what = "the output is a FIFO",
         .args = {"-o", "out.html", "game"},
         .fifos = {"out.html"},
         .status = 1,
         .errors = "planscan-view: out.html: is a FIFO or a socket, which is never replaced\n",
         .kinds = {{"out.html", 'p'}}},
        {.what = "the output is a link to a folder",
         .args = {"-o", "out.html", "game"},
         .symlinks = {{"out.html", "sub"}},
         .directories = {"sub"},
         .status = 1,
         .errors = "planscan-view: out.html: is a folder\n",
         .kinds = {{"out.html", 'l'}}},
        {.what = "the output is a link to the system's null device",
         .args = {"-o", "out.html", "game"},
         .symlinks = {{"out.html", "/dev/null"}},
         .status = 0,
         .kinds = {{"out.html", 'l'}}},
        {.what = "the output is a null device",
         .args = {"-o", "null", "game"},
         .devices = {{"null", null}},
         .status = 0,
         .kinds = {{"null", 'c'}}},
        {.what = "the output is a full device",
         .args = {"-o", "full", "game"},
         .devices = {{"full", full}},
         .status = 1,
         .errors = "planscan-view: full: cannot be written (No space left on device)\n",
         .kinds = {{"full", 'c'}}},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.devices.empty() && !runningAsRoot()) {
            std::printf("skipped \"%s\": device nodes need a run as root\n", c.what);
            continue;
        }
        RunRequest request;
        request.program = viewProgram;
        // Quiet: what is said here is what goes wrong, not the closing line.
        request.args = c.args;
        request.args.insert(request.args.begin(), "--quiet");
        request.files = game;
        request.files["game/README.TXT"] = asBytes("read me\n");
        request.symlinks = c.symlinks;
        request.hardLinks = c.hardLinks;
        request.fifos = c.fifos;
        request.directories = c.directories;
        request.devices = c.devices;
        // Opening a FIFO for writing waits until someone reads it. A run that did so would hang,
        // and this limit turns that into a failure at the timedOut check.
        request.timeoutSeconds = 60;
        RunResult result = runProgram(request);
        EXPECT_FALSE(result.timedOut);
        EXPECT_TRUE(exitedWith(result, c.status));
        EXPECT_TRUE(sameText(result.stderrText, c.errors));
        // request.files is used rather than game, so that README.TXT, the target of one of the
        // links, is compared too.
        for (const auto& [name, bytes] : request.files)
            EXPECT_TRUE(fileIs(result, name, asText(bytes)));
        // The cases without a page are the refused outputs, the devices and the image run, none of
        // which leaves an out.html to compare.
        if (!c.page.empty()) {
            EXPECT_TRUE(fileIs(result, c.page, asText(page)));
        }
        for (const auto& [name, kind] : c.kinds)
            EXPECT_EQ(result.otherEntries[name], kind) << name;
        // rfind from position 0 matches only at the start of the name, so this admits the image
        // files of the levels. A hard link is admitted as well: it is a plain file that was not in
        // request.files, and the run has to leave it.
        for (const std::string& name : newFileNames(result, request.files))
            EXPECT_TRUE(name == c.page || name.rfind("images/e1l0", 0) == 0 ||
                        c.hardLinks.count(name) == 1)
                << "stray file " << name;
    }
}

// Runs at once on one output, from two games: each ends well, and the page
// left is one of the two whole.
TEST(OutputFiles, ViewRunsAtOnceOnOneOutputEachSucceed) {
    FileSet files;
    for (const auto& [name, bytes] : gameFiles(1))
        files["a/" + name] = bytes;
    for (const auto& [name, bytes] : gameFiles(7))
        files["b/" + name] = bytes;
    // One run of each game alone gives the two pages that may be left later.
    std::map<std::string, Bytes> pages;
    for (const char* folder : {"a", "b"}) {
        RunRequest request;
        request.program = viewProgram;
        request.args = {"-o", "out.html", folder};
        request.files = files;
        RunResult result = runProgram(request);
        ASSERT_TRUE(exitedWith(result, 0));
        pages[folder] = result.files.at("out.html");
    }
    // If both games gave the same page, the either-or comparison below could not reveal a mixture
    // of the two.
    ASSERT_NE(pages["a"], pages["b"]);
    for (int round = 0; round < 4; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        RunRequest request;
        request.program = viewProgram;
        request.files = files;
        request.timeoutSeconds = 120;
        std::vector<Strings> argLists;
        // Three runs of each game, in turn, all aim at the same out.html.
        for (int i = 0; i < 6; i++)
            argLists.push_back({"--quiet", "-o", "out.html", i % 2 == 0 ? "a" : "b"});
        std::vector<RunResult> results = runTogether(request, argLists);
        // Losing the race is no error: a run whose page is replaced a moment later must still end
        // with status 0 and without a message.
        for (const RunResult& result : results) {
            EXPECT_TRUE(exitedWith(result, 0));
            EXPECT_EQ(result.stderrText, "");
        }
        const FileSet& left = results.front().files;
        ASSERT_EQ(left.count("out.html"), 1u);
        EXPECT_TRUE(left.at("out.html") == pages["a"] || left.at("out.html") == pages["b"]);
        // The list must match exactly, so a temporary left by any of the six runs fails the round.
        EXPECT_EQ(newFileNames(results.front(), files), Strings{"out.html"});
    }
}

}  // namespace
