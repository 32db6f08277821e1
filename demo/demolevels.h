// demolevels.h: reads the demo episode, drawn as text in this directory,
// into levels for the game file writer (tools/gamewriter.h). The library
// planscan_demolevels (demolevels.cpp) serves the demo builder and the
// end-to-end test of the demo, so both lay down the same bytes from the same
// drawings.
//
// The drawings:
//   key.txt      key lines that every level uses;
//   levelNN.txt  level NN of episode 1: its name, its own key lines, the map
//                drawing and the object drawing. NN is 00 to 10, or 11 to 14
//                for the episode's extra levels (the four header slots the
//                game keeps after each episode's eleven);
//   eE-levelNN.txt  the same for level NN of episode E (2 to 6).
// A key line is  <plane> '<c>' <value> <free text>, where <plane> is "map"
// or "objects", <c> is one character and <value> is one to four hex digits,
// or, for the map, "area" or "hidden-area": a floor (06D and up) or hidden
// floor (0A3 and up) with the area code of its room. A room is a run of
// cells joined side by side without a wall (01-3F), a door (58-69) or a
// tile-less cell (00) between them; rooms are numbered from 1 in the order
// they start, row after row, as the game's maps number their areas.
// A level file holds, in any order: "name: <text>" (16 characters at most),
// key lines, and the two drawings, each "map:" or "objects:" on a line of its
// own followed by one line per row up to the next empty line. Lines that
// start with "//" are comments, outside the drawings. Every row of both
// drawings has the same width, and the two drawings the same size.
#ifndef PLANSCAN_DEMOLEVELS_H
#define PLANSCAN_DEMOLEVELS_H

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "gamewriter.h"

// ---------------------------------------------------------------- records

// What a map character stands for beyond a plain value.
enum class DemoCell {
    Value,       // the value as given
    Area,        // floor of the room's area
    HiddenArea,  // hidden floor of the room's area
};

struct DemoMapKey {
    DemoCell kind = DemoCell::Value;
    uint16_t value = 0;
};

struct DemoKey {
    std::map<char, DemoMapKey> map;
    std::map<char, uint16_t> objects;
};

inline constexpr int demoLevelLimit = 11;  // levels 00 to 10
inline constexpr int demoSlotLimit = 15;   // with the extra levels 11 to 14
inline constexpr int demoEpisodeLimit = 6;
inline constexpr int demoAreaLimit = 44;          // area codes 1 to 44
inline constexpr uint16_t demoFloorBase = 0x6C;   // floor of area a: 0x6C + a
inline constexpr uint16_t demoHiddenBase = 0xA2;  // hidden floor of area a: 0xA2 + a

// ---------------------------------------------------------------- operations
// Each returns true on success; on failure it sets error to a message that
// names the file and line.

// Reads key lines (and comments and empty lines) into key.
bool parseDemoKey(const std::string& text, const std::string& fileName, DemoKey& key,
                  std::string& error);

// Reads one level file; the level's own key lines win over sharedKey.
bool parseDemoLevel(const std::string& text, const std::string& fileName, const DemoKey& sharedKey,
                    FixtureLevel& level, std::string& error);

// Reads directory/key.txt and every level drawing into the episodes of game,
// from episode 1 up to the first episode without a drawing; level numbers
// without a file stay absent. The game files lay each episode out in the
// game's 15 header slots.
bool loadDemoEpisode(const std::filesystem::path& directory, FixtureGame& game, std::string& error);

#endif
