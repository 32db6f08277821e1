// platform.cpp: the console key press, byte-exact console streams, the
// standard streams at start, opening inputs and outputs by what they are,
// file lookup without regard to case and 64-bit positioning. POSIX and
// Windows.
#include "platform.h"

#include <cerrno>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <conio.h>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <vector>

#include "text.h"
#endif

namespace {

bool isOneOf(const FileIdentity& file, std::span<const FileIdentity> inputs) {
    for (const FileIdentity& input : inputs)
        if (input.known && file.known && input.volume == file.volume && input.index == file.index)
            return true;
    return false;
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

#if defined(_WIN32)

// MinGW's start-up code may expand wildcards in the arguments (a build
// choice of the runtime): /L* would become the names of the root folder.
// Arguments reach the options as typed, as they do on POSIX and with MSVC.
#if defined(__MINGW32__)
extern "C" {
int _dowildcard = 0;
}
#endif

namespace {

// The code page of the C runtime's narrow file names.
unsigned int fileNameCodePage() {
    return AreFileApisANSI() ? CP_ACP : CP_OEMCP;
}

// False when the text is no valid name in the code page.
bool widened(const std::string& text, std::wstring& wide) {
    if (text.empty() || text.size() > 32767)
        return false;
    int textLength = static_cast<int>(text.size());
    int length = MultiByteToWideChar(fileNameCodePage(), MB_ERR_INVALID_CHARS, text.data(),
                                     textLength, nullptr, 0);
    if (length <= 0)
        return false;
    wide.assign(static_cast<size_t>(length), L'\0');
    return MultiByteToWideChar(fileNameCodePage(), MB_ERR_INVALID_CHARS, text.data(), textLength,
                               wide.data(), length) == length;
}

// False when a character of the name has no exact form in the code page: a
// best-fit or default character would name another file, or none.
bool narrowed(const wchar_t* wide, std::string& text) {
    unsigned int codePage = fileNameCodePage();
    // UTF-8 takes neither flags nor a default character, and loses nothing.
    bool utf8 = codePage == CP_UTF8 || (codePage == CP_ACP && GetACP() == CP_UTF8) ||
                (codePage == CP_OEMCP && GetOEMCP() == CP_UTF8);
    DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL lost = FALSE;
    BOOL* lostFlag = utf8 ? nullptr : &lost;
    int length = WideCharToMultiByte(codePage, flags, wide, -1, nullptr, 0, nullptr, lostFlag);
    if (length <= 1 || lost)
        return false;
    text.assign(static_cast<size_t>(length), '\0');
    if (WideCharToMultiByte(codePage, flags, wide, -1, text.data(), length, nullptr, lostFlag) !=
            length ||
        lost)
        return false;
    text.resize(static_cast<size_t>(length - 1));  // without the terminating zero
    return true;
}

// The name of an existing file as the folder stores it: the file system
// found it without regard to case, and messages name files as the user sees
// them. The name as given when the stored one cannot be told.
std::string nameOnDisk(const std::string& name) {
    std::wstring wide;
    if (name.find_first_of("*?") != std::string::npos || !widened(name, wide))
        return name;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(wide.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return name;
    FindClose(search);
    std::string stored;
    if (!narrowed(found.cFileName, stored))
        return name;
    size_t folderEnd = name.find_last_of("\\/:");
    return folderEnd == std::string::npos ? stored : name.substr(0, folderEnd + 1) + stored;
}

bool isDirectory(const std::string& name) {
    DWORD attributes = GetFileAttributesA(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A directory as a stream whose first read fails: what opening one for
// reading gives on POSIX, so that a directory in place of an input is
// reported alike everywhere.
std::FILE* openDirectory(const std::string& name) {
    HANDLE handle = CreateFileA(name.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "rb");
    if (!file)
        _close(descriptor);
    return file;
}

// What holds the file at path: its folder, or the current one.
std::string folderOf(const std::string& path) {
    size_t end = path.find_last_of("\\/:");
    if (end == std::string::npos)
        return ".";
    if (path[end] == ':' || end == 0 || path[end - 1] == ':')
        return path.substr(0, end + 1);
    return path.substr(0, end);
}

FileIdentity identityOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(handle, &information))
        return {};
    return {true, information.dwVolumeSerialNumber,
            (uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

HANDLE handleOf(int descriptor) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

}  // namespace

void openClosedStandardStreams() {
    // A stream whose handle was closed when the process started has no
    // descriptor (-2) or no handle behind its descriptor (-2 again): the
    // first file the run opens could take its place.
    const struct {
        std::FILE* stream;
        const char* mode;
    } streams[] = {{stdin, "rb"}, {stdout, "wb"}, {stderr, "wb"}};
    for (const auto& standard : streams) {
        int descriptor = _fileno(standard.stream);
        if (descriptor < 0 || _get_osfhandle(descriptor) < 0)
            std::freopen("NUL", standard.mode, standard.stream);
    }
}

// A directory opens as a stream whose every read fails, as on POSIX; a pipe
// or a device is taken as a directory of that name is: the stream of the
// folder that holds it.
std::FILE* openInput(const std::string& path, FileIdentity* identity) {
    if (identity)
        *identity = {};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return isDirectory(path) ? openDirectory(path) : nullptr;
    HANDLE handle = handleOf(_fileno(file));
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        std::fclose(file);
        return openDirectory(folderOf(path));
    }
    if (identity)
        *identity = identityOf(handle);
    return file;
}

// The file system ignores case already; only the name on disk is looked up.
std::FILE* openIgnoringCase(const std::string& folder, const std::string& name,
                            std::string& openedPath, FileIdentity* identity) {
    std::string path = joinPath(folder, name);
    std::FILE* file = openInput(path, identity);
    if (file)
        openedPath = nameOnDisk(path);
    return file;
}

size_t fileNameOffset(const std::string& path) {
    size_t separator = path.find_last_of("\\/:");
    return separator == std::string::npos ? 0 : separator + 1;
}

std::FILE* openOutput(const std::string& path, std::span<const FileIdentity> inputs) {
    // Opened without truncation: the file is emptied only once it is known
    // to be none of the inputs.
    int descriptor = -1;
    if (_sopen_s(&descriptor, path.c_str(), _O_WRONLY | _O_CREAT | _O_BINARY, _SH_DENYNO,
                 _S_IREAD | _S_IWRITE) != 0)
        return nullptr;
    HANDLE handle = handleOf(descriptor);
    DWORD type = GetFileType(handle);
    bool usable = type != FILE_TYPE_PIPE;
    if (type == FILE_TYPE_DISK)
        usable = !isOneOf(identityOf(handle), inputs) && _chsize_s(descriptor, 0) == 0;
    std::FILE* file = usable ? _fdopen(descriptor, "wb") : nullptr;
    if (!file)
        _close(descriptor);
    return file;
}

void preparePlatformConsole() {
    // Text mode would turn every "\n" of the console into CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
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

FileIdentity identityOf(const struct stat& status) {
    return {true, static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

bool isFileOrDirectory(const struct stat& status) {
    return S_ISREG(status.st_mode) || S_ISDIR(status.st_mode);
}

// What holds the file at path.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A FIFO, a socket or a device is read as a directory of that name would be:
// the stream of the folder that holds it opens, and every read from it fails.
std::FILE* directoryStreamFor(const std::string& path) {
    return std::fopen(folderOf(path).c_str(), "rb");
}

// An existing output name may be written over unless it is a FIFO, a
// socket or one of the run's inputs.
bool mayReplace(const struct stat& status, std::span<const FileIdentity> inputs) {
    return !S_ISFIFO(status.st_mode) && !S_ISSOCK(status.st_mode) &&
           !(S_ISREG(status.st_mode) && isOneOf(identityOf(status), inputs));
}

// Opens an existing output name for writing and empties it; -1 when it does
// not open or may not be replaced. The name may have changed since it was
// looked at: the open does not wait for a FIFO's reader, and what it opened
// is looked at again before anything is emptied.
int openToReplace(const std::string& path, std::span<const FileIdentity> inputs) {
    int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY, 0666);
    if (descriptor < 0)
        return -1;
    struct stat status;
    bool usable = fstat(descriptor, &status) == 0 && mayReplace(status, inputs);
    if (usable && S_ISREG(status.st_mode))
        usable = status.st_size == 0 || ftruncate(descriptor, 0) == 0;
    else if (usable)  // a device: a terminal, say, is written as usual
        usable = fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) == 0;
    if (!usable) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

}  // namespace

void openClosedStandardStreams() {
    // Descriptors are handed out lowest first: each one found closed is
    // taken by the null device opened next.
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; descriptor++)
        if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
}

std::FILE* openInput(const std::string& path, FileIdentity* identity) {
    if (identity)
        *identity = {};
    // Opening a FIFO without O_NONBLOCK waits for a writer; a socket (or a
    // device without a driver) does not open at all.
    struct stat status;
    int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        if (errno == ENXIO && stat(path.c_str(), &status) == 0 && !isFileOrDirectory(status))
            return directoryStreamFor(path);
        return nullptr;
    }
    if (fstat(descriptor, &status) != 0 || !isFileOrDirectory(status)) {
        close(descriptor);
        return directoryStreamFor(path);
    }
    std::FILE* file = fdopen(descriptor, "rb");
    if (!file) {
        close(descriptor);
        return nullptr;
    }
    if (identity && S_ISREG(status.st_mode))
        *identity = identityOf(status);
    return file;
}

std::FILE* openOutput(const std::string& path, std::span<const FileIdentity> inputs) {
    struct stat status;
    int descriptor = -1;
    if (stat(path.c_str(), &status) == 0) {
        if (mayReplace(status, inputs))
            descriptor = openToReplace(path, inputs);
    } else {
        // A new name is none of the inputs, and O_EXCL keeps it so. A name
        // that appeared since, or a link to a file not made yet, is
        // replaced as any other.
        descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0666);
        if (descriptor < 0 && errno == EEXIST)
            descriptor = openToReplace(path, inputs);
    }
    if (descriptor < 0)
        return nullptr;
    std::FILE* file = fdopen(descriptor, "wb");
    if (!file)
        close(descriptor);
    return file;
}

std::FILE* openIgnoringCase(const std::string& folder, const std::string& name,
                            std::string& openedPath, FileIdentity* identity) {
    std::string exact = joinPath(folder, name);
    if (std::FILE* file = openInput(exact, identity)) {
        openedPath = exact;
        return file;
    }
    for (const std::string& candidate : matchingNames(folder, name)) {
        std::string path = joinPath(folder, candidate);
        if (std::FILE* file = openInput(path, identity)) {
            openedPath = path;
            return file;
        }
    }
    return nullptr;
}

void preparePlatformConsole() {}

size_t fileNameOffset(const std::string& path) {
    size_t separator = path.rfind('/');
    return separator == std::string::npos ? 0 : separator + 1;
}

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
