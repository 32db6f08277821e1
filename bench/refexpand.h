// refexpand.h: the plain expander that the program's is timed against. One
// straightforward loop per format, every count and back-reference checked,
// no tricks; it gives the same cells and the same verdict as the program's
// expander on any sound block.
#ifndef PLANSCAN_BENCH_REFEXPAND_H
#define PLANSCAN_BENCH_REFEXPAND_H

#include <cstddef>
#include <cstdint>

#include "gamedata.h"

// As expandPlaneBlock: 0 when the block expands, 1 when it is damaged; the
// cells that the expansion does not reach hold 0.
int referenceExpandPlane(const uint8_t* block, size_t byteCount, DataFormat format, uint16_t tag,
                         uint16_t* plane);

#endif
