// output.cpp: writing an output file whole or not at all. The bytes go to
// a temporary file created beside the final one (openOutput), which is
// renamed over it only when every byte is written, so a failed run never
// leaves half a page, and a link at either name is never written through.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "output.h"

#include "platform.h"

namespace fs = std::filesystem;

namespace {

std::string withCause(const std::string& text, int cause) {
    return cause != 0 ? text + " (" + std::strerror(cause) + ")" : text;
}

std::string refusalText(const std::string& path, OutputRefusal refusal, int cause) {
    switch (refusal) {
    case OutputRefusal::Input: return path + ": is an input of this run and is never replaced";
    case OutputRefusal::Directory: return path + ": is a folder";
    case OutputRefusal::Special: return path + ": is a FIFO or a socket, which is never replaced";
    case OutputRefusal::NotWritable: return withCause(path + ": cannot be written", EACCES);
    default: return withCause(path + ": cannot be written", cause);
    }
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

bool writeWholeFile(const std::string& path, const std::string& bytes,
                    std::span<const FileIdentity> inputs, std::string& error) {
    OutputFile output;
    int cause = 0;
    OutputRefusal refusal = openOutput(output, path, inputs, &cause);
    if (refusal != OutputRefusal::None) {
        error = refusalText(path, refusal, cause);
        return false;
    }
    errno = 0;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), output.handle) == bytes.size();
    written = std::fflush(output.handle) == 0 && written;
    cause = errno;
    int closeCause = 0;
    if (!closeOutput(output, written, &closeCause)) {
        error = withCause(path + ": cannot be written", written ? closeCause : cause);
        return false;
    }
    return true;
}
