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

#include <algorithm>
#include <cerrno>
#include <string>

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

// The errno value of a system error, for messages in the C runtime's words.
int errnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_INVALID_NAME: return EINVAL;
    default: return EIO;
    }
}

// What the final name of an output leads to, when it exists; device tells
// a character device (NUL, say), which is written in place.
OutputRefusal judgeExisting(HANDLE handle, std::span<const FileIdentity> inputs, bool& device) {
    device = false;
    DWORD type = GetFileType(handle);
    if (type == FILE_TYPE_CHAR) {
        device = true;
        return OutputRefusal::None;
    }
    if (type != FILE_TYPE_DISK)
        return OutputRefusal::Special;
    if (isOneOf(identityOf(handle), inputs))
        return OutputRefusal::Input;
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(handle, &information))
        return OutputRefusal::None;
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return OutputRefusal::Directory;
    if (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        return OutputRefusal::NotWritable;
    return OutputRefusal::None;
}

// Creates a temporary of a name no other file has, beside path, never
// through a link or junction: whatever is at a candidate name already is
// left alone and the next name tried. Returns a descriptor, or -1 with
// error set.
int createTemporary(const std::string& path, std::string& temporary, DWORD& error) {
    static unsigned counter = 0;
    const std::string stem = path + ".tmp" + std::to_string(GetCurrentProcessId()) + "-";
    for (int attempt = 0; attempt < 1000; attempt++) {
        temporary = stem + std::to_string(counter++);
        std::wstring wide;
        if (!widened(temporary, wide)) {
            error = ERROR_INVALID_NAME;
            return -1;
        }
        HANDLE handle =
            CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                continue;
            return -1;
        }
        int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
        if (descriptor < 0) {
            error = GetLastError();
            CloseHandle(handle);
            DeleteFileW(wide.c_str());
        }
        return descriptor;
    }
    error = ERROR_FILE_EXISTS;
    return -1;
}

// True when text is a number as this program writes one in a name: decimal
// digits, at most maxDigits of them, without a leading zero.
bool isPlainNumber(const std::wstring& text, size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits || (text[0] == L'0' && text.size() > 1))
        return false;
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// The process that made entry when it is exactly a temporary of the output
// named last, "<last>.tmp<pid>-<n>" (createTemporary); 0 when it is not.
DWORD temporaryMaker(const std::wstring& entry, const std::wstring& last) {
    const std::wstring stem = last + L".tmp";
    if (entry.size() <= stem.size() || entry.compare(0, stem.size(), stem) != 0)
        return 0;
    const size_t dash = entry.find(L'-', stem.size());
    if (dash == std::wstring::npos)
        return 0;
    const std::wstring process = entry.substr(stem.size(), dash - stem.size());
    if (!isPlainNumber(process, 9) || !isPlainNumber(entry.substr(dash + 1), 10))
        return 0;
    return static_cast<DWORD>(std::stoul(process));
}

// True when no process of that id runs: OpenProcess finds none (a process
// that runs but may not be opened counts as running).
bool processIsGone(DWORD process) {
    HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (handle) {
        CloseHandle(handle);
        return false;
    }
    return GetLastError() == ERROR_INVALID_PARAMETER;
}

// Removes the temporaries of path that runs killed before they were done
// left: only names of exactly that pattern whose process no longer runs,
// and only a plain file, as every temporary is: a link, a junction or a
// folder at such a name is left alone.
void removeLeftTemporaries(const std::string& path) {
    std::wstring wide;
    if (!widened(path, wide))
        return;
    const size_t offset = wide.find_last_of(L"\\/:") + 1;  // 0 when it has none
    const std::wstring prefix = wide.substr(0, offset);
    const std::wstring last = wide.substr(offset);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((wide + L".tmp*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const DWORD maker = temporaryMaker(found.cFileName, last);
        const DWORD kinds = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
        if (maker != 0 && maker != GetCurrentProcessId() && (found.dwFileAttributes & kinds) == 0 &&
            processIsGone(maker))
            DeleteFileW((prefix + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Renames from over to. Windows refuses the rename for a moment while
// another process has the final name open (another run replacing it, a
// virus scanner, an indexer): it is tried again for up to a second then.
bool replaceFile(const std::wstring& from, const std::wstring& to) {
    for (int attempt = 0;; attempt++) {
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING))
            return true;
        DWORD error = GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == 100)
            return false;
        Sleep(10);
        SetLastError(error);
    }
}

void removeFile(const std::string& path) {
    std::wstring wide;
    if (widened(path, wide))
        DeleteFileW(wide.c_str());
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

// The C runtime's heap keeps what is freed by itself.
void keepFreedMemory() {}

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

// Every look-up asks the file system, which ignores case itself.
void holdFolderListing(const std::string&) {}

void dropFolderListing() {}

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

OutputRefusal openOutput(OutputFile& output, const std::string& path,
                         std::span<const FileIdentity> inputs, int* errorNumber,
                         OutputAccess access) {
    output = {};
    output.path = path;
    if (errorNumber)
        *errorNumber = 0;
    auto failed = [&](DWORD error) {
        if (errorNumber)
            *errorNumber = errnoOf(error);
        return OutputRefusal::Failed;
    };
    std::wstring wide;
    if (!widened(path, wide))
        return failed(ERROR_INVALID_NAME);
    // Opened only to be looked at, through any link, as what it leads to.
    HANDLE existing =
        CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    bool device = false;
    if (existing != INVALID_HANDLE_VALUE) {
        OutputRefusal refusal = judgeExisting(existing, inputs, device);
        CloseHandle(existing);
        if (refusal != OutputRefusal::None)
            return refusal;
    } else {
        DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            return failed(error);
    }
    int descriptor = -1;
    DWORD error = 0;
    if (device) {
        if (_sopen_s(&descriptor, path.c_str(), _O_WRONLY | _O_BINARY, _SH_DENYNO, _S_IWRITE) != 0)
            return failed(ERROR_ACCESS_DENIED);
    } else {
        descriptor = createTemporary(path, output.temporary, error);
        if (descriptor < 0) {
            output.temporary.clear();
            return failed(error);
        }
        removeLeftTemporaries(path);
    }
    if (access == OutputAccess::Descriptor) {
        output.descriptor = descriptor;
        return OutputRefusal::None;
    }
    output.handle = _fdopen(descriptor, "wb");
    if (!output.handle) {
        _close(descriptor);
        if (!output.temporary.empty())
            removeFile(output.temporary);
        output.temporary.clear();
        return failed(ERROR_NOT_ENOUGH_MEMORY);
    }
    return OutputRefusal::None;
}

bool writeOutput(OutputFile& output, const void* bytes, size_t byteCount) {
    const auto* at = static_cast<const char*>(bytes);
    while (byteCount > 0) {
        // _write takes an unsigned count; a piece of at most 1 GiB at a time.
        const unsigned piece = static_cast<unsigned>(std::min<size_t>(byteCount, 1u << 30));
        int done = _write(output.descriptor, at, piece);
        if (done <= 0)
            return false;
        at += done;
        byteCount -= static_cast<size_t>(done);
    }
    return true;
}

bool closeOutput(OutputFile& output, bool written, int* errorNumber) {
    errno = 0;
    bool closed = false;
    if (output.handle)
        closed = std::fclose(output.handle) == 0;
    else if (output.descriptor >= 0)
        closed = _close(output.descriptor) == 0;
    int cause = errno;
    output.handle = nullptr;
    output.descriptor = -1;
    bool done = written && closed;
    if (done && !output.temporary.empty()) {
        std::wstring from, to;
        if (!widened(output.temporary, from) || !widened(output.path, to) ||
            !replaceFile(from, to)) {
            cause = errnoOf(GetLastError());
            done = false;
        }
    }
    if (!done && !output.temporary.empty())
        removeFile(output.temporary);
    output.temporary.clear();
    if (errorNumber)
        *errorNumber = done ? 0 : cause;
    return done;
}

long long readAt(std::FILE* file, uint32_t offset, void* buffer, size_t byteCount) {
    if (seekAbsolute(file, offset) != 0)
        return -1;
    return static_cast<long long>(std::fread(buffer, 1, byteCount, file));
}

// The allocated ranges of a sparse file are not asked for: the zeros of its
// holes are read as any other bytes.
long long skipHoles(std::FILE* file, size_t alignment) {
    (void)file;
    (void)alignment;
    return 0;
}

// Large pages need a privilege few accounts hold: a block is committed
// memory in the usual pages, zeroed by the system.
void* allocateBlock(size_t byteCount) {
    return VirtualAlloc(nullptr, byteCount == 0 ? 1 : byteCount, MEM_COMMIT | MEM_RESERVE,
                        PAGE_READWRITE);
}

void freeBlock(void* block, size_t byteCount) {
    (void)byteCount;
    if (block)
        VirtualFree(block, 0, MEM_RELEASE);
}
