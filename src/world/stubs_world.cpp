// Placeholder bodies; replaced file by file as the world lands.
#include "entities/entity.h"
#include "player/play_state.h"
#include "world/level.h"

// Answers the world, booth and probe calls with constants or bare field writes, so no level file
// is read, nothing is drawn and no tile has side effects.
const char* worldFileName(WorldId) { return "store"; }
Level::Level() {}
Level::Level(WorldId w, RenderHost* rh, MusicPlayer* m, InputState* in, System* s)
    : renderHost(rh), music(m), input(in), world(w), system(s) {}
void Level::enterWorld(WorldId w) { world = w; }
void Level::waitLoadingPicture(uint32_t, uint32_t) {}
// The result uses the scroll after the move: from scrollX 10, a step of (2, 0) returns 12 * 2 * 2
// = 48.
int Level::scrollLevel(int dx, int dy) {
  scrollX += dx;
  scrollY += dy;
  return scrollX * dx * dx + scrollY * dy * dy;
}
void Level::loadTileMap() {}
void Level::loadMarkers(WorldId) {}
// 1 is TileFree for every cell, while entityPassable below answers 0, impassable, without asking
// here.
int Level::tileCode(int, int, int) { return 1; }
void Level::levelTick() {}
void Level::drawLevel() {}
int entityPassable(const Entity&, int, int, int) { return 0; }

// Leaves picture, frame, open and timer as they were; a null host is simply stored.
void LevelMarker::init(int32_t k, int32_t nx, int32_t ny, RenderHost* rh) {
  kind = k; x = nx; y = ny; renderHost = rh;
}
void LevelMarker::operateMarker() {}
void LevelMarker::drawMarker(int, int) {}
int32_t boothPicture(int32_t) { return 218; }
// Kind 3 is the exception, giving 0 instead of 5; kind -2 also reaches 0, through the sum.
int32_t boothForm(int32_t kind) { return kind == 3 ? 0 : kind + 2; }

int PlayState::probeTile(int, int, int) { return 1; }
void PlayState::leaveWorld() {}
