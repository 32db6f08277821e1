// deck_game.h: the games that the listing tests write map files of: the
// deck level, whose cells meet every rule of what a cell shows, the skip
// level of object skip runs, and the configuration and legend of both.
#ifndef PLANSCAN_TESTS_DECK_GAME_H
#define PLANSCAN_TESTS_DECK_GAME_H

#include <string>
#include <utility>
#include <vector>

#include "e2e_helpers.h"
#include "gamewriter.h"
#include "runner.h"

// Map groups: zero, wall (type 1), floor (type 3), door (type 0), and value 5
// in group 9, which no line defines. Object groups: nothing (value 0), trivial
// (type 1), enemy (type 3), key (type 2). 0x1FF, the highest value with a
// group, is a wall on the map plane and an enemy on the object plane.
inline const std::string configText =
    "[MAP GROUPS]\n"
    "000 , ,, 0 N Zero\n"
    "001 # ## 1 Y Wall\n"
    "002 . .. 3 Y Floor\n"
    "003 D Dr 0 Y Door\n"
    "[MAP VALUES]\n"
    "001 001\n"
    "002 002\n"
    "003 003\n"
    "005 009\n"
    "1FF 001\n"
    "[OBJECT GROUPS]\n"
    "000 - -- 0 N Nothing\n"
    "001 t tt 1 Y Trivial thing\n"
    "002 E En 3 Y Enemy\n"
    "003 K Ky 2 Y Key\n"
    "[OBJECT VALUES]\n"
    "001 001\n"
    "002 002\n"
    "003 003\n"
    "1FF 002\n";

// The same, with object group 0 (value 0) of the trivial type.
inline const std::string trivialZeroConfigText = configText +
                                                 "[OBJECT GROUPS]\n"
                                                 "000 - -- 1 N Nothing\n";

// The legend of configText, one character per cell.
inline const std::string configLegend = crlf(
    "\n"
    "                    Map Legend for Blake Stone AOG Episode 1\n"
    "\n"
    "SYM             DESCRIPTION            \n"
    "=== ===================================\n"
    " #  Wall                                \n"
    " .  Floor                               \n"
    " D  Door                                \n"
    " E  Enemy                               \n"
    " K  Key                                 \n"
    " t  Trivial thing                       \n");

inline FixtureLevel makeLevel(uint16_t width, uint16_t height, const std::string& name,
                              std::vector<uint16_t> mapPlane, std::vector<uint16_t> objectPlane) {
    FixtureLevel level;
    level.width = width;
    level.height = height;
    level.name = name;
    level.mapPlane = std::move(mapPlane);
    level.objectPlane = std::move(objectPlane);
    return level;
}

inline FixtureLevel fillerLevel() {
    return filledLevel(1, 1, 1, 0, "Filler");
}

// 6 x 3 cells that meet every row of the decision table. Map values: zero,
// wall, floor, door, a value in an undefined group, 0x201 (no group), 0x1FF.
// Objects: none, trivial over floor, wall and zero, enemies, keys, 0x1FF, and
// 0x200 and 0xFFFF (no group) each followed by a cell that their skip run covers.
inline FixtureLevel deckLevel() {
    return makeLevel(6, 3, "Deck",
                     {0x000, 0x001, 0x002, 0x003, 0x005, 0x201,  //
                      0x002, 0x001, 0x002, 0x001, 0x002, 0x1FF,  //
                      0x002, 0x002, 0x003, 0x000, 0x201, 0x001},
                     {0x000, 0x000, 0x000, 0x000, 0x000, 0x000,  //
                      0x001, 0x001, 0x002, 0x002, 0x003, 0x1FF,  //
                      0x200, 0x002, 0x003, 0x001, 0xFFFF, 0x000});
}

// The deck as level 3 of episode 1; levels 0 to 2 hold fillers, since empty
// entries at the start of the map header would move the deck to level 0.
inline FileSet deckGame(bool carmack = false, const std::string& config = configText) {
    return withConfig(
        oneEpisodeFiles({fillerLevel(), fillerLevel(), fillerLevel(), deckLevel()}, carmack),
        config);
}

inline FileSet gameOf(const std::vector<FixtureLevel>& levels,
                      const std::string& config = configText) {
    return withConfig(oneEpisodeFiles(levels, false), config);
}

inline std::string deckConsole(const std::string& progress) {
    return consoleHead("Episode number..........: 1", "Level number............: 3") +
           "Creating map for Episode 1, Level  3..." + progress + "\n";
}

inline std::string textOf(const RunResult& result, const std::string& name) {
    auto found = result.files.find(name);
    return found == result.files.end() ? std::string() : asText(found->second);
}

// The title line: the second line of a map file, without its CR LF.
inline std::string titleLine(const RunResult& result, const std::string& name) {
    std::string text = textOf(result, name);
    if (text.compare(0, 2, "\r\n") != 0)
        return "<no empty first line>";
    size_t end = text.find("\r\n", 2);
    return end == std::string::npos ? "<no title line end>" : text.substr(2, end - 2);
}

// The frame of every deck file on map type 0 and 1 with both scales.
inline std::string symbolicDeck(const char* row0, const char* row1, const char* row2) {
    return crlf(std::string("\n"
                            "Deck (Episode 1, Level 3)\n"
                            "\n"
                            "   012345\n"
                            "\n") +
                "00 " + row0 + " 00\n" + "01 " + row1 + " 01\n" + "02 " + row2 + " 02\n" +
                "\n"
                "   012345\n");
}
// All floor. Objects: 0x300 in the last column of row 0, covering the enemy
// that opens row 1; 0x200, 0x201, 0x202 in a row, where 0x201 lies inside the
// first run and 0x202 starts a second that covers an enemy; 0x204, 0x205 and
// an enemy that shows, since 0x205 inside a run starts none; 0x203 in the
// last cell of the level, its run still open when the body ends.
inline FixtureLevel skipLevel() {
    return makeLevel(4, 4, "Skip", std::vector<uint16_t>(16, 0x002),
                     {0x000, 0x000, 0x000, 0x300,  //
                      0x002, 0x002, 0x200, 0x201,  //
                      0x202, 0x002, 0x002, 0x000,  //
                      0x204, 0x205, 0x002, 0x203});
}

// skipLevel as map type 0 and file A of map type 1 draw it with one
// character a cell: the data words' runs hide the enemies they cover.
inline const std::string skipLevelMap = crlf(
    "\n"
    "Skip (Episode 1, Level 0)\n"
    "\n"
    "   0123\n"
    "\n"
    "00 .... 00\n"
    "01 .E.. 01\n"
    "02 ..E. 02\n"
    "03 ..E. 03\n"
    "\n"
    "   0123\n");

// Starts with an enemy: a run left open by the level before must not cover it.
inline FixtureLevel nextLevel() {
    return makeLevel(2, 1, "Next", {0x002, 0x002}, {0x002, 0x000});
}

// A run of a map set and the three files it must write.
struct SetCase {
    const char* what;
    std::vector<std::string> args;
    std::string combined;  // file A
    std::string mapOnly;   // file B
    std::string objects;   // file C
};

#endif
