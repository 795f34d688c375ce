// Per-world tables of the game alone: pictures and skip lists; the rest comes
// from the world table (world/worlds.h).
#include "world/world_tables.h"

#include <cstdio>

#include "platform/system.h"

namespace {

// loading, backdrop, loaded size, drawn tile size, tile sheet
const WorldPictures kPictures[13] = {
    {187, 199, 128, 128, 128, 128, 198},   // 0 dirt
    {188, 201, 512, 512, 512, 480, 200},   // 1 tree
    {135, 155, 1024, 512, 640, 480, 124},  // 2 water
    {133, 153, 128, 128, 128, 128, 104},   // 3 volcano
    {189, 195, 64, 64, 64, 64, 194},       // 4 space
    {136, 156, 64, 64, 64, 64, 125},       // 5 sword
    {190, 214, 512, 512, 384, 384, 222},   // 6 rooftops
    {191, 221, 128, 64, 128, 64, 220},     // 7 haunted
    {134, 154, 64, 64, 64, 64, 122},       // 8 computer
    {192, 216, 64, 256, 48, 144, 215},     // 9 desert
    {193, 214, 512, 512, 384, 384, 164},   // 10 store
    {193, 214, 512, 512, 384, 384, 213},   // 11 store again
    {193, 245, 128, 120, 128, 120, 164},   // 12 room
};

bool inList(const int* values, int count, int value) {
  for (int i = 0; i < count; ++i)
    if (values[i] == value) return true;
  return false;
}

}  // namespace

const char* worldFileName(WorldId world) { return worldInfo(world).name; }

const WorldPictures& worldPictures(WorldId world) {
  if (world >= 0 && world <= WorldRoom) return kPictures[world];
  return kPictures[WorldStore];
}

GateCodes gateCodes(WorldId world) { return worldInfo(world).gate; }

GateCodes gateAdvanceCodes(WorldId world) {
  if (world == WorldStore || world == WorldStoreAgain) return gateCodes(WorldVolcano);
  return gateCodes(world);
}

int32_t checkpointRest(WorldId world) { return worldInfo(world).checkpoint; }

bool isAnimatedValue(WorldId world, int value) { return worldAnimates(world, value); }

bool skippedByStaticPass(WorldId world, int value) {
  static const int volcano[] = {1, 4, 8, 9, 11, 23, 24, 25, 26, 27};
  static const int computer[] = {1, 8, 9, 11, 28, 29, 30, 31, 34, 35};
  static const int storeAgain[] = {1, 11, 28, 29, 34, 35, 42, 43};
  static const int others[] = {1, 11};
  switch (world) {
    case WorldVolcano:
      return inList(volcano, 10, value);
    case WorldComputer:
      return inList(computer, 10, value);
    case WorldStore:
      return false;
    case WorldStoreAgain:
      return inList(storeAgain, 8, value) || (value >= 54 && value <= 63);
    default:
      return inList(others, 2, value);
  }
}

namespace {
int fileIndex(WorldId world) {
  return (world >= 0 && world < kWorldsWithFiles) ? world : kStoreFileWorld;
}
}  // namespace

void levelFilePath(const Level& level, WorldId world, LevelFileKind kind, char* out, int size) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%s", worldFileName(world),
                kind == TileMapFile ? ".mwl" : kind == MarkerFile ? ".mwp" : ".mws");
  const char* dir = level.system != nullptr ? level.system->paths.levelDir : ".";
  // A directory too long for the buffer leaves the path empty: the file then
  // cannot be opened and is reported as missing.
  if (!joinPath(out, size, dir, name) && size > 0) out[0] = 0;
}

void reportLevelFile(Level& level, WorldId world, LevelFileKind kind, const char* path,
                     const char* what) {
  const uint32_t bit = 1u << (fileIndex(world) * 2 + kind);
  if (level.reportedFiles & bit) return;
  level.reportedFiles |= bit;
  reportLine("level file %s: %s", path, what);
}
