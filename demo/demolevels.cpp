// demolevels.cpp: the reader of the demo episode's drawings (demolevels.h).
#include "demolevels.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Reads a whole file as bytes.
bool readDemoFile(const std::filesystem::path& path, std::string& text, std::string& error) {
    // Binary mode keeps the bytes as they are; splitLines deals with carriage returns.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be read";
        return false;
    }
    std::ostringstream whole;
    whole << in.rdbuf();
    text = whole.str();
    return true;
}

// Dropping one trailing carriage return makes CRLF and LF files read alike. Without it, the blank
// line that ends a drawing would not be empty in a CRLF file.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string where(const std::string& fileName, size_t lineIndex) {
    return fileName + ", line " + std::to_string(lineIndex + 1) + ": ";
}

// Takes bare digits in either case, with no sign or 0x prefix. At most four digits means the
// result fits 16 bits: "6C" gives 6, then 6 * 16 + 12 = 108. On failure value is left untouched.
bool parseHexValue(const std::string& text, uint16_t& value) {
    if (text.empty() || text.size() > 4)
        return false;
    unsigned result = 0;
    for (char c : text) {
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else
            return false;
        result = result * 16 + digit;
    }
    value = static_cast<uint16_t>(result);
    return true;
}

// A key line, or not: returns 1 when the line was a key line and went into
// key, 0 when it is no key line, -1 (with error set) when it is a bad one.
int parseKeyLine(const std::string& line, const std::string& place, DemoKey& key,
                 std::string& error) {
    // rfind with position 0 can match only at the start of the line, so this is a prefix test.
    bool isMap = line.rfind("map '", 0) == 0;
    bool isObjects = line.rfind("objects '", 0) == 0;
    if (!isMap && !isObjects)
        return 0;
    size_t at = isMap ? 4 : 8;  // the opening quote
    // The size test comes first so that line[at + 2] exists. For map the quotes stand at 4 and 6
    // with the character at 5; because only positions are checked, the character may itself be a
    // quote.
    if (line.size() < at + 3 || line[at + 2] != '\'') {
        error = place + "a key line needs one character between quotes";
        return -1;
    }
    char c = line[at + 1];
    std::istringstream rest(line.substr(at + 3));
    std::string valueText;
    // Only the first word after the closing quote is read, which leaves the rest of the line as
    // free text. A missing value leaves valueText empty, and parseHexValue refuses that.
    rest >> valueText;
    // The area words work for map keys only; in an objects line they fall through and fail as
    // hexadecimal. The stored 0 is not used, since assignAreas works out the final value.
    if (isMap && (valueText == "area" || valueText == "hidden-area")) {
        key.map[c] = {valueText == "area" ? DemoCell::Area : DemoCell::HiddenArea, 0};
        return 1;
    }
    uint16_t value;
    if (!parseHexValue(valueText, value)) {
        error = place + "\"" + valueText + "\" is no hexadecimal value of one to four digits";
        return -1;
    }
    // Assignment replaces an earlier entry for the same character, so the last key line wins. This
    // is also how a level's own lines override the shared key.
    if (isMap)
        key.map[c] = {DemoCell::Value, value};
    else
        key.objects[c] = value;
    return 1;
}

bool isComment(const std::string& line) {
    return line.rfind("//", 0) == 0;
}

// Rooms are separated by walls, doors and tile-less cells.
bool joinsRooms(uint16_t value) {
    bool wall = value >= 0x01 && value <= 0x3F;
    bool door = value >= 0x58 && value <= 0x69;
    return value != 0 && !wall && !door;
}

// Gives every room its area code and writes its floor placeholders.
bool assignAreas(const std::vector<DemoCell>& kinds, FixtureLevel& level,
                 const std::string& fileName, std::string& error) {
    const int width = level.width;
    const int height = level.height;
    // Doubles as the visited mark: 0 means not reached yet, or a cell that separates rooms.
    std::vector<int> area(kinds.size(), 0);
    int areaCount = 0;
    // Scanning in row order fixes the numbering: a room gets its number when its first cell in
    // that order is met.
    for (int start = 0; start < width * height; start++) {
        if (area[static_cast<size_t>(start)] != 0 ||
            !joinsRooms(level.mapPlane[static_cast<size_t>(start)]))
            continue;
        areaCount++;
        // A flood fill with its own stack. Cells are numbered when pushed, not when popped, so no
        // cell is pushed twice.
        std::vector<int> pending{start};
        area[static_cast<size_t>(start)] = areaCount;
        while (!pending.empty()) {
            int cell = pending.back();
            pending.pop_back();
            int x = cell % width;
            int y = cell / width;
            const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : neighbours) {
                // The x test must be made before the index is formed: in a map 10 wide, the right
                // neighbour of cell 9 would otherwise be cell 10, the start of the next row.
                if (n[0] < 0 || n[0] >= width || n[1] < 0 || n[1] >= height)
                    continue;
                size_t next = static_cast<size_t>(n[1] * width + n[0]);
                if (area[next] == 0 && joinsRooms(level.mapPlane[next])) {
                    area[next] = areaCount;
                    pending.push_back(static_cast<int>(next));
                }
            }
        }
    }
    // Rooms drawn purely with plain values count towards the limit too. The check precedes the
    // writing, so a refused level keeps its provisional floors.
    if (areaCount > demoAreaLimit) {
        error = fileName + ": " + std::to_string(areaCount) + " rooms, but the game has " +
                std::to_string(demoAreaLimit) + " area codes";
        return false;
    }
    // Plain value cells stay as drawn. A placeholder was entered as demoFloorBase, which joins
    // rooms, so its code is at least 1: in room 1 a floor becomes 0x6D and a hidden floor 0xA3.
    for (size_t cell = 0; cell < kinds.size(); cell++) {
        uint16_t code = static_cast<uint16_t>(area[cell]);
        if (kinds[cell] == DemoCell::Area)
            level.mapPlane[cell] = static_cast<uint16_t>(demoFloorBase + code);
        else if (kinds[cell] == DemoCell::HiddenArea)
            level.mapPlane[cell] = static_cast<uint16_t>(demoHiddenBase + code);
    }
    return true;
}

// Reads the rows of a drawing that starts after line index first.
std::vector<std::string> drawingRows(const std::vector<std::string>& lines, size_t& index) {
    // Leaves index on the last row taken, so the caller's loop increment moves on to the line
    // after the drawing. Rows are not tested for comments, so one that starts with // is still a
    // row.
    std::vector<std::string> rows;
    while (index + 1 < lines.size() && !lines[index + 1].empty())
        rows.push_back(lines[++index]);
    return rows;
}

}  // namespace

// Reads key lines (and comments and empty lines) into key.
bool parseDemoKey(const std::string& text, const std::string& fileName, DemoKey& key,
                  std::string& error) {
    // Entries are stored as the lines are read, so after a failure key still holds those from
    // before the bad line.
    std::vector<std::string> lines = splitLines(text);
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string& line = lines[i];
        if (line.empty() || isComment(line))
            continue;
        std::string place = where(fileName, i);
        int got = parseKeyLine(line, place, key, error);
        if (got < 0)
            return false;
        if (got == 0) {
            error = place + "neither a key line nor a comment";
            return false;
        }
    }
    return true;
}

// Reads one level file; the level's own key lines win over sharedKey.
bool parseDemoLevel(const std::string& text, const std::string& fileName, const DemoKey& sharedKey,
                    FixtureLevel& level, std::string& error) {
    std::vector<std::string> lines = splitLines(text);
    // A copy, so that this level's key lines do not reach the other levels.
    DemoKey key = sharedKey;
    std::vector<std::string> mapRows;
    std::vector<std::string> objectRows;
    size_t mapLine = 0;
    size_t objectLine = 0;
    bool named = false;
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string& line = lines[i];
        std::string place = where(fileName, i);
        if (line.empty() || isComment(line))
            continue;
        if (line.rfind("name: ", 0) == 0) {
            level.name = line.substr(6);
            named = true;
            if (level.name.size() > 16) {
                error = place + "a level name holds 16 characters at most";
                return false;
            }
            continue;
        }
        if (line == "map:" || line == "objects:") {
            bool isMap = line == "map:";
            std::vector<std::string>& rows = isMap ? mapRows : objectRows;
            // A heading followed directly by an empty line leaves no rows, so it does not count as
            // a first drawing; if no later one fills it, the check after the loop reports it.
            if (!rows.empty()) {
                error = place + "a second " + line + " drawing";
                return false;
            }
            (isMap ? mapLine : objectLine) = i + 1;
            rows = drawingRows(lines, i);
            continue;
        }
        int got = parseKeyLine(line, place, key, error);
        if (got < 0)
            return false;
        if (got == 0) {
            error = place + "neither a name, a key line, a drawing nor a comment";
            return false;
        }
    }
    // Checked only after the whole file is read, because the parts may come in any order.
    if (!named || mapRows.empty() || objectRows.empty()) {
        error = fileName + ": a level needs a name, a map: drawing and an objects: drawing";
        return false;
    }
    size_t width = mapRows[0].size();
    size_t height = mapRows.size();
    // The limit is on the product, not on each side: 64 x 64 and 128 x 32 both pass. It also keeps
    // both sides within 16 bits.
    if (width == 0 || width * height > 4096) {
        error = fileName + ": a level holds 1 to 4096 cells";
        return false;
    }
    if (objectRows.size() != height) {
        error = fileName + ": the object drawing has " + std::to_string(objectRows.size()) +
                " rows, the map drawing " + std::to_string(height);
        return false;
    }
    level.width = static_cast<uint16_t>(width);
    level.height = static_cast<uint16_t>(height);
    // Both planes and kinds share the index y * width + x.
    level.mapPlane.assign(width * height, 0);
    level.objectPlane.assign(width * height, 0);
    std::vector<DemoCell> kinds(width * height, DemoCell::Value);
    // Characters are looked up only now, when all key lines are in, so a key line may stand below
    // the drawing that uses it.
    for (size_t y = 0; y < height; y++) {
        for (int plane = 0; plane < 2; plane++) {
            const std::string& row = plane == 0 ? mapRows[y] : objectRows[y];
            std::string place = where(fileName, (plane == 0 ? mapLine : objectLine) + y);
            if (row.size() != width) {
                error = place + "a row of " + std::to_string(row.size()) + " cells, not " +
                        std::to_string(width);
                return false;
            }
            for (size_t x = 0; x < width; x++) {
                size_t cell = y * width + x;
                char c = row[x];
                if (plane == 0) {
                    auto found = key.map.find(c);
                    if (found == key.map.end()) {
                        error = place + "no map key for '" + std::string(1, c) + "'";
                        return false;
                    }
                    // Kept apart from the plane, because once demoFloorBase is written there the
                    // two kinds of floor look the same.
                    kinds[cell] = found->second.kind;
                    // A placeholder joins rooms like the floor it becomes.
                    level.mapPlane[cell] =
                        found->second.kind == DemoCell::Value ? found->second.value : demoFloorBase;
                } else {
                    auto found = key.objects.find(c);
                    if (found == key.objects.end()) {
                        error = place + "no objects key for '" + std::string(1, c) + "'";
                        return false;
                    }
                    level.objectPlane[cell] = found->second;
                }
            }
        }
    }
    // Has to wait until the whole map plane is filled, since a room can continue in later rows.
    return assignAreas(kinds, level, fileName, error);
}

namespace {

// The drawing of level number of episode: levelNN.txt for episode 1,
// eE-levelNN.txt for the others.
std::string drawingName(int episode, int number) {
    // The longest name for the episodes and levels in use, such as "e6-level14.txt", takes 14
    // characters and the closing zero.
    char name[24];
    if (episode == 1)
        std::snprintf(name, sizeof name, "level%02d.txt", number);
    else
        std::snprintf(name, sizeof name, "e%d-level%02d.txt", episode, number);
    return name;
}

}  // namespace

// Reads directory/key.txt and every level drawing into the game's episodes;
// level numbers without a file stay absent.
bool loadDemoEpisode(const std::filesystem::path& directory, FixtureGame& game,
                     std::string& error) {
    std::string text;
    if (!readDemoFile(directory / "key.txt", text, error))
        return false;
    DemoKey key;
    if (!parseDemoKey(text, "key.txt", key, error))
        return false;
    // Cleared only once key.txt has been read, so a failure up to there leaves game as it was. A
    // later failure can leave the episodes finished before it.
    game.episodes.clear();
    for (int episode = 1; episode <= demoEpisodeLimit; episode++) {
        // The index in this vector is the level number, so all slots are made first and marked
        // absent until their drawing has been read.
        std::vector<FixtureLevel> levels(demoSlotLimit);
        for (FixtureLevel& level : levels)
            level.present = false;
        bool any = false;
        for (int number = 0; number < demoSlotLimit; number++) {
            std::string name = drawingName(episode, number);
            std::filesystem::path path = directory / name;
            if (!std::filesystem::exists(path))
                continue;
            if (!readDemoFile(path, text, error))
                return false;
            FixtureLevel& level = levels[static_cast<size_t>(number)];
            if (!parseDemoLevel(text, name, key, level, error))
                return false;
            level.present = true;
            any = true;
        }
        // Only episode 1 is required; for a later one, having no drawings just ends the list.
        if (!any && episode == 1) {
            error = directory.string() + ": no level00.txt to level14.txt";
            return false;
        }
        // Later drawings are then not looked at: without episode 2, files of episode 3 are
        // ignored.
        if (!any)
            break;  // the episodes are numbered without a gap
        // At least one level is present here, so the loop stops before the vector is empty. With
        // levels 0 to 10 and 12 drawn, slots 14 and 13 go, while 11 stays as an absent slot so
        // that 12 keeps its number.
        while (!levels.back().present)
            levels.pop_back();
        game.episodes.push_back(levels);
    }
    return true;
}
