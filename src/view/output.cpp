// output.cpp: writing an output file whole or not at all. The bytes go to
// a temporary file beside the final one, which is renamed over it only when
// every byte is on disk, so a failed run never leaves half a page.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "view.h"

namespace fs = std::filesystem;

namespace {

bool writeTemporary(const std::string& temporary, const std::string& bytes) {
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && written;
    return std::fclose(file) == 0 && written;
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

bool writeWholeFile(const std::string& path, const std::string& bytes,
                    const std::vector<std::string>& inputs, std::string& error) {
    for (const std::string& input : inputs) {
        if (sameFile(path, input)) {
            error = path + ": is an input of this run and is never replaced";
            return false;
        }
    }
    std::error_code status;
    if (fs::is_directory(path, status)) {
        error = path + ": is a folder";
        return false;
    }
    std::string temporary = path + ".part";
    errno = 0;
    if (!writeTemporary(temporary, bytes)) {
        int cause = errno;
        std::remove(temporary.c_str());
        error = path + ": cannot be written" +
                (cause != 0 ? std::string(" (") + std::strerror(cause) + ")" : "");
        return false;
    }
    fs::rename(temporary, path, status);
    if (status) {
        std::remove(temporary.c_str());
        error = path + ": cannot be written (" + status.message() + ")";
        return false;
    }
    return true;
}
