// shipped.h: the configuration and colour file shipped with PLANSCAN
// (config/PLANSCAN.CFG, config/PLANSCAN.COL), built into planscan-view as
// its defaults.
#ifndef PLANSCAN_VIEW_SHIPPED_H
#define PLANSCAN_VIEW_SHIPPED_H

#include <string>

#include "config.h"
#include "style.h"

// The shipped configuration, read once on first use and kept. nullptr when it
// cannot be read: the core reads a configuration from a file only, so it is
// laid down for the read as a temporary file in the system's temporary
// folder (removed at once), and that folder may not take one.
const SymbolTables* shippedTables();

// The shipped colour file, read once and kept.
const GroupStyles& shippedStyles();

// The style the shipped colour file gives a group of the configuration used,
// known by its description: the shipped group of the same number when its
// description is the same, else the one shipped group of that plane with
// that description (a description that shipped groups of different styles
// share names none). nullptr when the shipped files name no style for it.
const GroupStyle* shippedStyleOf(bool mapPlane, int groupNumber, const std::string& description);

#endif
