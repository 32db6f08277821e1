// outputfile_test.cpp: the platform's output files in process: what a
// failed or abandoned output leaves, the refusals judged on the name, and
// what a held listing of the folder changes in look-ups and checks.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "gamewriter.h"
#include "harness.h"
#include "platform.h"

namespace {

namespace fs = std::filesystem;

// Gives a test a folder of its own and removes it when the test ends. A failed ASSERT returns from
// the test early, and the destructor still runs then.
struct Scratch {
    std::string folder;
    Scratch() {
        std::string failure;
        // A constructor cannot use the ASSERT macros, so a failure is not reported here; the first
        // test below checks that the folder name is not empty.
        folder = makeScratchFolder("outputfile", false, failure);
    }
    ~Scratch() { removeScratchFolder(folder); }
    std::string path(const std::string& name) const { return folder + "/" + name; }
};

// Counts files, links, FIFOs and folders alike, without following links or going into subfolders,
// so a leftover temporary shows as one entry too many.
size_t entryCount(const std::string& folder) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        count++;
    return count;
}

// The folder listed for the test's look-ups, given up however it ends.
struct HeldListing {
    explicit HeldListing(const std::string& folder) { holdFolderListing(folder); }
    ~HeldListing() { dropFolderListing(); }
};

// True when the stream took the full text. The bytes may still be in its buffer, so a write error
// can come to light as late as the close.
bool put(OutputFile& output, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), output.handle) == text.size();
}

TEST(OutputFile, AnEarlierFileStaysWholeUntilTheNewOneIsComplete) {
    Scratch scratch;
    ASSERT_FALSE(scratch.folder.empty());
    const std::string path = scratch.path("out.txt");
    ASSERT_EQ(writeFileBytes(path, std::string("earlier\n")), 0);

    // Written, but given up (a write failed): the earlier file stays, and no
    // temporary is left.
    OutputFile failed;
    // The empty list means that the run has no input files the output could collide with.
    ASSERT_EQ(openOutput(failed, path, {}), OutputRefusal::None);
    EXPECT_NE(failed.temporary, path);
    EXPECT_TRUE(put(failed, "half"));
    // Read while the output is still open: the new text must not be visible under the final name
    // before the close.
    EXPECT_EQ(readWholeFile(path).value_or(""), "earlier\n");
    // Giving up reports false, just as an output that could not be completed would; true is kept
    // for a file that stands under its name.
    EXPECT_FALSE(closeOutput(failed, false));
    EXPECT_EQ(readWholeFile(path).value_or(""), "earlier\n");
    EXPECT_EQ(entryCount(scratch.folder), 1u);

    // Two at once: each has a temporary of its own; the last closed stands.
    OutputFile first, second;
    ASSERT_EQ(openOutput(first, path, {}), OutputRefusal::None);
    // Opened while the first is still open, so the two temporaries exist side by side and would
    // mix their text if they shared a name.
    ASSERT_EQ(openOutput(second, path, {}), OutputRefusal::None);
    EXPECT_NE(first.temporary, second.temporary);
    EXPECT_TRUE(put(first, "first\n"));
    EXPECT_TRUE(put(second, "second\n"));
    // Closed in a fixed order with a read after each close, to show that each close replaces the
    // file as a whole.
    EXPECT_TRUE(closeOutput(first, true));
    EXPECT_EQ(readWholeFile(path).value_or(""), "first\n");
    EXPECT_TRUE(closeOutput(second, true));
    EXPECT_EQ(readWholeFile(path).value_or(""), "second\n");
    EXPECT_EQ(entryCount(scratch.folder), 1u);
}

// Whatever stands at the names a temporary may take (a link to another file,
// a FIFO, a dangling link) is left alone: the temporary gets a name of its
// own, and nothing is written through those.
TEST(OutputFile, TheTemporaryIsNeverMadeThroughWhatIsAtItsName) {
    Scratch scratch;
    const std::string path = scratch.path("out.txt");
    const std::string victim = scratch.path("victim.txt");
    ASSERT_EQ(writeFileBytes(victim, std::string("victim\n")), 0);
    // The temporary's names in this process, as the POSIX platform makes them.
    const std::string stem = path + ".tmp" + std::to_string(getpid()) + "-";
    // Occupies the numbers 0 to 299, with 100 obstacles of each of the three kinds.
    const int taken = 300;
    for (int i = 0; i < taken; i++) {
        const std::string name = stem + std::to_string(i);
        // Writing through the first kind would damage victim.txt, opening the second for writing
        // would wait for a reader, and creating through the third would bring made.txt into being.
        // The checks after the close look for these traces.
        if (i % 3 == 0)
            ASSERT_EQ(symlink("victim.txt", name.c_str()), 0);
        else if (i % 3 == 1)
            ASSERT_EQ(mkfifo(name.c_str(), 0644), 0);
        else
            ASSERT_EQ(symlink("made.txt", name.c_str()), 0);
    }
    OutputFile output;
    ASSERT_EQ(openOutput(output, path, {}), OutputRefusal::None);
    EXPECT_TRUE(put(output, "new\n"));
    EXPECT_TRUE(closeOutput(output, true));
    EXPECT_EQ(readWholeFile(path).value_or(""), "new\n");
    EXPECT_EQ(readWholeFile(victim).value_or(""), "victim\n");
    EXPECT_FALSE(fs::exists(scratch.path("made.txt")));
    // The 300 obstacles are still there, next to out.txt and victim.txt, and no temporary remains.
    EXPECT_EQ(entryCount(scratch.folder), 2u + taken);
}

TEST(OutputFile, ANewFileGetsThePermissionsOfAnyNewFile) {
    Scratch scratch;
    const std::string path = scratch.path("new.txt");
    // The mask belongs to the whole process, so the test sets a known one and puts the old one
    // back afterwards. New files normally ask for 0666, and 022 takes the write bits of group and
    // others away, which leaves 0644.
    const mode_t mask = umask(022);
    OutputFile output;
    ASSERT_EQ(openOutput(output, path, {}), OutputRefusal::None);
    EXPECT_TRUE(closeOutput(output, true));
    umask(mask);
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // The mask 0777 drops the file type. A temporary that kept the private mode 0600 after being
    // renamed would fail here.
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST(OutputFile, RefusalsAreJudgedOnWhatTheNameLeadsTo) {
    Scratch scratch;
    const std::string input = scratch.path("input.txt");
    ASSERT_EQ(writeFileBytes(input, std::string("input\n")), 0);
    FileIdentity identity;
    std::FILE* opened = openInput(input, &identity);
    ASSERT_NE(opened, nullptr);
    std::fclose(opened);
    const FileIdentity inputs[] = {identity};
    ASSERT_EQ(symlink("input.txt", scratch.path("to-input").c_str()), 0);
    ASSERT_EQ(mkdir(scratch.path("folder").c_str(), 0755), 0);
    ASSERT_EQ(symlink("folder", scratch.path("to-folder").c_str()), 0);
    ASSERT_EQ(mkfifo(scratch.path("fifo").c_str(), 0644), 0);
    ASSERT_EQ(symlink("fifo", scratch.path("to-fifo").c_str()), 0);
    const struct {
        const char* name;
        OutputRefusal refusal;
    } cases[] = {
        {"input.txt", OutputRefusal::Input},    {"to-input", OutputRefusal::Input},
        {"folder", OutputRefusal::Directory},   {"to-folder", OutputRefusal::Directory},
        {"fifo", OutputRefusal::Special},       {"to-fifo", OutputRefusal::Special},
        {"missing/out", OutputRefusal::Failed},
    };
    // A listing of the folder holds every one of these names: each is still
    // checked on what it leads to.
    for (bool listed : {false, true}) {
        std::optional<HeldListing> held;
        if (listed)
            held.emplace(scratch.folder);
        for (const auto& c : cases) {
            OutputFile output;
            int cause = -1;
            EXPECT_EQ(openOutput(output, scratch.path(c.name), inputs, &cause), c.refusal)
                << c.name << (listed ? ", listed" : "");
            EXPECT_EQ(output.handle, nullptr) << c.name;
            if (c.refusal == OutputRefusal::Failed) {
                EXPECT_EQ(cause, ENOENT);
            }
        }
    }
    EXPECT_EQ(readWholeFile(input).value_or(""), "input\n");
    EXPECT_EQ(entryCount(scratch.folder), 6u);  // nothing made
}

// A name the held listing does not hold is taken as free, unasked; whatever
// stands there by the time the output is complete is replaced by its rename,
// never written through: a link gives way to the new file (its target kept,
// a dangling one's not made), and a directory makes the output fail with
// nothing left behind. Given up, the listing no longer answers.
TEST(OutputFile, ANameMadeAfterTheListingIsReplacedNeverWrittenThrough) {
    Scratch scratch;
    const std::string victim = scratch.path("victim.txt");
    ASSERT_EQ(writeFileBytes(victim, std::string("victim\n")), 0);
    {
        HeldListing held(scratch.folder);
        ASSERT_EQ(symlink("victim.txt", scratch.path("to-victim").c_str()), 0);
        ASSERT_EQ(symlink("made.txt", scratch.path("dangling").c_str()), 0);
        ASSERT_EQ(mkdir(scratch.path("folder").c_str(), 0755), 0);
        const struct {
            const char* name;
            bool replaced;
        } cases[] = {{"to-victim", true}, {"dangling", true}, {"folder", false}};
        for (const auto& c : cases) {
            OutputFile output;
            ASSERT_EQ(openOutput(output, scratch.path(c.name), {}), OutputRefusal::None) << c.name;
            EXPECT_TRUE(put(output, "new\n"));
            EXPECT_EQ(closeOutput(output, true), c.replaced) << c.name;
            struct stat status;
            ASSERT_EQ(lstat(scratch.path(c.name).c_str(), &status), 0) << c.name;
            if (c.replaced) {
                EXPECT_TRUE(S_ISREG(status.st_mode)) << c.name;
                EXPECT_EQ(readWholeFile(scratch.path(c.name)).value_or(""), "new\n") << c.name;
            } else {
                EXPECT_TRUE(S_ISDIR(status.st_mode)) << c.name;
            }
        }
        EXPECT_EQ(readWholeFile(victim).value_or(""), "victim\n");
        EXPECT_FALSE(fs::exists(scratch.path("made.txt")));
        EXPECT_EQ(entryCount(scratch.folder), 4u);  // no temporary left
    }
    OutputFile output;
    EXPECT_EQ(openOutput(output, scratch.path("folder"), {}), OutputRefusal::Directory);
}

// While a listing is held, an input is looked up in it: of the names it
// holds in another case the first in byte order opens, under its own name;
// one made after the listing is not found (its identity left unknown) until
// the listing is given up.
TEST(OutputFile, AHeldListingIsWhatInputLookUpsSee) {
    Scratch scratch;
    for (const char* name :
         {"maptemp.bs6", "MAPTEMP.BS", "maptemp.BS6", "Maptemp.bs6", "MAPTEMP.BS60"})
        ASSERT_EQ(writeFileBytes(scratch.path(name), std::string("data")), 0);
    std::string opened;
    FileIdentity identity;
    {
        HeldListing held(scratch.folder);
        ASSERT_EQ(writeFileBytes(scratch.path("GAMEMAPS.BS6"), std::string("later")), 0);
        std::FILE* file = openIgnoringCase(scratch.folder, "MAPTEMP.BS6", opened, &identity);
        ASSERT_NE(file, nullptr);
        std::fclose(file);
        EXPECT_EQ(opened, scratch.path("Maptemp.bs6"));
        EXPECT_TRUE(identity.known);
        EXPECT_EQ(openIgnoringCase(scratch.folder, "GAMEMAPS.BS6", opened, &identity), nullptr);
        EXPECT_FALSE(identity.known);
    }
    std::FILE* file = openIgnoringCase(scratch.folder, "GAMEMAPS.BS6", opened, &identity);
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(opened, scratch.path("GAMEMAPS.BS6"));
}

TEST(OutputFile, AFileTheUserMayNotWriteIsRefused) {
    Scratch scratch;
    if (geteuid() == 0)
        GTEST_SKIP() << "a run as root may write any file";
    const std::string locked = scratch.path("locked.txt");
    ASSERT_EQ(writeFileBytes(locked, std::string("locked\n")), 0);
    // Only the file is made read-only; its folder stays writable. Replacing a file by renaming
    // needs permission on the folder alone, so the refusal has to come from looking at the file
    // itself.
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    OutputFile output;
    EXPECT_EQ(openOutput(output, locked, {}), OutputRefusal::NotWritable);
    EXPECT_EQ(readWholeFile(locked).value_or(""), "locked\n");
}

}  // namespace
