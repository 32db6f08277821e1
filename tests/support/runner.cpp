// runner.cpp: the end-to-end process runner. POSIX only: fork, exec, pipes
// and poll, so that a run that floods its output, ignores its input or hangs
// can neither block nor outlive the test.
#include "runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>


// ---------------------------------------------------------------- constants

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr char keepScratchVariable[] = "PLANSCAN_KEEP_SCRATCH";
constexpr size_t describeLimit = 4000;  // bytes of each stream shown in a failure message

// ---------------------------------------------------------------- scratch directory

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Returns the new directory's path, or "" after setting failure.
std::string makeScratch(std::string& failure) {
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string pattern = (base / "planscan-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        failure = systemError("mkdtemp " + pattern);
        return "";
    }
    return name.data();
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
    for (const auto& [name, bytes] : request.files) {
        std::error_code made;
        fs::create_directories(fs::path(directory + "/" + name).parent_path(), made);
        if (writeFileBytes(directory + "/" + name, bytes) != 0) return systemError("write " + name);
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
            std::ifstream stream(entry.path(), std::ios::binary);
            files[fs::relative(entry.path(), directory).generic_string()] =
                Bytes(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
        }
    }
    return files;
}

void removeScratch(const std::string& directory) {
    if (std::getenv(keepScratchVariable) != nullptr) {
        std::fprintf(stderr, "scratch directory kept: %s\n", directory.c_str());
        return;
    }
    std::error_code error;
    fs::remove_all(directory, error);
}

// ---------------------------------------------------------------- the process

struct Pipes {
    int input[2] = {-1, -1};   // the child's standard input
    int output[2] = {-1, -1};  // its standard output
    int errors[2] = {-1, -1};  // its standard error
};

void closeFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

void closeAll(Pipes& pipes) {
    for (int* pair : {pipes.input, pipes.output, pipes.errors}) {
        closeFd(pair[0]);
        closeFd(pair[1]);
    }
}

// A child that stops reading its input must not kill the test with SIGPIPE.
void ignoreBrokenPipes() {
    static bool done = false;
    if (!done) {
        signal(SIGPIPE, SIG_IGN);
        done = true;
    }
}

[[noreturn]] void runChild(const std::string& directory, Pipes& pipes,
                           const std::vector<std::string>& args, const std::string& path) {
    signal(SIGPIPE, SIG_DFL);  // an ignored signal would survive exec
    setpgid(0, 0);             // its own group, so a kill takes any helper it starts too
    if (chdir(directory.c_str()) != 0 || dup2(pipes.input[0], 0) < 0 ||
        dup2(pipes.output[1], 1) < 0 || dup2(pipes.errors[1], 2) < 0) {
        _exit(126);
    }
    std::vector<char*> argv;
    std::string program = fs::path(path).filename().string();
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    const std::string message = "runner: cannot execute " + path + "\n";
    ssize_t ignored = write(2, message.data(), message.size());
    (void)ignored;
    _exit(127);
}

int millisecondsUntil(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() <= 0 ? 0 : static_cast<int>(left.count());
}

// Feeds the input and drains both outputs at once, so that neither side can
// fill a pipe and wait for the other. Returns false when the deadline passed.
bool exchange(Pipes& pipes, const std::string& input, RunResult& result,
              Clock::time_point deadline) {
    size_t written = 0;
    int& in = pipes.input[1];
    int& out = pipes.output[0];
    int& err = pipes.errors[0];
    if (input.empty()) closeFd(in);
    char buffer[65536];
    while (out >= 0 || err >= 0) {
        pollfd fds[3];
        nfds_t count = 0;
        int* owners[3];
        if (in >= 0) { fds[count] = {in, POLLOUT, 0}; owners[count++] = &in; }
        if (out >= 0) { fds[count] = {out, POLLIN, 0}; owners[count++] = &out; }
        if (err >= 0) { fds[count] = {err, POLLIN, 0}; owners[count++] = &err; }
        int wait = millisecondsUntil(deadline);
        if (wait == 0) return false;
        int ready = poll(fds, count, wait);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return ready == 0 ? false : true;
        for (nfds_t i = 0; i < count; ++i) {
            if (fds[i].revents == 0) continue;
            int& fd = *owners[i];
            if (&fd == &in) {
                ssize_t n = write(in, input.data() + written, input.size() - written);
                if (n > 0) written += static_cast<size_t>(n);
                if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) {
                    closeFd(in);  // all given, or the child no longer reads
                }
            } else {
                ssize_t n = read(fd, buffer, sizeof buffer);
                if (n > 0) {
                    std::string& text = &fd == &out ? result.stdoutText : result.stderrText;
                    text.append(buffer, static_cast<size_t>(n));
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
void reap(pid_t child, RunResult& result, Clock::time_point deadline, bool alreadyLate) {
    int status = 0;
    if (!alreadyLate) {
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (Clock::now() >= deadline) {
                alreadyLate = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    if (alreadyLate) {
        result.timedOut = true;
        kill(-child, SIGKILL);
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
}

void runIn(const std::string& directory, const RunRequest& request, RunResult& result) {
    Pipes pipes;
    if (pipe2(pipes.input, O_CLOEXEC) != 0 || pipe2(pipes.output, O_CLOEXEC) != 0 ||
        pipe2(pipes.errors, O_CLOEXEC) != 0) {
        result.failure = systemError("pipe");
        closeAll(pipes);
        return;
    }
    ignoreBrokenPipes();
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(request.timeoutSeconds);
    pid_t child = fork();
    if (child < 0) {
        result.failure = systemError("fork");
        closeAll(pipes);
        return;
    }
    if (child == 0)
        runChild(directory, pipes, request.args,
                 request.program.empty() ? std::string(PLANSCAN_BINARY) : request.program);
    closeFd(pipes.input[0]);
    closeFd(pipes.output[1]);
    closeFd(pipes.errors[1]);
    fcntl(pipes.input[1], F_SETFL, O_NONBLOCK);
    bool inTime = exchange(pipes, request.stdinText, result, deadline);
    closeAll(pipes);
    reap(child, result, deadline, !inTime);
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
    if (index >= lines.size()) return "(no such line: the text ends before it)";
    return "\"" + visible(lines[index]) + "\"";
}

std::string shortened(const std::string& text) {
    if (text.size() <= describeLimit) return visible(text);
    return visible(std::string_view(text).substr(0, describeLimit)) + "... (" +
           std::to_string(text.size()) + " bytes in all)";
}

}  // namespace

// ---------------------------------------------------------------- running

RunResult runPlanscan(const RunRequest& request) {
    RunResult result;
    std::string directory = makeScratch(result.failure);
    if (directory.empty()) return result;
    result.failure = prepareScratch(directory, request);
    if (result.failure.empty()) runIn(directory, request, result);
    result.files = collectFiles(directory);
    removeScratch(directory);
    return result;
}

RunResult runPlanscan(const std::vector<std::string>& args, const std::string& stdinText,
                      const FileSet& files) {
    RunRequest request;
    request.args = args;
    request.stdinText = stdinText;
    request.files = files;
    return runPlanscan(request);
}

// ---------------------------------------------------------------- comparing

std::string crlf(std::string_view text) {
    std::string converted;
    converted.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') converted += '\r';
        converted += c;
    }
    return converted;
}

std::string asText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

Bytes asBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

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
    if (actual == expected) return ::testing::AssertionSuccess();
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
        while (column < a.size() && column < e.size() && a[column] == e[column]) ++column;
    }
    return ::testing::AssertionFailure()
           << "first difference in line " << line + 1 << ", byte " << column + 1
           << " of the line\n  actual:   " << quotedLine(actualLines, line)
           << "\n  expected: " << quotedLine(expectedLines, line) << "\n  (actual "
           << actual.size() << " bytes in " << actualLines.size() << " lines, expected "
           << expected.size() << " bytes in " << expectedLines.size() << " lines)";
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
        for (const std::string& present : fileNames(result)) failure << " " << present;
        return failure;
    }
    ::testing::AssertionResult same = sameText(found->second, expected);
    if (same) return same;
    return ::testing::AssertionFailure() << "file " << name << ": " << same.message();
}

::testing::AssertionResult exitedWith(const RunResult& result, int status) {
    if (result.failure.empty() && !result.timedOut && result.signal == 0 &&
        result.exitStatus == status) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected exit status " << status << "; "
                                         << describe(result);
}

std::vector<std::string> fileNames(const RunResult& result) {
    std::vector<std::string> names;
    for (const auto& entry : result.files) names.push_back(entry.first);
    return names;
}

std::vector<std::string> newFileNames(const RunResult& result, const FileSet& given) {
    std::vector<std::string> names;
    for (const auto& entry : result.files) {
        if (given.count(entry.first) == 0) names.push_back(entry.first);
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
    for (const std::string& name : fileNames(result)) text += " " + name;
    return text;
}
