// list.cpp: the --list text. For a person at a terminal: which configuration
// and colours the run used, then one line per level found: where it is, its
// size and name, and how each plane read.
#include <cstdio>

#include "model.h"
#include "pagedata.h"
#include "reachview.h"

namespace {

const char* stateText(PlaneState state) {
    switch (state) {
    case PlaneState::Clean: return "ok";
    case PlaneState::Damaged: return "damaged";
    case PlaneState::NotRead: return "-";
    }
    return "-";
}

// The name as a terminal can show it: bytes outside printable ASCII as '?'.
std::string printable(const std::string& name) {
    std::string shown;
    for (char c : name)
        shown.push_back(c >= 0x20 && c < 0x7F ? c : '?');
    return shown;
}

}  // namespace

std::string buildList(const ViewGame& game, const std::vector<const ViewLevel*>& levels) {
    std::string text = std::string("game: ") + game.layout->name + " (" + game.layout->key + ")\n";
    text += "configuration: " + printable(configurationLabel(game)) +
            ", colours: " + printable(coloursLabel(game)) + "\n";
    if (!game.release.empty())
        text += printable(game.release) + "\n";
    text += "episode  level  size     name              map      objects  findings\n";
    for (const ViewLevel* level : levels) {
        char size[24] = "-";
        if (level->width != 0 || level->height != 0 || level->mapState != PlaneState::NotRead)
            std::snprintf(size, sizeof size, "%ux%u", level->width, level->height);
        char line[160];
        std::string findings = "-";
        if (level->readCleanly())
            findings = std::to_string(levelFindings(levelReaches(gameIdOf(game), *level)).size());
        std::snprintf(line, sizeof line, "%7d  %5d  %-7s  %-16s  %-7s  %-7s  %8s", level->episode,
                      level->level, size, printable(level->name).c_str(),
                      stateText(level->mapState), stateText(level->objectState), findings.c_str());
        text += line;
        if (!level->kind.empty())
            text += "  " + level->kind;
        for (const std::string& limit : level->limits)
            text += "  " + limit;
        if (!level->failure.empty())
            text += "  " + level->failure;
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        text += "\n";
    }
    return text;
}
