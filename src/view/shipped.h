// shipped.h: the configuration and colour file shipped with PLANSCAN for
// each game (config/PLANSCAN.CFG and PLANSCAN.COL for Aliens of Gold,
// config/<game>/ for the others), built into planscan-view as its defaults.
#ifndef PLANSCAN_VIEW_SHIPPED_H
#define PLANSCAN_VIEW_SHIPPED_H

#include <string>
#include <string_view>

#include "config.h"
#include "gamedata.h"
#include "style.h"

// The game's shipped configuration text and colour file text, as built in.
std::string_view shippedConfigText(GameId game);
std::string_view shippedColourText(GameId game);

// The game's shipped configuration, read from memory once on first use and
// kept. nullptr only when the built-in text does not load (a build fault
// the tests catch).
const SymbolTables* shippedTables(GameId game);

// The game's shipped colour file, read once and kept.
const GroupStyles& shippedStyles(GameId game);

// The style the game's shipped colour file gives a group of the
// configuration used, known by its description: the shipped group of the
// same number when its description is the same, else the one shipped group
// of that plane with that description (a description that shipped groups of
// different styles share names none). nullptr when the shipped files name no
// style for it.
const GroupStyle* shippedStyleOf(GameId game, bool mapPlane, int groupNumber,
                                 const std::string& description);

#endif
