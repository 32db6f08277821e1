// replacement_e2e_test.cpp: how both programs replace earlier outputs. A
// run killed at any of its calls that change files, or a power cut after a
// run, leaves every output name holding the earlier file whole or the new
// one whole; a later run that writes a name removes the temporaries that a
// killed run left for it, and nothing else.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#endif

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "e2e_helpers.h"
#include "gamewriter.h"
#include "harness.h"
#include "runner.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// ---------------------------------------------------------------- fixtures

FixtureLevel smallLevel(const std::string& name, uint16_t floor) {
    FixtureLevel level;
    level.width = 3;
    level.height = 3;
    level.name = name;
    level.mapPlane = {1, 1, 1, 1, floor, 1, 1, 1, 1};
    level.objectPlane = std::vector<uint16_t>(9, 0);
    return level;
}

// Episode 1 of three levels and the configuration.
FileSet gameFiles() {
    return withConfig(
        oneEpisodeFiles({smallLevel("FIRST", 2), smallLevel("SECOND", 1), smallLevel("THIRD", 2)},
                        false, "BS1"),
        wallFloorConfigText);
}

// A run of one program over earlier files at each of its output names.
struct Replacing {
    const char* what;
    bool view;        // planscan-view, else planscan
    Strings args;     // run in the game's folder
    Strings outputs;  // every file it writes, relative to that folder
    Strings folders;  // made before the run, for outputs in folders
};

std::vector<Replacing> replacingRuns() {
    return {
        {"planscan",
         false,
         {"/G1", "/L*", "/C"},
         {"PSCN1.L00", "PSCN1.L01", "PSCN1.L02", "PSCN1.COU", "PSCN1.LEG"},
         {}},
        {"planscan-view",
         true,
         {"-o", "page.html", "--png", "png", "."},
         {"page.html", "png/e1l00.png", "png/e1l01.png", "png/e1l02.png"},
         {"png"}},
    };
}

std::string earlierBytes(const std::string& output) {
    return "earlier " + output + "\r\n";
}

// ---------------------------------------------------------------- running

Strings commandOf(const Replacing& run) {
    Strings command = run.view ? viewProgramCommand() : programCommand();
    command.insert(command.end(), run.args.begin(), run.args.end());
    return command;
}

// True when the program under test is started directly, not by a launcher
// (Wine): only then are its own calls those that are traced.
bool startedDirectly(const Replacing& run) {
    return (run.view ? viewProgramCommand() : programCommand()).size() == 1;
}

// The child's side of a run: in folder, with no console, then the program.
[[noreturn]] void startInFolder(const Strings& command, const std::string& folder) {
    int null = open("/dev/null", O_RDWR);
    if (chdir(folder.c_str()) != 0 || null < 0)
        _exit(126);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> words;
    for (const std::string& word : command)
        words.push_back(const_cast<char*>(word.c_str()));
    words.push_back(nullptr);
    execvp(words[0], words.data());
    _exit(127);
}

// Runs the command in folder to its end; its exit status, -1 when it did not
// exit.
int runInFolder(const Strings& command, const std::string& folder) {
    pid_t child = fork();
    if (child == 0)
        startInFolder(command, folder);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Lays out the game and an earlier file at each output name, in an empty
// folder.
void prepareFolder(const std::string& folder, const Replacing& run, bool withEarlier) {
    for (const auto& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
    ASSERT_EQ(writeFileSet(folder, gameFiles()), 0);
    for (const std::string& name : run.folders)
        fs::create_directory(folder + "/" + name);
    if (!withEarlier)
        return;
    for (const std::string& output : run.outputs)
        ASSERT_EQ(writeFileBytes(folder + "/" + output, earlierBytes(output)), 0);
}

// What the run writes over the earlier files when nothing stops it.
std::map<std::string, std::string> newOutputs(const Replacing& run, const std::string& folder) {
    std::map<std::string, std::string> bytes;
    prepareFolder(folder, run, true);
    EXPECT_EQ(runInFolder(commandOf(run), folder), 0) << run.what;
    for (const std::string& output : run.outputs) {
        std::optional<std::string> text = readWholeFile(folder + "/" + output);
        EXPECT_TRUE(text && *text != earlierBytes(output)) << run.what << ": " << output;
        bytes[output] = text.value_or("");
    }
    return bytes;
}

// Every output name holds the earlier file or the new one, whole; says
// which, or why neither.
std::string stateOf(const std::string& folder, const std::string& output,
                    const std::string& newBytes) {
    std::optional<std::string> text = readWholeFile(folder + "/" + output);
    if (!text)
        return "missing";
    if (*text == earlierBytes(output))
        return "earlier";
    if (*text == newBytes)
        return "new";
    return "neither (" + std::to_string(text->size()) + " bytes)";
}

struct Scratch {
    std::string folder;
    std::string failure;
    explicit Scratch(const char* purpose) { folder = makeScratchFolder(purpose, false, failure); }
    ~Scratch() { removeScratchFolder(folder); }
};

#if defined(__linux__)

// True for the calls that change a file or a name: where a kill may fall
// between two steps of a replacement.
bool changesFiles(uint64_t call) {
    static const std::set<uint64_t> calls = {
        SYS_openat,
        SYS_write,
        SYS_pwrite64,
        SYS_writev,
        SYS_close,
        SYS_renameat,
        SYS_unlinkat,
        SYS_fsync,
        SYS_fdatasync,
        SYS_ftruncate,
        SYS_linkat,
#if defined(SYS_open)
        SYS_open,
        SYS_creat,
        SYS_rename,
        SYS_unlink,
        SYS_link,
#endif
#if defined(SYS_renameat2)
        SYS_renameat2,
#endif
    };
    return calls.count(call) != 0;
}

enum class Traced { Completed, Killed, Failed };

// Runs the command in folder under ptrace and kills it (SIGKILL, which it
// cannot catch) as it enters its killAt-th call that changes files, before
// that call is made. Completed when it exits first.
Traced runKilledAt(const Strings& command, const std::string& folder, int killAt) {
    pid_t child = fork();
    if (child == 0) {
        // A sanitized build's leak check cannot run in a traced process.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(125);
        raise(SIGSTOP);
        startInFolder(command, folder);
    }
    if (child < 0)
        return Traced::Failed;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return Traced::Failed;
    }
    ptrace(PTRACE_SETOPTIONS, child, nullptr,
           PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACEEXEC);
    int calls = 0;
    int deliver = 0;
    for (;;) {
        if (ptrace(PTRACE_SYSCALL, child, nullptr, deliver) != 0 ||
            waitpid(child, &status, 0) != child) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return Traced::Failed;
        }
        if (WIFEXITED(status))
            return WEXITSTATUS(status) == 0 ? Traced::Completed : Traced::Failed;
        if (WIFSIGNALED(status))
            return Traced::Failed;
        deliver = 0;
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info{};
            if (ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) > 0 &&
                info.op == PTRACE_SYSCALL_INFO_ENTRY && changesFiles(info.entry.nr) &&
                ++calls == killAt) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                return Traced::Killed;
            }
        } else if (WSTOPSIG(status) != SIGTRAP) {
            deliver = WSTOPSIG(status);  // a signal of the program's own
        }
    }
}

#endif

// ---------------------------------------------------------------- kills

// Killed before each of its calls that change files in turn, from the first
// until it completes: after every kill, each output name holds the earlier
// file or the new one, whole (a name without a file, or an empty or part
// file, is a fault). The game's files are never changed.
TEST(Replacement, AKillAtAnyCallLeavesEachNameTheEarlierOrTheNewFileWhole) {
#if !defined(__linux__)
    GTEST_SKIP() << "the calls of a run are traced with Linux's ptrace";
#else
    for (const Replacing& run : replacingRuns()) {
        if (!startedDirectly(run))
            GTEST_SKIP() << "a program started by a launcher (Wine) makes calls of its own";
        Scratch scratch("replacement-kill");
        ASSERT_FALSE(scratch.folder.empty()) << scratch.failure;
        const std::map<std::string, std::string> expected = newOutputs(run, scratch.folder);
        const FileSet game = gameFiles();

        int kills = 0;
        std::set<size_t> replacedWhenKilled;  // how many outputs were new at a kill
        for (int killAt = 1;; killAt++) {
            ASSERT_LT(killAt, 5000) << run.what << " never completed";
            prepareFolder(scratch.folder, run, true);
            Traced outcome = runKilledAt(commandOf(run), scratch.folder, killAt);
            ASSERT_NE(outcome, Traced::Failed)
                << run.what << ": the traced run failed at call " << killAt;
            size_t replaced = 0;
            for (const std::string& output : run.outputs) {
                std::string state = stateOf(scratch.folder, output, expected.at(output));
                EXPECT_TRUE(state == "earlier" || state == "new")
                    << run.what << ", killed at call " << killAt << ": " << output << " is "
                    << state;
                if (state == "new")
                    replaced++;
                if (outcome == Traced::Completed) {
                    EXPECT_EQ(state, "new") << run.what << ": " << output;
                }
            }
            for (const auto& [name, bytes] : game)
                EXPECT_EQ(readWholeFile(scratch.folder + "/" + name).value_or(""), asText(bytes))
                    << run.what << ", killed at call " << killAt << ": " << name;
            if (outcome == Traced::Completed)
                break;
            replacedWhenKilled.insert(replaced);
            kills++;
        }
        // Kills fell before the first replacement and between each two.
        EXPECT_GT(kills, static_cast<int>(run.outputs.size()) * 3) << run.what;
        for (size_t done = 0; done < run.outputs.size(); done++)
            EXPECT_EQ(replacedWhenKilled.count(done), 1u)
                << run.what << ": " << done << " replaced";
    }
#endif
}

// ---------------------------------------------------------------- power cut

// Runs a shell command with its output discarded; true when it succeeds.
bool shell(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Mounts an image on a free loop device. A loop device that an unmount
// has just let go is released by the kernel in the background, and another
// test may take one at the same moment, so a failed attempt is made again,
// up to ten times, a second apart. Says why it failed, in error, when it did
// every time.
bool mountImage(const std::string& options, const std::string& image, const std::string& at,
                std::string& error) {
    const std::string command = "mount -o " + options + " " + image + " " + at + " 2>&1";
    for (int attempt = 0; attempt < 10; attempt++) {
        if (attempt > 0)
            shell("sleep 1");
        error.clear();
        if (std::FILE* said = popen(command.c_str(), "r")) {
            char text[256];
            while (std::fgets(text, sizeof text, said))
                error += text;
            if (pclose(said) == 0)
                return true;
        }
    }
    return false;
}

// An ext4 file system on an image file in folder, mounted by a loop device
// at folder/disk, and the copy of the image that a power cut would leave.
// Periodic commits are put off (commit=600) so that the journal is committed
// only when the test asks, and the inode tables are made at once so that no
// background work writes to the image during the copy.
struct LoopDisk {
    std::string folder;
    std::string mounted;  // the mount point while something is mounted there
    std::string why;      // why there is none, when there is none

    explicit LoopDisk(const std::string& scratch) : folder(scratch) {
        const std::string image = folder + "/disk.img";
        fs::create_directory(folder + "/disk");
        if (!shell("command -v mkfs.ext4")) {
            why = "mkfs.ext4 is not installed";
        } else if (!shell("truncate -s 32M " + image +
                          " && mkfs.ext4 -q -F -E "
                          "lazy_itable_init=0,lazy_journal_init=0 " +
                          image)) {
            why = "mkfs.ext4 could not make a file system";
        } else if (std::string error;
                   !mountImage("loop,commit=600", image, folder + "/disk", error)) {
            why = "the image could not be mounted on a loop device: " + error;
        } else {
            mounted = folder + "/disk";
        }
    }
    ~LoopDisk() { unmount(); }
    void unmount() {
        if (!mounted.empty())
            shell("umount " + mounted);
        mounted.clear();
    }
};

// Every output name holds a whole file after a power cut that follows a
// successful run. The cut is simulated on an ext4 image: once the run is
// over, one small file is written and fsync'ed, which commits the journal
// (every rename of the run is in it) and writes out only the data the file
// system owes at that point; the image is then copied as the loop device has
// written it, which is what the disk would hold if the power failed now, and
// the copy mounted (its journal replayed) and read. A rename over the
// earlier file makes ext4 write the new data out before that commit; a
// rename into a free name (moving the earlier file aside first) does not,
// and left each name an empty file. Needs root and a loop device (the kernel
// device mapper's flakey target would cut writes more exactly, but few
// machines that run the tests have it).
TEST(Replacement, APowerCutAfterARunLeavesEachNameAWholeFile) {
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting an ext4 image on a loop device needs root";
    for (const Replacing& run : replacingRuns()) {
        Scratch scratch("replacement-power");
        ASSERT_FALSE(scratch.folder.empty()) << scratch.failure;
        std::map<std::string, std::string> expected;
        {
            // The same folder name: the page is titled by it.
            const std::string plain = scratch.folder + "/plain/game";
            fs::create_directories(plain);
            expected = newOutputs(run, plain);
        }
        LoopDisk disk(scratch.folder);
        if (disk.mounted.empty())
            GTEST_SKIP() << disk.why;
        const std::string game = disk.mounted + "/game";
        fs::create_directory(game);
        prepareFolder(game, run, true);
        ASSERT_TRUE(shell("sync -f " + game)) << "the earlier files could not be written out";

        ASSERT_EQ(runInFolder(commandOf(run), game), 0) << run.what;
        int marker = open((disk.mounted + "/marker").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(marker, 0);
        EXPECT_EQ(write(marker, "x", 1), 1);
        EXPECT_EQ(fsync(marker), 0);
        close(marker);
        ASSERT_TRUE(shell("cp --sparse=always " + scratch.folder + "/disk.img " + scratch.folder +
                          "/cut.img"));
        disk.unmount();

        std::string error;
        ASSERT_TRUE(
            mountImage("loop", scratch.folder + "/cut.img", scratch.folder + "/disk", error))
            << "the image left by the power cut could not be mounted: " << error;
        disk.mounted = scratch.folder + "/disk";
        for (const std::string& output : run.outputs) {
            std::string state = stateOf(game, output, expected.at(output));
            EXPECT_TRUE(state == "earlier" || state == "new")
                << run.what << ", after the power cut: " << output << " is " << state;
        }
    }
}

// ---------------------------------------------------------------- leftovers

// The id of a process that no longer runs: a child's, once it has ended.
std::string endedProcess() {
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return std::to_string(child);
}

// A name planted beside an output before a run.
struct Planted {
    std::string name;  // "%" stands for the output's name
    char kind;         // 'f' a file, 'l' a link to victim.txt, 'h' a hard link to it, 'd' a folder
    bool removed;
    bool posixOnly;  // its process or link is not one a Windows program sees as such
};

// A run that writes a name removes the temporaries of that name that a
// killed run left ("<name>.tmp<pid>-<n>", no process of that id running),
// and nothing else: not a temporary of a running process, of another name,
// of any other pattern, nor a link, hard link or folder at such a name;
// what a link leads to is never touched.
TEST(Replacement, ALaterRunRemovesOnlyTheTemporariesThatKilledRunsLeftForItsNames) {
    const std::string ended = endedProcess();
    const std::string running = std::to_string(getpid());
    const std::vector<Planted> planted = {
        {"%.tmp" + ended + "-0", 'f', true, false},
        {"%.tmp" + ended + "-41", 'f', true, false},
        {"%.tmp" + running + "-0", 'f', false, true},
        {"%.tmp" + ended + "-", 'f', false, false},
        {"%.tmp" + ended, 'f', false, false},
        {"%.tmp" + ended + "-1.bak", 'f', false, false},
        {"%.tmp0" + ended + "-1", 'f', false, false},
        {"%.tmp" + ended + "-01", 'f', false, false},
        {"%.tmp" + ended + "-x", 'f', false, false},
        {"%.TMP" + ended + "-0", 'f', false, false},
        {"%.old" + ended + "-0", 'f', false, false},
        {"x%.tmp" + ended + "-0", 'f', false, false},
        {"%.tmp" + ended + "-2", 'l', false, true},
        {"%.tmp" + ended + "-3", 'h', false, true},
        {"%.tmp" + ended + "-4", 'd', false, false},
        {"other.tmp" + ended + "-0", 'f', false, false},
    };
    struct Program {
        const char* what;
        bool view;
        Strings args;
        std::string output;
    };
    for (const Program& program :
         {Program{"planscan", false, {"/G1", "/L0"}, "PSCN1.L00"},
          Program{"planscan-view", true, {"-o", "page.html", "."}, "page.html"}}) {
        const bool windows = program.view ? testingWindowsViewProgram() : testingWindowsProgram();
        RunRequest request;
        request.args = program.args;
        request.program = program.view ? viewProgram : "";
        request.files = gameFiles();
        request.files["victim.txt"] = asBytes("victim\n");
        request.files[program.output] = asBytes("earlier\n");
        std::vector<std::string> names;
        for (const Planted& plant : planted) {
            if (windows && plant.posixOnly)
                continue;
            std::string name = plant.name;
            if (size_t mark = name.find('%'); mark != std::string::npos)
                name.replace(mark, 1, program.output);
            names.push_back(name);
            if (plant.kind == 'f')
                request.files[name] = asBytes("left by a killed run\n");
            else if (plant.kind == 'l')
                request.symlinks[name] = "victim.txt";
            else if (plant.kind == 'h')
                request.hardLinks[name] = "victim.txt";
            else
                request.directories.push_back(name);
        }
        RunResult result = runProgram(request);
        ASSERT_TRUE(result.failure.empty()) << result.failure;
        EXPECT_EQ(result.exitStatus, 0) << program.what << ": " << result.stderrText;
        EXPECT_NE(asText(result.files[program.output]), "earlier\n") << program.what;
        EXPECT_EQ(asText(result.files["victim.txt"]), "victim\n") << program.what;
        size_t at = 0;
        for (const Planted& plant : planted) {
            if (windows && plant.posixOnly)
                continue;
            const std::string& name = names[at++];
            const bool present =
                result.files.count(name) != 0 || result.otherEntries.count(name) != 0;
            EXPECT_EQ(present, !plant.removed) << program.what << ": " << name;
        }
    }
}

// A name the run refuses to write (a folder, a FIFO, a link to one of its
// inputs) is judged before anything is written or removed: what stands
// there stays as it was, and so does the temporary a killed run left for it.
TEST(Replacement, ARefusedNameKeepsWhatStandsThereAndTheTemporariesLeftForIt) {
    const std::string ended = endedProcess();
    struct Obstacle {
        const char* what;
        char kind;  // 'd' a folder, 'p' a FIFO, 'l' a link to the header, 'h' a hard link to it
        bool needsPosix;  // Wine shows a FIFO as a file of its own
    };
    const std::vector<Obstacle> obstacles = {
        {"a folder", 'd', false},
        {"a FIFO", 'p', true},
        {"a link to the map header", 'l', true},
        {"a hard link to the map header", 'h', false},
    };
    struct Program {
        const char* what;
        bool view;
        Strings args;
        std::string output;
    };
    for (const Program& program :
         {Program{"planscan", false, {"/G1", "/L0"}, "PSCN1.L00"},
          Program{"planscan-view", true, {"-o", "page.html", "."}, "page.html"}}) {
        const bool windows = program.view ? testingWindowsViewProgram() : testingWindowsProgram();
        for (const Obstacle& obstacle : obstacles) {
            if (windows && obstacle.needsPosix)
                continue;
            RunRequest request;
            request.args = program.args;
            request.program = program.view ? viewProgram : "";
            request.files = gameFiles();
            const std::string leftover = program.output + ".tmp" + ended + "-0";
            request.files[leftover] = asBytes("left by a killed run\n");
            if (obstacle.kind == 'd')
                request.directories.push_back(program.output);
            else if (obstacle.kind == 'p')
                request.fifos.push_back(program.output);
            else if (obstacle.kind == 'l')
                request.symlinks[program.output] = "MAPHEAD.BS1";
            else
                request.hardLinks[program.output] = "MAPHEAD.BS1";
            RunResult result = runProgram(request);
            ASSERT_TRUE(result.failure.empty()) << result.failure;
            const std::string where = std::string(program.what) + ", " + obstacle.what;
            EXPECT_NE(result.exitStatus, 0) << where;
            EXPECT_EQ(asText(result.files[leftover]), "left by a killed run\n") << where;
            for (const auto& [name, bytes] : gameFiles())
                EXPECT_EQ(result.files[name], bytes) << where << ": " << name;
            if (obstacle.kind == 'h')
                EXPECT_EQ(result.files[program.output], gameFiles().at("MAPHEAD.BS1")) << where;
            else
                EXPECT_EQ(result.otherEntries[program.output], obstacle.kind) << where;
        }
    }
}

}  // namespace
