// config_test.cpp: the configuration loader. Each case writes a file into a
// fresh scratch directory, loads it under the name "PLANSCAN.CFG" and checks
// the tables, the console and how the run ended. Most cases are rows of a
// table: one line under a section header, or one whole file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "config.h"
#include "gamewriter.h"
#include "harness.h"

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// Feeds hand-written bytes to the configuration loader and checks the tables, the exact console
// text and the end status that result. The fixture's load writes the bytes to a file in a scratch
// directory, loads it into the one shared symbolTables and turns warnings and failure into an
// outcome. The next load overwrites symbolTables, so a test that compares two loads must copy it
// in between. Case lists drive the larger tests, and the whole-file cases serve a second time to
// compare loading from memory with loading from a file. The search for a configuration file is
// tested apart, without these tables.
SymbolTables symbolTables;  // what the last load left

// These texts are compared whole, so a change of wording in the loader must be made here too. In
// the cases below this first message is a warning, after which the load goes on; the other five
// end it with status 1.
const char* const unknownLine = "Unknown line encountered.";
const char* const invalidHeader = "Invalid section header.";
const char* const unknownHeader = "Unknown section header encountered.";
const char* const notEnough = "Not enough characters on line.";
const char* const groupRange = "Group number out of range.";
const char* const valueRange = "Value out of range.";

// Serves as the name of the file written, the name expected in messages and the name of the
// shipped files read from the config folder.
const std::string configName = "PLANSCAN.CFG";

// The console text of a message about a line of PLANSCAN.CFG.
std::string at(int lineNumber, const char* message) {
    // Ends with a line feed, so the expected text for several messages is just their sum, as in
    // at(3, unknownLine) + at(4, unknownLine).
    return "File " + configName + ", Line " + std::to_string(lineNumber) + ": " + message + "\n";
}

// The first 13 columns of a group line for group g that every field check
// below can read: symbol 'A', pair "BC", type 1, legend 'Y'.
std::string groupPrefix(const char* group) {
    // The group must be given as exactly three characters, or every later field moves to another
    // column. Ten characters follow it, which is why a tail of 240 makes a line of 253.
    return std::string(group) + " A BC 1 Y ";
}

bool isDefault(const GroupRecord& record) {
    return record.symbol == '?' && record.symbolPair[0] == '?' && record.symbolPair[1] == '?' &&
           record.type == 0 && record.legend == 'N' && record.description.empty();
}

// Uses EXPECT, not ASSERT, so one run reports every entry that differs. The default for a value is
// group 0, so a 0 here cannot tell an unnamed value from one that a line put in group 0.
void expectAllDefault(const SymbolTables& tables) {
    for (int group = 0; group < groupCount; group++) {
        EXPECT_TRUE(isDefault(tables.mapGroups[group])) << "map group " << group;
        EXPECT_TRUE(isDefault(tables.objectGroups[group])) << "object group " << group;
    }
    for (int value = 0; value < valueCount; value++) {
        EXPECT_EQ(tables.mapValueGroups[value], 0) << "map value " << value;
        EXPECT_EQ(tables.objectValueGroups[value], 0) << "object value " << value;
    }
}

// Compares field by field so that a failure names the field as well as the table and group. A
// field added to the record needs a line here, or differences in it pass unnoticed.
void expectSameRecord(const GroupRecord& actual, const GroupRecord& expected, const char* what,
                      int group) {
    EXPECT_EQ(actual.symbol, expected.symbol) << what << " " << group;
    // The pair is taken one character at a time, so a NUL in it counts like any other character.
    EXPECT_EQ(actual.symbolPair[0], expected.symbolPair[0]) << what << " " << group;
    EXPECT_EQ(actual.symbolPair[1], expected.symbolPair[1]) << what << " " << group;
    EXPECT_EQ(actual.type, expected.type) << what << " " << group;
    EXPECT_EQ(actual.legend, expected.legend) << what << " " << group;
    EXPECT_EQ(actual.description, expected.description) << what << " " << group;
}

// Covers both group tables and both value tables over their whole length, so a stray write to an
// entry no line names shows up as well.
void expectSameTables(const SymbolTables& actual, const SymbolTables& expected) {
    for (int group = 0; group < groupCount; group++) {
        expectSameRecord(actual.mapGroups[group], expected.mapGroups[group], "map group", group);
        expectSameRecord(actual.objectGroups[group], expected.objectGroups[group], "object group",
                         group);
    }
    for (int value = 0; value < valueCount; value++) {
        EXPECT_EQ(actual.mapValueGroups[value], expected.mapValueGroups[value]) << value;
        EXPECT_EQ(actual.objectValueGroups[value], expected.objectValueGroups[value]) << value;
    }
}

// Every test runs in a scratch directory of its own, so that file names in
// messages are short and fixed and no test sees another's files.
class ConfigTest : public testing::Test {
protected:
    void SetUp() override {
        // Noted before anything can fail, because googletest calls TearDown even after a fatal
        // failure in SetUp, and TearDown goes back to this directory.
        previousDirectory = fs::current_path();
        std::string error;
        scratch = makeScratchFolder("config", false, error);
        ASSERT_NE(scratch, "") << error;
        // From here on relative names such as PLANSCAN.CFG mean files in the scratch directory,
        // which keeps the expected messages free of a changing path.
        fs::current_path(scratch);
    }

    void TearDown() override {
        // The process must leave the scratch directory before it is removed: some systems refuse
        // to delete a current directory, and elsewhere the next SetUp would ask for a current
        // directory that is gone.
        fs::current_path(previousDirectory);
        removeScratchFolder(scratch);
    }

    // Returns void because ASSERT_EQ can only be used in a function that does.
    static void writeFile(const std::string& name, const std::string& bytes) {
        ASSERT_EQ(writeFileBytes(name, bytes), 0) << name;
    }

    // The load as planscan's console shows it.
    static CallOutcome loadFile(const std::string& name) {
        // Receives the numbers of the lines warned about during the load, so it has to outlive the
        // call to loadConfiguration. configurationOutcome then makes the console text from these
        // numbers and the failure.
        std::vector<int> warningLines;
        Failure failure = loadConfiguration(name, symbolTables, warningsInto(warningLines));
        return configurationOutcome(name, warningLines, failure);
    }

    // Reuses one file name for each call, so a test can load row after row; each call replaces the
    // file and the contents of symbolTables.
    static CallOutcome load(const std::string& bytes) {
        writeFile(configName, bytes);
        return loadFile(configName);
    }

    fs::path previousDirectory;
    std::string scratch;
};

// ---------------------------------------------------------------- group lines

struct GroupCase {
    const char* name;
    std::string line;  // with its line end
    int group;
    char symbol;
    // A std::string rather than a C string, so that a row can expect a NUL as the second
    // character, as the "NUL is a character" row does.
    std::string symbolPair;
    int16_t type;
    // The flag as stored, not as written: 'Y' for a 'Y' or 'y' in the line, 'N' for the 'n' row
    // and for a line that ends before the flag.
    char legend;
    std::string description;
};

// The rows fix the columns, counted from 0 after leading spaces are dropped: group in 0 to 2,
// symbol in 4, pair in 6 and 7, type in 9, legend in 11, description from 13. The group field
// gives its leading decimal number, so "14x" is 14, "+15" is 15 and "abc" is 0. A leading tab is
// not dropped but fills column 0, so "\t21" is group 21. A type that is no digit counts as 0.
std::vector<GroupCase> groupCases() {
    // With the 13 characters of groupPrefix this gives 253, the most one piece of a line can hold;
    // the record keeps just the first 35 of the 240.
    const std::string longTail(240, 'd');
    // Only a CR directly before the line feed belongs to the line end: "x\r\r\n" keeps "x\r". The
    // long description row puts 15 letters and 20 spaces before its XXXXX, so the cut at 35 falls
    // right after the spaces and shows that they are not trimmed.
    return {
        {"exactly 11 characters", "001 A BC 5 \n", 1, 'A', "BC", 5, 'N', ""},
        {"12 characters", "002 A BC 5 Y\n", 2, 'A', "BC", 5, 'Y', ""},
        {"13 characters", "003 A BC 5 Y \n", 3, 'A', "BC", 5, 'Y', ""},
        {"14 characters", "004 A BC 5 Y x\n", 4, 'A', "BC", 5, 'Y', "x"},
        {"lower-case legend flag", "005 A BC 5 y Door\n", 5, 'A', "BC", 5, 'Y', "Door"},
        {"other legend flag", "006 A BC 5 n Door\n", 6, 'A', "BC", 5, 'N', "Door"},
        {"separators not examined", "007#A#BC#5#Y#Door\n", 7, 'A', "BC", 5, 'Y', "Door"},
        {"type not a digit", "008 A BC x Y\n", 8, 'A', "BC", 0, 'Y', ""},
        {"type 9", "009 A BC 9 Y\n", 9, 'A', "BC", 9, 'Y', ""},
        {"spaces as symbols", "010      3 Y Floor\n", 10, ' ', "  ", 3, 'Y', "Floor"},
        {"high characters as symbols", "011 \xB2 \xDB\xDB 1 Y Block\n", 11, '\xB2', "\xDB\xDB", 1,
         'Y', "Block"},
        {"group field '012'", "012 A BC 1 Y\n", 12, 'A', "BC", 1, 'Y', ""},
        {"group field '13 '", "13  A BC 1 Y\n", 13, 'A', "BC", 1, 'Y', ""},
        {"group field '14x'", "14x A BC 1 Y\n", 14, 'A', "BC", 1, 'Y', ""},
        {"group field '+15'", "+15 A BC 1 Y\n", 15, 'A', "BC", 1, 'Y', ""},
        {"group field 'abc' is group 0", "abc A BC 1 Y Zero\n", 0, 'A', "BC", 1, 'Y', "Zero"},
        {"group 255", "255 A BC 1 Y Last\n", 255, 'A', "BC", 1, 'Y', "Last"},
        {"indented line", "    020 B CD 2 y Indented\n", 20, 'B', "CD", 2, 'Y', "Indented"},
        {"tab in column 0", "\t21 A BC 1 Y Tab\n", 21, 'A', "BC", 1, 'Y', "Tab"},
        {"40-character description keeps 35, trailing spaces too",
         groupPrefix("022") + "Gray stone wall" + std::string(20, ' ') + "XXXXX\n", 22, 'A', "BC",
         1, 'Y', "Gray stone wall" + std::string(20, ' ')},
        {"description of spaces", groupPrefix("023") + "   \n", 23, 'A', "BC", 1, 'Y', "   "},
        {"description of exactly 35", groupPrefix("024") + std::string(35, 'e') + "\n", 24, 'A',
         "BC", 1, 'Y', std::string(35, 'e')},
        {"CR LF line end", groupPrefix("025") + "CrLf\r\n", 25, 'A', "BC", 1, 'Y', "CrLf"},
        {"13 characters before CR LF", "026 A BC 1 Y \r\n", 26, 'A', "BC", 1, 'Y', ""},
        {"lone CR is a character", "027 \r BC 1 Y a\rb\n", 27, '\r', "BC", 1, 'Y', "a\rb"},
        {"CR before CR LF is a character", groupPrefix("028") + "x\r\r\n", 28, 'A', "BC", 1, 'Y',
         "x\r"},
        {"NUL is a character", "029 \0 B\0 1 Y a\0b\n"s, 29, '\0', "B\0"s, 1, 'Y', "a\0b"s},
        {"253-character line", groupPrefix("030") + longTail + "\n", 30, 'A', "BC", 1, 'Y',
         longTail.substr(0, 35)},
    };
}

// Each line is loaded alone under both group headers: it must fill exactly
// its own record of that table and nothing else.
TEST_F(ConfigTest, GroupLineFillsItsRecord) {
    for (const GroupCase& row : groupCases()) {
        SCOPED_TRACE(row.name);
        // Fatal, because the checks below index both characters of the expected pair.
        ASSERT_EQ(row.symbolPair.size(), 2u);
        // The same line has to mean the same under both headers, with only the table it fills
        // changing.
        for (bool objects : {false, true}) {
            SCOPED_TRACE(objects ? "[OBJECT GROUPS]" : "[MAP GROUPS]");
            CallOutcome outcome =
                load((objects ? "[OBJECT GROUPS]\n" : "[MAP GROUPS]\n") + row.line);
            // An empty console and no end status together mean that the load gave no warning and
            // did not fail.
            EXPECT_EQ(outcome.console, "");
            EXPECT_FALSE(outcome.endStatus.has_value());

            // Picks the table the header names; the other group table must stay at its defaults,
            // which shows that map and object groups are kept apart.
            const GroupRecord* filled =
                objects ? symbolTables.objectGroups : symbolTables.mapGroups;
            const GroupRecord* other = objects ? symbolTables.mapGroups : symbolTables.objectGroups;
            const GroupRecord& record = filled[row.group];
            EXPECT_EQ(record.symbol, row.symbol);
            EXPECT_EQ(record.symbolPair[0], row.symbolPair[0]);
            EXPECT_EQ(record.symbolPair[1], row.symbolPair[1]);
            EXPECT_EQ(record.type, row.type);
            EXPECT_EQ(record.legend, row.legend);
            EXPECT_EQ(record.description, row.description);
            // Looks at every record, so a line that fills its own group and also spills into a
            // neighbour fails here.
            for (int group = 0; group < groupCount; group++) {
                if (group != row.group) {
                    EXPECT_TRUE(isDefault(filled[group])) << "group " << group;
                }
                EXPECT_TRUE(isDefault(other[group])) << "other table, group " << group;
            }
            // Group lines must leave the value tables alone: defining group 5 does not by itself
            // put any value in it.
            for (int value = 0; value < valueCount; value++) {
                EXPECT_EQ(symbolTables.mapValueGroups[value], 0);
                EXPECT_EQ(symbolTables.objectValueGroups[value], 0);
            }
        }
    }
}

// A later line for a group replaces the whole record: nothing of the earlier
// line, legend flag and description included, shows through.
TEST_F(ConfigTest, LaterGroupLineReplacesTheWholeRecord) {
    struct Case {
        const char* name;
        std::string lines;
        // What group 5 must hold after both lines; each case in this test writes to that group.
        GroupRecord expected;
    };
    // The second line of a pair is often the shorter one, so a field it lacks would show the first
    // line's content if the record were not reset. "005 Z YX 0 " has 11 characters and ends before
    // the legend column: the legend must go back to 'N' and the description to empty, though the
    // first line set 'Y' and a text. The last case puts a value section in between, so the
    // replacement must also work when the group section is entered anew.
    const std::vector<Case> cases = {
        {"shorter line clears legend and description",
         "005 A BC 3 Y first description\n005 Z YX 0 N\n",
         {'Z', {'Y', 'X'}, 0, 'N', ""}},
        {"11-character line",
         "005 A BC 3 Y first description\n005 Z YX 0 \n",
         {'Z', {'Y', 'X'}, 0, 'N', ""}},
        {"shorter description leaves nothing of the longer",
         "005 A BC 3 Y a much longer first description\n005 A BC 3 Y short\n",
         {'A', {'B', 'C'}, 3, 'Y', "short"}},
        {"legend N then Y",
         "005 A BC 3 N first\n005 A BC 3 Y second\n",
         {'A', {'B', 'C'}, 3, 'Y', "second"}},
        {"replaced in a repeated section",
         "005 A BC 3 Y first\n[MAP VALUES]\n005 005\n[MAP GROUPS]\n005 Q QQ 1 N\n",
         {'Q', {'Q', 'Q'}, 1, 'N', ""}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CallOutcome outcome = load("[MAP GROUPS]\n" + row.lines);
        EXPECT_EQ(outcome.console, "");
        EXPECT_FALSE(outcome.endStatus.has_value());
        // The whole record is compared, since a leftover could sit in any field.
        expectSameRecord(symbolTables.mapGroups[5], row.expected, "map group", 5);
    }
}

// ---------------------------------------------------------------- value lines

struct ValueCase {
    const char* name;
    std::string line;  // with its line end
    // The table index the line must set, from 0 to 0x1FF, which three hex digits can write.
    int value;
    // The group expected in the entry. It need not be defined by any group line; in these rows
    // none is.
    uint16_t group;
};

// The value is three hex digits in columns 0 to 2, column 3 is not examined, and the group is a
// decimal number in columns 4 to 6. Each hex position counts by itself and a character that is no
// digit counts 0 in its place: "1F " is 1F0, "1 F" is 10F and "0g1" is 001. The group stops after
// three characters, so "012 1234" gives group 123. A line needs 6 characters; "021 7\r\r\n" has
// them because its first CR counts, while "022 7\r\n" among the whole files has 5 and fails.
std::vector<ValueCase> valueCases() {
    return {
        {"value '1ff'", "1ff 012\n", 0x1FF, 12},
        {"value '1FF', exactly 6 characters", "1FF 12\n", 0x1FF, 12},
        {"value '01f'", "01f 3 \n", 0x01F, 3},
        {"value '1F ' (space last)", "1F  16\n", 0x1F0, 16},
        {"value '1 F'", "1 F 17\n", 0x10F, 17},
        {"non-hex character counts 0", "0g1 18\n", 0x001, 18},
        {"value 'zzz'", "zzz 19\n", 0x000, 19},
        {"value '000'", "000 020\n", 0x000, 20},
        {"exactly 6 characters", "010 25\n", 0x010, 25},
        {"text after column 6", "011 026 Door, yellow\n", 0x011, 26},
        {"four digits", "012 1234\n", 0x012, 123},
        {"group field '12x'", "013 12x\n", 0x013, 12},
        {"group field ' 12'", "014  12\n", 0x014, 12},
        {"group field '012'", "015 012\n", 0x015, 12},
        {"group field 'abc'", "016 abc\n", 0x016, 0},
        {"group field '+12'", "017 +12\n", 0x017, 12},
        {"tab in group field", "018 \t12\n", 0x018, 12},
        {"group 255", "019 255\n", 0x019, 255},
        {"indented line", "   01A 27\n", 0x01A, 27},
        {"tab in column 0", "\t1B 028\n", 0x01B, 28},
        {"NUL as separator",
         "01C\0"
         "029\n"s,
         0x01C, 29},
        {"NUL in the group field", "01D 3\0\n"s, 0x01D, 3},
        {"lone CR as separator", "01E\r030\n", 0x01E, 30},
        {"CR LF line end", "01F 031\r\n", 0x01F, 31},
        {"6 characters before CR LF", "020 32\r\n", 0x020, 32},
        {"CR before CR LF is a character", "021 7\r\r\n", 0x021, 7},
    };
}

// Each line is loaded alone under both value headers, after a line that
// gives the same value group 200: the row's line must win and touch nothing
// else.
TEST_F(ConfigTest, ValueLineSetsItsEntry) {
    for (const ValueCase& row : valueCases()) {
        SCOPED_TRACE(row.name);
        char earlier[16];
        // Gives the entry a group that no row expects. Without it the row that expects group 0
        // would pass even if its line were ignored, since 0 is also the default. The text takes 8
        // characters and a terminator, well within the buffer.
        std::snprintf(earlier, sizeof earlier, "%03X 200\n", static_cast<unsigned>(row.value));
        for (bool objects : {false, true}) {
            SCOPED_TRACE(objects ? "[OBJECT VALUES]" : "[MAP VALUES]");
            // The order matters: the row's line comes second and must overwrite the 200.
            CallOutcome outcome = load((objects ? "[OBJECT VALUES]\n" : "[MAP VALUES]\n") +
                                       std::string(earlier) + row.line);
            EXPECT_EQ(outcome.console, "");
            EXPECT_FALSE(outcome.endStatus.has_value());

            // As with the groups, the header decides which table changes, and the other one is
            // checked to be still all zero.
            const uint16_t* filled =
                objects ? symbolTables.objectValueGroups : symbolTables.mapValueGroups;
            const uint16_t* other =
                objects ? symbolTables.mapValueGroups : symbolTables.objectValueGroups;
            EXPECT_EQ(filled[row.value], row.group);
            // Leaves out the one entry just checked; a value misread into another index would
            // leave a nonzero group there.
            for (int value = 0; value < valueCount; value++) {
                if (value != row.value) {
                    EXPECT_EQ(filled[value], 0) << "value " << value;
                }
                EXPECT_EQ(other[value], 0) << "other table, value " << value;
            }
            // A value line that names a group must not create it: the group stays undefined until
            // a group line fills it.
            for (int group = 0; group < groupCount; group++) {
                EXPECT_TRUE(isDefault(symbolTables.mapGroups[group]));
                EXPECT_TRUE(isDefault(symbolTables.objectGroups[group]));
            }
        }
    }
}

// ---------------------------------------------------------------- whole files

struct FileCase {
    const char* name;
    // A std::string, so that bytes may include NUL and Ctrl-Z; rows with a NUL use the s suffix,
    // without which the text would end at the NUL.
    std::string bytes;
    // The complete text, in order: warnings first, then the fatal message if there is one. Empty
    // when nothing is printed.
    std::string console;
    // No value when the load runs to its end, warnings or not; 1 when an error stops it.
    std::optional<int> status;
};

// These rows are used by two tests, so a row added here is checked both from a file and from
// memory. Messages carry line numbers, and many rows use this: an unknown header "[X]" placed at
// the end fails with its own number and so reveals how many lines the loader counted before it.
std::vector<FileCase> fileCases() {
    const std::string group253 = groupPrefix("001") + std::string(240, 'd');
    const std::string group252 = groupPrefix("001") + std::string(239, 'd');
    // More lines than a signed 16-bit number can count: 40001 would wrap to -25535. The row with
    // 70000 blank lines does the same for an unsigned one, where 70001 would wrap to 4465.
    const std::string blankLines40000(40000, '\n');
    std::string comments40000;
    for (int line = 0; line < 40000; line++)
        comments40000 += "* comment\n";
    return {
        // Warnings before the first header.
        {"data line before the first header", "junk\n[MAP GROUPS]\n", at(1, unknownLine), {}},
        {"warnings count blank and comment lines",
         "* c\n\njunk\n   more junk\n   * c\n",
         at(3, unknownLine) + at(4, unknownLine),
         {}},
        {"tab line before the first header", "* c\n\t\n", at(2, unknownLine), {}},
        {"NUL line before the first header", "\0\n"s, at(1, unknownLine), {}},
        {"warning, then a fatal error", "junk\n[MAP GROUPS]\nx\n",
         at(1, unknownLine) + at(3, notEnough), 1},

        // Section headers.
        {"four headers", "[MAP GROUPS]\n[MAP VALUES]\n[OBJECT GROUPS]\n[OBJECT VALUES]\n", "", {}},
        {"header with trailing text", "[MAP GROUPS] walls and floors\n", "", {}},
        {"header with a second ']'", "[MAP GROUPS]]\n", "", {}},
        {"header with a second header after it", "[MAP GROUPS] [X]\n", "", {}},
        {"indented header", "   [OBJECT VALUES]\n   001 002\n", "", {}},
        {"header after a lone CR", "[MAP GROUPS]\r[X]\n", "", {}},
        {"header with NUL after ']'", "[MAP GROUPS]\0\n"s, "", {}},
        {"lower case", "[map groups]\n", at(1, unknownHeader), 1},
        {"mixed case", "[Map Groups]\n", at(1, unknownHeader), 1},
        {"two spaces", "[MAP  GROUPS]\n", at(1, unknownHeader), 1},
        {"space after '['", "[ MAP GROUPS]\n", at(1, unknownHeader), 1},
        {"space before ']'", "[OBJECT VALUES ]\n", at(1, unknownHeader), 1},
        {"empty brackets", "[]\n", at(1, unknownHeader), 1},
        {"unknown header first, known after", "[X] [MAP GROUPS]\n", at(1, unknownHeader), 1},
        {"NUL before ']'", "[MAP GROUPS\0]\n"s, at(1, unknownHeader), 1},
        {"missing ']'", "[MAP GROUPS\n", at(1, invalidHeader), 1},
        {"lone '['", "[\n", at(1, invalidHeader), 1},
        {"']' on the next line", "[MAP GROUPS\n]\n", at(1, invalidHeader), 1},
        {"tab before a header makes a data line", "\t[MAP GROUPS]\n", at(1, unknownLine), {}},
        {"NUL before a header makes a data line", "\0[X]\n"s, at(1, unknownLine), {}},

        // Line numbers and the header handed back by a section.
        {"error counts blank and comment lines", "* c\n\n[MAP GROUPS]\n   \n* c\n001 A\n",
         at(6, notEnough), 1},
        {"header after a section keeps its number", "[MAP GROUPS]\n001 A BC 1 Y\n\n* c\n[BAD]\n",
         at(5, unknownHeader), 1},
        {"invalid header after a value section", "[MAP VALUES]\n001 01\n[MAP GROUPS\n",
         at(3, invalidHeader), 1},
        {"four hand-backs in a row",
         "[MAP GROUPS]\n[MAP VALUES]\n[OBJECT GROUPS]\n[OBJECT VALUES]\n[X]\n",
         at(5, unknownHeader), 1},
        {"indented header handed back", "[MAP VALUES]\n001 01\n    [X]\n", at(3, unknownHeader), 1},
        {"error after 40000 blank lines", blankLines40000 + "[X]\n", at(40001, unknownHeader), 1},
        {"hand-back after 40000 comment lines", "[MAP VALUES]\n" + comments40000 + "[X]\n",
         at(40002, unknownHeader), 1},
        {"warning after 70000 blank lines",
         std::string(70000, '\n') + "junk\n",
         at(70001, unknownLine),
         {}},

        // Group line faults.
        {"group line of 10 characters", "[MAP GROUPS]\n001 A BC 1\n", at(2, notEnough), 1},
        {"group line of a lone tab", "[OBJECT GROUPS]\n\t\n", at(2, notEnough), 1},
        {"group line of a NUL", "[MAP GROUPS]\n\0\n"s, at(2, notEnough), 1},
        {"indented short group line", "[MAP GROUPS]\n   001 A BC\n", at(2, notEnough), 1},
        {"group line short before CR LF", "[MAP GROUPS]\r\n001 A BC 1\r\n", at(2, notEnough), 1},
        {"group 256", "[MAP GROUPS]\n256 A BC 1 Y\n", at(2, groupRange), 1},
        {"group -01", "[OBJECT GROUPS]\n-01 A BC 1 Y\n", at(2, groupRange), 1},
        {"group 999 on a short line is too short first", "[MAP GROUPS]\n999 A\n", at(2, notEnough),
         1},
        {"comment and blank lines in a section", "[MAP GROUPS]\n*\n  \n  * x\n", "", {}},

        // Value line faults.
        {"value line of 5 characters", "[MAP VALUES]\n01F 5\n", at(2, notEnough), 1},
        {"value line short before CR LF", "[MAP VALUES]\n022 7\r\n", at(2, notEnough), 1},
        {"indented short value line", "[OBJECT VALUES]\n   01F 5\n", at(2, notEnough), 1},
        {"value '200'", "[MAP VALUES]\n200 01\n", at(2, valueRange), 1},
        {"value 'abc'", "[OBJECT VALUES]\nabc 01\n", at(2, valueRange), 1},
        {"value 'FFF'", "[MAP VALUES]\nFFF 01\n", at(2, valueRange), 1},
        {"value checked before group", "[MAP VALUES]\n200 999\n", at(2, valueRange), 1},
        {"group 256 on a value line", "[MAP VALUES]\n1ff 256\n", at(2, groupRange), 1},
        {"group -01 on a value line", "[OBJECT VALUES]\n1ff -01\n", at(2, groupRange), 1},
        {"group -1 on a 6-character line", "[MAP VALUES]\n000 -1\n", at(2, groupRange), 1},
        {"first fatal error ends the run", "[MAP VALUES]\n200 01\n300 01\n[X]\n", at(2, valueRange),
         1},

        // Final lines without a line feed.
        {"final data line dropped", "[MAP GROUPS]\n001", "", {}},
        {"same line with a line feed", "[MAP GROUPS]\n001\n", at(2, notEnough), 1},
        {"final line ending in a lone CR dropped", "[MAP GROUPS]\r\n001\r", "", {}},
        {"final header dropped", "[MAP GROUPS", "", {}},
        {"final line before the first header dropped", "junk", "", {}},
        {"final piece cut at 253 kept", "[MAP GROUPS]\n999" + std::string(250, 'x'),
         at(2, groupRange), 1},
        {"final piece of 252 dropped", "[MAP GROUPS]\n999" + std::string(249, 'x'), "", {}},
        {"final header cut at 253 kept", "[X]" + std::string(250, ' '), at(1, unknownHeader), 1},
        {"final header cut at 253 handed back", "[MAP GROUPS]\n[X]" + std::string(250, ' '),
         at(2, unknownHeader), 1},

        // The 253-character limit.
        {"252 characters are one line", "[MAP GROUPS]\n" + group252 + "\n[X]\n",
         at(3, unknownHeader), 1},
        {"252 characters and CR LF are one line", "[MAP GROUPS]\n" + group252 + "\r\n[X]\n",
         at(3, unknownHeader), 1},
        {"253 characters give an extra empty piece", "[MAP GROUPS]\n" + group253 + "\n[X]\n",
         at(4, unknownHeader), 1},
        {"253 characters and CR LF give an extra empty piece",
         "[MAP GROUPS]\n" + group253 + "\r\n[X]\n", at(4, unknownHeader), 1},
        {"second piece parsed as a line", "[MAP GROUPS]\n" + group253 + "x\n", at(3, notEnough), 1},
        {"second piece as a header, handed back", "[MAP GROUPS]\n" + group253 + "[X]\n",
         at(3, unknownHeader), 1},
        {"300 characters before the first header",
         std::string(300, 'x') + "\n",
         at(1, unknownLine) + at(2, unknownLine),
         {}},
        {"506 characters make three pieces", std::string(506, 'x') + "\n[X]\n",
         at(1, unknownLine) + at(2, unknownLine) + at(4, unknownHeader), 1},

        // Ctrl-Z ends the file; NUL does not.
        {"nothing after Ctrl-Z",
         "junk\n\x1a"
         "junk\n[X]\n",
         at(1, unknownLine),
         {}},
        {"unterminated line before Ctrl-Z dropped", "[MAP GROUPS]\n001\x1a\n", "", {}},
        {"header before Ctrl-Z dropped", "[X]\x1a\n", "", {}},
        {"Ctrl-Z first", "\x1a[X]\n", "", {}},
        {"NUL does not end the file", "[MAP GROUPS]\n\0\n001\n"s, at(2, notEnough), 1},

        // Files with nothing to load.
        {"empty file", "", "", {}},
        {"only comments and blank lines", "* one\n\n   \n   * two\n*\n", "", {}},
    };
}

// Looks only at messages and status; the tables these files leave are compared in
// BytesInMemoryReadAsTheFileDoes.
TEST_F(ConfigTest, WholeFileConsoleAndStatus) {
    for (const FileCase& row : fileCases()) {
        SCOPED_TRACE(row.name);
        CallOutcome outcome = load(row.bytes);
        EXPECT_EQ(outcome.console, row.console);
        EXPECT_EQ(outcome.endStatus, row.status);
    }
}

// A configuration in memory reads as the same bytes in a file: the same
// tables, warnings and failures, for every case above and for the
// configurations that ship (which planscan-view builds in).
TEST_F(ConfigTest, BytesInMemoryReadAsTheFileDoes) {
    // Holds the tables of the file load, because the load from memory that follows writes into the
    // same symbolTables.
    auto fromFile = std::make_unique<SymbolTables>();
    std::vector<std::pair<std::string, std::string>> texts;
    for (const FileCase& row : fileCases())
        texts.emplace_back(row.name, row.bytes);
    // Goes from this source file up past its folder to the one that holds config. The path has to
    // be absolute, since SetUp has already moved the process into the scratch directory, and the
    // source tree has to be present when the test runs.
    const fs::path shipped = fs::path(__FILE__).parent_path().parent_path() / "config";
    // The empty name adds no folder, so the first file is the PLANSCAN.CFG directly in config; the
    // others come from subfolders.
    for (const char* game : {"", "ps", "wolf3d", "sod"}) {
        std::optional<std::string> text = readWholeFile((shipped / game / configName).string());
        // Fatal, because the text is dereferenced on the next line and a missing shipped file
        // would otherwise go untested.
        ASSERT_TRUE(text.has_value()) << game;
        texts.emplace_back(std::string("shipped ") + game, *text);
    }
    for (const auto& [name, bytes] : texts) {
        SCOPED_TRACE(name);
        // Must be followed by the copy into fromFile before anything else is loaded.
        CallOutcome file = load(bytes);
        *fromFile = symbolTables;
        std::vector<int> warningLines;
        // Is given the same name as the file, so that messages from both loads can be equal to the
        // letter.
        Failure failure =
            loadConfigurationText(bytes, configName, symbolTables, warningsInto(warningLines));
        CallOutcome memory = configurationOutcome(configName, warningLines, failure);
        EXPECT_EQ(memory.console, file.console);
        EXPECT_EQ(memory.endStatus, file.endStatus);
        // Also runs for cases that fail, so both ways of loading must stop at the same point and
        // leave the same partly filled tables.
        expectSameTables(symbolTables, *fromFile);
    }
}

TEST_F(ConfigTest, FileThatCannotBeOpenedOrRead) {
    // A directory exists but has no bytes to read, which is how the third case gets the message
    // about reading rather than the one about opening.
    fs::create_directory("CFGDIR");
    struct Case {
        const char* name;
        std::string path;
        std::string console;
    };
    // These messages carry no line number, as no line has been reached, so they are written out
    // here and not built with at().
    const std::vector<Case> cases = {
        {"missing file", "MISSING.CFG", "Error opening MISSING.CFG\n"},
        {"missing directory", "nowhere/PLANSCAN.CFG", "Error opening nowhere/PLANSCAN.CFG\n"},
        {"a directory", "CFGDIR", "Error reading CFGDIR\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Calls loadFile directly, since load would write a file first.
        CallOutcome outcome = loadFile(row.path);
        EXPECT_EQ(outcome.console, row.console);
        EXPECT_EQ(outcome.endStatus, 1);
    }
}

// Messages name the file exactly as it was given, path included.
TEST_F(ConfigTest, MessagesNameTheFileAsGiven) {
    fs::create_directory("cfg");
    // One stray line and one unknown header, so that both a warning and a fatal error have to show
    // the path.
    writeFile("cfg/my.cfg", "junk\n[X]\n");
    // A roundabout path on purpose: if the loader tidied it, the messages would say cfg/my.cfg.
    CallOutcome outcome = loadFile("cfg/../cfg/my.cfg");
    EXPECT_EQ(outcome.console,
              "File cfg/../cfg/my.cfg, Line 1: Unknown line encountered.\n"
              "File cfg/../cfg/my.cfg, Line 2: Unknown section header encountered.\n");
    EXPECT_EQ(outcome.endStatus, 1);
}

// ---------------------------------------------------------------- tables

const char* const sampleConfig =
    "* Sample configuration\n"
    "[MAP GROUPS]\n"
    "000 ? ?? 0 N Unknown\n"
    "001 # ## 1 Y Wall\n"
    "002 . .. 3 Y Floor\n"
    "[MAP VALUES]\n"
    "001 001\n"
    "002 001 another wall\n"
    "06C 002\n"
    "[OBJECT GROUPS]\n"
    "001 E EE 3 Y Enemy\n"
    "002 t tt 1 N Trivial\n"
    "[OBJECT VALUES]\n"
    "010 001\n"
    "1FF 002\n";

// Loading starts from the defaults every time, whatever an earlier load
// left, and a file of comments and blank lines changes nothing.
TEST_F(ConfigTest, CommentsOnlyFileGivesAllDefaults) {
    // Fills the tables first, so that defaults after the second load can only come from a reset.
    CallOutcome first = load(sampleConfig);
    ASSERT_EQ(first.console, "");
    // Fatal: if the sample had not been loaded, the rest of the test would show nothing.
    ASSERT_EQ(symbolTables.mapGroups[1].symbol, '#');

    CallOutcome outcome = load("* nothing here\n\n     \n   * indented comment\n*\n");
    EXPECT_EQ(outcome.console, "");
    EXPECT_FALSE(outcome.endStatus.has_value());
    expectAllDefault(symbolTables);
    // Asks through the lookup as well: the sample put 06C in group 2 with symbol '.', so an entry
    // left over from it would show here.
    EXPECT_EQ(mapGroupOf(symbolTables, 0x06C).symbol, '?');
    EXPECT_EQ(objectGroupOf(symbolTables, 0x1FF).legend, 'N');
}

// Sections come in any order and more than once; a repeated section goes on
// filling the same table, the later value line wins, and map and object
// group numbers are separate spaces.
TEST_F(ConfigTest, SectionsInAnyOrderAndRepeated) {
    // Value 001 is given twice in both value tables, in sections far apart. For objects it is
    // first 4 and then 5, for the map first 1 and then 7, and the later number must win each time.
    // Values also come before the groups they name, which the loader has to accept because an
    // entry holds just a number.
    CallOutcome outcome = load(
        "[OBJECT VALUES]\n"
        "001 004\n"
        "003 009\n"
        "[MAP GROUPS]\n"
        "001 # ## 1 Y Wall\n"
        "[OBJECT GROUPS]\n"
        "004 E EE 3 Y Enemy\n"
        "[MAP VALUES]\n"
        "001 001\n"
        "[OBJECT VALUES]\n"
        "001 005\n"
        "002 004\n"
        "[MAP GROUPS]\n"
        "002 . .. 3 N Floor\n"
        "[MAP VALUES]\n"
        "002 002\n"
        "001 007\n");
    EXPECT_EQ(outcome.console, "");
    EXPECT_FALSE(outcome.endStatus.has_value());

    EXPECT_EQ(symbolTables.objectValueGroups[1], 5);
    // Set in the second object value section, while value 3 below comes from the first: returning
    // to a section adds to the table and does not clear it.
    EXPECT_EQ(symbolTables.objectValueGroups[2], 4);
    EXPECT_EQ(symbolTables.objectValueGroups[3], 9);  // a group no line defines
    EXPECT_EQ(symbolTables.mapValueGroups[1], 7);
    EXPECT_EQ(symbolTables.mapValueGroups[2], 2);
    // The object line "003 009" must not reach the map table.
    EXPECT_EQ(symbolTables.mapValueGroups[3], 0);
    expectSameRecord(symbolTables.mapGroups[1], {'#', {'#', '#'}, 1, 'Y', "Wall"}, "map group", 1);
    expectSameRecord(symbolTables.mapGroups[2], {'.', {'.', '.'}, 3, 'N', "Floor"}, "map group", 2);
    expectSameRecord(symbolTables.objectGroups[4], {'E', {'E', 'E'}, 3, 'Y', "Enemy"},
                     "object group", 4);
    // Object group 4 and map groups 1 and 2 are defined above; the same numbers in the opposite
    // table must still be undefined.
    EXPECT_TRUE(isDefault(symbolTables.mapGroups[4]));
    EXPECT_TRUE(isDefault(symbolTables.objectGroups[1]));
    EXPECT_TRUE(isDefault(symbolTables.objectGroups[2]));
}

// CR LF and LF files give the same tables; the CR never reaches a field.
TEST_F(ConfigTest, CrLfAndLfGiveTheSameTables) {
    ASSERT_EQ(load(sampleConfig).console, "");
    // A copy, as the next load overwrites symbolTables.
    SymbolTables fromLf = symbolTables;
    // Makes sure the first load filled something; two empty tables would compare equal as well.
    ASSERT_EQ(fromLf.mapGroups[2].description, "Floor");

    std::string crlfText;
    // Puts a CR before each line feed and copies the rest. The loop ends at the first NUL, so the
    // sample must not contain one.
    for (const char* c = sampleConfig; *c; c++)
        crlfText += (*c == '\n') ? "\r\n" : std::string(1, *c);
    CallOutcome outcome = load(crlfText);
    EXPECT_EQ(outcome.console, "");
    EXPECT_FALSE(outcome.endStatus.has_value());
    expectSameTables(symbolTables, fromLf);
}

// Each piece of a long line is a line of its own: the second piece of a
// 300-character group line defines a group by itself.
TEST_F(ConfigTest, SecondPieceOfLongLineIsItsOwnGroupLine) {
    const std::string first = groupPrefix("008") + std::string(240, 'd');
    // The test depends on the cut falling exactly between the two texts, so a wrong length stops
    // it here.
    ASSERT_EQ(first.size(), 253u);
    // 12 + 22 = 34 characters, just under the 35 a record keeps, so the whole description can be
    // compared. With its 13 columns in front the second text has 47, and 253 + 47 = 300.
    const std::string description = "second piece" + std::string(22, 's');
    const std::string second = "009 Z ZZ 2 Y " + description;
    ASSERT_EQ(first.size() + second.size(), 300u);
    // The two texts are joined without a line feed; only the limit of 253 parts them.
    CallOutcome outcome = load("[MAP GROUPS]\n" + first + second + "\n");
    EXPECT_EQ(outcome.console, "");
    EXPECT_FALSE(outcome.endStatus.has_value());
    // The first piece carries 240 letters of description, of which 35 remain.
    expectSameRecord(symbolTables.mapGroups[8], {'A', {'B', 'C'}, 1, 'Y', std::string(35, 'd')},
                     "map group", 8);
    expectSameRecord(symbolTables.mapGroups[9], {'Z', {'Z', 'Z'}, 2, 'Y', description}, "map group",
                     9);
}

// Lines after a Ctrl-Z are never read, and lines before it load normally.
TEST_F(ConfigTest, CtrlZEndsTheFile) {
    // The text is split after \x1a because a hex escape takes in all hex digits that follow, and
    // the "002" would become part of it. The Wall line is complete with its line feed before the
    // Ctrl-Z and so is kept.
    CallOutcome outcome = load(
        "[MAP GROUPS]\n001 # ## 1 Y Wall\n\x1a"
        "002 . .. 3 Y Floor\n");
    EXPECT_EQ(outcome.console, "");
    EXPECT_FALSE(outcome.endStatus.has_value());
    EXPECT_EQ(symbolTables.mapGroups[1].description, "Wall");
    EXPECT_TRUE(isDefault(symbolTables.mapGroups[2]));
}

// The lookup used by the map writers: values up to 511 follow the tables,
// larger ones belong to no group, even when group 0 is defined.
TEST_F(ConfigTest, GroupOfValueAboveTheTables) {
    // Defines group 0 in both tables, with symbols other than '?'. If a value above the tables
    // fell back to group 0, it would return '.' or 't' and fail the checks at the end.
    ASSERT_EQ(load("[MAP GROUPS]\n"
                   "000 . .. 3 Y Floor\n"
                   "007 # ## 1 Y Wall\n"
                   "[MAP VALUES]\n"
                   "1FF 007\n"
                   "[OBJECT GROUPS]\n"
                   "000 t tt 1 Y Trivial\n"
                   "[OBJECT VALUES]\n"
                   "1FF 000\n")
                  .console,
              "");
    // No line names map value 000, so it falls in group 0 and gets that group's symbol.
    EXPECT_EQ(mapGroupOf(symbolTables, 0x000).symbol, '.');
    EXPECT_EQ(mapGroupOf(symbolTables, 0x1FF).symbol, '#');
    // Here a line names group 0 outright for 1FF, the last value the tables hold.
    EXPECT_EQ(objectGroupOf(symbolTables, 0x1FF).symbol, 't');
    // 0x200 is the first value past the tables and 0xFFFF the largest a map word can have.
    for (uint16_t value : {uint16_t{0x200}, uint16_t{0x1000}, uint16_t{0xFFFF}}) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(isDefault(mapGroupOf(symbolTables, value)));
        EXPECT_TRUE(isDefault(objectGroupOf(symbolTables, value)));
    }
}

// ---------------------------------------------------------------- finding the file

// The configuration of a game folder: PLANSCAN.CFG by its exact name, then
// in any case, then the installed one when it exists.
TEST(FindConfiguration, InTheGameFolderThenInstalled) {
    struct Case {
        const char* what;
        std::vector<std::string> names;  // files laid down in the folder
        const char* installed;           // the installed path given: "" none, "missing", "present"
        std::string found;               // the file expected, in the folder; "installed"; or ""
    };
    // The row with two spellings lays down two separate files only where file names are
    // case-sensitive. The rows without a file in the folder differ only in the installed path,
    // which separates a path to nothing from no path at all; both must give an empty result.
    const Case cases[] = {
        {"exact name", {"PLANSCAN.CFG"}, "present", "PLANSCAN.CFG"},
        {"any case", {"planscan.cfg"}, "present", "planscan.cfg"},
        {"exact name before another case", {"PLANSCAN.CFG", "Planscan.cfg"}, "", "PLANSCAN.CFG"},
        {"none in the folder: the installed one", {}, "present", "installed"},
        {"none in the folder, the installed one missing", {}, "missing", ""},
        {"none in the folder, none installed", {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // This test does not use the fixture, so each row makes and removes a folder of its own,
        // and files of one row cannot be found by the next.
        const std::string scratch = makeScratchFolder("find", false, error);
        ASSERT_NE(scratch, "") << error;
        fs::path base = scratch;
        // A level below the scratch folder, so that installed.cfg, which lies beside it, is not
        // itself in the folder searched.
        fs::path folder = base / "game";
        fs::create_directories(folder);
        for (const std::string& name : c.names) {
            ASSERT_EQ(writeFileBytes((folder / name).string(), "* a configuration\n"), 0);
        }
        // "missing" and "present" both give a path; the file behind it is written only for
        // "present".
        std::string installed =
            std::string(c.installed).empty() ? "" : (base / "installed.cfg").string();
        if (std::string(c.installed) == "present") {
            ASSERT_EQ(writeFileBytes(installed, "* installed\n"), 0);
        }
        // Turns the row's short form into a full path: empty stays empty, "installed" stands for
        // the installed path, and other text is a file name in the game folder.
        std::string expected = c.found.empty()          ? ""
                               : c.found == "installed" ? installed
                                                        : (folder / c.found).string();
        // Compared as text, so the spelling must match too: for a file found in another case, the
        // name as it stands on disk.
        EXPECT_EQ(findConfiguration(folder.string(), installed), expected);
        removeScratchFolder(scratch);
    }
}

}  // namespace
