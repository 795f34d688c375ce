// Tile map reader (Level::loadTileMap): the input is a world's .mwl file.
// After loading, the lists and scroll limits must be usable, and a short
// stretch of play and drawing on the map must stay inside every table.
#include "fuzz/fuzz_game.h"

namespace {

void checkLists(const Level& level) {
  int i = 0;
  for (; i < kAnimCapacity && level.animRow[i] != -1; ++i) {
    FUZZ_CHECK(level.animRow[i] >= 0 && level.animRow[i] < kMapSize);
    FUZZ_CHECK(level.animCol[i] >= 0 && level.animCol[i] < kMapSize);
  }
  FUZZ_CHECK(i < kAnimCapacity && level.animCol[i] == -1);
  for (i = 0; i < kCheckpointCapacity && level.checkpointRow[i] != -1; ++i) {
    FUZZ_CHECK(level.checkpointRow[i] >= 0 && level.checkpointRow[i] < kMapSize);
    FUZZ_CHECK(level.checkpointCol[i] >= 0 && level.checkpointCol[i] < kMapSize);
  }
  FUZZ_CHECK(i < kCheckpointCapacity && level.checkpointCol[i] == -1);
  // Limits follow from 1..500 rows and columns.
  FUZZ_CHECK(level.maxScrollX >= -19 * 32 && level.maxScrollX <= (kMapSize - 20) * 32);
  FUZZ_CHECK(level.maxScrollY >= -14 * 32 && level.maxScrollY <= (kMapSize - 15) * 32);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzGame game;
  const WorldId world = fuzzWorld(data, size);
  game.writePlainFiles(world);
  FuzzGame::writeFile(game.file(world, ".mwl"), data, size);
  game.startGame(world, fuzzSeed(data, size));
  checkLists(*game.level);
  game.playPasses(40);
  return 0;
}
