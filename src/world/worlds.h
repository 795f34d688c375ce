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

// What a world looks and sounds like, for every world the game plays, dirt ..
// the corridor (the store again, the room and the corridor have no files of
// their own); any other number looks like the store.
struct WorldLook {
  int32_t loading;    // shown while the world loads, loaded as 1024 x 512
  int32_t backdrop;   // backdrop picture
  int32_t loadWidth;  // size the backdrop is loaded at
  int32_t loadHeight;
  int32_t tileWidth;  // rectangle drawn repeatedly
  int32_t tileHeight;
  int32_t tileSheet;  // 128 x 512, 4 x 16 tiles of 32 x 32
  int32_t hudDigits;  // the status line's digits and words, 64 x 64 each
  int32_t hudLabels;
  int32_t tune;      // the track started on entering the world
  int32_t loopTune;  // the track started again whenever it has ended
  // Values the static drawing pass leaves to the animated pass: the list,
  // and a range of values (first > last: none).
  int32_t skipCount;
  int32_t skip[kMaxAnimatedExtra];
  int32_t skipFirst, skipLast;
};

constexpr int kLookedWorlds = 14;  // dirt .. the corridor

// clang-format off
constexpr WorldLook kWorldLooks[kLookedWorlds] = {
  // loading, backdrop, loaded size, drawn tile size, tile sheet, HUD, tunes, skipped
  {187, 199, 128, 128, 128, 128, 198, 197, 196, 1, 1, 2, {1, 11}, 1, 0},              // dirt
  {188, 201, 512, 512, 512, 480, 200, 197, 196, 2, 2, 2, {1, 11}, 1, 0},              // tree
  {135, 155, 1024, 512, 640, 480, 124, 172, 175, 3, 3, 2, {1, 11}, 1, 0},             // water
  {133, 153, 128, 128, 128, 128, 104, 171, 174, 4, 4, 10,
   {1, 4, 8, 9, 11, 23, 24, 25, 26, 27}, 1, 0},                                       // volcano
  {189, 195, 64, 64, 64, 64, 194, 197, 196, 5, 5, 2, {1, 11}, 1, 0},                  // space
  {136, 156, 64, 64, 64, 64, 125, 170, 176, 6, 6, 2, {1, 11}, 1, 0},                  // sword
  {190, 214, 512, 512, 384, 384, 222, 197, 196, 7, 7, 2, {1, 11}, 1, 0},              // rooftops
  {191, 221, 128, 64, 128, 64, 220, 197, 196, 8, 8, 2, {1, 11}, 1, 0},                // haunted
  {134, 154, 64, 64, 64, 64, 122, 169, 173, 9, 9, 10,
   {1, 8, 9, 11, 28, 29, 30, 31, 34, 35}, 1, 0},                                      // computer
  {192, 216, 64, 256, 48, 144, 215, 197, 196, 10, 10, 2, {1, 11}, 1, 0},              // desert
  {193, 214, 512, 512, 384, 384, 164, 197, 196, 11, 11, 0, {}, 1, 0},                 // store
  {193, 214, 512, 512, 384, 384, 213, 197, 196, 12, 0, 8,
   {1, 11, 28, 29, 34, 35, 42, 43}, 54, 63},                                          // store again
  {193, 245, 128, 120, 128, 120, 164, 197, 196, 13, 13, 2, {1, 11}, 1, 0},            // room
  {193, 214, 512, 512, 384, 384, 164, 197, 196, 14, 14, 2, {1, 11}, 1, 0},            // corridor
};
// clang-format on

constexpr const WorldLook& worldLook(int world) {
  return kWorldLooks[world >= 0 && world < kLookedWorlds ? world : kStoreFileWorld];
}

// Whether the static drawing pass leaves a value to the animated pass.
constexpr bool worldSkipsStatic(int world, int value) {
  const WorldLook& w = worldLook(world);
  if (value >= w.skipFirst && value <= w.skipLast) return true;
  for (int i = 0; i < w.skipCount; ++i)
    if (w.skip[i] == value) return true;
  return false;
}
