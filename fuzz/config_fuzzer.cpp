// config_fuzzer.cpp: the configuration loader on any bytes as the file.
//
// Input: the configuration file, as bytes.
//
// Checks: loading prints nothing and closes the file; the warning lines and
// the malformed line that ends loading (its number and what is wrong with
// it) are exactly those of the reference loader, and only such a line fails;
// the four tables agree with it and keep their invariants (group numbers
// 0..255, legend 'Y' or 'N', descriptions of at most 35 characters). The
// same bytes loaded from memory give the same warnings, end and tables.
#include "config.h"
#include "reference.h"
#include "support.h"

namespace {

SymbolTables symbolTables;

std::string configPath;

bool sameGroup(const GroupRecord& got, const ReferenceGroup& want) {
    return got.symbol == want.symbol && got.symbolPair[0] == want.symbolPair[0] &&
           got.symbolPair[1] == want.symbolPair[1] && got.type == want.type &&
           got.legend == want.legend && got.description == want.description;
}

void checkGroups(const GroupRecord* groups, const std::array<ReferenceGroup, 256>& expected,
                 const char* table) {
    for (size_t i = 0; i < groupCount; i++) {
        const GroupRecord& group = groups[i];
        if (group.legend != 'Y' && group.legend != 'N')
            fuzzFinding(std::string(table) + ": a legend flag is neither Y nor N");
        if (group.description.size() > descriptionLimit)
            fuzzFinding(std::string(table) + ": a description is longer than 35 characters");
        if (!sameGroup(group, expected[i]))
            fuzzFinding(std::string(table) + ": group " + std::to_string(i) +
                        " differs from the reference");
    }
}

void checkValues(const uint16_t* values, const std::array<int, 512>& expected, const char* table) {
    for (size_t v = 0; v < valueCount; v++) {
        if (values[v] >= groupCount)
            fuzzFinding(std::string(table) + ": a group number above 255");
        if (values[v] != expected[v])
            fuzzFinding(std::string(table) + ": value " + std::to_string(v) +
                        " differs from the reference");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string scratch = makeScratchDirectory("config");
    configPath = scratch + "/PLANSCAN.CFG";
    captureConsole(scratch + "/console.txt");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeScratchFile(configPath, data, size);
    beginConsole();
    const int descriptorsBefore = openDescriptorCount();
    std::vector<int> warningLines;
    Failure failure = loadConfiguration(configPath, symbolTables, warningsInto(warningLines));
    std::string console = takeConsole();
    fuzzCheck(console.empty(), "loading printed to the console", console);
    console = configurationOutcome(configPath, warningLines, failure).console;
    fuzzCheck(openDescriptorCount() == descriptorsBefore, "the file was left open", console);

    std::string bytes(reinterpret_cast<const char*>(data), size);
    ReferenceConfiguration expected = referenceLoadConfiguration(bytes);
    fuzzCheck(warningLines == expected.warningLines, "the warnings differ from the reference",
              console);
    if (expected.faultLine == 0) {
        fuzzCheck(!failure.failed(), "a sound file failed to load", console);
    } else {
        fuzzCheck(failure.kind == FailureKind::ConfigLine && failure.fatal,
                  "a malformed line did not end loading", console);
        fuzzCheck(failure.lineNumber == expected.faultLine && failure.detail == expected.fault &&
                      failure.fileName == configPath,
                  "the malformed line is line " + std::to_string(expected.faultLine) + ": " +
                      expected.fault,
                  console);
    }
    // After a fatal error the tables are never used, but they must still be
    // what the lines before it gave.
    checkGroups(symbolTables.mapGroups, expected.mapGroups, "map groups");
    checkGroups(symbolTables.objectGroups, expected.objectGroups, "object groups");
    checkValues(symbolTables.mapValueGroups, expected.mapValueGroups, "map values");
    checkValues(symbolTables.objectValueGroups, expected.objectValueGroups, "object values");

    // The same bytes in memory load as the file did.
    std::vector<int> memoryWarnings;
    Failure fromMemory =
        loadConfigurationText(bytes, configPath, symbolTables, warningsInto(memoryWarnings));
    fuzzCheck(memoryWarnings == warningLines, "in memory: the warnings differ from the file's");
    fuzzCheck(fromMemory.kind == failure.kind && fromMemory.lineNumber == failure.lineNumber &&
                  fromMemory.detail == failure.detail,
              "in memory: the load ends otherwise than the file's");
    checkGroups(symbolTables.mapGroups, expected.mapGroups, "in memory: map groups");
    checkGroups(symbolTables.objectGroups, expected.objectGroups, "in memory: object groups");
    checkValues(symbolTables.mapValueGroups, expected.mapValueGroups, "in memory: map values");
    checkValues(symbolTables.objectValueGroups, expected.objectValueGroups,
                "in memory: object values");
    return 0;
}
