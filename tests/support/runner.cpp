// runner.cpp: the end-to-end process runner. POSIX only: fork, exec, pipes,
// pseudo-terminals and poll, so that a run that floods its output, ignores
// its input or hangs can neither block nor outlive the test. The program
// under test is chosen when the tests run, so the same suite checks a
// Windows build under Wine.
#include "runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "harness.h"

#ifndef PLANSCAN_BINARY
#error "PLANSCAN_BINARY must name the program built with the tests"
#endif

// ---------------------------------------------------------------- constants

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr char keepScratchVariable[] = "PLANSCAN_KEEP_SCRATCH";
constexpr char programVariable[] = "PLANSCAN_TEST_PROGRAM";
constexpr char launcherVariable[] = "PLANSCAN_TEST_LAUNCHER";
constexpr char viewProgramVariable[] = "PLANSCAN_TEST_VIEW_PROGRAM";
constexpr size_t describeLimit = 4000;  // bytes of each stream shown in a failure message
constexpr auto echoWait = std::chrono::seconds(2);    // for the program to stop echoing keys
constexpr tcflag_t keptModes = ECHO | ICANON | ISIG;  // what a run must give back

// ---------------------------------------------------------------- scratch directory

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Returns "" on success, else why the setup failed.
std::string prepareScratch(const std::string& directory, const RunRequest& request) {
    for (const std::string& name : request.directories) {
        if (mkdir((directory + "/" + name).c_str(), 0755) != 0) {
            return systemError("mkdir " + name);
        }
    }
    for (const auto& [name, target] : request.symlinks) {
        if (symlink(target.c_str(), (directory + "/" + name).c_str()) != 0) {
            return systemError("symlink " + name);
        }
    }
    for (const std::string& name : request.fifos) {
        if (mkfifo((directory + "/" + name).c_str(), 0644) != 0)
            return systemError("mkfifo " + name);
    }
    for (const auto& [name, node] : request.devices) {
        mode_t type = node.type == 'b' ? S_IFBLK : S_IFCHR;
        if (mknod((directory + "/" + name).c_str(), type | 0666, makedev(node.major, node.minor)) !=
            0)
            return systemError("mknod " + name);
    }
    for (const auto& [name, bytes] : request.files) {
        std::error_code made;
        fs::create_directories(fs::path(directory + "/" + name).parent_path(), made);
        if (writeFileBytes(directory + "/" + name, bytes) != 0)
            return systemError("write " + name);
    }
    for (const auto& [name, target] : request.hardLinks) {
        if (link((directory + "/" + target).c_str(), (directory + "/" + name).c_str()) != 0) {
            return systemError("link " + name);
        }
    }
    return "";
}

// Only regular files, named by their path from the directory: a symbolic
// link (to /dev/full, say) is never followed.
FileSet collectFiles(const std::string& directory) {
    FileSet files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory, error)) {
        if (!entry.is_symlink() && entry.is_regular_file()) {
            std::string bytes = readWholeFile(entry.path().string()).value_or("");
            files[fs::relative(entry.path(), directory).generic_string()] =
                Bytes(bytes.begin(), bytes.end());
        }
    }
    return files;
}

// Every entry but a regular file, by its path from the directory.
std::map<std::string, char> collectOtherEntries(const std::string& directory) {
    std::map<std::string, char> entries;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory, error)) {
        struct stat status;
        if (lstat(entry.path().c_str(), &status) != 0 || S_ISREG(status.st_mode))
            continue;
        char kind = S_ISLNK(status.st_mode)    ? 'l'
                    : S_ISDIR(status.st_mode)  ? 'd'
                    : S_ISFIFO(status.st_mode) ? 'p'
                    : S_ISSOCK(status.st_mode) ? 's'
                    : S_ISBLK(status.st_mode)  ? 'b'
                                               : 'c';
        // Not fs::relative, which would follow the link to its target.
        entries[entry.path().lexically_relative(directory).generic_string()] = kind;
    }
    return entries;
}

void removeScratch(const std::string& directory) {
    if (std::getenv(keepScratchVariable) != nullptr) {
        std::fprintf(stderr, "scratch directory kept: %s\n", directory.c_str());
        return;
    }
    removeScratchFolder(directory);
}

// ---------------------------------------------------------------- the process

void closeFd(int& fd) {
    if (fd >= 0)
        close(fd);
    fd = -1;
}

// The parent's ends of the child's streams and the child's standard
// descriptors; -1 where a stream is not of that kind.
struct Streams {
    int input[2] = {-1, -1};   // a pipe for standard input
    int output[2] = {-1, -1};  // a pipe for standard output
    int errors[2] = {-1, -1};  // a pipe for standard error
    int master = -1;           // the pseudo-terminal's side of the test
    int slave = -1;            // kept open, so that its settings can be read after the run
    std::string slaveName;
    termios before{};
    int child[3] = {-1, -1, -1};  // what becomes the child's descriptors 0, 1 and 2

    ~Streams() {
        for (int* pair : {input, output, errors}) {
            closeFd(pair[0]);
            closeFd(pair[1]);
        }
        closeFd(master);
        closeFd(slave);
    }
};

std::string openTerminal(Streams& streams) {
    streams.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (streams.master < 0 || grantpt(streams.master) != 0 || unlockpt(streams.master) != 0)
        return systemError("posix_openpt");
    streams.slaveName = ptsname(streams.master);
    streams.slave = open(streams.slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (streams.slave < 0 || tcgetattr(streams.slave, &streams.before) != 0)
        return systemError("open " + streams.slaveName);
    return "";
}

// Returns "" on success, else why the streams could not be made.
std::string openStreams(const RunRequest& request, Streams& streams) {
    if (request.terminal) {
        if (std::string failure = openTerminal(streams); !failure.empty())
            return failure;
    } else if (pipe2(streams.errors, O_CLOEXEC) != 0) {
        return systemError("pipe");
    }
    if (request.stdinDescriptor < 0 && !request.terminal && pipe2(streams.input, O_CLOEXEC) != 0)
        return systemError("pipe");
    if (request.stdoutFile.empty() && !request.terminal && pipe2(streams.output, O_CLOEXEC) != 0)
        return systemError("pipe");
    // On a terminal the child opens the slave itself, to make it its
    // controlling terminal; -1 stands for that.
    streams.child[0] = request.stdinDescriptor >= 0 ? request.stdinDescriptor : streams.input[0];
    streams.child[1] = streams.output[1];
    streams.child[2] = streams.errors[1];
    return "";
}

// A child that stops reading its input must not kill the test with SIGPIPE.
void ignoreBrokenPipes() {
    static bool done = false;
    if (!done) {
        signal(SIGPIPE, SIG_IGN);
        done = true;
    }
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> found;
    size_t at = 0;
    while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        found.push_back(text.substr(at, end - at));
        at = end;
    }
    return found;
}

// The program the variable names, or "" when it is unset or empty.
std::string chosenProgram(const char* variable) {
    const char* chosen = std::getenv(variable);
    return chosen != nullptr ? chosen : "";
}

std::string programPath() {
    std::string chosen = chosenProgram(programVariable);
    return chosen.empty() ? PLANSCAN_BINARY : chosen;
}

std::vector<std::string> launched(const std::string& program) {
    const char* launcher = std::getenv(launcherVariable);
    std::vector<std::string> command = words(launcher != nullptr ? launcher : "");
    command.push_back(program);
    return command;
}

bool isWindowsProgram(const std::string& path) {
    if (path.size() < 4)
        return false;
    std::string ending = path.substr(path.size() - 4);
    for (char& c : ending)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ending == ".exe";
}

// Replaces the process with command followed by args. A program started
// directly sees its file name as its own; a launcher gets the whole path.
[[noreturn]] void execCommand(std::vector<std::string> command,
                              const std::vector<std::string>& args) {
    std::string file = command.front();
    if (command.size() == 1)
        command.front() = fs::path(file).filename().string();
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    execvp(file.c_str(), argv.data());
    std::string message = "runner: cannot execute " + file + "\n";
    ssize_t ignored = write(2, message.data(), message.size());
    (void)ignored;
    _exit(127);
}

[[noreturn]] void runChild(const std::string& directory, const Streams& streams,
                           const RunRequest& request) {
    // An ignored signal would survive exec: a test started in the background
    // of a shell, which ignores SIGINT and SIGQUIT there, would pass that on.
    for (int signalNumber : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP})
        signal(signalNumber, SIG_DFL);
    int fds[3] = {streams.child[0], streams.child[1], streams.child[2]};
    if (request.terminal) {
        setsid();  // a new session, whose controlling terminal the slave becomes
        int tty = open(streams.slaveName.c_str(), O_RDWR);
        if (tty < 0)
            _exit(126);
        for (int& fd : fds)
            if (fd < 0)
                fd = tty;
    } else {
        setpgid(0, 0);  // its own group, so a kill takes any helper it starts too
    }
    if (chdir(directory.c_str()) != 0)
        _exit(126);
    if (request.memoryLimit != 0) {
        const rlimit limit = {request.memoryLimit, request.memoryLimit};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(126);
    }
    // Files of the directory (or any path) in place of a stream. The pipes
    // not used close at exec, which the parent sees as their end.
    if (!request.stdinFile.empty()) {
        fds[0] = open(request.stdinFile.c_str(), O_RDONLY);
        if (fds[0] < 0)
            _exit(126);
    }
    if (!request.stdoutFile.empty()) {
        fds[1] = open(request.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fds[1] < 0)
            _exit(126);
    }
    for (int target = 0; target < 3; ++target)
        if (fds[target] >= 0 && dup2(fds[target], target) < 0)
            _exit(126);
    if (request.stdoutClosed && close(1) != 0)
        _exit(126);
    if (request.program.empty())
        execCommand(programCommand(), request.args);
    if (request.program == viewProgram)
        execCommand(viewProgramCommand(), request.args);
    execCommand({request.program}, request.args);
}

int millisecondsUntil(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() <= 0 ? 0 : static_cast<int>(left.count());
}

// Waits until the program has switched the terminal out of echo, or a
// moment has passed, so that a key typed too early cannot be echoed.
void awaitNoEcho(int slave) {
    auto deadline = Clock::now() + echoWait;
    termios now;
    while (tcgetattr(slave, &now) == 0 && (now.c_lflag & ECHO) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The child and what is known of its end.
struct Child {
    pid_t pid = -1;
    bool ended = false;
    int status = 0;

    bool poll() {
        if (!ended && waitpid(pid, &status, WNOHANG) == pid)
            ended = true;
        return ended;
    }
};

// Types every key whose text has come, in turn.
void typeKeys(const RunRequest& request, Streams& streams, RunResult& result, size_t& searchFrom,
              pid_t pid) {
    while (result.keysTyped < request.keys.size()) {
        const KeyPress& key = request.keys[result.keysTyped];
        size_t found = result.stdoutText.find(key.after, searchFrom);
        if (found == std::string::npos)
            return;
        searchFrom = found + key.after.size();
        awaitNoEcho(streams.slave);
        if (write(streams.master, key.bytes.data(), key.bytes.size()) !=
            static_cast<ssize_t>(key.bytes.size()))
            return;
        if (key.signal != 0 && kill(pid, key.signal) != 0)
            return;
        ++result.keysTyped;
    }
}

// Feeds the input, drains every output at once (so that neither side can
// fill a pipe and wait for the other) and types the keys. A terminal never
// ends its output while the test holds the slave, so there the child's end
// ends the exchange. Returns false when the deadline passed.
bool exchange(const RunRequest& request, Streams& streams, Child& child, RunResult& result,
              Clock::time_point deadline) {
    const std::string& input = request.stdinText;
    size_t written = 0;
    size_t searchFrom = 0;
    int& in = streams.input[1];
    int& out = streams.output[0];
    int& err = streams.errors[0];
    // Closing the master would hang the terminal up: its settings are read
    // after the run, so its end is only noted.
    int master = streams.master;
    if (input.empty())
        closeFd(in);
    char buffer[65536];
    while (out >= 0 || err >= 0 || master >= 0) {
        if (master >= 0)
            typeKeys(request, streams, result, searchFrom, child.pid);
        pollfd fds[4];
        nfds_t count = 0;
        int* owners[4];
        if (in >= 0) {
            fds[count] = {in, POLLOUT, 0};
            owners[count++] = &in;
        }
        if (out >= 0) {
            fds[count] = {out, POLLIN, 0};
            owners[count++] = &out;
        }
        if (err >= 0) {
            fds[count] = {err, POLLIN, 0};
            owners[count++] = &err;
        }
        if (master >= 0) {
            fds[count] = {master, POLLIN, 0};
            owners[count++] = &master;
        }
        int wait = millisecondsUntil(deadline);
        if (wait == 0)
            return false;
        // Polled for its end, a child on a terminal is looked at every 10 ms.
        bool ended = master >= 0 && child.poll();
        int ready = poll(fds, count, master >= 0 ? (ended ? 0 : std::min(wait, 10)) : wait);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return true;
        if (ready == 0 && ended)
            master = -1;  // all it showed has been read
        for (nfds_t i = 0; ready > 0 && i < count; ++i) {
            if (fds[i].revents == 0)
                continue;
            int& fd = *owners[i];
            if (&fd == &in) {
                ssize_t n = write(in, input.data() + written, input.size() - written);
                if (n > 0)
                    written += static_cast<size_t>(n);
                if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) {
                    closeFd(in);  // all given, or the child no longer reads
                }
            } else {
                ssize_t n = read(fd, buffer, sizeof buffer);
                if (n > 0) {
                    std::string& text = &fd == &err ? result.stderrText : result.stdoutText;
                    text.append(buffer, static_cast<size_t>(n));
                } else if (&fd == &master) {
                    if (n == 0 || (errno != EAGAIN && errno != EINTR))
                        master = -1;
                } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    closeFd(fd);
                }
            }
        }
    }
    closeFd(in);
    return true;
}

// Waits for the child until the deadline, then kills it.
void reap(Child& child, RunResult& result, Clock::time_point deadline, bool alreadyLate) {
    if (!alreadyLate) {
        while (!child.poll()) {
            if (Clock::now() >= deadline) {
                alreadyLate = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    if (alreadyLate && !child.ended) {
        result.timedOut = true;
        kill(-child.pid, SIGKILL);
        kill(child.pid, SIGKILL);
        waitpid(child.pid, &child.status, 0);
    }
    if (WIFEXITED(child.status))
        result.exitStatus = WEXITSTATUS(child.status);
    if (WIFSIGNALED(child.status))
        result.signal = WTERMSIG(child.status);
}

// How the run left the terminal, and what it held back: read without line
// input, so that the bytes of a key that no Enter followed come out too.
void inspectTerminal(const Streams& streams, RunResult& result) {
    termios after;
    if (tcgetattr(streams.slave, &after) != 0)
        return;
    result.terminalRestored = (after.c_lflag & keptModes) == (streams.before.c_lflag & keptModes);
    termios raw = after;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(streams.slave, TCSANOW, &raw);
    char buffer[256];
    ssize_t got;
    while ((got = read(streams.slave, buffer, sizeof buffer)) > 0)
        result.untakenInput.append(buffer, static_cast<size_t>(got));
    tcsetattr(streams.slave, TCSANOW, &after);
}

void runIn(const std::string& directory, const RunRequest& request, RunResult& result) {
    Streams streams;
    if (std::string failure = openStreams(request, streams); !failure.empty()) {
        result.failure = failure;
        return;
    }
    ignoreBrokenPipes();
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(request.timeoutSeconds);
    Child child;
    child.pid = fork();
    if (child.pid < 0) {
        result.failure = systemError("fork");
        return;
    }
    if (child.pid == 0)
        runChild(directory, streams, request);
    closeFd(streams.input[0]);
    closeFd(streams.output[1]);
    closeFd(streams.errors[1]);
    if (streams.input[1] >= 0)
        fcntl(streams.input[1], F_SETFL, O_NONBLOCK);
    bool inTime = exchange(request, streams, child, result, deadline);
    reap(child, result, deadline, !inTime);
    if (request.terminal)
        inspectTerminal(streams, result);
}

// ---------------------------------------------------------------- comparing

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::string quotedLine(const std::vector<std::string_view>& lines, size_t index) {
    if (index >= lines.size())
        return "(no such line: the text ends before it)";
    return "\"" + visible(lines[index]) + "\"";
}

std::string shortened(const std::string& text) {
    if (text.size() <= describeLimit)
        return visible(text);
    return visible(std::string_view(text).substr(0, describeLimit)) + "... (" +
           std::to_string(text.size()) + " bytes in all)";
}

}  // namespace

// ---------------------------------------------------------------- the program under test

std::vector<std::string> programCommand() {
    return launched(programPath());
}

bool testingWindowsProgram() {
    return isWindowsProgram(programPath());
}

std::vector<std::string> viewProgramCommand() {
    std::string chosen = chosenProgram(viewProgramVariable);
    if (chosen.empty())
        return {viewProgram};
    return launched(chosen);
}

bool testingWindowsViewProgram() {
    return isWindowsProgram(viewProgramCommand().back());
}

// ---------------------------------------------------------------- running

namespace {

// One run in a scratch directory of its own.
RunResult runOnce(const RunRequest& request) {
    RunResult result;
    std::string directory = makeScratchFolder("run", false, result.failure);
    if (directory.empty())
        return result;
    result.failure = prepareScratch(directory, request);
    if (result.failure.empty())
        runIn(directory, request, result);
    result.files = collectFiles(directory);
    result.otherEntries = collectOtherEntries(directory);
    removeScratch(directory);
    return result;
}

// Under a launcher (Wine), a program now and then does not start at all
// when many start at once: the run ends with status 1, or hangs, before a
// byte is written. Neither program ever does that: planscan writes its
// banner first, planscan-view says on standard error why it failed. So
// such a run, with both streams there to be seen, is the launcher's and is
// made again.
bool launcherDidNotStart(const RunRequest& request, const RunResult& result) {
    const char* launcher = std::getenv(launcherVariable);
    const bool launched = launcher != nullptr && *launcher != '\0' &&
                          (request.program.empty() || request.program == viewProgram);
    const bool streamsSeen =
        request.stdoutFile.empty() && !request.stdoutClosed && !request.terminal;
    return launched && streamsSeen && result.failure.empty() && result.stdoutText.empty() &&
           result.stderrText.empty() && (result.exitStatus == 1 || result.timedOut);
}

}  // namespace

RunResult runProgram(const RunRequest& request) {
    RunResult result = runOnce(request);
    for (int retry = 0; retry < 2 && launcherDidNotStart(request, result); retry++)
        result = runOnce(request);
    return result;
}

std::vector<RunResult> runTogether(const RunRequest& request,
                                   const std::vector<std::vector<std::string>>& argLists) {
    std::vector<RunResult> results(argLists.size());
    std::string failure;
    std::string directory = makeScratchFolder("run", false, failure);
    if (!directory.empty())
        failure = prepareScratch(directory, request);
    if (directory.empty() || !failure.empty()) {
        for (RunResult& result : results)
            result.failure = failure;
        if (!directory.empty())
            removeScratch(directory);
        return results;
    }
    ignoreBrokenPipes();  // before the threads, which then only see it done
    std::vector<RunRequest> requests(argLists.size(), request);
    std::vector<std::thread> runs;
    for (size_t i = 0; i < argLists.size(); i++) {
        requests[i].args = argLists[i];
        runs.emplace_back([&, i] { runIn(directory, requests[i], results[i]); });
    }
    for (std::thread& run : runs)
        run.join();
    FileSet files = collectFiles(directory);
    std::map<std::string, char> others = collectOtherEntries(directory);
    for (RunResult& result : results) {
        result.files = files;
        result.otherEntries = others;
    }
    removeScratch(directory);
    return results;
}

RunResult runProgram(const std::vector<std::string>& args, const std::string& stdinText,
                     const FileSet& files) {
    RunRequest request;
    request.args = args;
    request.stdinText = stdinText;
    request.files = files;
    return runProgram(request);
}

// ---------------------------------------------------------------- comparing

std::string crlf(std::string_view text) {
    std::string converted;
    converted.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    return converted;
}

std::string asText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

Bytes asBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::string visible(std::string_view text) {
    std::string shown;
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\\') {
            shown += "\\\\";
        } else if (byte < 0x20 || byte > 0x7E) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            shown += hex;
        } else {
            shown += c;
        }
    }
    return shown;
}

::testing::AssertionResult sameText(std::string_view actual, std::string_view expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    std::vector<std::string_view> actualLines = splitLines(actual);
    std::vector<std::string_view> expectedLines = splitLines(expected);
    size_t line = 0;
    while (line < actualLines.size() && line < expectedLines.size() &&
           actualLines[line] == expectedLines[line]) {
        ++line;
    }
    size_t column = 0;
    if (line < actualLines.size() && line < expectedLines.size()) {
        std::string_view a = actualLines[line];
        std::string_view e = expectedLines[line];
        while (column < a.size() && column < e.size() && a[column] == e[column])
            ++column;
    }
    return ::testing::AssertionFailure()
           << "first difference in line " << line + 1 << ", byte " << column + 1
           << " of the line\n  actual:   " << quotedLine(actualLines, line)
           << "\n  expected: " << quotedLine(expectedLines, line) << "\n  (actual " << actual.size()
           << " bytes in " << actualLines.size() << " lines, expected " << expected.size()
           << " bytes in " << expectedLines.size() << " lines)";
}

::testing::AssertionResult sameText(const Bytes& actual, std::string_view expected) {
    return sameText(std::string_view(reinterpret_cast<const char*>(actual.data()), actual.size()),
                    expected);
}

::testing::AssertionResult fileIs(const RunResult& result, const std::string& name,
                                  std::string_view expected) {
    auto found = result.files.find(name);
    if (found == result.files.end()) {
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        failure << "file " << name << " is missing; present:";
        for (const std::string& present : fileNames(result))
            failure << " " << present;
        return failure;
    }
    ::testing::AssertionResult same = sameText(found->second, expected);
    if (same)
        return same;
    return ::testing::AssertionFailure() << "file " << name << ": " << same.message();
}

::testing::AssertionResult exitedWith(const RunResult& result, int status) {
    if (result.failure.empty() && !result.timedOut && result.signal == 0 &&
        result.exitStatus == status) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "expected exit status " << status << "; " << describe(result);
}

std::vector<std::string> fileNames(const RunResult& result) {
    std::vector<std::string> names;
    for (const auto& entry : result.files)
        names.push_back(entry.first);
    return names;
}

std::vector<std::string> newFileNames(const RunResult& result, const FileSet& given) {
    std::vector<std::string> names;
    for (const auto& entry : result.files) {
        if (given.count(entry.first) == 0)
            names.push_back(entry.first);
    }
    return names;
}

std::string describe(const RunResult& result) {
    std::string text;
    if (!result.failure.empty()) {
        text = "the run could not be made: " + result.failure;
    } else if (result.timedOut) {
        text = "killed after the timeout";
    } else if (result.signal != 0) {
        text = "ended by signal " + std::to_string(result.signal);
    } else {
        text = "exit status " + std::to_string(result.exitStatus);
    }
    text += "\n  stdout: \"" + shortened(result.stdoutText) + "\"";
    text += "\n  stderr: \"" + shortened(result.stderrText) + "\"";
    text += "\n  files:";
    for (const std::string& name : fileNames(result))
        text += " " + name;
    return text;
}
