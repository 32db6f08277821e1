// reachview.h: the reach analysis (reach.h) of the levels planscan-view
// reads, for its outputs: the --check text, the findings column of --list,
// the "reach" entry of each level in --json and the shading of --reach.
#ifndef PLANSCAN_VIEW_REACHVIEW_H
#define PLANSCAN_VIEW_REACHVIEW_H

#include <string>
#include <vector>

#include "model.h"
#include "reach.h"

// The game whose rules the levels are read with.
GameId gameIdOf(const ViewGame& game);

// The reach of a level that read at each skill, easy, medium and hard; none
// for a level that did not read.
std::vector<Reach> levelReaches(GameId game, const ViewLevel& level);

// A finding of any of a level's reaches, once, with the skills it holds at
// when not all: " (easy)", " (medium, hard)", " (hard only)" and the like.
struct LevelFinding {
    bool hasCell = false;
    unsigned column = 0;
    unsigned row = 0;
    std::string text;
};

std::vector<LevelFinding> levelFindings(const std::vector<Reach>& reaches);

// A level as --check names it: e1l03.
std::string levelTag(const ViewLevel& level);

// The --check text: every finding of the given levels that read, one a line
// ("e1l03 2a,07: ..." or "e1l03: ..." for the whole level). findingCount is
// set to the number of lines.
std::string buildCheck(GameId game, const std::vector<const ViewLevel*>& levels,
                       size_t& findingCount);

// What the data word of a cell names, where the game gives it a meaning: a
// door trigger's door, a teleporter's cell or floor.
struct CellLink {
    enum Kind { Door, Cell, Floor } kind = Door;
    unsigned column = 0;
    unsigned row = 0;
    unsigned target = 0;  // the cell named (row * width + column), or the floor
};

// The links of a level that read, by row and column; none for one that did not.
std::vector<CellLink> levelLinks(GameId game, const ViewLevel& level);

// A level's "reach" entry of the JSON, one object per skill, appended to
// text as nlohmann::json's dump writes it.
void appendReachJson(std::string& text, const std::vector<Reach>& reaches);

#endif
