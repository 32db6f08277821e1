// pagedata.h: the game as data and text. The page of an episode with its
// embedded data, the --json text for scripts and the --list text for a
// person; the page and the JSON describe the groups the same way.
#ifndef PLANSCAN_VIEW_PAGEDATA_H
#define PLANSCAN_VIEW_PAGEDATA_H

#include <cstddef>
#include <string>
#include <vector>

#include "model.h"

// What a page calls an episode: the game's title and the episode number;
// episode 0, the whole game, is the title alone.
std::string episodeTitle(const ViewGame& game, int episode);

// The page of one episode, or of the whole game for episode 0: the template
// with its style, script and data inline.
std::string buildPage(const ViewGame& game, int episode);

// The data that page embeds, as JSON text.
std::string pageData(const ViewGame& game, int episode);

// The same text appended to text, room made for it once with roomAfter
// bytes more for what the caller writes after it.
void appendPageData(std::string& text, const ViewGame& game, int episode, size_t roomAfter);

// Text from bytes read from the game or the configuration: each byte as the
// character of the same code (ISO 8859-1), in UTF-8. The comparison's text
// and JSON (diff.h) give names and descriptions so too.
std::string latin1ToUtf8(const std::string& bytes);

// The page template with its style, script and the given data (JSON text)
// inline, under the given title.
std::string pageWithData(const std::string& title, const std::string& data);

// The --json text of the given levels.
std::string buildJson(const ViewGame& game, const std::vector<const ViewLevel*>& levels);

// The --list text of the given levels: a line naming the configuration and
// colours used, the release the game's levels match (when looked up), the
// column heads, a line a level.
std::string buildList(const ViewGame& game, const std::vector<const ViewLevel*>& levels);

#endif
