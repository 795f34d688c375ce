// Per-world questions of the world subsystem: the cells the tile map loader
// collects, gate and checkpoint codes, level file paths. The facts behind
// them, pictures and tunes among them, are the world table's (world/worlds.h).
#pragma once
#include <cstdint>
#include <string>

#include "world/level.h"
#include "world/worlds.h"

// Closed gate codes of a world's rule (top, middle, bottom).
GateCodes gateCodes(WorldId world);
// Gate codes whose opened cells the drawing advances every eighth frame;
// the store worlds share the volcano's numbers.
GateCodes gateAdvanceCodes(WorldId world);

// Resting code of the world's checkpoint cell, or -1 when it has none.
int32_t checkpointRest(WorldId world);

// Whether the tile map loader collects a cell value into the animated list.
bool isAnimatedValue(WorldId world, int value);

// Number of tiles on a tile sheet; cells outside 0..63 have no picture.
constexpr int kSheetTiles = 64;

// Level files: "<levelDir>/<world file name><extension>".
// Secrets are reported on their own (Level::startTally), not by reportLevelFile.
enum LevelFileKind { TileMapFile = 0, MarkerFile = 1, SecretsFile = 2 };
std::string levelFilePath(const Level& level, WorldId world, LevelFileKind kind);
// Reports a problem of a level file on stderr, once per file for this level.
void reportLevelFile(Level& level, WorldId world, LevelFileKind kind, const char* path,
                     const char* what);
