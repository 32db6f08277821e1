// temporaryfile.h: the one way the measuring programs (floor, bound,
// viewbound) write an output's new bytes, the least a safe write can do:
// under a temporary name beside the output, created exclusively and never
// through a link, in one write, closed. Each program then puts it in place
// its own way.
#ifndef PLANSCAN_BENCH_TEMPORARYFILE_H
#define PLANSCAN_BENCH_TEMPORARYFILE_H

#include <cstddef>
#include <string>

#include <fcntl.h>
#include <unistd.h>

// Writes byteCount bytes to a new file named temporary; false, with the
// file removed, when a step fails.
inline bool writeTemporaryFile(const std::string& temporary, const void* bytes, size_t byteCount) {
    int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file < 0)
        return false;
    bool written = write(file, bytes, byteCount) == static_cast<ssize_t>(byteCount);
    if (close(file) != 0 || !written) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

#endif
