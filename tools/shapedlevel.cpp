// shapedlevel.cpp: the shaped levels. A grid of rooms with jittered walls,
// every room its own area code, doors in the walls between neighbours, and
// objects scattered over the floors. Values are the game's (demo/key.txt).
#include "shapedlevel.h"

namespace {

// ---------------------------------------------------------------- constants

constexpr int side = 64;
// The fixed places further down count on 4 rooms a side: room 5 is then column 1, row 1, which is
// where the hidden-floor mark and the push wall are put. Changing this number means moving them
// too.
constexpr int roomsPerSide = 4;
// Also the lower bound by which freeCell tells floor from everything else, so wall, door, panel
// and unknown map values have to stay below it.
constexpr uint16_t floorBase = 0x6C;   // floor of area a: 0x6C + a
constexpr uint16_t hiddenBase = 0xA2;  // hidden floor of area a: 0xA2 + a
constexpr uint16_t doorVertical = 0x5A;
constexpr uint16_t doorHorizontal = 0x5B;
constexpr uint16_t bioDoorVertical = 0x58;
constexpr uint16_t elevatorDoorVertical = 0x5E;
constexpr uint16_t elevatorPanel = 0x15;
constexpr uint16_t unknownMapValue = 0x40;
constexpr uint16_t unknownObjectValue = 0x0A;
constexpr uint16_t playerStart = 0x13;
constexpr uint16_t textureCode = 0xFB00;
constexpr uint16_t textureParameter = 0x0D0B;
constexpr uint16_t pushWall = 0x62;

const uint16_t wallTextures[] = {0x01, 0x02, 0x03, 0x05, 0x08, 0x0A, 0x0C, 0x10, 0x13, 0x16};
const uint16_t enemies[] = {0x6F, 0x77, 0x81, 0xDB, 0xE3, 0x93, 0xA5, 0x107, 0x67, 0x136};
const uint16_t items[] = {0x34, 0x31, 0x56, 0x41, 0x32, 0x1A7, 0x55};
const uint16_t keys[] = {0x37, 0x38, 0x39};
const uint16_t trivials[] = {0x25, 0x4F, 0x20};
const uint16_t solids[] = {0x1C, 0x1F, 0x3C};

// The table's length is deduced, so a new entry needs no other edit, but it changes what the same
// seed draws.
template <size_t n>
uint16_t pick(FixtureRandom& random, const uint16_t (&values)[n]) {
    return values[random.below(static_cast<uint32_t>(n))];
}

// ---------------------------------------------------------------- the plan

struct Plan {
    int lines[roomsPerSide + 1];  // wall columns (and, the same, wall rows)
    // Drawn separately from the columns, so rows[i] need not equal lines[i].
    int rows[roomsPerSide + 1];
};

// Spaces the walls evenly, then shifts each inner one by -3 to 3 cells. The bases are 0, 15, 31,
// 47 and 63; the outer two stay put so that the level is closed at its edge. In the tightest case,
// walls at 18 and 28, a room is still 9 cells wide, which leaves space for the door offsets of 2
// to 5.
Plan makePlan(FixtureRandom& random) {
    Plan plan{};
    for (int i = 0; i <= roomsPerSide; i++) {
        int base = i * (side - 1) / roomsPerSide;
        int jitter = (i == 0 || i == roomsPerSide) ? 0 : static_cast<int>(random.below(7)) - 3;
        plan.lines[i] = base + jitter;
        jitter = (i == 0 || i == roomsPerSide) ? 0 : static_cast<int>(random.below(7)) - 3;
        plan.rows[i] = base + jitter;
    }
    return plan;
}

// Both planes are stored row by row, so cell (3, 2) is index 2 * 64 + 3 = 131. Nothing checks the
// range: callers keep x and y within 0 to 63. An object value of 0 means an empty cell.
struct Grid {
    std::vector<uint16_t> map = std::vector<uint16_t>(side * side, 0);
    std::vector<uint16_t> objects = std::vector<uint16_t>(side * side, 0);
    uint16_t& at(int x, int y) { return map[static_cast<size_t>(y * side + x)]; }
    uint16_t& objectAt(int x, int y) { return objects[static_cast<size_t>(y * side + x)]; }
};

// Marks a cell; its values are filled in once the level is complete.
void mark(ShapedLevel& shaped, Grid&, const std::string& what, int x, int y) {
    shaped.marks.push_back({what, x, y, 0, 0});
}

// A free floor cell of room (column, row): one with no object yet.
bool freeCell(FixtureRandom& random, Grid& grid, const Plan& plan, int column, int row, int& x,
              int& y) {
    int left = plan.lines[column] + 1;
    int top = plan.rows[row] + 1;
    int width = plan.lines[column + 1] - left;
    int height = plan.rows[row + 1] - top;
    // Gives up after 50 draws instead of searching the room, so a caller has to test the result;
    // on false, x and y hold the last cell tried, which is not free.
    for (int tries = 0; tries < 50; tries++) {
        x = left + static_cast<int>(random.below(static_cast<uint32_t>(width)));
        y = top + static_cast<int>(random.below(static_cast<uint32_t>(height)));
        if (grid.objectAt(x, y) == 0 && grid.at(x, y) >= floorBase)
            return true;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- operations

ShapedLevel shapedLevel(uint64_t seed, const std::string& name, bool plant) {
    FixtureRandom random(seed);
    Plan plan = makePlan(random);
    Grid grid;
    ShapedLevel shaped;
    const int hiddenRoom = 5;
    const int elevatorRoom = roomsPerSide * roomsPerSide - 1;

    // Walls everywhere, then the rooms' floors, each room its own area.
    uint16_t texture = pick(random, wallTextures);
    // Filling everything first means the loops below only carve out floors, and whatever they
    // leave is wall.
    for (uint16_t& cell : grid.map)
        cell = texture;
    for (int row = 0; row < roomsPerSide; row++) {
        for (int column = 0; column < roomsPerSide; column++) {
            int room = row * roomsPerSide + column;
            // Areas count from 1: room 0 gets 0x6C + 1 = 0x6D, and the hidden room 5 gets 0xA2 + 6
            // = 0xA8.
            uint16_t base = room == hiddenRoom ? hiddenBase : floorBase;
            for (int y = plan.rows[row] + 1; y < plan.rows[row + 1]; y++)
                for (int x = plan.lines[column] + 1; x < plan.lines[column + 1]; x++)
                    grid.at(x, y) = static_cast<uint16_t>(base + room + 1);
            // Some rooms get a mixed right wall, with a texture drawn for each cell. This has to
            // come before the doors and the elevator panel, which stand in these same columns and
            // would be overwritten.
            if (random.chance(40))
                for (int y = plan.rows[row]; y <= plan.rows[row + 1]; y++)
                    grid.at(plan.lines[column + 1], y) = pick(random, wallTextures);
        }
    }
    mark(shaped, grid, "wall", 0, 0);
    mark(shaped, grid, "floor", plan.lines[0] + 1, plan.rows[0] + 1);
    mark(shaped, grid, "hidden-floor", plan.lines[1] + 1, plan.rows[1] + 1);

    // Doors to the right and below every room; the elevator room's door is
    // the elevator's, with its panel on the outer wall.
    for (int row = 0; row < roomsPerSide; row++) {
        for (int column = 0; column < roomsPerSide; column++) {
            int room = row * roomsPerSide + column;
            if (column + 1 < roomsPerSide) {
                int x = plan.lines[column + 1];
                // An offset of 2 to 5 stays inside the room's rows, so the door has floor on both
                // sides and misses the push wall, which is at offset 1.
                int y = plan.rows[row] + 2 + static_cast<int>(random.below(4));
                uint16_t door = room + 1 == elevatorRoom ? elevatorDoorVertical
                                : random.chance(15)      ? bioDoorVertical
                                                         : doorVertical;
                grid.at(x, y) = door;
                if (door == elevatorDoorVertical)
                    mark(shaped, grid, "elevator-door", x, y);
                else if (room == 0)
                    mark(shaped, grid, "door", x, y);
            }
            // The room above the elevator room gets no door downwards, so the elevator door from
            // the left is the only door into that room.
            if (row + 1 < roomsPerSide && room + roomsPerSide != elevatorRoom) {
                int x = plan.lines[column] + 2 + static_cast<int>(random.below(4));
                grid.at(x, plan.rows[row + 1]) = doorHorizontal;
            }
        }
    }
    grid.at(side - 1, plan.rows[roomsPerSide - 1] + 3) = elevatorPanel;
    mark(shaped, grid, "elevator-panel", side - 1, plan.rows[roomsPerSide - 1] + 3);

    // The codes the game keeps in the first cells, and a push wall.
    grid.objectAt(0, 0) = textureCode;
    grid.objectAt(1, 0) = textureParameter;
    // An object on a wall cell: the wall between the hidden room and its right neighbour.
    grid.objectAt(plan.lines[2], plan.rows[1] + 1) = pushWall;
    mark(shaped, grid, "code", 0, 0);

    // The player, then enemies, items and decorations, room by room.
    int x = 0;
    int y = 0;
    // Placed first, while room 0 is still empty; the scattering below then avoids this cell
    // because its object is no longer 0.
    if (freeCell(random, grid, plan, 0, 0, x, y))
        grid.objectAt(x, y) = playerStart;
    // Kept across all rooms, so just the first enemy, item and trivial of the level are marked.
    bool marked[4] = {};
    for (int row = 0; row < roomsPerSide; row++) {
        for (int column = 0; column < roomsPerSide; column++) {
            struct Scatter {
                const char* what;
                int count;
                uint16_t (*value)(FixtureRandom&);
            };
            // Braced initialisers run in order, so the enemy count is drawn before the item count;
            // reordering the entries changes the level a seed gives.
            const Scatter scatters[] = {
                {"enemy", 1 + static_cast<int>(random.below(3)),
                 [](FixtureRandom& r) { return pick(r, enemies); }},
                {"item", 2 + static_cast<int>(random.below(3)),
                 [](FixtureRandom& r) { return pick(r, items); }},
                {"trivial", 2, [](FixtureRandom& r) { return pick(r, trivials); }},
                {"solid", 1, [](FixtureRandom& r) { return pick(r, solids); }},
            };
            for (size_t kind = 0; kind < 4; kind++) {
                for (int i = 0; i < scatters[kind].count; i++) {
                    if (!freeCell(random, grid, plan, column, row, x, y))
                        continue;
                    grid.objectAt(x, y) = scatters[kind].value(random);
                    // The fourth kind, solid, is placed but never marked.
                    if (!marked[kind] && kind < 3) {
                        mark(shaped, grid, scatters[kind].what, x, y);
                        marked[kind] = true;
                    }
                }
            }
        }
    }
    if (freeCell(random, grid, plan, 2, 1, x, y)) {
        grid.objectAt(x, y) = pick(random, keys);
        mark(shaped, grid, "key", x, y);
    }
    // Planting comes after all other draws, so a seed gives the same level with and without it,
    // except for these two cells.
    if (plant) {
        if (freeCell(random, grid, plan, 1, 2, x, y)) {
            grid.at(x, y) = unknownMapValue;
            mark(shaped, grid, "unknown-map", x, y);
        }
        if (freeCell(random, grid, plan, 2, 2, x, y)) {
            grid.objectAt(x, y) = unknownObjectValue;
            mark(shaped, grid, "unknown-object", x, y);
        }
    }
    // Values are read only now because a marked cell can change after marking: the floor mark at
    // the corner of room 0 may have received an object, and the wall mark at (0, 0) also holds the
    // texture code. It must also precede the moves below, which empty the grid.
    for (ShapedMark& found : shaped.marks) {
        found.mapValue = grid.at(found.x, found.y);
        found.objectValue = grid.objectAt(found.x, found.y);
    }
    shaped.level.width = side;
    shaped.level.height = side;
    shaped.level.name = name;
    shaped.level.mapPlane = std::move(grid.map);
    shaped.level.objectPlane = std::move(grid.objects);
    return shaped;
}

// The result refers into the level's own marks, so the level must outlive it.
const ShapedMark& markOf(const ShapedLevel& level, const std::string& what) {
    for (const ShapedMark& found : level.marks)
        if (found.what == what)
            return found;
    // Static, so the reference stays valid after the return; callers can recognise a missing kind
    // by the column and row of -1.
    static const ShapedMark none{"none", -1, -1, 0, 0};
    return none;
}
