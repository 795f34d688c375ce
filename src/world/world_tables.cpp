// Per-world questions of the game alone, answered from the world table
// (world/worlds.h), and the level files' paths and reports.
#include "world/world_tables.h"

#include <cstdio>

#include "platform/system.h"
#include "world/world_sources.h"

const char* worldFileName(WorldId world) { return worldInfo(world).name; }

GateCodes gateCodes(WorldId world) { return worldInfo(world).gate; }

GateCodes gateAdvanceCodes(WorldId world) {
  if (world == WorldStore || world == WorldStoreAgain) return gateCodes(WorldVolcano);
  return gateCodes(world);
}

int32_t checkpointRest(WorldId world) { return worldInfo(world).checkpoint; }

bool isAnimatedValue(WorldId world, int value) { return worldAnimates(world, value); }

namespace {
int fileIndex(WorldId world) {
  return (world >= 0 && world < kWorldsWithFiles) ? world : kStoreFileWorld;
}
}  // namespace

void levelFilePath(const Level& level, WorldId world, LevelFileKind kind, char* out, int size) {
  const char* ext = kind == TileMapFile ? ".mwl" : kind == MarkerFile ? ".mwp" : ".mws";
  char stem[1100] = "";
  if (level.system != nullptr) {
    worldFileStem(level.system->paths, world, stem, sizeof stem);
  } else {
    joinPath(stem, sizeof stem, ".", worldFileName(world));
  }
  // A path too long for the buffer is left empty: the file then cannot be
  // opened and is reported as missing.
  int n = stem[0] != '\0' ? std::snprintf(out, size, "%s%s", stem, ext) : -1;
  if ((n < 0 || n >= size) && size > 0) out[0] = 0;
}

void reportLevelFile(Level& level, WorldId world, LevelFileKind kind, const char* path,
                     const char* what) {
  const uint32_t bit = 1u << (fileIndex(world) * 2 + kind);
  if (level.reportedFiles & bit) return;
  level.reportedFiles |= bit;
  reportLine("level file %s: %s", path, what);
}
