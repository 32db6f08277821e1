// config_memory_test.cpp: the memory a configuration load takes does not
// grow with the file's stray lines. This executable counts the bytes held
// through operator new, so it holds this test alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "config.h"
#include "gamewriter.h"
#include "harness.h"

namespace {

// Bytes held through operator new while counting is on, and the most held.
bool counting = false;
long long heldBytes = 0;
long long mostHeldBytes = 0;

// Each block keeps its size in front of it, so that a delete knows it.
constexpr size_t sizeRoom = alignof(std::max_align_t);

void* allocate(size_t size) {
    void* block = std::malloc(size + sizeRoom);
    if (!block)
        throw std::bad_alloc();
    *static_cast<size_t*>(block) = size;
    if (counting) {
        heldBytes += static_cast<long long>(size);
        if (heldBytes > mostHeldBytes)
            mostHeldBytes = heldBytes;
    }
    return static_cast<char*>(block) + sizeRoom;
}

void release(void* pointer) {
    if (!pointer)
        return;
    void* block = static_cast<char*>(pointer) - sizeRoom;
    if (counting)
        heldBytes -= static_cast<long long>(*static_cast<size_t*>(block));
    std::free(block);
}

}  // namespace

void* operator new(size_t size) {
    return allocate(size);
}
void* operator new[](size_t size) {
    return allocate(size);
}
void operator delete(void* pointer) noexcept {
    release(pointer);
}
void operator delete[](void* pointer) noexcept {
    release(pointer);
}
void operator delete(void* pointer, size_t) noexcept {
    release(pointer);
}
void operator delete[](void* pointer, size_t) noexcept {
    release(pointer);
}

namespace {

// A million lines before the first section, each a warning, then a section:
// each warning reaches the sink in order, and the load holds no more memory
// than for a file of one stray line (its reading window), nothing per line.
TEST(ConfigurationMemory, StrayLinesAreHandedOnNotKept) {
    std::string failure;
    const std::string folder = makeScratchFolder("config-memory", false, failure);
    ASSERT_FALSE(folder.empty()) << failure;
    const std::string path = folder + "/PLANSCAN.CFG";
    constexpr int strayLines = 1000000;
    std::string text;
    text.reserve(size_t{strayLines} * 2 + 64);
    for (int line = 0; line < strayLines; line++)
        text += "x\n";
    text += "[MAP GROUPS]\n001 # ## 1 Y Wall\n";
    ASSERT_EQ(writeFileBytes(path, text), 0);
    text.clear();
    text.shrink_to_fit();

    struct Tally {
        int count = 0;
        bool inOrder = true;
    } tally;
    const ConfigWarnings countWarnings = {[](void* context, int lineNumber) {
                                              Tally& seen = *static_cast<Tally*>(context);
                                              seen.inOrder =
                                                  seen.inOrder && lineNumber == ++seen.count;
                                          },
                                          &tally};
    auto tables = std::make_unique<SymbolTables>();
    heldBytes = mostHeldBytes = 0;
    counting = true;
    Failure result = loadConfiguration(path, *tables, countWarnings);
    counting = false;
    removeScratchFolder(folder);

    EXPECT_FALSE(result.failed());
    EXPECT_EQ(tally.count, strayLines);
    EXPECT_TRUE(tally.inOrder);
    EXPECT_EQ(tables->mapGroups[1].description, "Wall");
    // The reading window is 64 KiB and a little; a line number kept per
    // warning would be 4 MB.
    EXPECT_LT(mostHeldBytes, 256 * 1024) << "bytes held at most during the load";
}

}  // namespace
