// platform_windows.cpp: the platform operations on Windows, in the order of
// platform.h.
#include "platform.h"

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

#include <cerrno>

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

// Moves to an absolute byte offset, also beyond 2 GiB. Returns 0 on success.
int seekAbsolute(std::FILE* file, uint32_t offset) {
    return _fseeki64(file, static_cast<long long>(offset), SEEK_SET) == 0 ? 0 : 1;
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

size_t fileNameOffset(const std::string& path) {
    size_t separator = path.find_last_of("\\/:");
    return separator == std::string::npos ? 0 : separator + 1;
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

long long readAt(std::FILE* file, uint32_t offset, void* buffer, size_t byteCount) {
    if (seekAbsolute(file, offset) != 0)
        return -1;
    return static_cast<long long>(std::fread(buffer, 1, byteCount, file));
}
