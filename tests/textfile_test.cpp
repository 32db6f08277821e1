// textfile_test.cpp: an output file whose writer is left by an exception, and
// the numbers the files build in place.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "gamewriter.h"
#include "harness.h"
#include "textfile.h"

namespace {

namespace fs = std::filesystem;

// A file written in part, then left as an exception unwinds (as a failed
// allocation would leave it), is given up: the earlier file of its name
// stays as it was, and neither the half file nor its temporary is left. The
// same file closed is put in place.
TEST(TextFile, AFileLeftByAnExceptionIsGivenUp) {
    std::string failure;
    const std::string folder = makeScratchFolder("textfile", false, failure);
    ASSERT_FALSE(folder.empty()) << failure;
    const std::string path = folder + "/PSCN1.L00";
    ASSERT_EQ(writeFileBytes(path, std::string("earlier\r\n")), 0);

    // More than one write's worth, so that part of it has reached the file.
    const std::string line(1000, 'x');
    auto writeHalf = [&](TextFile& file) {
        for (int i = 0; i < 200; i++) {
            writeText(file, line.c_str());
            writeText(file, "\n");
        }
    };
    try {
        TextFile file;
        ASSERT_EQ(openTextFile(file, path, {}), 0);
        writeHalf(file);
        throw std::runtime_error("given up");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(readWholeFile(path).value_or(""), "earlier\r\n");
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        entries++;
    EXPECT_EQ(entries, 1u) << "a temporary was left";

    {
        TextFile file;
        ASSERT_EQ(openTextFile(file, path, {}), 0);
        writeText(file, "new\n");
        EXPECT_EQ(closeTextFile(file), 0);
    }
    EXPECT_EQ(readWholeFile(path).value_or(""), "new\r\n");
    removeScratchFolder(folder);
}

// The fixed-column numbers are printf's, at the widths the files use and
// at the ends of their range (a number wider than its width is written whole).
TEST(TextFile, NumbersBuiltInPlaceAreWhatPrintfWrites) {
    const unsigned values[] = {0,     1,      9,         10,         15,         16,
                               99,    100,    255,       256,        4095,       65535,
                               99999, 100000, 999999999, 1000000000, 4294967295u};
    for (unsigned value : values) {
        for (int width : {0, 1, 2, 4, 5, 6, 12}) {
            char expected[32];
            char written[32];
            std::snprintf(expected, sizeof expected, "%*x", width, value);
            EXPECT_EQ(std::string(written, putHexRight(written, value, width)), expected);
            std::snprintf(expected, sizeof expected, "%0*x", width, value);
            EXPECT_EQ(std::string(written, putHexZeroPadded(written, value, width)), expected);
            std::snprintf(expected, sizeof expected, "%*u", width, value);
            EXPECT_EQ(std::string(written, putDecimalRight(written, value, width)), expected);
        }
    }
}

}  // namespace
