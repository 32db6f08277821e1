// shipped.cpp: the shipped configuration and colour file, from the arrays
// embedconfig.cmake builds into shippedconfig.h.
#include "shipped.h"

#include <filesystem>
#include <map>
#include <memory>

#include "platform.h"
#include "shippedconfig.h"

namespace fs = std::filesystem;

namespace {

// The shipped configuration read through a temporary file that is never
// renamed into place: closeOutput(..., false) removes it.
std::unique_ptr<SymbolTables> readShippedTables() {
    std::error_code error;
    fs::path folder = fs::temp_directory_path(error);
    if (error)
        return nullptr;
    OutputFile output;
    std::string name = (folder / "planscan-view-built-in.cfg").string();
    if (openOutput(output, name, {}) != OutputRefusal::None)
        return nullptr;
    if (output.temporary.empty()) {  // a device stands at the name
        closeOutput(output, false);
        return nullptr;
    }
    bool written = std::fwrite(shippedConfigText, 1, sizeof shippedConfigText, output.handle) ==
                   sizeof shippedConfigText;
    written = std::fflush(output.handle) == 0 && written;
    auto tables = std::make_unique<SymbolTables>();
    bool read = written && !loadConfiguration(output.temporary, *tables, {}).failed();
    closeOutput(output, false);
    return read ? std::move(tables) : nullptr;
}

// Descriptions of one plane's shipped groups that the colour file names, each
// with the group whose style it gives; -1 where shipped groups of different
// styles share the description.
std::map<std::string, int> groupsByDescription(const GroupRecord* groups,
                                               const GroupStyle* styles) {
    std::map<std::string, int> found;
    for (int number = 0; number < groupCount; number++) {
        const std::string& description = groups[number].description;
        if (description.empty() || !styles[number].named)
            continue;
        auto [entry, added] = found.try_emplace(description, number);
        if (!added && entry->second >= 0) {
            const GroupStyle& first = styles[entry->second];
            if (first.colour != styles[number].colour || first.shape != styles[number].shape)
                entry->second = -1;
        }
    }
    return found;
}

}  // namespace

const SymbolTables* shippedTables() {
    static std::unique_ptr<SymbolTables> tables = readShippedTables();
    return tables.get();
}

const GroupStyles& shippedStyles() {
    static const GroupStyles styles = [] {
        GroupStyles read;
        read.fileName = "built in";
        read.badLine =
            parseGroupStyles(std::string(shippedColourText, sizeof shippedColourText), read);
        return read;
    }();
    return styles;
}

const GroupStyle* shippedStyleOf(bool mapPlane, int groupNumber, const std::string& description) {
    const SymbolTables* tables = shippedTables();
    if (tables == nullptr || description.empty() || groupNumber < 0 || groupNumber >= groupCount)
        return nullptr;
    const GroupRecord* groups = mapPlane ? tables->mapGroups : tables->objectGroups;
    const GroupStyles& all = shippedStyles();
    const GroupStyle* styles = mapPlane ? all.map : all.objects;
    if (groups[groupNumber].description == description)
        return styles[groupNumber].named ? &styles[groupNumber] : nullptr;
    static const std::map<std::string, int> byDescription[2] = {
        groupsByDescription(tables->objectGroups, all.objects),
        groupsByDescription(tables->mapGroups, all.map)};
    const std::map<std::string, int>& known = byDescription[mapPlane ? 1 : 0];
    auto found = known.find(description);
    if (found == known.end() || found->second < 0)
        return nullptr;
    return &styles[found->second];
}
