// The table of worlds with level files, dirt .. store, in the order play
// visits them: the name their sources and compiled files go by, and the cell
// values of their checkpoints, gates and animated cells. The game, the level
// compiler, the editor and the art generator all read it from here; it is
// header-only data so the build tools can use it without the game's library.
#pragma once
#include <cstdint>
#include <cstring>

// Closed gate codes of a world's rule (top, middle, bottom); worlds without
// gates give -1 for all three.
struct GateCodes {
  int32_t top, middle, bottom;
};

constexpr int kMaxAnimatedExtra = 12;

struct WorldInfo {
  const char* name;    // levels/<name>.txt, <name>.mwl ...; the word after "world" in a source
  int32_t checkpoint;  // resting checkpoint value B (B+1..B+3 are its turn); -1 none
  GateCodes gate;
  // Values the tile map loader collects into the animated list besides the gates.
  int32_t animatedCount;
  int32_t animated[kMaxAnimatedExtra];
};

constexpr int kWorldsWithFiles = 11;  // dirt .. desert, then the store
constexpr int kStoreFileWorld = 10;   // the store's file also serves the worlds after it

constexpr WorldInfo kWorlds[kWorldsWithFiles] = {
    {"dirt", 16, {28, 32, 36}, 2, {1, 11}},
    {"tree", 16, {28, 32, 36}, 2, {1, 11}},
    {"water", 28, {32, 36, 40}, 2, {1, 11}},
    {"volcano", 32, {36, 40, 44}, 10, {1, 4, 8, 9, 11, 23, 24, 25, 26, 27}},
    {"space", 32, {44, 48, 52}, 2, {1, 11}},
    {"sword", 14, {20, 24, 28}, 2, {1, 11}},
    {"rooftops", 28, {40, 44, 48}, 2, {1, 11}},
    {"haunted", 24, {8, 17, 13}, 2, {1, 11}},
    {"computer", 39, {44, 48, 52}, 11, {1, 8, 9, 11, 27, 28, 29, 30, 31, 34, 35}},
    {"desert", 28, {44, 48, 52}, 2, {1, 11}},
    {"store", -1, {-1, -1, -1}, 0, {}},
};

// The row of a world; the store after the desert, the rival's room and corridor
// and any unknown number use the store's row (its file, no checkpoints or gates).
constexpr const WorldInfo& worldInfo(int world) {
  return kWorlds[world >= 0 && world < kWorldsWithFiles ? world : kStoreFileWorld];
}

// The world an exit door leads to: the space world's door skips the sword
// world, the store's leads to the rival's room.
constexpr int kRivalRoom = 12;
constexpr int nextWorldThroughDoor(int world) {
  if (world == 4) return 6;
  if (world == kStoreFileWorld) return kRivalRoom;
  return world + 1;
}

// Where a world comes on a game's way through the doors, from 1 for the dirt
// world; 0 for a world no door leads to (the sword world).
constexpr int journeyNumber(int world) {
  int n = 1;
  for (int w = 0; w < kWorldsWithFiles; w = nextWorldThroughDoor(w), ++n)
    if (w == world) return n;
  return 0;
}

// World number by name, -1 for an unknown name.
inline int worldByName(const char* name) {
  for (int w = 0; w < kWorldsWithFiles; ++w)
    if (std::strcmp(kWorlds[w].name, name) == 0) return w;
  return -1;
}

// Whether the tile map loader collects a cell value into the animated list.
constexpr bool worldAnimates(int world, int value) {
  const WorldInfo& w = worldInfo(world);
  if (value <= 0) return false;
  if (value == w.gate.top || value == w.gate.middle || value == w.gate.bottom) return true;
  for (int i = 0; i < w.animatedCount; ++i)
    if (w.animated[i] == value) return true;
  return false;
}
