// platform_posix.cpp: the platform operations on POSIX systems, in the
// order of platform.h.
#include "platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#if defined(__linux__)
#include <sys/statfs.h>
#endif
#if defined(__linux__)
#include <sys/sysmacros.h>
#endif
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

namespace {

char asciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++)
        if (asciiUpper(a[i]) != asciiUpper(b[i]))
            return false;
    return true;
}

// The names in folder, "." and ".." left out, in the order the system lists
// them. False when the folder cannot be listed, or not to its end; names
// then holds those listed so far.
bool listNames(const std::string& folder, std::vector<std::string>& names) {
    DIR* entries = opendir(folder.empty() ? "." : folder.c_str());
    if (!entries)
        return false;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(entries);
        if (!entry)
            break;
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
            names.emplace_back(name);
    }
    const bool complete = errno == 0;
    closedir(entries);
    return complete;
}

// What holds the file at path.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Names in folder that match name without regard to case, in byte order. A
// directory that cannot be listed simply matches nothing.
std::vector<std::string> matchingNames(const std::string& folder, const std::string& name) {
    std::vector<std::string> names;
    listNames(folder, names);
    std::vector<std::string> matches;
    for (std::string& candidate : names)
        if (sameIgnoringCase(candidate, name))
            matches.push_back(std::move(candidate));
    std::sort(matches.begin(), matches.end());
    return matches;
}

// The names of the folder a run holds listed (holdFolderListing), each under
// its key, the name with its ASCII letters in upper case: sorted by key, and
// names of one key in byte order.
struct ListedName {
    std::string key;
    std::string name;
};

struct FolderListing {
    bool held = false;
    std::string folder;  // "." for the current folder, as folderOf gives it
    std::vector<ListedName> names;
    // A name with a byte above 127: a file system that ignores case may
    // match it to a name in ways the key does not (Unicode folding).
    bool beyondAscii = false;
};

FolderListing listing;

std::string upperKey(const std::string& name) {
    std::string key = name;
    for (char& c : key)
        c = asciiUpper(c);
    return key;
}

std::string listingFolderOf(const std::string& folder) {
    return folder.empty() ? "." : folder;
}

bool listingCovers(const std::string& folder) {
    return listing.held && listing.folder == listingFolderOf(folder);
}

// Orders listed names by key, and a key among them. (Not std::ranges with a
// projection: the fuzzing build's clang cannot compile those of its library.)
struct ByKey {
    bool operator()(const ListedName& entry, const std::string& key) const {
        return entry.key < key;
    }
    bool operator()(const std::string& key, const ListedName& entry) const {
        return key < entry.key;
    }
};

// The listed names that match name without regard to case, in byte order.
std::vector<std::string> listedMatches(const std::string& name) {
    const auto [first, last] =
        std::equal_range(listing.names.begin(), listing.names.end(), upperKey(name), ByKey{});
    std::vector<std::string> matches;
    for (auto entry = first; entry != last; ++entry)
        matches.push_back(entry->name);
    return matches;
}

// True when the listing may hold name in some case, so that a file system
// that ignores case could find a file under name itself.
bool mayBeListed(const std::string& name) {
    return listing.beyondAscii ||
           std::binary_search(listing.names.begin(), listing.names.end(), upperKey(name), ByKey{});
}

// True when path names a file that the held listing shows was not there:
// the last name of path, in the listed folder, matches no listed name.
bool listedAsFree(const std::string& path) {
    const std::string name = path.substr(fileNameOffset(path));
    if (name.empty() || name == "." || name == "..")
        return false;
    return listingCovers(folderOf(path)) && !mayBeListed(name);
}

// The process id, asked once: it names every temporary of the run.
pid_t thisProcess() {
    static const pid_t process = getpid();
    return process;
}

FileIdentity identityOf(const struct stat& status) {
    return {true, static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

bool isFileOrDirectory(const struct stat& status) {
    return S_ISREG(status.st_mode) || S_ISDIR(status.st_mode);
}

// A FIFO, a socket or a device is read as a directory of that name would be:
// the stream of the folder that holds it opens, and every read from it fails.
std::FILE* directoryStreamFor(const std::string& path) {
    return std::fopen(folderOf(path).c_str(), "rb");
}

// What the final name of an output leads to: the status stat gives, and
// whether the file is immutable (which stat cannot tell) when known.
struct OutputStatus {
    struct stat status;
    bool immutableKnown = false;
    bool immutable = false;
};

// Looks at what path leads to, with statx where the system has it, so that
// the file's immutable flag comes with it. False with errno set when it
// cannot be looked at.
bool statusOf(const std::string& path, OutputStatus& out) {
#if defined(STATX_BASIC_STATS) && defined(STATX_ATTR_IMMUTABLE)
    struct statx extended;
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_TYPE | STATX_MODE | STATX_UID | STATX_INO,
              &extended) == 0) {
        out.status = {};
        out.status.st_dev = makedev(extended.stx_dev_major, extended.stx_dev_minor);
        out.status.st_ino = extended.stx_ino;
        out.status.st_mode = extended.stx_mode;
        out.status.st_uid = extended.stx_uid;
        out.status.st_rdev = makedev(extended.stx_rdev_major, extended.stx_rdev_minor);
        out.immutableKnown = (extended.stx_attributes_mask & STATX_ATTR_IMMUTABLE) != 0;
        out.immutable = (extended.stx_attributes & STATX_ATTR_IMMUTABLE) != 0;
        return true;
    }
    if (errno != ENOSYS && errno != EPERM)
        return false;
#endif
    out.immutableKnown = false;
    return stat(path.c_str(), &out.status) == 0;
}

// What a run needs to know of the file system that holds an output folder.
struct FolderFacts {
    bool readOnly = true;  // mounted read-only, or not known
};

// The facts of the folder of path, asked once per folder (a run writes all
// its outputs into one).
const FolderFacts& factsOf(const std::string& path) {
    static std::string lastFolder;
    static FolderFacts last;
    static bool asked = false;
    const std::string folder = folderOf(path);
    if (asked && folder == lastFolder)
        return last;
    last = {};
#if defined(__linux__)
    struct statfs system;
    if (statfs(folder.c_str(), &system) == 0)
        last.readOnly = (system.f_flags & ST_RDONLY) != 0;
#else
    struct statvfs system;
    if (statvfs(folder.c_str(), &system) == 0)
        last.readOnly = (system.f_flag & ST_RDONLY) != 0;
#endif
    lastFolder = folder;
    asked = true;
    return last;
}

// Whether the user may write the regular file at path, as the system's own
// check (faccessat) would answer. A file the user owns with its owner's
// write bit set is writable (ACLs included: the owner's entry is those
// bits) unless it is immutable or on a read-only mount; that answer is
// given here without asking, the rest is asked.
bool userMayWrite(const OutputStatus& file, const std::string& path) {
    static const uid_t user = geteuid();
    if (file.immutableKnown && !file.immutable && file.status.st_uid == user &&
        (file.status.st_mode & S_IWUSR) != 0 && !factsOf(path).readOnly)
        return true;
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// What the final name of an output leads to, when it exists.
OutputRefusal judgeExisting(const OutputStatus& file, std::span<const FileIdentity> inputs,
                            const std::string& path) {
    const struct stat& status = file.status;
    if (isOneOf(identityOf(status), inputs))
        return OutputRefusal::Input;
    if (S_ISDIR(status.st_mode))
        return OutputRefusal::Directory;
    if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))
        return OutputRefusal::Special;
    if (S_ISREG(status.st_mode) && !userMayWrite(file, path))
        return OutputRefusal::NotWritable;
    return OutputRefusal::None;
}

// A device is written as it stands. The name may have changed since it was
// looked at: the open does not wait for a FIFO's reader, and what opened is
// looked at again.
int openDeviceInPlace(const std::string& path, std::span<const FileIdentity> inputs) {
    int descriptor = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    struct stat status;
    bool usable = fstat(descriptor, &status) == 0 &&
                  (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) &&
                  !isOneOf(identityOf(status), inputs) &&
                  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) == 0;
    if (!usable) {
        int cause = errno;
        close(descriptor);
        errno = cause != 0 ? cause : EINVAL;
        return -1;
    }
    return descriptor;
}

// Creates a temporary of a name no other file has, beside path, never
// through a link: a link, FIFO or file already at a candidate name is left
// alone and the next name tried.
int createTemporary(const std::string& path, std::string& temporary) {
    static unsigned counter = 0;
    const std::string stem = path + ".tmp" + std::to_string(thisProcess()) + "-";
    for (int attempt = 0; attempt < 1000; attempt++) {
        temporary = stem + std::to_string(counter++);
        int descriptor =
            open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

// True when text is a number as this program writes one in a name: decimal
// digits, at most maxDigits of them, without a leading zero.
bool isPlainNumber(const std::string& text, size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits || (text[0] == '0' && text.size() > 1))
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process that made entry when it is exactly a temporary of the output
// named last, "<last>.tmp<pid>-<n>" (createTemporary); 0 when it is not.
pid_t temporaryMaker(const std::string& entry, const std::string& last) {
    const std::string stem = last + ".tmp";
    if (entry.size() <= stem.size() || entry.compare(0, stem.size(), stem) != 0)
        return 0;
    const size_t dash = entry.find('-', stem.size());
    if (dash == std::string::npos)
        return 0;
    const std::string process = entry.substr(stem.size(), dash - stem.size());
    if (!isPlainNumber(process, 9) || !isPlainNumber(entry.substr(dash + 1), 10))
        return 0;
    return static_cast<pid_t>(std::stol(process));
}

// The names in folder that may be temporaries: read once for each folder in
// turn (a run writes its outputs into one or two), so that a run of many
// outputs does not read a large folder once for each; taken from the held
// listing where it covers the folder.
const std::vector<std::string>& temporaryLikeNames(const std::string& folder) {
    static std::string lastFolder;
    static std::vector<std::string> names;
    static bool read = false;
    if (read && folder == lastFolder)
        return names;
    names.clear();
    if (listingCovers(folder)) {
        for (const ListedName& entry : listing.names)
            names.push_back(entry.name);
    } else {
        listNames(folder, names);
    }
    std::erase_if(names,
                  [](const std::string& name) { return name.find(".tmp") == std::string::npos; });
    lastFolder = folder;
    read = true;
    return names;
}

// Removes the temporaries of path that runs killed before they were done
// left: only names of exactly that pattern whose process no longer runs,
// and only a regular file of one link that the user owns, as every
// temporary is: a link, or anything else, at such a name is left alone.
void removeLeftTemporaries(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string last = path.substr(fileNameOffset(path));
    const std::string prefix = path.substr(0, fileNameOffset(path));
    for (const std::string& entry : temporaryLikeNames(folder)) {
        const pid_t maker = temporaryMaker(entry, last);
        if (maker <= 0 || maker == thisProcess() || kill(maker, 0) == 0 || errno != ESRCH)
            continue;
        const std::string leftover = prefix + entry;
        struct stat status;
        if (lstat(leftover.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_nlink == 1 && status.st_uid == geteuid())
            unlink(leftover.c_str());
    }
}

// Puts the complete temporary under the final name: one rename over the
// earlier file, which is never moved aside, unlinked or truncated first. So
// at every moment, a crash or a power cut included, the name holds the
// earlier file or the new one; and on ext4 a rename that replaces a file
// also starts writing the new data out, which a rename into a free name
// would leave in the page cache. False with errno set when it did not go
// there; the earlier file is then under that name still.
bool putInPlace(const OutputFile& output) {
    return rename(output.temporary.c_str(), output.path.c_str()) == 0;
}

}  // namespace

void openClosedStandardStreams() {
    // One poll of the three, which waits for nothing, marks each that is not
    // open (POLLNVAL); asked one by one where it fails. Descriptors are
    // handed out lowest first: each one found closed is taken by the null
    // device opened next.
    pollfd streams[] = {{STDIN_FILENO, 0, 0}, {STDOUT_FILENO, 0, 0}, {STDERR_FILENO, 0, 0}};
    const bool polled = poll(streams, std::size(streams), 0) >= 0;
    for (const pollfd& stream : streams) {
        const bool closed = polled ? (stream.revents & POLLNVAL) != 0
                                   : fcntl(stream.fd, F_GETFD) == -1 && errno == EBADF;
        if (closed)
            open("/dev/null", stream.fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    }
}

void preparePlatformConsole() {
    // The buffering the C library would choose at the first write, chosen
    // with one question (a terminal?) where it would ask two (what kind of
    // file, then a terminal?).
    static char outputBuffer[BUFSIZ];
    std::setvbuf(stdout, outputBuffer, isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF,
                 sizeof outputBuffer);
}

void keepFreedMemory() {
#if defined(__GLIBC__)
    // Blocks up to 32 MiB come from the heap as well, not from mappings of
    // their own, unmapped when freed; past 64 MiB of free memory at its top
    // the heap is still trimmed.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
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

// Applies settings to the terminal at standard input, again when a signal
// interrupts the request. False when the terminal refuses them.
bool setTerminal(const termios& settings) {
    while (tcsetattr(STDIN_FILENO, TCSANOW, &settings) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

}  // namespace

namespace {

// The pause's terminal, for the signal handlers: the settings to give back
// and the raw ones to take again after a stop.
termios pauseSaved;
termios pauseRaw;

// The signals that end or stop the program while the terminal is raw. The
// keys that send them are off then (ISIG), but they may come from outside.
constexpr int pauseSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};

void takeSignalWithTerminalRestored(int signalNumber);

// Handles the signals, or gives them back to what was there; previous, when
// given, gets what was there.
void setPauseHandlers(bool handle, struct sigaction* previous) {
    for (size_t i = 0; i < std::size(pauseSignals); i++) {
        struct sigaction action = {};
        if (handle) {
            action.sa_handler = takeSignalWithTerminalRestored;
            sigemptyset(&action.sa_mask);
            for (int other : pauseSignals)
                sigaddset(&action.sa_mask, other);
            sigaction(pauseSignals[i], &action, previous ? &previous[i] : nullptr);
        } else {
            sigaction(pauseSignals[i], &previous[i], nullptr);
        }
    }
}

// Gives the terminal back and takes the signal's usual action: the program
// ends, or stops and, once continued, makes the terminal raw again and goes
// on waiting. Only calls safe in a handler.
void takeSignalWithTerminalRestored(int signalNumber) {
    const int savedErrno = errno;
    tcsetattr(STDIN_FILENO, TCSANOW, &pauseSaved);
    struct sigaction usual = {};
    usual.sa_handler = SIG_DFL;
    sigemptyset(&usual.sa_mask);
    struct sigaction handler;
    sigaction(signalNumber, &usual, &handler);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    raise(signalNumber);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);  // taken here: the end, or a stop
    // Continued after a stop (or a stop that the system dropped).
    sigprocmask(SIG_BLOCK, &only, nullptr);
    sigaction(signalNumber, &handler, nullptr);
    tcsetattr(STDIN_FILENO, TCSANOW, &pauseRaw);
    errno = savedErrno;
}

}  // namespace

void waitForKeyPress() {
    termios saved;
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0) {
        readOneByte();
        return;
    }
    // The signal keys are off while the terminal is raw, so that Ctrl-C
    // cannot end the program before the terminal is restored; the key's
    // signal is raised afterwards. A signal from outside is handled, the
    // terminal restored first.
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    pauseSaved = saved;
    pauseRaw = raw;
    const bool signalsOn = (saved.c_lflag & ISIG) != 0;
    for (;;) {
        struct sigaction previous[std::size(pauseSignals)];
        setPauseHandlers(true, previous);
        if (!setTerminal(raw)) {
            setPauseHandlers(false, previous);
            // The terminal stays as it was: the key then waits for Enter.
            readOneByte();
            return;
        }
        int key = EOF;
        do {
            errno = 0;
            key = readOneByte();
        } while (key == EOF && errno == EINTR);  // a stop and a continue: still waiting
        if (key != EOF)
            readKeyTail();
        setTerminal(saved);
        setPauseHandlers(false, previous);
        if (!signalsOn || key == EOF || key == _POSIX_VDISABLE)
            return;
        if (key == saved.c_cc[VINTR]) {
            raise(SIGINT);
        } else if (key == saved.c_cc[VQUIT]) {
            raise(SIGQUIT);
        } else if (key == saved.c_cc[VSUSP]) {
            // Ctrl-Z stops the program; continued, it pauses again.
            raise(SIGTSTP);
            continue;
        }
        return;
    }
}

size_t fileNameOffset(const std::string& path) {
    size_t separator = path.rfind('/');
    return separator == std::string::npos ? 0 : separator + 1;
}

void holdFolderListing(const std::string& folder) {
    listing = {};
    std::vector<std::string> names;
    if (!listNames(folder, names))
        return;  // a folder not listed to its end holds nothing
    listing.names.reserve(names.size());
    for (std::string& name : names) {
        listing.beyondAscii =
            listing.beyondAscii || std::any_of(name.begin(), name.end(), [](char c) {
                return static_cast<unsigned char>(c) > 127;
            });
        std::string key = upperKey(name);
        listing.names.push_back({std::move(key), std::move(name)});
    }
    std::sort(listing.names.begin(), listing.names.end(),
              [](const ListedName& a, const ListedName& b) {
                  return a.key != b.key ? a.key < b.key : a.name < b.name;
              });
    listing.folder = listingFolderOf(folder);
    listing.held = true;
}

void dropFolderListing() {
    listing = {};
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

std::FILE* openIgnoringCase(const std::string& folder, const std::string& name,
                            std::string& openedPath, FileIdentity* identity) {
    // A held listing tells which names are there: a name it holds in no case
    // is not opened at all.
    if (identity)
        *identity = {};
    const bool listed = listingCovers(folder);
    std::string exact = joinPath(folder, name);
    if (!listed || mayBeListed(name)) {
        if (std::FILE* file = openInput(exact, identity)) {
            openedPath = exact;
            return file;
        }
    }
    for (const std::string& candidate :
         listed ? listedMatches(name) : matchingNames(folder, name)) {
        std::string path = joinPath(folder, candidate);
        if (std::FILE* file = openInput(path, identity)) {
            openedPath = path;
            return file;
        }
    }
    return nullptr;
}

OutputRefusal openOutput(OutputFile& output, const std::string& path,
                         std::span<const FileIdentity> inputs, int* errorNumber,
                         OutputAccess access) {
    output = {};
    output.path = path;
    if (errorNumber)
        *errorNumber = 0;
    OutputStatus existing;
    const bool free = listedAsFree(path);
    bool exists = !free && statusOf(path, existing);
    if (!exists && !free && errno != ENOENT) {
        if (errorNumber)
            *errorNumber = errno;
        return OutputRefusal::Failed;
    }
    const struct stat& status = existing.status;
    if (exists) {
        OutputRefusal refusal = judgeExisting(existing, inputs, path);
        if (refusal != OutputRefusal::None)
            return refusal;
    }
    int descriptor = -1;
    if (exists && (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)))
        descriptor = openDeviceInPlace(path, inputs);
    else
        descriptor = createTemporary(path, output.temporary);
    if (descriptor >= 0 && !output.temporary.empty())
        removeLeftTemporaries(path);
    std::FILE* file = nullptr;
    if (descriptor >= 0 && access == OutputAccess::Stream)
        file = fdopen(descriptor, "wb");
    if (descriptor < 0 || (access == OutputAccess::Stream && !file)) {
        int cause = errno;
        if (descriptor >= 0)
            close(descriptor);
        if (!output.temporary.empty() && descriptor >= 0)
            unlink(output.temporary.c_str());
        output.temporary.clear();
        if (errorNumber)
            *errorNumber = cause;
        return OutputRefusal::Failed;
    }
    output.handle = file;
    output.descriptor = file ? -1 : descriptor;
    output.replaces = exists && S_ISREG(status.st_mode);
    return OutputRefusal::None;
}

bool writeOutput(OutputFile& output, const void* bytes, size_t byteCount) {
    const auto* at = static_cast<const char*>(bytes);
    while (byteCount > 0) {
        ssize_t done = write(output.descriptor, at, byteCount);
        if (done < 0 && errno == EINTR)
            continue;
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
        closed = close(output.descriptor) == 0;
    int cause = errno;
    output.handle = nullptr;
    output.descriptor = -1;
    bool done = written && closed;
    if (done && !output.temporary.empty() && !putInPlace(output)) {
        cause = errno;
        done = false;
    }
    if (!done && !output.temporary.empty())
        unlink(output.temporary.c_str());
    output.temporary.clear();
    if (errorNumber)
        *errorNumber = done ? 0 : cause;
    return done;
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

long long skipHoles(std::FILE* file, size_t alignment) {
#if defined(SEEK_DATA)
    const off_t at = ftello(file);
    if (at < 0 || alignment == 0)
        return 0;
    // The descriptor is asked directly; the stream is then set to the
    // answer, which also drops what its buffer held.
    const off_t data = lseek(fileno(file), at, SEEK_DATA);
    const bool onlyHoles = data < 0 && errno == ENXIO;
    const off_t step = static_cast<off_t>(alignment);
    const off_t skipped = data > at ? (data - at) / step * step : 0;
    if (fseeko(file, at + skipped, SEEK_SET) != 0)
        return 0;
    return onlyHoles ? -1 : static_cast<long long>(skipped);
#else
    (void)file;
    (void)alignment;
    return 0;
#endif
}

namespace {

constexpr size_t hugePageBytes = size_t{2} << 20;

// The bytes a large block takes: whole huge pages.
size_t hugePagesFor(size_t byteCount) {
    return (byteCount + hugePageBytes - 1) / hugePageBytes * hugePageBytes;
}

}  // namespace

void* allocateBlock(size_t byteCount) {
    if (byteCount < hugeBlockBytes)
        return std::calloc(byteCount == 0 ? 1 : byteCount, 1);
    // A huge page must start on its own boundary: a huge page more is
    // mapped, and the bytes before the first boundary and after the block's
    // last huge page are given back.
    const size_t used = hugePagesFor(byteCount);
    const size_t mapped = used + hugePageBytes;
    void* start = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        return nullptr;
    const uintptr_t first = reinterpret_cast<uintptr_t>(start);
    const uintptr_t aligned = (first + hugePageBytes - 1) / hugePageBytes * hugePageBytes;
    if (aligned > first)
        munmap(start, aligned - first);
    if (const size_t after = first + mapped - (aligned + used); after != 0)
        munmap(reinterpret_cast<void*>(aligned + used), after);
    void* block = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE)
    madvise(block, used, MADV_HUGEPAGE);
#endif
    return block;
}

void freeBlock(void* block, size_t byteCount) {
    if (byteCount < hugeBlockBytes)
        std::free(block);
    else if (block)
        munmap(block, hugePagesFor(byteCount));
}
