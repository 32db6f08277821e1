// reference.cpp: the reference readers. Written for clarity, not speed:
// growing vectors, every access checked, no shared code with the program.
#include "reference.h"

#include <cstdio>

namespace {

// ---------------------------------------------------------------- planes

// Bytes consumed from the front, with "not enough left" as the only failure.
struct ByteCursor {
    // The cursor only borrows these bytes, so the block must outlive it.
    const uint8_t* bytes;
    size_t size;
    // Stays at or below size because each take checks before it advances; the unsigned size - at
    // therefore cannot wrap.
    size_t at = 0;

    bool take8(uint8_t& value) {
        if (size - at < 1)
            return false;
        value = bytes[at++];
        return true;
    }
    // Low byte first, so 34 12 gives 0x1234. Both bytes are checked before either is taken, so a
    // failed call leaves a lone last byte unread and value untouched.
    bool take16(uint16_t& value) {
        uint8_t low;
        uint8_t high;
        if (size - at < 2)
            return false;
        take8(low);
        take8(high);
        value = static_cast<uint16_t>(low | (high << 8));
        return true;
    }
};

// The Carmack output, word 0 (rlewLength) included, or nothing when damaged.
std::optional<std::vector<uint16_t>> carmackOutput(ByteCursor& in, uint16_t carmackLength) {
    std::vector<uint16_t> out;
    // The length is in bytes and an odd one rounds down: 5 asks for 2 words. It is signed because
    // the last copy may take it below zero.
    long wanted = carmackLength / 2;
    while (wanted > 0) {
        uint8_t count;
        uint8_t tag;
        if (!in.take8(count) || !in.take8(tag))
            return std::nullopt;
        // The two bytes form one word with count as its low byte. Only a high byte of 0xA7 or 0xA8
        // makes it a copy instead of a plain word.
        bool copyTag = tag == 0xA7 || tag == 0xA8;
        if (!copyTag) {
            out.push_back(static_cast<uint16_t>(tag << 8 | count));
            wanted -= 1;
        } else if (count == 0) {
            // A count of 0 escapes a plain word whose high byte is itself a copy tag: 00 A7 34
            // gives 0xA734.
            uint8_t low;
            if (!in.take8(low))
                return std::nullopt;
            out.push_back(static_cast<uint16_t>(tag << 8 | low));
            wanted -= 1;
        } else if (tag == 0xA7) {
            uint8_t distance;
            // The distance counts words back from the end of the output. Zero would point just
            // past the last word, and more than out.size() would point before the first.
            if (!in.take8(distance) || distance == 0 || distance > out.size())
                return std::nullopt;
            // The size grows with each push, so the source moves along and may run into words just
            // copied: after 1, 2, a distance of 1 and a count of 3 append 2, 2, 2.
            for (int i = 0; i < count; i++)
                out.push_back(out[out.size() - distance]);
            wanted -= count;
        } else {
            uint16_t position;
            // An absolute index into the output, with word 0 counted. Checking the start is
            // enough, since each push adds a word and position + i stays below the size.
            if (!in.take16(position) || position >= out.size())
                return std::nullopt;
            for (size_t i = 0; i < count; i++)
                out.push_back(out[position + i]);
            // A copy is finished even when it passes the wanted length, so the output can be
            // longer than carmackLength / 2.
            wanted -= count;
        }
    }
    return out;
}

// RLEW over a word list; the cells kept are the first 4096 produced.
ReferencePlane rlewCells(const std::vector<uint16_t>& words, uint16_t rlewLength, uint16_t tag) {
    std::vector<uint16_t> cells;
    size_t next = 0;
    // Counts expanded words, including those that keep drops after cell 4096, so a stream that
    // ends before rlewLength is reached is damaged even when the plane is already full.
    long wanted = rlewLength / 2;
    auto keep = [&cells](uint16_t value, size_t times) {
        for (size_t i = 0; i < times && cells.size() < referencePlaneCells; i++)
            cells.push_back(value);
    };
    while (wanted > 0) {
        if (next >= words.size())
            return std::nullopt;
        uint16_t word = words[next++];
        if (word != tag) {
            keep(word, 1);
            wanted -= 1;
            continue;
        }
        // A run is the tag, a count and a value: tag, 3, 7 gives three cells of 7. A count of 0
        // gives no cell but still uses up its three words, so the loop ends at the latest with the
        // words.
        if (words.size() - next < 2)
            return std::nullopt;
        uint16_t count = words[next++];
        uint16_t value = words[next++];
        keep(value, count);
        wanted -= count;
    }
    // This only pads a short expansion with zeros; keep has already stopped at the limit.
    cells.resize(referencePlaneCells, 0);
    return cells;
}

// ---------------------------------------------------------------- configuration

struct ConfigState {
    std::string text;
    size_t position = 0;
    bool ended = false;
    // Counts the pieces read, so a line longer than 253 characters counts more than once.
    int lineNumber = 0;
    size_t lineStart = 0;
    ReferenceConfiguration result;
};

// Ends the loading like a fatal error of the program.
struct LoadEnded {};

// Never returns, so the callers go on without a check of their own. What was loaded before the
// fault stays in state.result.
[[noreturn]] void lineFault(ConfigState& state, const char* message) {
    state.result.faultLine = state.lineNumber;
    state.result.fault = message;
    throw LoadEnded{};
}

// One piece of at most 253 characters; false when it ran into the end of
// the text before a line feed and before the limit.
bool nextPiece(ConfigState& state, std::string& piece) {
    piece.clear();
    const std::string& text = state.text;
    // A line of exactly 253 characters leaves its line end behind; the next call returns that as
    // an empty piece, which is counted as a line too.
    while (piece.size() < 253) {
        if (state.position == text.size())
            return false;
        char c = text[state.position];
        if (c == '\n') {
            state.position++;
            return true;
        }
        // The pair is one line end; a carriage return without a line feed after it is kept as
        // text.
        if (c == '\r' && state.position + 1 < text.size() && text[state.position + 1] == '\n') {
            state.position += 2;
            return true;
        }
        piece += c;
        state.position++;
    }
    return true;
}

// Gives the next piece that is neither blank nor starts with '*', without its leading spaces. The
// line is never empty, so callers may look at line[0].
bool significantLine(ConfigState& state, std::string& line) {
    std::string piece;
    while (!state.ended) {
        state.lineStart = state.position;
        bool whole = nextPiece(state, piece);
        state.lineNumber++;
        // Text that stops before a line end is counted but dropped, unless it fills a whole piece
        // of 253 characters.
        if (!whole) {
            state.ended = true;
            break;
        }
        size_t first = 0;
        while (first < piece.size() && piece[first] == ' ')
            first++;
        if (first == piece.size() || piece[first] == '*')
            continue;
        line = piece.substr(first);
        return true;
    }
    return false;
}

// Reads leading blanks, one sign and digits up to the first other character: "-5x" gives -5, and a
// field without digits gives 0. The callers pass at most three characters, so value cannot
// overflow.
int decimalField(const std::string& field) {
    size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t'))
        i++;
    int sign = 1;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        if (field[i] == '-')
            sign = -1;
        i++;
    }
    int value = 0;
    while (i < field.size() && field[i] >= '0' && field[i] <= '9')
        value = value * 10 + (field[i++] - '0');
    return sign * value;
}

// Each character takes a hex place, and one that is no hex digit counts as 0: "1G2" gives 0x102.
// There is no sign, so the result is never negative.
int hexField(const std::string& field) {
    static const std::string digits = "0123456789ABCDEF";
    int value = 0;
    for (char c : field) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        size_t digit = digits.find(c);
        value = value * 16 + (digit == std::string::npos ? 0 : static_cast<int>(digit));
    }
    return value;
}

// The fields stand at fixed columns, counted after the leading spaces are gone: "012 # ## 1 Y
// Wall" sets group 12 with symbol '#', pair "##", type 1, legend 'Y' and description "Wall". A
// later line for the same number replaces the whole group.
void groupLine(ConfigState& state, const std::string& line,
               std::array<ReferenceGroup, 256>& groups) {
    if (line.size() < 11)
        lineFault(state, "Not enough characters on line.");
    int number = decimalField(line.substr(0, 3));
    if (number < 0 || number > 255)
        lineFault(state, "Group number out of range.");
    ReferenceGroup group;
    group.symbol = line[4];
    group.symbolPair[0] = line[6];
    group.symbolPair[1] = line[7];
    group.type = decimalField(line.substr(9, 1));
    group.legend = line.size() >= 12 && (line[11] == 'Y' || line[11] == 'y') ? 'Y' : 'N';
    group.description = line.size() > 13 ? line.substr(13, 35) : "";
    groups[static_cast<size_t>(number)] = group;
}

// The value is hex and the group number decimal: "01F 012" puts value 31 in group 12. The value is
// checked first, so its fault is the one reported when both are out of range.
void valueLine(ConfigState& state, const std::string& line, std::array<int, 512>& values) {
    if (line.size() < 6)
        lineFault(state, "Not enough characters on line.");
    int value = hexField(line.substr(0, 3));
    if (value > 0x1FF)
        lineFault(state, "Value out of range.");
    int number = decimalField(line.substr(4, 3));
    if (number < 0 || number > 255)
        lineFault(state, "Group number out of range.");
    values[static_cast<size_t>(value)] = number;
}

// Reads the lines of one section; a header line goes back to the caller.
template <typename Handle>
void sectionBody(ConfigState& state, Handle handle) {
    std::string line;
    while (significantLine(state, line)) {
        if (line[0] == '[') {
            // Steps back so that the caller reads the header again; the line number goes back too,
            // or the header would be counted twice.
            state.position = state.lineStart;
            state.lineNumber--;
            return;
        }
        handle(line);
    }
}

void section(ConfigState& state, const std::string& line) {
    size_t close = line.find(']');
    if (close == std::string::npos)
        lineFault(state, "Invalid section header.");
    // Text after the first ']' is ignored, but the name must match exactly, case included. A
    // section that appears again adds to the same tables.
    std::string name = line.substr(0, close + 1);
    ReferenceConfiguration& r = state.result;
    if (name == "[MAP GROUPS]")
        sectionBody(state, [&](const std::string& l) { groupLine(state, l, r.mapGroups); });
    else if (name == "[MAP VALUES]")
        sectionBody(state, [&](const std::string& l) { valueLine(state, l, r.mapValueGroups); });
    else if (name == "[OBJECT GROUPS]")
        sectionBody(state, [&](const std::string& l) { groupLine(state, l, r.objectGroups); });
    else if (name == "[OBJECT VALUES]")
        sectionBody(state, [&](const std::string& l) { valueLine(state, l, r.objectValueGroups); });
    else
        lineFault(state, "Unknown section header encountered.");
}

}  // namespace

// ---------------------------------------------------------------- operations

ReferencePlane referenceExpandBlock(const uint8_t* block, size_t byteCount, bool carmack,
                                    uint16_t tag) {
    ByteCursor in{block, byteCount};
    uint16_t lengthWord;
    if (!in.take16(lengthWord))
        return std::nullopt;
    if (!carmack) {
        std::vector<uint16_t> words;
        // An odd last byte never becomes a word.
        uint16_t word;
        while (in.take16(word))
            words.push_back(word);
        return rlewCells(words, lengthWord, tag);
    }
    // At least one word must be wanted, so that the output has the front word used below as the
    // RLEW length.
    if (lengthWord < 2)
        return std::nullopt;
    std::optional<std::vector<uint16_t>> output = carmackOutput(in, lengthWord);
    if (!output)
        return std::nullopt;
    std::vector<uint16_t> stream(output->begin() + 1, output->end());
    return rlewCells(stream, output->front(), tag);
}

ReferenceMapHeader referenceReadMapHeader(const uint8_t* bytes, size_t byteCount, int rowCount) {
    ReferenceMapHeader header;
    if (byteCount < 2)
        return header;
    header.tag = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    std::vector<uint32_t> entries;
    // One to three bytes left at the end are ignored.
    for (size_t at = 2; byteCount - at >= 4; at += 4)
        entries.push_back(static_cast<uint32_t>(bytes[at]) |
                          static_cast<uint32_t>(bytes[at + 1]) << 8 |
                          static_cast<uint32_t>(bytes[at + 2]) << 16 |
                          static_cast<uint32_t>(bytes[at + 3]) << 24);
    auto valid = [](uint32_t entry) { return entry != 0 && entry != 0xFFFFFFFFu; };
    // With no valid entry this ends at entries.size(), so no slot below exists and the episode
    // count stays 0.
    size_t first = 0;
    while (first < entries.size() && !valid(entries[first]))
        first++;
    // Slot 15 e + l from the first valid entry is episode e + 1, level l;
    // slots 11 to 14 of an episode are its extra levels, apart from the count.
    // Nothing past the last row's level 10 is read.
    uint32_t highest = 0;
    for (int row = 0; row < rowCount; row++) {
        bool counted = false;
        for (size_t level = 0; level < 15; level++) {
            size_t slot = first + static_cast<size_t>(row) * 15 + level;
            if (slot >= entries.size() || (row == 5 && level >= 11))
                break;
            uint32_t entry = entries[slot];
            if (level >= 11) {
                header.extras[static_cast<size_t>(row)][level - 11] = entry;
                continue;
            }
            header.offsets[static_cast<size_t>(row)][level] = entry;
            // An episode counts only when it raises the highest offset so far: after a row
            // reaching 200, a row whose best entry is 150 is stored but not counted.
            if (valid(entry) && entry > highest) {
                highest = entry;
                counted = true;
            }
        }
        if (counted)
            header.episodeCount++;
    }
    return header;
}

ReferenceConfiguration referenceLoadConfiguration(const std::string& bytes) {
    ConfigState state;
    // The text ends before the first 0x1A byte; without one, all of it is used.
    state.text = bytes.substr(0, bytes.find('\x1A'));
    // A fault inside any section unwinds to here, and the result keeps what was loaded before it.
    try {
        std::string line;
        while (significantLine(state, line)) {
            if (line[0] == '[')
                section(state, line);
            else
                state.result.warningLines.push_back(state.lineNumber);
        }
    } catch (const LoadEnded&) {
    }
    return state.result;
}
