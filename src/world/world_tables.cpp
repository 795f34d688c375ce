// Per-world questions of the game alone, answered from the world table
// (world/worlds.h), and the level files' paths and reports.
#include "world/world_tables.h"

#include <cstdio>
#include <filesystem>

#include "platform/system.h"
#include "world/world_sources.h"

const char* worldFileName(WorldId world) { return worldInfo(world).name; }

GateCodes gateCodes(WorldId world) { return worldInfo(world).gate; }

// The store's own row holds -1 for all three gates, so both store worlds must borrow here.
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

std::string levelFilePath(const Level& level, WorldId world, LevelFileKind kind) {
  const char* ext = kind == TileMapFile ? ".mwl" : kind == MarkerFile ? ".mwp" : ".mws";
  const std::filesystem::path stem = level.system != nullptr
                                         ? worldFileStem(level.system->paths, world)
                                         : std::filesystem::path(".") / worldFileName(world);
  return stem.string() + ext;
}

void reportLevelFile(Level& level, WorldId world, LevelFileKind kind, const char* path,
                     const char* what) {
  // Two bits per world, so kind must be 0 or 1: world 3's marker file takes bit 7.
  const uint32_t bit = 1u << (fileIndex(world) * 2 + kind);
  if (level.reportedFiles & bit) return;
  level.reportedFiles |= bit;
  reportLine("level file %s: %s", path, what);
}
