// style.h: the colour of every group and the marker of every object value.
// The page (through its data) and the PNG images both take them from here,
// so the two always agree.
#ifndef PLANSCAN_VIEW_STYLE_H
#define PLANSCAN_VIEW_STYLE_H

#include <cstdint>

#include "colourfile.h"
#include "config.h"
#include "model.h"

// Colours are 0xRRGGBB.
inline constexpr uint32_t backgroundColour = 0xF7F7F7;   // under a hidden map plane
inline constexpr uint32_t unknownColour = 0xFF2BD6;      // a value with no group
inline constexpr uint32_t codeColour = 0x5C5C5C;         // object words above 1ff
inline constexpr uint32_t outlineColour = 0x1A1A1A;      // around item and enemy markers
inline constexpr uint32_t reachKeyColour = 0xF0B000;     // shading: reached only with a key
inline constexpr uint32_t reachSecretColour = 0x7B3FE4;  // shading: only through a push wall
inline constexpr uint32_t reachNeverColour = 0xE02020;   // shading: walkable, never reached

// True when the record is what a group that no line defines holds ('?',
// "??", type 0, no legend, no description).
bool isUndefinedGroup(const GroupRecord& record);

// True when a value of this group counts as having no group: group 0 (where
// every value that no value line names falls, and which the shipped
// configuration keeps for the values that mean nothing in the game) or a
// group no line defines.
bool isUnknownGroup(int groupNumber, const GroupRecord& record);

// How an object value is drawn over its cell, by what it is. The kind
// decides which switch of the page shows it; the shape is how it looks.
enum class MarkerKind {
    None,     // value 0: nothing
    Item,     // object groups of types other than 1 and 3
    Enemy,    // object groups of type 3
    Trivial,  // object groups of type 1
    Code,     // words above 1ff, which have no group
};

// The colour of a group: the colour file's (game.styles), else the shipped
// colour file's for a group the shipped configuration describes alike
// (shippedStyleOf), else one spread by its number, the same on every run (a
// hue from its number, lightness and saturation from its plane and type:
// walls dark, floors light, enemies red, other groups in full colour).
// Groups with no meaning are magenta.
uint32_t groupColour(const ViewGame& game, Plane plane, int groupNumber);

// The colour a map cell of this value is drawn in.
uint32_t mapValueColour(const ViewGame& game, uint16_t value);

// The kind and shape of an object group's markers; the shape by the same
// order of sources as the colour, else by the kind.
MarkerKind groupMarkerKind(const GroupRecord& record);
MarkerShape groupMarkerShape(const ViewGame& game, int objectGroup);

// Black or white, whichever reads better on the colour.
uint32_t inkOn(uint32_t colour);

// Names of kinds and shapes as the page data gives them.
const char* markerKindName(MarkerKind kind);
const char* markerShapeName(MarkerShape shape);

struct Marker {
    MarkerKind kind = MarkerKind::None;
    MarkerShape shape = MarkerShape::Square;
    uint32_t colour = 0;
    char symbol = ' ';  // the group's symbol; ' ' for none
};

// What words above 1ff are drawn with.
inline constexpr Marker codeMarker{MarkerKind::Code, MarkerShape::Small, codeColour, ' '};

// The marker of an object group.
Marker groupMarker(const ViewGame& game, int objectGroup);

// The marker of an object value: none for 0, codeMarker above 1ff, else its
// group's.
Marker markerOf(const ViewGame& game, uint16_t objectValue);

// Which markers a drawing shows; the page starts with the same choice.
struct MarkerChoice {
    bool objects = true;
    bool trivial = false;
    bool enemies = true;
    bool codes = false;
};

bool markerShown(MarkerKind kind, const MarkerChoice& choice);

#endif
