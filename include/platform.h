// platform.h: what the console and the file system need beyond standard C++.
// One POSIX and one Windows branch, in src/platform/platform.cpp.
#ifndef PLANSCAN_PLATFORM_H
#define PLANSCAN_PLATFORM_H

#include <cstdint>
#include <cstdio>
#include <string>

// Puts the console streams into the byte-exact mode the program writes in.
void preparePlatformConsole();

// Waits for one key press and returns it (EOF when input has ended). On a
// terminal the key is read without echo and without waiting for Enter; from a
// pipe or file one byte is read instead.
int readKeyPress();

// Opens name for reading as bytes. Returns nullptr when it does not open. A
// directory opens, and its first read fails, on every platform alike.
std::FILE* openForReading(const std::string& name);

// Opens name for reading as bytes, as openForReading: the exact name first,
// then a file of the current directory whose name matches it without regard
// to case (the first in byte order). Sets openedName to the name actually
// opened, as the folder stores it (on Windows the file system itself ignores
// case). Returns nullptr when neither opens.
std::FILE* openIgnoringCase(const std::string& name, std::string& openedName);

// Moves to an absolute byte offset, also beyond 2 GiB. Returns 0 on success.
int seekAbsolute(std::FILE* file, uint32_t offset);

#endif
