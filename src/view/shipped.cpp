// shipped.cpp: the shipped configurations and colour files, from the arrays
// embedconfig.cmake builds into shippedconfig.h.
#include "shipped.h"

#include <array>
#include <map>
#include <memory>

#include "shippedconfig.h"

namespace {

// Turns the configuration and colour text built in for each game into parsed tables and styles,
// once per game, and keeps them until the program ends. The raw text goes through the
// configuration loader or the colour parser on first request; later requests get the same object
// back. The style lookup joins the two: the tables give a group's description, the styles its
// look. An index by description is built only when the group number alone does not settle the
// answer.
constexpr size_t gameCount = 4;

// Keeps subscripts into the per-game caches within 0 to 3: a value of 4 or more, or a negative
// one, which the cast makes huge, falls to slot 0.
size_t gameIndex(GameId game) {
    return static_cast<size_t>(game) < gameCount ? static_cast<size_t>(game) : 0;
}

// The built-in configuration read from memory, as a file would be read.
std::unique_ptr<SymbolTables> readShippedTables(GameId game) {
    auto tables = std::make_unique<SymbolTables>();
    // On failure the half-filled tables are freed with the pointer, so callers see complete tables
    // or nullptr.
    if (loadConfigurationText(shippedConfigText(game), "built in", *tables, {}).failed())
        return nullptr;
    return tables;
}

// Descriptions of one plane's shipped groups that the colour file names, each
// with the group whose style it gives; -1 where shipped groups of different
// styles share the description.
std::map<std::string, int> groupsByDescription(const GroupRecord* groups,
                                               const GroupStyle* styles) {
    std::map<std::string, int> found;
    for (int number = 0; number < groupCount; number++) {
        const std::string& description = groups[number].description;
        // A group the colour file does not name can neither lend a style nor clash with one that
        // does.
        if (description.empty() || !styles[number].named)
            continue;
        // The lowest number stays as the entry. If groups 3 and 7 share a description and look
        // alike, the entry is 3; if they differ it becomes -1, and the test for >= 0 then keeps -1
        // from being used as a subscript by a later group 9.
        auto [entry, added] = found.try_emplace(description, number);
        if (!added && entry->second >= 0) {
            const GroupStyle& first = styles[entry->second];
            if (first.colour != styles[number].colour || first.shape != styles[number].shape)
                entry->second = -1;
        }
    }
    return found;
}

// What shippedStyleOf looks descriptions up in, one a plane: objects, map.
struct DescriptionIndex {
    // Element 0 is objects and 1 is map; the initializer and the lookup in shippedStyleOf must
    // keep this order.
    std::map<std::string, int> byPlane[2];
};

}  // namespace

std::string_view shippedConfigText(GameId game) {
    switch (game) {
    case GameId::PlanetStrike: return {psConfigText, sizeof psConfigText};
    case GameId::Wolfenstein3D: return {wolf3dConfigText, sizeof wolf3dConfigText};
    case GameId::SpearOfDestiny: return {sodConfigText, sizeof sodConfigText};
    case GameId::AliensOfGold: break;
    }
    // Also the answer for a value outside the enumerators. The sizes come from sizeof, so the
    // texts must stay arrays, not pointers.
    return {aogConfigText, sizeof aogConfigText};
}

std::string_view shippedColourText(GameId game) {
    switch (game) {
    case GameId::PlanetStrike: return {psColourText, sizeof psColourText};
    case GameId::Wolfenstein3D: return {wolf3dColourText, sizeof wolf3dColourText};
    case GameId::SpearOfDestiny: return {sodColourText, sizeof sodColourText};
    case GameId::AliensOfGold: break;
    }
    return {aogColourText, sizeof aogColourText};
}

const SymbolTables* shippedTables(GameId game) {
    static std::array<std::unique_ptr<SymbolTables>, gameCount> tables;
    // Kept apart from the pointers because nullptr is also a result: a failed load is remembered,
    // not tried again.
    static std::array<bool, gameCount> read = {};
    size_t index = gameIndex(game);
    if (!read[index]) {
        tables[index] = readShippedTables(game);
        read[index] = true;
    }
    return tables[index].get();
}

const GroupStyles& shippedStyles(GameId game) {
    static std::array<std::unique_ptr<GroupStyles>, gameCount> styles;
    size_t index = gameIndex(game);
    if (!styles[index]) {
        styles[index] = std::make_unique<GroupStyles>();
        styles[index]->fileName = "built in";
        styles[index]->badLine =
            parseGroupStyles(std::string(shippedColourText(game)), *styles[index]);
    }
    return *styles[index];
}

const GroupStyle* shippedStyleOf(GameId game, bool mapPlane, int groupNumber,
                                 const std::string& description) {
    const SymbolTables* tables = shippedTables(game);
    // Must come before the subscripts below, which rely on a loaded table and a number in range.
    if (tables == nullptr || description.empty() || groupNumber < 0 || groupNumber >= groupCount)
        return nullptr;
    const GroupRecord* groups = mapPlane ? tables->mapGroups : tables->objectGroups;
    const GroupStyles& all = shippedStyles(game);
    const GroupStyle* styles = mapPlane ? all.map : all.objects;
    // A match by number is final: if that group has no named style the answer is nullptr, even
    // where another group of the same description has one.
    if (groups[groupNumber].description == description)
        return styles[groupNumber].named ? &styles[groupNumber] : nullptr;
    static std::array<std::unique_ptr<DescriptionIndex>, gameCount> indexes;
    std::unique_ptr<DescriptionIndex>& index = indexes[gameIndex(game)];
    if (!index)
        index = std::make_unique<DescriptionIndex>(
            DescriptionIndex{{groupsByDescription(tables->objectGroups, all.objects),
                              groupsByDescription(tables->mapGroups, all.map)}});
    const std::map<std::string, int>& known = index->byPlane[mapPlane ? 1 : 0];
    auto found = known.find(description);
    if (found == known.end() || found->second < 0)
        return nullptr;
    // Points into the kept styles, so it stays valid after the call.
    return &styles[found->second];
}
