// planecode.h: a plane as the page stores it.
#ifndef PLANSCAN_VIEW_PLANECODE_H
#define PLANSCAN_VIEW_PLANECODE_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Base64 of a stream of unsigned LEB128 numbers, each token t either a run
// ((t >> 1) + 1 copies of the next number, t even) or (t >> 1) + 1 numbers
// as they stand (t odd). A run never exceeds 4096 cells. page.js decodes it.
std::string encodePlane(std::span<const uint16_t> cells);

// The most characters encodePlane gives for a plane of cellCount cells.
size_t encodedPlaneLimit(size_t cellCount);

#endif
