// Placement reader (PlayState::loadPlacement): the input is a world's .mwe
// file. The entities it places are then run, drawn and placed again after
// a lost life (restartAfterDeath reads the file with startHere false).
#include "fuzz/fuzz_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzGame game;
  const WorldId world = fuzzWorld(data, size);
  game.writePlainFiles(world);
  FuzzGame::writeFile(game.file(world, ".mwe"), data, size);
  game.startGame(world, fuzzSeed(data, size));
  FUZZ_CHECK(game.play->entityCount >= 0 && game.play->entityCount <= kEntityRows);
  game.playPasses(40);
  game.play->restartAfterDeath();
  FUZZ_CHECK(game.play->entityCount >= 0 && game.play->entityCount <= kEntityRows);
  game.mode = 0;
  game.playPasses(20);
  return 0;
}
