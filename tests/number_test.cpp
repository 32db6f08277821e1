// Number reading, in process: the one rule by which option values, prompt
// answers and configuration fields turn into numbers (readDecimal), and its
// form for NUL-ended text (readNumber). The runs that use it are tested end
// to end elsewhere, one row per outcome.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "driver.h"
#include "text.h"

namespace {

struct NumberCase {
    std::string text;
    int16_t value;
};

const NumberCase numberCases[] = {
    {"", 0},
    {"4", 4},
    {"10", 10},
    {"0", 0},
    {"-0", 0},
    {"-2", -2},
    {"-1", -1},
    {"+2", 2},
    {"+", 0},
    {"-", 0},
    {"- 2", 0},    // a blank after the sign ends the number
    {"+-2", 0},    // one sign only
    {" \t 6", 6},  // blanks and tabs first
    {"\t 9", 9},
    {"3x", 3},  // digits up to the first other character
    {"-1x", -1},
    {"7 8", 7},
    {"5\r", 5},  // the CR of a CR LF answer
    {"x3", 0},   // text before the digits: no number
    {"*", 0},
    {"*5", 0},
    {"\n3", 0},  // a line feed is no blank
    {"007", 7},
    {"32767", 32767},
    {"32768", 32767},  // saturates instead of wrapping
    {"65538", 32767},  // a wrap round to 2 would be a valid episode
    {"65539", 32767},
    {"99999", 32767},
    {"-32768", -32768},
    {"-32769", -32768},
    {"-99999", -32768},
    {"-65541", -32768},
    {std::string(10000, '7'), 32767},
    {"1" + std::string(9999, '0'), 32767},
};

TEST(NumberReading, TableOfTexts) {
    for (const NumberCase& c : numberCases) {
        SCOPED_TRACE("\"" + c.text.substr(0, 20) + "\"");
        EXPECT_EQ(readNumber(c.text.c_str()), c.value);
        EXPECT_EQ(readDecimal(c.text.data(), c.text.size()), c.value);
    }
}

// readDecimal reads no further than its length: the fixed-width fields of a
// configuration line, which may hold any byte.
TEST(NumberReading, WithinTheFieldLength) {
    struct Case {
        std::string text;
        size_t length;
        int16_t value;
    };
    const Case cases[] = {
        {"12345", 3, 123},
        {"12345", 0, 0},
        {"  5", 2, 0},  // only blanks within the field
        {" 5 ", 2, 5},
        {"-5", 1, 0},  // the sign alone
        {std::string("1\0"
                     "2",
                     3),
         3, 1},  // a NUL ends the digits
        {std::string("\0"
                     "12",
                     3),
         3, 0},
        {"99999", 4, 9999},
        {"+9999999", 8, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\" in " + std::to_string(c.length));
        EXPECT_EQ(readDecimal(c.text.data(), c.length), c.value);
    }
}

}  // namespace
