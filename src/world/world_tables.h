// Per-world data of the world subsystem: pictures, the cells the tile map
// loader collects, the static-pass skip lists, gate and checkpoint codes.
// Kept as plain tables in one place so the logic files stay short.
#pragma once
#include <cstdint>

#include "world/level.h"
#include "world/worlds.h"

struct WorldPictures {
  int32_t loading;    // shown while the world loads, loaded as 1024 x 512
  int32_t backdrop;   // backdrop picture
  int32_t loadWidth;  // size the backdrop is loaded at
  int32_t loadHeight;
  int32_t tileWidth;  // rectangle drawn repeatedly
  int32_t tileHeight;
  int32_t tileSheet;  // 128 x 512, 4 x 16 tiles of 32 x 32
};

// Pictures of worlds 0..12; any other value is drawn like the store.
const WorldPictures& worldPictures(WorldId world);

// Closed gate codes of a world's rule (top, middle, bottom).
GateCodes gateCodes(WorldId world);
// Gate codes whose opened cells the drawing advances every eighth frame;
// the store worlds share the volcano's numbers.
GateCodes gateAdvanceCodes(WorldId world);

// Resting code of the world's checkpoint cell, or -1 when it has none.
int32_t checkpointRest(WorldId world);

// Whether the tile map loader collects a cell value into the animated list.
bool isAnimatedValue(WorldId world, int value);

// Whether the static drawing pass leaves a value to the animated pass.
bool skippedByStaticPass(WorldId world, int value);

// Number of tiles on a tile sheet; cells outside 0..63 have no picture.
constexpr int kSheetTiles = 64;

// Level files: "<levelDir>/<world file name><extension>" into out.
// Secrets are reported on their own (Level::startTally), not by reportLevelFile.
enum LevelFileKind { TileMapFile = 0, MarkerFile = 1, SecretsFile = 2 };
void levelFilePath(const Level& level, WorldId world, LevelFileKind kind, char* out, int size);
// Reports a problem of a level file on stderr, once per file for this level.
void reportLevelFile(Level& level, WorldId world, LevelFileKind kind, const char* path,
                     const char* what);
