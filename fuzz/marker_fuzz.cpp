// Marker reader (Level::loadMarkers): the input is a world's .mwp file.
// The player is then put into the first booth so its kind and position
// reach the booth handling, the form change and the drawing.
#include "fuzz/fuzz_game.h"

namespace {

constexpr int kMapPixels = kMapSize * 32;

// Stands the player on booth k when it lies inside the map.
void enterBooth(FuzzGame& game, int k) {
  const LevelMarker& m = game.level->markers[k];
  if (m.x < 0 || m.y < 0 || m.x >= kMapPixels || m.y >= kMapPixels) return;
  Level& level = *game.level;
  level.scrollX = m.x < 304 ? 0 : m.x - 304;
  level.scrollY = m.y < 224 ? 0 : m.y - 224;
  game.play->x = m.x - level.scrollX;
  game.play->y = m.y - level.scrollY;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzGame game;
  const WorldId world = fuzzWorld(data, size);
  game.writePlainFiles(world);
  FuzzGame::writeFile(game.file(world, ".mwp"), data, size);
  game.startGame(world, fuzzSeed(data, size));
  FUZZ_CHECK(game.level->markerCount >= 0 && game.level->markerCount <= kMaxMarkers);
  game.playPasses(5);
  for (int k = 0; k < game.level->markerCount && k < 3; ++k) {
    enterBooth(game, k);
    game.playPasses(45);  // the booth runs 41 frames
  }
  return 0;
}
