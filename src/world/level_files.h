// Opening a world's compiled files (.mwl, .mwp, .mwe) for play: only regular
// files, so a FIFO or a device in a levels folder never hangs the game, and
// never compiled files older than the level source beside them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// The largest level source read: a 500x500 map is 250 KB, with room to
// spare for its legend, comments and placement lines.
constexpr size_t kMaxSourceBytes = 4u << 20;

// Opens the compiled file at path for reading. When <stem>.txt beside it is
// newer than any of the three compiled files (or one is missing), that
// source is compiled afresh in memory and read instead. Null when neither
// can be used, with why saying so in a few words. The terminal is told once
// that a source is played, unless quiet (a look at the files, not play).
std::FILE* openLevelFile(const char* path, std::string* why, bool quiet = false);

// A little-endian int32 of a compiled level file, as levelc writes them.
inline int32_t readInt32(const unsigned char* b) {
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                              static_cast<uint32_t>(b[2]) << 16 |
                              static_cast<uint32_t>(b[3]) << 24);
}
