// floor.cpp: the floor that a whole run is measured against. It does only
// what a run cannot avoid: it reads each input once, whole, and writes the
// files that the run writes (same names, same sizes), each under a
// temporary name beside it, created exclusively (O_CREAT | O_EXCL |
// O_NOFOLLOW), in one write, closed and renamed over the name, so that no
// file is ever written through and a reader sees the old file or the new
// one. Nothing is printed; no stdio.
//
//   planscan_floor [rename|unlink|aside] INPUT... --outputs NAME SIZE [NAME SIZE]...
//
// How an existing file is replaced:
//   rename  the temporary renamed over it (the default);
//   unlink  it is unlinked first, then the temporary renamed to the name:
//           ext4 then sees no replacing rename and does not flush the new
//           data at once, at the price of a moment with no file;
//   aside   it is renamed to a second temporary name, the new one renamed
//           to the name, the old one unlinked: no replacing rename, and a
//           failed rename puts the old file back (the name is without a
//           file only between the two renames). planscan did this on a
//           disk file system, and a power cut after a run emptied the
//           replaced names: it now renames over, as "rename" does.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "temporaryfile.h"

namespace {

enum class Replace { Rename, Unlink, Aside };

// Text of the kind the listings hold: blanks, a few digits, CR LF.
constexpr size_t bufferBytes = 1 << 20;
char buffer[bufferBytes];

void fillPattern(size_t byteCount) {
    for (size_t i = 0; i < byteCount; i++)
        buffer[i] = i % 80 == 78 ? '\r' : i % 80 == 79 ? '\n' : (i % 7 == 0 ? '1' : ' ');
}

// Reads the file whole into the buffer (a read that does not fill the
// buffer is the end of a regular file). Returns the bytes read, or -1.
long readWhole(const char* name) {
    int file = open(name, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return -1;
    size_t total = 0;
    for (;;) {
        ssize_t got = read(file, buffer, bufferBytes);
        if (got < 0) {
            close(file);
            return -1;
        }
        total += size_t(got);
        if (size_t(got) < bufferBytes)
            break;
    }
    close(file);
    return long(total);
}

bool writeFile(const char* name, size_t byteCount, Replace replace, const std::string& suffix) {
    std::string temporary = std::string(name) + suffix;
    if (!writeTemporaryFile(temporary, buffer, byteCount))
        return false;
    if (replace == Replace::Unlink) {
        if (unlink(name) != 0 && errno != ENOENT)
            return false;
    } else if (replace == Replace::Aside) {
        std::string aside = std::string(name) + suffix + "-old";
        if (rename(name, aside.c_str()) == 0) {
            if (rename(temporary.c_str(), name) != 0) {
                rename(aside.c_str(), name);  // the old file back under its name
                return false;
            }
            return unlink(aside.c_str()) == 0;
        }
        if (errno != ENOENT)
            return false;
    }
    return rename(temporary.c_str(), name) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    Replace replace = Replace::Rename;
    if (argc > 1 && std::strcmp(argv[1], "unlink") == 0)
        replace = Replace::Unlink, first = 2;
    else if (argc > 1 && std::strcmp(argv[1], "aside") == 0)
        replace = Replace::Aside, first = 2;
    else if (argc > 1 && std::strcmp(argv[1], "rename") == 0)
        first = 2;
    int outputs = first;
    while (outputs < argc && std::strcmp(argv[outputs], "--outputs") != 0)
        outputs++;
    if (outputs == argc)
        return 2;
    for (int i = first; i < outputs; i++)
        if (readWhole(argv[i]) < 0)
            return 1;
    size_t largest = 0;
    for (int i = outputs + 2; i < argc; i += 2)
        largest = std::max<size_t>(largest, std::strtoul(argv[i], nullptr, 10));
    if (largest > bufferBytes)
        return 2;
    fillPattern(largest);
    // A temporary name of this process alone.
    const std::string suffix = ".~" + std::to_string(getpid());
    for (int i = outputs + 1; i + 1 < argc; i += 2)
        if (!writeFile(argv[i], std::strtoul(argv[i + 1], nullptr, 10), replace, suffix))
            return 1;
    return 0;
}
