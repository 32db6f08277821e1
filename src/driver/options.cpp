// options.cpp: the run settings and the command-line options that change them.
#include <cstddef>

#include "driver.h"
#include "text.h"

// ---------------------------------------------------------------- state

Options options;

namespace {

// A switch suffix of '-' turns a flag off; anything else, or nothing, on.
int16_t switchSuffix(const char* next) {
    return *next == '-' ? 0 : 1;
}

int16_t clamp16(int value, int low, int high) {
    if (value < low)
        return static_cast<int16_t>(low);
    if (value > high)
        return static_cast<int16_t>(high);
    return static_cast<int16_t>(value);
}

void applyLevel(const char* next) {
    if (*next == '*') {
        options.levelFirst = 1;
        options.levelLimit = levelsPerEpisode;
        return;
    }
    int16_t level = clamp16(readNumber(next) + 1, 1, levelsPerEpisode);
    options.levelFirst = level;
    options.levelLimit = level;
}

void applyObjectMode(char next) {
    if (next == '-')
        options.objectMode = ObjectsSuppressed;
    else if (next == '1')
        options.objectMode = AllObjects;
    else if (next == '2')
        options.objectMode = NonTrivialObjects;
}

// Applies the option of letter (upper case) with the text after it; false
// when letter is not an option letter.
bool applyOption(char letter, const char* next) {
    switch (letter) {
    case '?':
    case 'H':
        options.helpRequested = 1;
        options.helpPaging = switchSuffix(next);
        return true;
    case '2': options.twoChar = switchSuffix(next); return true;
    case 'C': options.countFile = switchSuffix(next); return true;
    case 'X': options.xScale = switchSuffix(next); return true;
    case 'Y': options.yScale = switchSuffix(next); return true;
    case 'D': options.formatOverride = (*next == '1') ? CarmackRlew : RlewOnly; return true;
    case 'E':
        if (*next == '-')
            options.showEnemies = 0;
        return true;
    case 'F':
        if (asciiUpper(*next) == 'C')
            options.configPath = next + 1;
        return true;
    case 'G': {
        int16_t episode = readNumber(next);
        options.episode = (episode < 1 || episode > maxEpisodes) ? int16_t{1} : episode;
        return true;
    }
    case 'L': applyLevel(next); return true;
    case 'O': applyObjectMode(*next); return true;
    case 'T': options.mapType = clamp16(readNumber(next), 0, 3); return true;
    default: return false;
    }
}

}  // namespace

// ---------------------------------------------------------------- operations

void resetOptions() {
    options = Options{};
    options.objectMode = NonTrivialObjects;
    options.showEnemies = 1;
    options.xScale = 1;
    options.yScale = 1;
    options.formatOverride = -1;
    options.helpPaging = 1;
}

void parseOption(const char* text) {
    // Characters that are not option letters are passed over, so /ZX- is /X-.
    for (const char* at = text; *at; at++) {
        if (applyOption(asciiUpper(*at), at + 1))
            return;
    }
}

int16_t readNumber(const char* text) {
    // The text ends at its NUL, which no number rule takes.
    return readDecimal(text, SIZE_MAX);
}
