// replay_main.cpp: runs a fuzz target on saved inputs without libFuzzer, so
// that a finding reproduces under a debugger or in a plain sanitizer build.
// Arguments: files, or directories whose files are all replayed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Both functions come from the fuzz target linked with this main.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// A path that is no directory is passed on even if it does not exist, so that main reports it.
// Subdirectories are not entered, and sorting gives a fixed order, which directory_iterator does
// not promise.
std::vector<std::string> inputsOf(const std::string& path) {
    namespace fs = std::filesystem;
    std::vector<std::string> inputs;
    if (!fs::is_directory(path)) {
        inputs.push_back(path);
        return inputs;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(path))
        if (entry.is_regular_file())
            inputs.push_back(entry.path().string());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <input file or directory>...\n", argv[0]);
        return 2;
    }
    // Runs once before the first input, as under libFuzzer, because targets prepare their scratch
    // files here.
    LLVMFuzzerInitialize(&argc, &argv);
    size_t replayed = 0;
    for (int i = 1; i < argc; i++) {
        for (const std::string& input : inputsOf(argv[i])) {
            std::ifstream stream(input, std::ios::binary);
            if (!stream) {
                std::fprintf(stderr, "cannot read %s\n", input.c_str());
                return 2;
            }
            // The extra parentheses keep this from being parsed as a function declaration.
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)),
                                       std::istreambuf_iterator<char>());
            // Printed before the call, so the last name shown is the culprit if the process dies.
            std::fprintf(stderr, "replaying %s (%zu bytes)\n", input.c_str(), bytes.size());
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            replayed++;
        }
    }
    // Reached only when every call has returned.
    std::fprintf(stderr, "replayed %zu inputs without a finding\n", replayed);
    return 0;
}
