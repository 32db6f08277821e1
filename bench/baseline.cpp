// baseline.cpp: the floor that a whole run is measured against. A process
// that only creates the files a run writes, with the same names and sizes,
// each in one write, and does nothing else.
//
//   planscan_baseline NAME SIZE [NAME SIZE ...]
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Text of the kind the listings hold: blanks, a few digits, CR LF.
constexpr size_t patternBytes = 1 << 20;
char pattern[patternBytes];

void fillPattern(size_t byteCount) {
    for (size_t i = 0; i < byteCount; i++)
        pattern[i] = i % 80 == 78 ? '\r' : i % 80 == 79 ? '\n' : (i % 7 == 0 ? '1' : ' ');
}

}  // namespace

int main(int argc, char** argv) {
    size_t largest = 0;
    for (int i = 2; i < argc; i += 2)
        largest = std::max<size_t>(largest, std::strtoul(argv[i], nullptr, 10));
    if (largest > patternBytes)
        return 2;
    fillPattern(largest);
    for (int i = 1; i + 1 < argc; i += 2) {
        size_t byteCount = std::strtoul(argv[i + 1], nullptr, 10);
        int file = open(argv[i], O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (file < 0)
            return 1;
        if (write(file, pattern, byteCount) != static_cast<ssize_t>(byteCount))
            return 1;
        if (close(file) != 0)
            return 1;
    }
    return 0;
}
