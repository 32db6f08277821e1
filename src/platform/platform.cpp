// platform.cpp: the console key press, byte-exact console streams, file
// lookup without regard to case and 64-bit positioning. POSIX and Windows.
#include "platform.h"

#include <algorithm>
#include <cctype>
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

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x != y && std::toupper(x) != std::toupper(y))
            return false;
    }
    return true;
}

// Names in the current directory that match name without regard to case,
// in byte order.
std::vector<std::string> matchingNames(const std::string& name) {
    std::vector<std::string> matches;
    std::error_code error;
    std::filesystem::directory_iterator entries(".", error);
    if (error)
        return matches;
    for (const auto& entry : entries) {
        std::string candidate = entry.path().filename().string();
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
    if (!_isatty(_fileno(stdin)))
        return std::getchar();
    return _getch();
}

int seekAbsolute(std::FILE* file, uint32_t offset) {
    return _fseeki64(file, static_cast<long long>(offset), SEEK_SET) == 0 ? 0 : 1;
}

#else

void preparePlatformConsole() {}

int readKeyPress() {
    if (!isatty(STDIN_FILENO))
        return std::getchar();
    termios saved;
    if (tcgetattr(STDIN_FILENO, &saved) != 0)
        return std::getchar();
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    unsigned char key = 0;
    ssize_t got = read(STDIN_FILENO, &key, 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return got == 1 ? key : EOF;
}

int seekAbsolute(std::FILE* file, uint32_t offset) {
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 ? 0 : 1;
}

#endif
