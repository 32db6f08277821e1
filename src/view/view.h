// view.h: the index of planscan-view's modules, one header each. Only
// src/view and its tests include them.
//   model.h      the game as the view holds it, and how it is loaded
//   colourfile.h the colour file (PLANSCAN.COL)
//   shipped.h    the configuration and colour file built into the program
//   style.h      colours and markers of the groups
//   inventory.h  what the levels hold, thing by thing
//   planecode.h  a plane as the page stores it
//   pagedata.h   the page, its data, the JSON and the list
//   draw.h       a level drawn as an image
//   png.h        an image as a PNG file
//   output.h     output files, written whole or not at all
//   cli.h        the command line and the run
//   gamerules.h  what the values of each game mean for moving and counting
//   reach.h      what a player can reach on a level
//   reachview.h  the reach of the levels read, for the outputs
//   diff.h       two versions of a game compared
//   releases.h   the known releases a game's levels are looked up in
#ifndef PLANSCAN_VIEW_H
#define PLANSCAN_VIEW_H

#include "cli.h"
#include "colourfile.h"
#include "diff.h"
#include "draw.h"
#include "inventory.h"
#include "model.h"
#include "output.h"
#include "pagedata.h"
#include "planecode.h"
#include "png.h"
#include "reachview.h"
#include "releases.h"
#include "shipped.h"
#include "style.h"

#endif
