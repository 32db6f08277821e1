// platform.cpp: the console key press, byte-exact console streams, file
// lookup without regard to case and 64-bit positioning. POSIX and Windows.
#include "platform.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "text.h"

#if defined(_WIN32)
#include <conio.h>
#include <fcntl.h>
#include <io.h>
#else
#include <cerrno>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++)
        if (asciiUpper(a[i]) != asciiUpper(b[i]))
            return false;
    return true;
}

// Names in folder that match name without regard to case, in byte order. A
// directory that cannot be listed simply matches nothing.
std::vector<std::string> matchingNames(const std::string& folder, const std::string& name) {
    std::vector<std::string> matches;
    std::error_code error;
    std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        std::string candidate = entry->path().filename().string();
        if (sameIgnoringCase(candidate, name))
            matches.push_back(candidate);
    }
    std::sort(matches.begin(), matches.end());
    return matches;
}

}  // namespace

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    char last = folder.back();
    if (last == '/' || last == '\\')
        return folder + name;
    return folder + "/" + name;
}

std::FILE* openInput(const std::string& path) {
    return std::fopen(path.c_str(), "rb");
}

std::FILE* openIgnoringCase(const std::string& folder, const std::string& name,
                            std::string& openedPath) {
    std::string exact = joinPath(folder, name);
    if (std::FILE* file = openInput(exact)) {
        openedPath = exact;
        return file;
    }
    for (const std::string& candidate : matchingNames(folder, name)) {
        std::string path = joinPath(folder, candidate);
        if (std::FILE* file = openInput(path)) {
            openedPath = path;
            return file;
        }
    }
    return nullptr;
}

#if defined(_WIN32)

void preparePlatformConsole() {
    // Text mode would turn every "\n" of the console into CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
}

bool consoleOutputIsTerminal() {
    return _isatty(_fileno(stdout)) != 0;
}

void waitForKeyPress() {
    if (!_isatty(_fileno(stdin))) {
        unsigned char key = 0;
        _read(_fileno(stdin), &key, 1);
        return;
    }
    // An arrow or function key comes as a lead byte (0 or 0xE0) and its code.
    int key = _getch();
    if (key == 0 || key == 0xE0)
        _getch();
}

int seekAbsolute(std::FILE* file, uint32_t offset) {
    return _fseeki64(file, static_cast<long long>(offset), SEEK_SET) == 0 ? 0 : 1;
}

long long readAt(std::FILE* file, uint32_t offset, void* buffer, size_t byteCount) {
    if (seekAbsolute(file, offset) != 0)
        return -1;
    return static_cast<long long>(std::fread(buffer, 1, byteCount, file));
}

#else

void preparePlatformConsole() {}

bool consoleOutputIsTerminal() {
    return isatty(STDOUT_FILENO) != 0;
}

namespace {

// How long the rest of a key's bytes may take to follow its first one: a
// terminal sends them together, a remote one a few milliseconds apart.
constexpr int keyTailMilliseconds = 30;

// One byte from the descriptor itself: a stdio read would take a whole
// buffer of a pipe, and the bytes after the key would be lost to whatever
// reads the pipe next.
int readOneByte() {
    unsigned char key = 0;
    return read(STDIN_FILENO, &key, 1) == 1 ? key : EOF;
}

// Reads the bytes that follow a key's first byte, until none comes.
void readKeyTail() {
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    while (poll(&input, 1, keyTailMilliseconds) > 0 && (input.revents & POLLIN))
        if (readOneByte() == EOF)
            return;
}

}  // namespace

void waitForKeyPress() {
    termios saved;
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0) {
        readOneByte();
        return;
    }
    // Signals are off while the terminal is raw, so that Ctrl-C cannot end
    // the program before the terminal is restored; it is raised afterwards.
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    int key = readOneByte();
    if (key != EOF)
        readKeyTail();
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    const bool signalsOn = (saved.c_lflag & ISIG) != 0;
    if (signalsOn && key != EOF && key != _POSIX_VDISABLE) {
        if (key == saved.c_cc[VINTR])
            raise(SIGINT);
        else if (key == saved.c_cc[VQUIT])
            raise(SIGQUIT);
    }
}

int seekAbsolute(std::FILE* file, uint32_t offset) {
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 ? 0 : 1;
}

long long readAt(std::FILE* file, uint32_t offset, void* buffer, size_t byteCount) {
    // The descriptor is read directly: the stream's buffer would cost a
    // second copy and a read of a whole buffer around every block.
    const int descriptor = fileno(file);
    auto* bytes = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < byteCount) {
        ssize_t got = pread(descriptor, bytes + done, byteCount - done,
                            static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (got > 0) {
            done += static_cast<size_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // What cannot be positioned fails as a seek would; any other error
        // is a short read, as a read after a seek would be.
        if (got < 0 && done == 0 && errno == ESPIPE)
            return -1;
        break;
    }
    return static_cast<long long>(done);
}

#endif
