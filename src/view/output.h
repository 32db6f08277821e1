// output.h: writing an output file whole or not at all.
#ifndef PLANSCAN_VIEW_OUTPUT_H
#define PLANSCAN_VIEW_OUTPUT_H

#include <span>
#include <string>

#include "platform.h"

// True when both paths name one existing file or folder; false when either
// does not exist or cannot be looked at.
bool sameFile(const std::string& a, const std::string& b);

// Writes bytes to path through a temporary file beside it, renamed over
// path only once every byte is written: a failed run leaves no partial file
// under the final name. Refuses a path that leads to one of inputs (never
// replaced), a folder, a FIFO or socket, or a file the user may not write.
// Returns true, or false with error set to a message naming path.
bool writeWholeFile(const std::string& path, const std::string& bytes,
                    std::span<const FileIdentity> inputs, std::string& error);

#endif
