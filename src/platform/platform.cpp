// platform.cpp: the console key press, byte-exact console streams, file
// lookup without regard to case and 64-bit positioning. POSIX and Windows.
#include "platform.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#if defined(_WIN32)
#include <conio.h>
#include <fcntl.h>
#include <io.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace {

unsigned char asciiUpper(char c) {
    unsigned char code = static_cast<unsigned char>(c);
    return (code >= 'a' && code <= 'z') ? static_cast<unsigned char>(code - 'a' + 'A') : code;
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++)
        if (asciiUpper(a[i]) != asciiUpper(b[i]))
            return false;
    return true;
}

// Names in the current directory that match name without regard to case,
// in byte order. A directory that cannot be listed simply matches nothing.
std::vector<std::string> matchingNames(const std::string& name) {
    std::vector<std::string> matches;
    std::error_code error;
    std::filesystem::directory_iterator entry(".", error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        std::string candidate = entry->path().filename().string();
        if (sameIgnoringCase(candidate, name))
            matches.push_back(candidate);
    }
    std::sort(matches.begin(), matches.end());
    return matches;
}

}  // namespace

std::FILE* openIgnoringCase(const std::string& name, std::string& openedName) {
    if (std::FILE* file = std::fopen(name.c_str(), "rb")) {
        openedName = name;
        return file;
    }
    for (const std::string& candidate : matchingNames(name)) {
        if (std::FILE* file = std::fopen(candidate.c_str(), "rb")) {
            openedName = candidate;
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

int readKeyPress() {
    if (!_isatty(_fileno(stdin))) {
        unsigned char key = 0;
        return _read(_fileno(stdin), &key, 1) == 1 ? key : EOF;
    }
    return _getch();
}

int seekAbsolute(std::FILE* file, uint32_t offset) {
    return _fseeki64(file, static_cast<long long>(offset), SEEK_SET) == 0 ? 0 : 1;
}

#else

void preparePlatformConsole() {}

// One byte from the descriptor itself: a stdio read would take a whole
// buffer of a pipe, and the bytes after the key would be lost to whatever
// reads the pipe next.
int readOneByte() {
    unsigned char key = 0;
    return read(STDIN_FILENO, &key, 1) == 1 ? key : EOF;
}

int readKeyPress() {
    termios saved;
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0)
        return readOneByte();
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    int key = readOneByte();
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return key;
}

int seekAbsolute(std::FILE* file, uint32_t offset) {
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 ? 0 : 1;
}

#endif
